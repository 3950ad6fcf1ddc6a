// Runs the Qt Quick tests of the update dialog and the About page's update check (tst_*.qml
// here) with real key events and the mouse, over the real state objects in a temporary folder, a
// loopback HTTPS release server and feed, and a self-contained install laid out in a temporary
// folder whose install script start and quit are recorded instead of done.
#include "l10n/l10n.h"
#include "qml/quick_setup.h"
#include "qml_states.h"
#include "state/sync_state.h"
#include "support/loopback_server.h"
#include "support/release_server.h"
#include "support/test_ca.h"
#include "system/app_info.h"
#include "theme/theme.h"
#include "update_check_model.h"
#include "update_dialog_model.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <memory>

// What the tests ask for: releases to offer, the dialog's host and the check's feed.
class UpdateTestSupport : public QObject {
    Q_OBJECT
public:
    UpdateTestSupport() {
        m_feed.enableTls();
        m_feedClient->addTrustedCaFile(kv::test::TestCa::shared().caFile());
        const QString folder = m_tmp.filePath(QStringLiteral("kestrovane"));
        QDir().mkpath(folder + QStringLiteral("/bin"));
        write(folder + QStringLiteral("/bin/kestrovane"), "#!/bin/sh\nexit 0\n");
        QFile::setPermissions(folder + QStringLiteral("/bin/kestrovane"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(folder + u'/' + kv::Installation::markerName(), "version=1.0\n");
        m_host.installation = kv::Installation::of(folder + QStringLiteral("/bin/kestrovane"));
        m_host.downloadDir = m_tmp.filePath(QStringLiteral("cache/update"));
        m_host.quitDelay = std::chrono::milliseconds(10);
        m_host.start = [this](const QString &, const QStringList &) {
            ++m_starts;
            return true;
        };
        m_host.quit = [this] { ++m_quits; };
    }

    // Release 2.0 with a Linux asset: `fault` "" (served whole), "stall" (stops after a part) or
    // "missing" (404); with a few paragraphs of notes and a long list when `notes`.
    Q_INVOKABLE QVariant release(bool notes, const QString &fault) {
        const QByteArray bytes(512 * 1024, 'k');
        kv::test::Reply reply = kv::test::Reply::bytes({});
        if (fault == u"stall") reply.stallAfterBytes(32 * 1024);
        kv::UpdateInfo info;
        info.version = QStringLiteral("2.0");
        info.newer = true;
        const QString name = QStringLiteral("kestrovane-2.0-linux-x64.tar.gz");
        info.assets << m_release.publish(name, bytes, reply);
        if (fault == u"missing") m_release.server().route(QStringLiteral("/dl/") + name, kv::test::Reply::status(404));
        if (notes) {
            QString text = QStringLiteral("## Kestrovane 2.0\n\n**Faster start.** See the [change log](https://x.test/c).\n\n");
            for (int i = 1; i <= 30; ++i)
                text += QStringLiteral("- Change number %1\n").arg(i);
            info.notes = text;
        }
        return QVariant::fromValue(info);
    }
    // The dialog's model updates this install, downloading from the release server.
    Q_INVOKABLE void prepare(QObject *model) {
        auto *m = qobject_cast<kv::UpdateDialogModel *>(model);
        if (!m) qFatal("no update dialog model");
        m->setHost(m_host);
        m->setDownloadOptions(m_release.options());
    }
    // The check of the About page looks at a feed here whose one release is `tag`.
    Q_INVOKABLE void useFeed(QObject *page, const QString &tag) {
        auto *check = page ? page->findChild<kv::UpdateCheck *>() : nullptr;
        if (!check) qFatal("no update check on the page");
        m_feed.route(QStringLiteral("/releases.json"),
                     kv::test::Reply::json("[{\"tag_name\":\"" + tag.toUtf8() + "\",\"body\":\"Notes\"}]")
                         .delayHead(std::chrono::milliseconds(300)));
        kv::ReleaseFeed feed;
        feed.address = m_feed.base();
        feed.client = m_feedClient;
        check->setFeed(feed);
    }
    Q_INVOKABLE int starts() const { return m_starts; }
    Q_INVOKABLE int quits() const { return m_quits; }
    Q_INVOKABLE QString appVersion() const { return kv::appVersion(); }
    Q_INVOKABLE void reset() {
        m_starts = 0;
        m_quits = 0;
        QDir(m_host.downloadDir).removeRecursively();
    }

private:
    static void write(const QString &path, const QByteArray &bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    }

    QTemporaryDir m_tmp;
    kv::test::ReleaseServer m_release;
    kv::test::LoopbackServer m_feed;
    std::shared_ptr<kv::HttpClient> m_feedClient = std::make_shared<kv::HttpClient>();
    kv::UpdateHost m_host;
    int m_starts = 0;
    int m_quits = 0;
};

class Setup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() {
        kv::test::prepareQuickTest();
        m_f = std::make_unique<kv::test::StateFixture>();
        m_f->settings->set(QStringLiteral("tvMode"), kv::Json("off"));
        m_sync = std::make_unique<kv::SyncState>();
        kv::QmlStateObjects objects = kv::test::stateObjects(*m_f);
        objects.sync = m_sync.get();
        kv::QmlStates::set(objects);
        kv::Theme::instance().follow(m_f->settings.get());
        m_support = std::make_unique<UpdateTestSupport>();
    }
    void qmlEngineAvailable(QQmlEngine *engine) {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("UpdateTest", 1, 0, "UpdateTest", m_support.get());
    }
    void cleanupTestCase() {
        kv::L10n::use(QStringLiteral("en"));
        kv::QmlStates::clear();
        m_support.reset();
        m_sync.reset();
        m_f.reset();
    }

private:
    std::unique_ptr<kv::test::StateFixture> m_f;
    std::unique_ptr<kv::SyncState> m_sync;
    std::unique_ptr<UpdateTestSupport> m_support;
};

QUICK_TEST_MAIN_WITH_SETUP(kestrovane_update, Setup)
#include "tst_qml_update.moc"
