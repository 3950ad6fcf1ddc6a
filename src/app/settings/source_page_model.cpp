/*
 * Works out every text and flag of the source settings page on demand from AppState and
 * SettingsState, and holds nothing but guarded pointers to them. A changed signal from either, or
 * a language switch, is passed on as this model's single changed signal, so QML rereads every
 * property at once. Most actions look a saved source up by name and hand the returned coroutine to
 * startDetached, so the page never waits for a load, removal, password change or check. The usable
 * rule picks both a row's subtitle and whether a tap asks for a password.
 */
#include "source_page_model.h"

#include "l10n/l10n.h"
#include "net/address_secrets.h"
#include "util/clock.h"
#include "util/unhandled.h"

#include <QVariantMap>

namespace kv {

namespace sourcepage {

bool usable(const Source &source) {
    // Each SourceType has its own case; the return after the switch is reached only for a value
    // outside the enum.
    switch (source.type) {
    case SourceType::xtream: return !source.pass.isEmpty();
    // For an M3U source the password is judged from the address itself.
    case SourceType::m3u: return !urlPasswordBlank(source.url);
    case SourceType::demo: return true;
    }
    return true;
}

} // namespace sourcepage

namespace {

QString typeName(SourceType t) {
    return sourceTypeName(t).toUpper();
}

// A null catalog counts as zero items, so the hidden count never reads through a null pointer.
qsizetype total(const CatalogPtr &c) {
    return c ? c->live.size() + c->movies.size() + c->series.size() : 0;
}

} // namespace

SourcePageModel::SourcePageModel(QObject *parent) : QObject(parent) {
    // Texts are translated each time they are read, so a language switch only needs changed to
    // make QML read them again.
    connect(&L10n::instance(), &L10n::languageChanged, this, &SourcePageModel::changed);
}

void SourcePageModel::setApp(AppState *app) {
    if (m_app == app) return;
    // The connection to the old state is cut first, so a replaced AppState no longer fires changed
    // here.
    disconnect(m_appConn);
    m_app = app;
    if (app) m_appConn = connect(app, &AppState::changed, this, &SourcePageModel::changed);
    Q_EMIT changed();
}

void SourcePageModel::setSettings(SettingsState *settings) {
    if (m_settings == settings) return;
    disconnect(m_settingsConn);
    m_settings = settings;
    if (settings) m_settingsConn = connect(settings, &SettingsState::changed, this, &SourcePageModel::changed);
    Q_EMIT changed();
}

const Source *SourcePageModel::find(const QString &name) const {
    if (!m_app) return nullptr;
    for (const Source &s : m_app->sources())
        if (s.name == name) return &s;
    return nullptr;
}

bool SourcePageModel::hasCurrent() const {
    return m_app && m_app->current().has_value();
}

bool SourcePageModel::throughXtream() const {
    if (!hasCurrent()) return false;
    // Either condition is enough: an Xtream source, or any source for which AppState holds a
    // client.
    return m_app->current()->type == SourceType::xtream || m_app->client() != nullptr;
}

QString SourcePageModel::currentTitle() const {
    return hasCurrent() ? m_app->current()->name : kv::tr(u"None"_qs);
}

QString SourcePageModel::currentType() const {
    if (!hasCurrent()) return u"-"_qs;
    const Source &s = *m_app->current();
    // Example: a current M3U source with a client and sourceCount 3 gives the M3U-with-Xtream line
    // plus " + 2 more"; with sourceCount 1 nothing is added.
    QString line = s.type == SourceType::m3u && m_app->client()
                       ? kv::tr(u"M3U link (using the provider's Xtream API)"_qs)
                       : typeName(s.type);
    const int count = m_app->sourceCount();
    if (count >= 2) line += kv::trf(u" + {n} more"_qs, {{u"n"_qs, count - 1}});
    return line;
}

QString SourcePageModel::currentCounts() const {
    const CatalogPtr full = m_app ? m_app->catalog() : nullptr;
    const qsizetype live = full ? full->live.size() : 0;
    const qsizetype movies = full ? full->movies.size() : 0;
    const qsizetype series = full ? full->series.size() : 0;
    QString line = kv::trf(u"{live} channels · {movies} movies · {series} series"_qs,
                           {{u"live"_qs, live}, {u"movies"_qs, movies}, {u"series"_qs, series}});
    if (full && hasCurrent()) {
        // Hidden is the full total minus the shown total: 120 live and 40 movies in full, with 100
        // and 40 shown, gives " · 20 hidden by filter"; zero or a negative difference adds
        // nothing.
        const qsizetype hidden = total(full) - total(m_app->shown());
        if (hidden > 0) line += kv::trf(u" · {n} hidden by filter"_qs, {{u"n"_qs, hidden}});
    }
    return line;
}

bool SourcePageModel::hasAccount() const {
    return hasCurrent() && m_app->client() && m_app->client()->userInfo.has_value();
}

QString SourcePageModel::accountText() const {
    if (!hasAccount()) return {};
    // Each line from describe is judged against the current clock time, and the lines are joined
    // with line breaks for a single text element.
    return m_app->client()->userInfo->describe(clock().nowMs()).join(u'\n');
}

bool SourcePageModel::accountWarn() const {
    if (!hasAccount()) return false;
    // Warns at seven days or fewer, zero and negative counts included; an account with no known
    // day count gives no warning.
    const std::optional<qint64> days = m_app->client()->userInfo->daysLeft(clock().nowMs());
    return days && *days <= 7;
}

bool SourcePageModel::hasGuide() const {
    return hasCurrent() && m_app->hasGuideSource();
}

QString SourcePageModel::guideSubtitle() const {
    return hasGuide() ? kv::tr(u"Download the programme guide again"_qs) : kv::tr(u"This source has no guide"_qs);
}

bool SourcePageModel::checking() const {
    return m_app && m_app->checking();
}

QString SourcePageModel::progressTitle() const {
    if (!checking()) return {};
    return kv::trf(u"Checking… {done} of {total}"_qs,
                   {{u"done"_qs, m_app->checkDone()}, {u"total"_qs, m_app->checkTotal()}});
}

double SourcePageModel::progress() const {
    // A total of zero or less returns 0 instead of dividing by zero; 30 done of 120 gives 0.25.
    if (!checking() || m_app->checkTotal() <= 0) return 0;
    return double(m_app->checkDone()) / double(m_app->checkTotal());
}

QString SourcePageModel::progressOffline() const {
    if (!checking()) return {};
    return kv::trf(u"{n} offline so far"_qs, {{u"n"_qs, m_app->checkDead()}});
}

QString SourcePageModel::checkTitle() const {
    return m_app && m_app->checkedCount() > 0 ? kv::tr(u"Check live channels again"_qs)
                                              : kv::tr(u"Check live channels"_qs);
}

int SourcePageModel::deadCount() const {
    return m_app ? int(m_app->deadKeys().size()) : 0;
}

QString SourcePageModel::checkSubtitle() const {
    // After a check the subtitle reports its result; before any check it gives the live count,
    // with the two-at-a-time note only when the library comes through Xtream.
    if (m_app && m_app->checkedCount() > 0)
        return kv::trf(u"Last check: {n} channels, {dead} offline"_qs,
                       {{u"n"_qs, m_app->checkedCount()}, {u"dead"_qs, deadCount()}});
    const CatalogPtr full = m_app ? m_app->catalog() : nullptr;
    const qsizetype live = full ? full->live.size() : 0;
    return throughXtream()
               ? kv::trf(u"Tests every channel and flags the ones that do not answer. {n} channels, two at a time because logins limit simultaneous streams"_qs,
                         {{u"n"_qs, live}})
               : kv::trf(u"Tests every channel and flags the ones that do not answer. {n} channels"_qs, {{u"n"_qs, live}});
}

bool SourcePageModel::canCheck() const {
    // A running check blocks a second one, on top of whatever AppState's own canCheck decides.
    return m_app && !m_app->checking() && m_app->canCheck();
}

bool SourcePageModel::hideDead() const {
    return m_settings && m_settings->hideDead();
}

bool SourcePageModel::hasDead() const {
    return deadCount() > 0;
}

QString SourcePageModel::hideDeadSubtitle() const {
    if (!hasDead()) return kv::tr(u"Run a check first"_qs);
    return kv::trf(u"Removes the {n} channels that failed the last check"_qs, {{u"n"_qs, deadCount()}});
}

bool SourcePageModel::showForget() const {
    // Forgetting is offered only when results exist and no check is running.
    return m_app && m_app->checkedCount() > 0 && !m_app->checking();
}

QVariantList SourcePageModel::sources() const {
    QVariantList out;
    if (!m_app) return out;
    const std::optional<Source> &current = m_app->current();
    for (const Source &s : m_app->sources()) {
        // Rows are matched to the current source by name, and names serve as the key throughout
        // this model.
        const bool isCurrent = current && current->name == s.name;
        const bool extra = m_app->extraSourceSet().contains(s.name);
        const bool ok = sourcepage::usable(s);
        QStringList parts{typeName(s.type)};
        // A missing password outranks being main or extra, so an unusable current source shows
        // only the password hint.
        if (!ok)
            parts << kv::tr(u"password needed on this device, tap to enter it"_qs);
        else if (isCurrent)
            parts << kv::tr(u"main source"_qs);
        else if (extra)
            parts << kv::tr(u"also in the library"_qs);
        QString subtitle = parts.join(u" · "_qs);
        const QString *error = m_app->extraErrors().find(s.name);
        // A load error adds a third subtitle line, which is why lines goes from 2 to 3.
        if (error) subtitle += u'\n' + kv::trf(u"Could not load: {error}"_qs, {{u"error"_qs, *error}});
        out.append(QVariantMap{{u"name"_qs, s.name},
                               {u"subtitle"_qs, subtitle},
                               {u"current"_qs, isCurrent},
                               {u"usable"_qs, ok},
                               {u"extra"_qs, extra},
                               {u"showSwitch"_qs, current.has_value() && !isCurrent},
                               {u"lines"_qs, error ? 3 : 2}});
    }
    return out;
}

bool SourcePageModel::showHelp() const {
    return m_app && m_app->sources().size() >= 2;
}

void SourcePageModel::reload() {
    if (!hasCurrent()) return;
    // The current source is activated again, and that activation is the reload.
    startDetached(m_app->activate(*m_app->current()));
}

QString SourcePageModel::reloadGuide() {
    if (!hasGuide()) return {};
    startDetached(m_app->loadGuide(true));
    return kv::tr(u"Reloading the guide…"_qs);
}

void SourcePageModel::checkLive() {
    if (canCheck()) startDetached(m_app->checkLive());
}

void SourcePageModel::stopCheck() {
    if (m_app) m_app->cancelCheck();
}

void SourcePageModel::forgetCheck() {
    if (showForget()) m_app->forgetCheck();
}

void SourcePageModel::setHideDead(bool on) {
    if (!m_settings || !hasDead()) return;
    m_settings->set(u"hideDead"_qs, Json(on));
}

QString SourcePageModel::tapSource(const QString &name) {
    const Source *s = find(name);
    if (!s) return {};
    // Nothing is started for an unusable source; the caller gets "password" instead.
    if (!sourcepage::usable(*s)) return u"password"_qs;
    const std::optional<Source> &current = m_app->current();
    // A tap on the current source starts nothing; any other usable source is activated without
    // waiting.
    if (!current || current->name != name) startDetached(m_app->activate(*s));
    return {};
}

void SourcePageModel::setExtra(const QString &name, bool on) {
    // Names not found among the saved sources are ignored, so a stale row starts no change.
    if (m_app && find(name)) startDetached(m_app->setExtraSource(name, on));
}

void SourcePageModel::remove(const QString &name) {
    if (const Source *s = find(name)) startDetached(m_app->removeSource(*s));
}

void SourcePageModel::setPassword(const QString &name, const QString &password) {
    if (password.isEmpty()) return;
    if (const Source *s = find(name)) startDetached(m_app->setSourcePassword(*s, password));
}

void SourcePageModel::addAnother() {
    if (m_app) m_app->signOut();
}

QString SourcePageModel::removeTitle(const QString &name) const {
    return kv::trf(u"Remove \"{name}\"?"_qs, {{u"name"_qs, name}});
}

QString SourcePageModel::passwordTitle(const QString &name) const {
    return kv::trf(u"Password for \"{name}\""_qs, {{u"name"_qs, name}});
}

} // namespace kv
