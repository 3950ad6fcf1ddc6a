/*
 * Backs the Network & metadata page. Free functions in networkpage derive the User-Agent row and
 * the test address from stored values, and NetworkPageModel reads and writes through
 * SettingsState. ConnectionTest runs one diagnoseConnection report and is parented to the page by
 * startTest. The test deletes itself once its report is in and release was called, in whichever
 * order those come.
 */
#include "network_page_model.h"
#include "l10n/l10n.h"
#include "net/http_client.h"
#include "net/http_client_io.h"
#include "platform/browser_launcher.h"
#include "util/error.h"
#include "util/unhandled.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <QVariantMap>

namespace kv {

namespace networkpage {

const QList<NamedAgent> &namedAgents() {
    // Built once, on the first call; this order is the order of the row's options after Default.
    static const QList<NamedAgent> agents{
        {QStringLiteral("VLC"), QStringLiteral("VLC/3.0.20 LibVLC/3.0.20")},
        {QStringLiteral("Chrome"),
         QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                        "Chrome/124.0.0.0 Safari/537.36")},
    };
    return agents;
}

QString agentChoice(const QString &userAgent) {
    // An empty User-Agent means none is stored, which the row shows as Default (value "").
    if (userAgent.isEmpty()) return QString();
    for (const NamedAgent &a : namedAgents())
        if (a.agent == userAgent) return a.name;
    // Any other stored text counts as custom, including a named agent's string with a single
    // character changed.
    return QStringLiteral("custom");
}

QVariantList agentOptions(const QString &choice) {
    const auto option = [](const QString &value, const QString &label) {
        return QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
    };
    // Default always comes first and custom always comes last.
    QVariantList out{option(QString(), QStringLiteral("Default"))};
    for (const NamedAgent &a : namedAgents()) out << option(a.name, a.name);
    const QString custom = QStringLiteral("custom");
    out << option(custom, choice == custom ? QStringLiteral("Custom") : QStringLiteral("Custom…"));
    return out;
}

QString customAgentStart(const QString &userAgent) {
    // An empty stored agent matches no name and is returned as is, so the field also starts empty.
    for (const NamedAgent &a : namedAgents())
        if (a.agent == userAgent) return QString();
    return userAgent;
}

std::optional<QString> testAddress(const std::optional<Source> &source) {
    if (!source) return std::nullopt;
    // A source with several playlist addresses keeps them one per line: the first one is tested.
    QString address;
    // Blank or space-only lines before the first address are skipped; a url made only of blank
    // lines yields nullopt.
    for (const QString &line : source->url.split(u'\n')) {
        address = line.trimmed();
        if (!address.isEmpty()) break;
    }
    if (address.isEmpty()) return std::nullopt;
    // Read as the report reads it: without a scheme, an http address.
    const QUrl url(address.contains(u"://") ? address : QStringLiteral("http://") + address);
    // The address is returned as written, without the scheme added for the check.
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    return address;
}

QUrl keyPage() {
    return QUrl(QStringLiteral("https://www.themoviedb.org/settings/api"));
}

} // namespace networkpage

// The connection test.

ConnectionTest::ConnectionTest(QObject *parent) : QObject(parent) {}

void ConnectionTest::start(const QString &address) {
    startDetached(run(address));
}

QCoro::Task<> ConnectionTest::run(QString address) {
    // Taken before the first suspension, so the check after co_await can tell whether the test was
    // destroyed meanwhile.
    const TaskScope::Token alive = m_scope.token();
    QString report;
    try {
        QCoro::Task<QString> checking = diagnoseConnection(address, appHttp());
        report = co_await checking;
    } catch (const std::exception &e) {
        // The report never fails; should it, its failure is the report.
        report = _err(e);
    }
    // After destruction nothing of this object may be touched, so the result is dropped.
    if (alive.gone()) co_return;
    m_report = report;
    m_ready = true;
    // A copy asked for before the report was ready is made now, before changed is emitted.
    if (m_copyPending) putOnClipboard();
    Q_EMIT changed();
    // Released before the report came: the test was kept alive only until this point and now goes.
    if (m_released) deleteLater();
}

void ConnectionTest::copy() {
    if (m_ready) {
        putOnClipboard();
        return;
    }
    // Repeated copies while waiting collapse into one, and changed fires only on the first so the
    // dialog can show the pending state.
    if (m_copyPending) return;
    m_copyPending = true;
    Q_EMIT changed();
}

void ConnectionTest::putOnClipboard() {
    m_copyPending = false;
    if (QClipboard *c = QGuiApplication::clipboard()) c->setText(m_report);
    // After release the dialog is gone, so copied is not signalled.
    if (!m_released) Q_EMIT copied();
}

void ConnectionTest::release() {
    if (m_released) return;
    m_released = true;
    // While the report is still running, run deletes the test once the report arrives.
    if (m_ready) deleteLater();
}

// The page.

NetworkPageModel::NetworkPageModel(QObject *parent) : QObject(parent) {}

