#include "shots/drive_link.h"
#include "desktop_startup.h"
#include "root_view.h"
#include "routing/page_stack.h"
#include "state/app_state.h"
#include "state/qml_states.h"
#include "state/sync_state.h"
#include "system/private_files.h"
#include "util/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocalSocket>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

namespace kv {

namespace {

// The first item of that name (by default only a shown one).
QQuickItem *findNamed(QQuickItem *item, const QString &name, bool hiddenToo = false) {
    if (item->objectName() == name && (hiddenToo || item->isVisible())) return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findNamed(child, name, hiddenToo)) return found;
    return nullptr;
}

class DriveLink : public QObject {
public:
    DriveLink(DesktopStartup &platform, QString name) : m_platform(platform), m_name(std::move(name)) {
        connect(&m_socket, &QLocalSocket::readyRead, this, &DriveLink::read);
        connect(&m_socket, &QLocalSocket::disconnected, this, [] { QCoreApplication::quit(); });
        m_poll.setInterval(100);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            if (!m_platform.window() || !m_platform.rootView()) return;
            m_poll.stop();
            m_socket.connectToServer(m_name);
        });
        m_poll.start();
    }

private:
    void read() {
        while (m_socket.canReadLine()) {
            const QString line = QString::fromUtf8(m_socket.readLine()).chopped(1);
            m_socket.write(answer(line).toUtf8() + '\n');
            m_socket.flush();
        }
    }

    void key(int code, const QString &text = {}) {
        QQuickWindow *w = m_platform.window();
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w, &release);
    }

    QString answer(const QString &line) {
        const QString command = line.section(u' ', 0, 0);
        const QString rest = line.section(u' ', 1);
        RootView *root = m_platform.rootView();
        QQuickWindow *w = m_platform.window();
        if (command == QLatin1String("screen")) return firstScreenKey(root->screen());
        if (command == QLatin1String("channels")) return QString::number(root->channelCount());
        if (command == QLatin1String("source")) return root->currentSource();
        if (command == QLatin1String("error")) return root->error();
        if (command == QLatin1String("page")) return topPage();
        if (command == QLatin1String("tab")) {
            QQuickItem *nav = findNamed(w->contentItem(), QStringLiteral("shellNav"));
            return nav ? nav->property("tab").toString() : QString();
        }
        if (command == QLatin1String("focused")) return focusChain(w->activeFocusItem());
        if (command == QLatin1String("favorites")) {
            const AppState *app = QmlStates::objects().app;
            return app ? QString::number(app->favorites().size()) : QString();
        }
        if (command == QLatin1String("sync")) return syncSummary(QmlStates::objects().sync);
        if (command == QLatin1String("toast")) {
            // Also once it has hidden itself again.
            QQuickItem *bar = findNamed(w->contentItem(), QStringLiteral("messageBar"), true);
            return bar ? bar->property("text").toString() : QString();
        }
        if (command == QLatin1String("model")) {
            QObject *model = Pages::instance().top();
            const QVariant value = model ? model->property(rest.toUtf8().constData()) : QVariant();
            if (!value.isValid()) return QString();
            if (value.typeId() == QMetaType::Bool)
                return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
            if (value.typeId() == QMetaType::Double) return QString::number(qint64(value.toDouble()));
            return value.toString();
        }
        if (command == QLatin1String("focus")) {
            QQuickItem *item = findNamed(w->contentItem(), rest);
            if (!item) return QStringLiteral("missing");
            if (auto *input = item->property("input").value<QQuickItem *>(); input && input->isVisible())
                item = input;
            item->forceActiveFocus(Qt::OtherFocusReason);
            return QStringLiteral("ok");
        }
        if (command == QLatin1String("where")) {
            // The middle of the named item on the screen, for a pointer click: "x y".
            QQuickItem *item = findNamed(w->contentItem(), rest);
            if (!item || !item->isVisible()) return QStringLiteral("missing");
            const QPoint at = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
            return QStringLiteral("%1 %2").arg(at.x()).arg(at.y());
        }
        if (command == QLatin1String("key")) {
            key(rest.toInt());
            return QStringLiteral("ok");
        }
        if (command == QLatin1String("type")) {
            for (QChar c : rest) {
                const int code = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
                key(code, QString(c));
            }
            return QStringLiteral("ok");
        }
        return QStringLiteral("unknown");
    }

    // The file name (without ".qml") of the top page, "" when no page is open.
    static QString topPage() {
        const Pages &pages = Pages::instance();
        if (pages.depth() == 0) return {};
        const QUrl source = pages.data(pages.index(pages.depth() - 1), Pages::SourceRole).toUrl();
        return source.fileName().chopped(4);
    }

    static QString syncSummary(const SyncState *sync) {
        if (!sync || !sync->signedIn()) return QStringLiteral("signed out");
        if (sync->busy()) return QStringLiteral("busy");
        if (!sync->error().isEmpty()) return QStringLiteral("error ") + sync->error();
        return sync->lastSync().isValid() ? QStringLiteral("synced %1").arg(sync->lastSync().toMSecsSinceEpoch())
                                          : QStringLiteral("not synced");
    }

    // The object names of the focused item and of its named ancestors, innermost first.
    static QString focusChain(QQuickItem *item) {
        QStringList names;
        for (; item; item = item->parentItem())
            if (!item->objectName().isEmpty()) names << item->objectName();
        return names.join(u' ');
    }

    DesktopStartup &m_platform;
    QString m_name;
    QLocalSocket m_socket;
    QTimer m_poll;
};

} // namespace

QString driveLinkPath(const QString &value) {
    if (value.isEmpty()) return {};
    if (!QDir::isAbsolutePath(value)) {
        qCWarning(lcApp) << "drive link refused: KV_DRIVE is not an absolute path in a private folder";
        return {};
    }
    // ".." is resolved first, so the folder checked is the folder connected in.
    const QString path = QDir::cleanPath(value);
    QString why;
    if (!isPrivateFolder(QFileInfo(path).path(), PrivateFolder::existing, &why)) {
        qCWarning(lcApp).noquote() << "drive link refused: the folder of KV_DRIVE is not private:" << why;
        return {};
    }
    return path;
}

void startDriveLinkIfAsked(DesktopStartup &platform) {
    const QString path = driveLinkPath(qEnvironmentVariable("KV_DRIVE"));
    if (path.isEmpty()) return;
    new DriveLink(platform, path); // lives until the application quits
}

} // namespace kv
