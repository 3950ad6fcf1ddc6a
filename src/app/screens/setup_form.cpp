/*
 * Holds the setup screen's field values and turns them into sources that are handed to the
 * application state. Every action (add, activate, remove, set password, demo) starts a task on the
 * state without awaiting it. The saved-source rows are rebuilt on request and are renewed when the
 * state reports a change. ConnectionCheck runs one connection report at a time and publishes its
 * result or failure through a single changed signal.
 */
#include "setup_form.h"
#include "l10n/l10n.h"
#include "net/http_client.h"
#include "net/http_client_io.h"
#include "net/provider_url.h"
#include "util/error.h"
#include "util/unhandled.h"

namespace kv {

SetupForm::SetupForm(QObject *parent)
    : QObject(parent), m_name(L10n::instance().t(QStringLiteral("My Provider"))) {}

void SetupForm::setApp(AppState *app) {
    if (m_app == app) return;
    disconnect(m_connection);
    m_app = app;
    if (app) m_connection = connect(app, &AppState::changed, this, &SetupForm::sourcesChanged);
    Q_EMIT appChanged();
    Q_EMIT sourcesChanged();
}

void SetupForm::setType(const QString &type) {
    // Any value other than "m3u" selects Xtream.
    const SourceType t = type == QLatin1String("m3u") ? SourceType::m3u : SourceType::xtream;
    if (t == m_type) return;
    m_type = t;
    Q_EMIT typeChanged();
}

// Generates the four text setters; each one emits fieldsChanged only when the value actually
// differs.
#define KV_SETTER(fn, member)                                                                                \
    void SetupForm::fn(const QString &v) {                                                                   \
        if (member == v) return;                                                                             \
        member = v;                                                                                          \
        Q_EMIT fieldsChanged();                                                                              \
    }
KV_SETTER(setName, m_name)
KV_SETTER(setAddress, m_address)
KV_SETTER(setUser, m_user)
KV_SETTER(setPassword, m_password)
#undef KV_SETTER

QString SetupForm::addressLabel() const {
    return xtream() ? QStringLiteral("Server URL (http://host:port)") : QStringLiteral("Playlist URL (.m3u)");
}

// Returns the first source with that name, as a pointer into the state's list; it is null without
// an application state.
const Source *SetupForm::find(const QString &name) const {
    if (!m_app) return nullptr;
    for (const Source &s : m_app->sources())
        if (s.name == name) return &s;
    return nullptr;
}

QVariantList SetupForm::sources() const {
    QVariantList rows;
    if (!m_app) return rows;
    for (const Source &s : m_app->sources()) {
        // An Xtream source without its password, or a playlist whose address lacks one, cannot
        // load on this device until the password is given.
        const bool needs = m_app->sourceNeedsPassword(s);
        rows.append(QVariantMap{
            {QStringLiteral("name"), s.name},
            {QStringLiteral("detail"),
             needs ? L10n::instance().t(QStringLiteral("password needed on this device, tap to enter it"))
                   : sourceTypeName(s.type)},
            {QStringLiteral("needsPassword"), needs},
        });
    }
    return rows;
}

Source SetupForm::sourceToAdd() {
    QString address = m_address.trimmed();
    QString user = m_user.trimmed();
    QString password = m_password;
    if (xtream()) {
        // A pasted provider link is split into server, user and password; a user or password
        // already typed takes precedence over the link's.
        if (const std::optional<ProviderLogin> link = parseProviderLink(address)) {
            address = link->server;
            if (user.isEmpty()) user = link->username;
            if (password.isEmpty()) password = link->password;
            // The split values are written back into the fields (emitting fieldsChanged), so the
            // form shows what was added.
            setAddress(address);
            setUser(user);
            setPassword(password);
        }
    }
    Source s;
    s.name = m_name.trimmed();
    // A blank name falls back to the translated "Source".
    if (s.name.isEmpty()) s.name = L10n::instance().t(QStringLiteral("Source"));
    s.type = m_type;
    s.url = address;
    // A playlist source keeps an empty user and password even if those fields hold text.
    if (xtream()) {
        s.user = user;
        s.pass = password;
    }
    return s;
}

void SetupForm::connectProvider() {
    const Source s = sourceToAdd();
    // sourceToAdd runs even without an application state, so a pasted link is still split into the
    // fields.
    if (m_app) startDetached(m_app->addSource(s));
}

QString SetupForm::testAddress() const {
    QString text = m_address.trimmed();
    if (xtream()) {
        if (const std::optional<ProviderLogin> link = parseProviderLink(text)) text = link->server;
    } else {
        // For M3U only the first line of the field is tested.
        text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    if (text.isEmpty()) return {};
    if (!text.contains(QLatin1String("://"))) text.prepend(QStringLiteral("http://"));
    const QUrl url(text);
    // An unparsable address, or one without a host, returns empty.
    if (!url.isValid() || url.host().isEmpty()) return {};
    return url.toString();
}

QString SetupForm::hostOf(const QString &address) {
    return QUrl(address).host();
}

bool SetupForm::openSource(const QString &name) {
    const Source *s = find(name);
    if (!s || !m_app) return false;
    // A source that needs a password is not activated; the false result tells the screen to ask
    // for the password.
    if (m_app->sourceNeedsPassword(*s)) return false;
    startDetached(m_app->activate(*s));
    return true;
}

void SetupForm::removeSource(const QString &name) {
    if (const Source *s = find(name); s && m_app) startDetached(m_app->removeSource(*s));
}

void SetupForm::setSourcePassword(const QString &name, const QString &password) {
    // An empty password is ignored.
    if (password.isEmpty()) return;
    if (const Source *s = find(name); s && m_app) startDetached(m_app->setSourcePassword(*s, password));
}

void SetupForm::tryDemo() {
    if (m_app) startDetached(m_app->activate(AppState::demoSource()));
}

void SetupForm::addRecord(const QVariantMap &record) {
    Source s;
    s.name = record.value(QStringLiteral("name")).toString().trimmed();
    const QString type = record.value(QStringLiteral("type")).toString();
    // Any type other than "xtream" is taken as M3U.
    s.type = type == QLatin1String("xtream") ? SourceType::xtream : SourceType::m3u;
    s.url = record.value(QStringLiteral("url")).toString().trimmed();
    if (s.type == SourceType::xtream) {
        s.user = record.value(QStringLiteral("user")).toString().trimmed();
        s.pass = record.value(QStringLiteral("pass")).toString();
    }
    if (s.name.isEmpty()) s.name = L10n::instance().t(QStringLiteral("Source"));
    // A record without a URL is dropped, as is any record when there is no application state.
    if (m_app && !s.url.isEmpty()) startDetached(m_app->addSource(s));
}

void ConnectionCheck::start(const QString &address) {
    // A second start while a check runs is ignored; otherwise the old results are cleared and
    // announced before the run begins.
    if (m_running) return;
    m_running = true;
    m_report.clear();
    m_failure.clear();
    Q_EMIT changed();
    startDetached(run(address));
}

QCoro::Task<> ConnectionCheck::run(QString address) {
    QString report, failure;
    // The token is taken before the first await, so the task can tell afterwards whether the
    // object was destroyed while it waited.
    const TaskScope::Token alive = m_scope.token();
    try {
        QCoro::Task<QString> checking = diagnoseConnection(address, appHttp());
        report = co_await checking;
    } catch (const std::exception &e) {
        // On failure the report stays empty and the failure holds the error text.
        failure = errorText(e);
    }
    // If the object is gone, the task returns without touching its members.
    if (alive.gone()) co_return;
    m_running = false;
    m_report = report;
    m_failure = failure;
    Q_EMIT changed();
}

} // namespace kv
