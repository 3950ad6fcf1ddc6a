// Build tool: writes the application icon at the freedesktop icon theme's sizes.
//   kv-icon-sizes <square source PNG> <output folder> <file name> <size>...
// makes <output folder>/<n>x<n>/apps/<file name> for every size n. A size above the source's is
// refused: an enlarged icon is only a blurred one.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

int fail(const QString &message) {
    std::fprintf(stderr, "kv-icon-sizes: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc < 5)
        return fail(QStringLiteral("usage: kv-icon-sizes <source.png> <output folder> <file name> <size>..."));
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    const QString fileName = QString::fromLocal8Bit(argv[3]);

    QImage image(source);
    if (image.isNull()) return fail(QStringLiteral("cannot read ") + source);
    if (image.width() != image.height())
        return fail(QStringLiteral("%1 is %2x%3, not square").arg(source).arg(image.width()).arg(image.height()));
    // Averaging premultiplied pixels keeps transparent edges from darkening.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    for (int i = 4; i < argc; ++i) {
        char *end = nullptr;
        const long n = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || n <= 0)
            return fail(QStringLiteral("not a size: ") + QString::fromLocal8Bit(argv[i]));
        if (n > image.width())
            return fail(QStringLiteral("%1 is only %2 pixels wide; %3 would be enlarged")
                            .arg(source).arg(image.width()).arg(n));
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(n);
        if (!QDir().mkpath(dir)) return fail(QStringLiteral("cannot make ") + dir);
        const QImage sized = n == image.width()
            ? image
            : image.scaled(int(n), int(n), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString path = dir + QLatin1Char('/') + fileName;
        if (!sized.save(path, "PNG")) return fail(QStringLiteral("cannot write ") + path);
    }
    return 0;
}
