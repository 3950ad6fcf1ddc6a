/*
 * Turns downloaded bytes into a QImage: the reader's declared size is checked against
 * ImageDecodeLimits before decoding, decodeSize picks the drawn size, and the reader scales while
 * decoding. Failures return a null image with a reason.
 */
#include "image_decode.h"

#include <QBuffer>
#include <QImageReader>

namespace kv {

// The scale keeps the aspect; with both sides given it fits inside both. For example, full
// 4000×2000 requested at 800×800 gives min(0.2, 0.4) = 0.2, so 800×400.
QSize decodeSize(QSize full, QSize requested) {
    if (!full.isValid() || full.isEmpty()) return full;
    const int rw = requested.width() > 0 ? requested.width() : 0;
    const int rh = requested.height() > 0 ? requested.height() : 0;
    if (rw == 0 && rh == 0) return full;
    double scale;
    if (rw > 0 && rh > 0)
        scale = std::min(double(rw) / full.width(), double(rh) / full.height());
    else if (rw > 0)
        scale = double(rw) / full.width();
    else
        scale = double(rh) / full.height();
    // A scale of 1 or more keeps the full size, so a picture is never enlarged.
    if (scale >= 1.0) return full;
    return QSize(std::max(1, int(full.width() * scale + 0.5)), std::max(1, int(full.height() * scale + 0.5)));
}

DecodedImage decodeImage(const QByteArray &bytes, QSize requested) {
    QByteArray data = bytes; // shared, not copied
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(ImageDecodeLimits::allocationMb);
    reader.setAutoTransform(true);
    if (!reader.canRead()) return {QImage(), QStringLiteral("not an image")};
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty()) return {QImage(), QStringLiteral("the image gives no size")};
    if (full.width() > ImageDecodeLimits::maxSide || full.height() > ImageDecodeLimits::maxSide ||
        qint64(full.width()) * full.height() > ImageDecodeLimits::maxPixels)
        return {QImage(),
                QStringLiteral("the image is too large (%1×%2)").arg(full.width()).arg(full.height())};
    const QSize target = decodeSize(full, requested);
    if (target != full) reader.setScaledSize(target);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {QImage(), QStringLiteral("the image cannot be decoded: %1").arg(reader.errorString())};
    // When the reader's output differs from target, the result is scaled here, so the caller gets
    // the size decodeSize chose.
    if (image.size() != target && target.isValid())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {std::move(image), {}};
}

} // namespace kv
