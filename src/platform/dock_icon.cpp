/*
 * Answers setDockIcon by decoding its PNG bytes and making the result every window's icon. Any
 * other method gets no answer; a failed decode or a missing GUI application gives false.
 */
#include "platform/dock_icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace kv {

QCoro::Task<std::optional<bool>> DockIconChannel::invoke(QString method, QByteArray argument) {
    if (method != QLatin1String("setDockIcon")) co_return std::nullopt;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) co_return false;
    QImage image;
    if (!image.loadFromData(argument, "PNG") || image.isNull()) co_return false;
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    co_return true;
}

} // namespace kv
