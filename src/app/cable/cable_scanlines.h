#pragma once
// The faint scanlines laid over the cable home's picture: black at alpha 0x38, 1.4 logical pixels
// high every 4 pixels from the top. Drawn into a texture of its own, once per size: the moving
// picture below never makes it paint again. It takes no pointer input.
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kv {

class CableScanlines : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CableScanlines(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
};

} // namespace kv
