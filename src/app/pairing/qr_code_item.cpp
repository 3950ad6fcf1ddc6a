/*
 * Turns the text into a grid of modules once, when the text is set, and paints that grid on each
 * repaint. setText encodes with libqrencode and keeps only the dark bit of each module, dark reads
 * that grid back, and paint draws the white rounded square first and then the dark modules inside
 * the quiet zone. An empty text, or one the library cannot encode, leaves the width at 0, so paint
 * shows only the white square.
 */
#include "qr_code_item.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <qrencode.h>

namespace kv {

namespace {
// Modules of white margin on each side (the standard asks four).
constexpr int kQuietZone = 4;
} // namespace

QrCodeItem::QrCodeItem(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setImplicitWidth(220);
    setImplicitHeight(220);
}

void QrCodeItem::setText(const QString &text) {
    if (text == m_text) return;
    m_text = text;
    m_width = 0;
    m_modules.clear();
    if (!text.isEmpty()) {
        const QByteArray utf8 = text.toUtf8();
        // Version 0 lets the library choose the smallest size that fits, at error level M, in
        // 8-bit mode and case-sensitive; a null result leaves the code empty.
        if (QRcode *code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1)) {
            m_width = code->width;
            m_modules.resize(m_width * m_width);
            // Only the lowest bit of each byte marks a dark module; the library uses the other
            // bits for its own flags.
            for (int i = 0; i < m_width * m_width; ++i) m_modules[i] = code->data[i] & 1;
            QRcode_free(code);
        }
    }
    Q_EMIT textChanged();
    update();
}

void QrCodeItem::setRadius(qreal radius) {
    if (qFuzzyCompare(radius, m_radius)) return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

bool QrCodeItem::dark(int x, int y) const {
    // Anything outside the grid reads as light, and so does every position while there is no code.
    if (x < 0 || y < 0 || x >= m_width || y >= m_width) return false;
    return m_modules.at(y * m_width + x);
}

void QrCodeItem::paint(QPainter *painter) {
    const qreal side = qMin(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath rounded;
    rounded.addRoundedRect(square, m_radius, m_radius);
    painter->fillPath(rounded, Qt::white);
    if (m_width == 0) return;
    // Whole device pixels per module keep the edges sharp; the rest is margin.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int total = m_width + 2 * kQuietZone;
    const qreal module = std::floor(side * scale / total) / scale;
    // A side too small for one device pixel per module draws no code, only the white square.
    if (module <= 0) return;
    // Centring the code alone leaves at least kQuietZone modules of margin on each side, plus half
    // of the rounding leftover.
    const qreal origin = (side - module * m_width) / 2;
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (int y = 0; y < m_width; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (m_modules.at(y * m_width + x))
                painter->fillRect(QRectF(square.x() + origin + x * module, square.y() + origin + y * module, module,
                                         module),
                                  Qt::black);
        }
    }
}

} // namespace kv
