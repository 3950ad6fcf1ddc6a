/*
 * Keeps the settings screen's sections, selection, arrangement, note and lock in step with the
 * profiles and the window. makeSections builds the translated list from settingsSections, filtered
 * by the available keys, and restores the selection by key. rebuild reads the lock and the note,
 * restarts the lock watch, then emits changed. A language change only remakes the sections.
 * Profile notifications, crossing the wide width, a new selection and the watch's timeout all
 * rebuild.
 */
#include "settings_screen_model.h"

#include "l10n/l10n.h"
#include "settings_sections.h"

#include <QVariantMap>

namespace kv {

SettingsScreenModel::SettingsScreenModel(QObject *parent) : QObject(parent) {
    m_watch.setSingleShot(true);
    m_watch.setInterval(watchMs);
    connect(&m_watch, &QTimer::timeout, this, &SettingsScreenModel::watchFired);
    connect(&L10n::instance(), &L10n::languageChanged, this, [this] {
        makeSections();
        Q_EMIT changed();
    });
    makeSections();
    rebuild();
}

void SettingsScreenModel::setProfiles(ProfilesState *profiles) {
    if (m_profiles == profiles) return;
    disconnect(m_conn);
    m_profiles = profiles;
    if (profiles) m_conn = connect(profiles, &ProfilesState::changed, this, &SettingsScreenModel::rebuild);
    rebuild();
}

void SettingsScreenModel::setAvailable(const QStringList &keys) {
    // Until the first call every section is listed, so the first call applies even an empty list,
    // which then lists none.
    if (m_availableSet && keys == m_available) return;
    m_available = keys;
    m_availableSet = true;
    makeSections();
    rebuild();
}

void SettingsScreenModel::setWidth(double width) {
    if (width == m_width) return;
    const bool wasWide = wide();
    m_width = width;
    // Only crossing wideFrom rebuilds: going from 800 to 900 does, while 900 to 1000 just emits
    // changed.
    if (wide() != wasWide)
        rebuild();
    else
        Q_EMIT changed();
}

void SettingsScreenModel::makeSections() {
    m_sections.clear();
    for (const SettingsSection &s : settingsSections()) {
        if (m_availableSet && !m_available.contains(s.key)) continue;
        m_sections.append(QVariantMap{{u"key"_qs, s.key},
                                      {u"title"_qs, kv::tr(s.title)},
                                      {u"subtitle"_qs, kv::tr(s.subtitle)},
                                      {u"icon"_qs, s.icon}});
    }
    // The selected section stays selected while it is listed; else the first one is.
    m_selected = 0;
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sections.at(i).toMap().value(u"key"_qs).toString() == m_selectedKey) m_selected = i;
    // Storing the key back makes it empty when no section is listed. It also keeps the index and
    // the key matched after an earlier section drops out, for example index 3 becoming 2.
    m_selectedKey = selectedKey();
}

QString SettingsScreenModel::selectedKey() const {
    if (m_selected < 0 || m_selected >= m_sections.size()) return {};
    return m_sections.at(m_selected).toMap().value(u"key"_qs).toString();
}

QString SettingsScreenModel::selectedTitle() const {
    if (m_selected < 0 || m_selected >= m_sections.size()) return {};
    return m_sections.at(m_selected).toMap().value(u"title"_qs).toString();
}

QString SettingsScreenModel::titleOf(const QString &key) const {
    for (const QVariant &v : m_sections) {
        const QVariantMap m = v.toMap();
        if (m.value(u"key"_qs).toString() == key) return m.value(u"title"_qs).toString();
    }
    return {};
}

void SettingsScreenModel::select(int index) {
    if (index < 0 || index >= m_sections.size()) return;
    m_selected = index;
    m_selectedKey = selectedKey();
    rebuild();
}

bool SettingsScreenModel::focusSelect(int index) {
    if (!wide() || index == m_selected || index < 0 || index >= m_sections.size()) return false;
    select(index);
    return true;
}

void SettingsScreenModel::rebuild() {
    m_locked = m_profiles && m_profiles->settingsLocked();
    // While locked, the timer is left as it is, so a watch that is already pending still fires and
    // rebuilds.
    if (!m_profiles)
        m_watch.stop();
    else if (!m_locked)
        runWatch();
    m_note.clear();
    if (m_profiles) {
        const Profile p = m_profiles->current();
        if (p.ownSettings)
            m_note = kv::trf(u"Layout, text, language, subtitle and filter changes apply to {name} only."_qs,
                             {{u"name"_qs, p.name}});
    }
    Q_EMIT changed();
}

void SettingsScreenModel::runWatch() {
    // Stopping first makes every rebuild restart the full 301 seconds. The watch runs only for a
    // Kids profile while a PIN exists.
    m_watch.stop();
    if (!m_profiles->hasPin() || !m_profiles->current().kids) return;
    m_watch.start();
}

} // namespace kv