void NetworkPageModel::setSettings(SettingsState *settings) {
    if (m_settings == settings) return;
    // Both connections belong to the old settings and are dropped before the new ones are made.
    disconnect(m_settingsConn);
    disconnect(m_secretConn);
    m_settings = settings;
    if (settings) {
        m_settingsConn = connect(settings, &SettingsState::changed, this, &NetworkPageModel::changed);
        // The keys and the password go to the keychain: a failure there is told, not kept silent.
        m_secretConn = connect(settings, &SettingsState::secretErrorChanged, this, [this] {
            // Re-reads the error through m_settings and sends only a non-empty one, so clearing
            // the error shows nothing.
            if (m_settings && !m_settings->secretError().isEmpty()) Q_EMIT message(m_settings->secretError());
        });
    }
    Q_EMIT changed();
}

void NetworkPageModel::setApp(AppState *app) {
    if (m_app == app) return;
    m_app = app;
    Q_EMIT changed();
}

QString NetworkPageModel::userAgent() const { return m_settings ? m_settings->userAgent() : QString(); }
QString NetworkPageModel::tmdbKey() const { return m_settings ? m_settings->tmdbKey() : QString(); }
QString NetworkPageModel::osKey() const { return m_settings ? m_settings->osKey() : QString(); }
QString NetworkPageModel::osUser() const { return m_settings ? m_settings->osUser() : QString(); }
QString NetworkPageModel::osPass() const { return m_settings ? m_settings->osPass() : QString(); }
bool NetworkPageModel::realPosters() const { return m_settings && m_settings->realPosters(); }

QString NetworkPageModel::tmdbSubtitle() const {
    return hasTmdbKey() ? QStringLiteral("Key saved on this device. Not included in backups.")
                        : QStringLiteral("Optional. Adds posters, cast and trailers when your provider has none. "
                                         "Not included in backups.");
}

QString NetworkPageModel::osSubtitle() const {
    return hasOsKey() ? QStringLiteral("Saved on this device. Not included in backups.")
                      : QStringLiteral("Optional. Lets you search for subtitles from the player. Needs your own free "
                                       "API key; downloading also needs your account. Not included in backups.");
}

QString NetworkPageModel::postersSubtitle() const {
    return hasTmdbKey()
               ? QStringLiteral("Looks up a poster for movies and series your provider has none for, and remembers it.")
               : QStringLiteral("Needs the TMDB key above. Looks up a poster for movies and series your provider "
                                "has none for.");
}

void NetworkPageModel::write(const char *key, const QString &value) {
    // Does nothing without settings; the text is stored as a JSON string.
    if (m_settings) m_settings->set(QString::fromLatin1(key), Json(toStd(value)));
}

bool NetworkPageModel::chooseAgent(const QString &value) {
    // "custom" stores nothing and returns true, so the page opens the custom dialog.
    if (value == u"custom") return true;
    if (value.isEmpty()) {
        write("userAgent", QString());
        return false;
    }
    // An unknown name also stores nothing and returns false.
    for (const networkpage::NamedAgent &a : networkpage::namedAgents())
        if (a.name == value) write("userAgent", a.agent);
    return false;
}

void NetworkPageModel::saveCustomAgent(const QString &text) { write("userAgent", text.trimmed()); }
void NetworkPageModel::saveTmdbKey(const QString &text) { write("tmdbKey", text.trimmed()); }
void NetworkPageModel::clearTmdbKey() { write("tmdbKey", QString()); }

void NetworkPageModel::saveOsLogin(const QString &key, const QString &user, const QString &password) {
    if (!m_settings) return;
    m_settings->set(QStringLiteral("osKey"), Json(toStd(key.trimmed())), false);
    m_settings->set(QStringLiteral("osUser"), Json(toStd(user.trimmed())), false);
    m_settings->set(QStringLiteral("osPass"), Json(toStd(password)));
}

// Goes through saveOsLogin, so all three values are emptied by the same writes as a save.
void NetworkPageModel::clearOsLogin() { saveOsLogin(QString(), QString(), QString()); }

void NetworkPageModel::setRealPosters(bool on) {
    if (m_settings) m_settings->set(QStringLiteral("realPosters"), Json(on));
}

void NetworkPageModel::openKeyPage() { BrowserLauncher::current().open(networkpage::keyPage()); }

ConnectionTest *NetworkPageModel::startTest() {
    // With no app bound there is no current source, which is treated the same as an empty one.
    const std::optional<QString> address = networkpage::testAddress(m_app ? m_app->current() : std::nullopt);
    if (!address) {
        Q_EMIT message(kv::tr(QStringLiteral("Add a source first")));
        return nullptr;
    }
    // Parented to the page, so it is destroyed with the page unless it has deleted itself first.
    auto *test = new ConnectionTest(this);
    // The page's: the dialog's script never deletes it.
    QJSEngine::setObjectOwnership(test, QJSEngine::CppOwnership);
    test->start(*address);
    return test;
}

} // namespace kv
