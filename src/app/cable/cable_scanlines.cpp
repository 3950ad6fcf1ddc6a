/*
 * Paints the scanline overlay once per size: input is turned off at construction, paint draws the
 * stripes, and only a resize asks for a new paint.
 */
#include "cable_scanlines.h"

#include <QPainter>

namespace kv {

CableScanlines::CableScanlines(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setAntialiasing(true);
}

void CableScanlines::paint(QPainter *painter) {
    const QColor line(0, 0, 0, 0x38);
    for (qreal y = 0; y < height(); y += 4)
        painter->fillRect(QRectF(0, y, width(), 1.4), line);
}

void CableScanlines::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A move alone keeps the texture already painted.
    if (newGeometry.size() != oldGeometry.size()) update();
}

} // namespace kv
