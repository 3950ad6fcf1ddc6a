#pragma once
// Decoding downloaded image bytes safely: the picture's declared size is checked before anything
// is decoded (a decompression bomb or a 30,000-pixel picture is refused), the decoder's allocation
// is capped, and the picture is decoded at the size it is drawn.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace kv {

struct ImageDecodeLimits {
    static constexpr int maxSide = 12000;                   // pixels on either side
    static constexpr qint64 maxPixels = 40LL * 1000 * 1000; // width × height
    static constexpr int allocationMb = 192;                // QImageReader's allocation cap
};

struct DecodedImage {
    QImage image;  // null on failure
    QString error; // why, on failure
};

// `requested`: the size to draw at (0 or negative on a side = free on that side, keeping the
// aspect; both free = the picture's own size). Never enlarges.
DecodedImage decodeImage(const QByteArray &bytes, QSize requested);

// The size a picture of `full` size is decoded at for `requested`.
QSize decodeSize(QSize full, QSize requested);

} // namespace kv
