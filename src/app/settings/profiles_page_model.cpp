/*
 * Builds the Profiles page's rows from a ProfilesState and passes each edit on to it. setProfiles
 * connects the state's changed signal to rebuild. rebuild turns every profile into a row map and
 * emits rowsChanged only when the list differs, while changed always follows; count and canAdd
 * read those rows. Edits look the profile up by id and write a modified copy through update,
 * leaving the rows to the state's next notification. Removing a profile also has the AppState,
 * when one is set, forget the profile's data.
 */
#include "profiles_page_model.h"

#include "l10n/l10n.h"
#include "util/unhandled.h"

namespace kv {

// Each tag is added only when its flag holds, and locked counts only while a PIN exists. So a
// profile that is locked, has no PIN and no other flag gets the fallback text, and kids plus
// locked with a PIN gives "Kids · PIN to open".
QString profilespage::tags(const Profile &profile, bool hasPin) {
    QStringList out;
    if (profile.kids) out << kv::tr(QStringLiteral("Kids"));
    if (profile.locked && hasPin) out << kv::tr(QStringLiteral("PIN to open"));
    if (profile.ownSettings) out << kv::tr(QStringLiteral("Own settings"));
    if (out.isEmpty()) out << kv::tr(QStringLiteral("Own My List, history and resume positions"));
    return out.join(QStringLiteral(" · "));
}

// The text is cut to kMaxNameLength before capitalising. A character is raised only when it opens
// the text or follows whitespace, and the others keep their case, so "ann mARIE" becomes "Ann
// MARIE".
QString profilespage::capitaliseWords(const QString &text) {
    QString out = text.left(kMaxNameLength);
    bool wordStart = true;
    for (QChar &c : out) {
        if (c.isSpace()) {
            wordStart = true;
        } else {
            if (wordStart) c = c.toUpper();
            wordStart = false;
        }
    }
    return out;
}

ProfilesPageModel::ProfilesPageModel(QObject *parent) : QObject(parent) {}

void ProfilesPageModel::setProfiles(ProfilesState *profiles) {
    // Disconnecting first stops the old state from triggering rebuilds. The immediate rebuild
    // shows the new state's profiles, or no rows when it is null.
    if (m_profiles == profiles) return;
    QObject::disconnect(m_conn);
    m_profiles = profiles;
    if (profiles) m_conn = connect(profiles, &ProfilesState::changed, this, &ProfilesPageModel::rebuild);
    rebuild();
}

void ProfilesPageModel::setApp(AppState *app) {
    if (m_app == app) return;
    m_app = app;
    Q_EMIT changed();
}

QString ProfilesPageModel::addSubtitle() const {
    return canAdd() ? kv::tr(QStringLiteral("Each profile keeps its own My List, history and resume positions"))
                    : QStringLiteral("The limit is eight profiles");
}

void ProfilesPageModel::rebuild() {
    QVariantList rows;
    if (m_profiles) {
        const QString current = m_profiles->currentId();
        for (const Profile &p : m_profiles->profiles()) {
            const bool isCurrent = p.id == current;
            rows.append(QVariantMap{
                {QStringLiteral("id"), p.id},
                {QStringLiteral("name"), p.name},
                {QStringLiteral("title"), isCurrent ? QString(p.name + kv::tr(QStringLiteral("  ·  in use"))) : p.name},
                {QStringLiteral("subtitle"), profilespage::tags(p, m_profiles->hasPin())},
                {QStringLiteral("current"), isCurrent},
            });
        }
    }
    if (rows != m_rows) {
        m_rows = rows;
        Q_EMIT rowsChanged();
    }
    Q_EMIT changed();
}

const Profile *ProfilesPageModel::find(const QString &id) const {
    if (!m_profiles) return nullptr;
    for (const Profile &p : m_profiles->profiles())
        if (p.id == id) return &p;
    return nullptr;
}

QVariantMap ProfilesPageModel::profile(const QString &id) const {
    const Profile *p = find(id);
    if (!p) return {{QStringLiteral("found"), false}};
    return {{QStringLiteral("found"), true},
            {QStringLiteral("id"), p->id},
            {QStringLiteral("name"), p->name},
            {QStringLiteral("kids"), p->kids},
            {QStringLiteral("locked"), p->locked},
            {QStringLiteral("ownSettings"), p->ownSettings},
            {QStringLiteral("current"), m_profiles->currentId() == p->id}};
}

QString ProfilesPageModel::add(const QString &name, bool kids) {
    // canAdd counts the rows already built, so it reflects the profiles as of the last rebuild.
    if (!m_profiles || !canAdd()) return {};
    m_profiles->add(name, kids);
    if (kids && !m_profiles->hasPin())
        return kv::tr(QStringLiteral("Set a PIN below so children cannot leave this profile"));
    return {};
}

bool ProfilesPageModel::rename(const QString &id, const QString &name) {
    const QString trimmed = name.trimmed();
    const Profile *p = find(id);
    if (!p || trimmed.isEmpty()) return false;
    m_profiles->update(p->copyWith({.name = trimmed}));
    return true;
}

void ProfilesPageModel::setFlag(const QString &id, const QString &flag, bool on) {
    const Profile *p = find(id);
    if (!p) return;
    if (flag == u"kids")
        m_profiles->update(p->copyWith({.kids = on}));
    else if (flag == u"ownSettings")
        m_profiles->update(p->copyWith({.ownSettings = on}));
    else if (flag == u"locked")
        m_profiles->update(p->copyWith({.locked = on}));
}

bool ProfilesPageModel::remove(const QString &id) {
    // The data is forgotten only after the state agreed to remove the profile; without an AppState
    // the profile is still removed.
    if (!m_profiles || !m_profiles->remove(id)) return false;
    if (m_app) startDetached(m_app->forgetProfile(id));
    return true;
}

void ProfilesPageModel::setPin(const QString &pin) {
    if (m_profiles) m_profiles->setPin(pin);
}

void ProfilesPageModel::clearPin() {
    if (m_profiles) m_profiles->clearPin();
}

} // namespace kv
