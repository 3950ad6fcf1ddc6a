/*
 * Keeps the settings sections in one static table built on the first call and shared by reference
 * until exit. The key list and the key lookup both walk that same table in its order, so adding,
 * removing or reordering a row changes all three results at once.
 */
#include "settings_sections.h"

namespace kv {

const QList<SettingsSection> &settingsSections() {
    // This is a function-local static, so it is built once, and the returned reference and the
    // pointers handed out by settingsSection stay valid for the rest of the run.
    static const QList<SettingsSection> table{
        {u"source"_qs, u"Source & library"_qs, u"Provider, reload, saved sources"_qs, u"dns"_qs},
        {u"playback"_qs, u"Playback"_qs, u"Resume, seeking, languages, decoder"_qs, u"play_circle_outlined"_qs},
        {u"subtitles"_qs, u"Subtitles"_qs, u"Size, color, position"_qs, u"subtitles_outlined"_qs},
        {u"appearance"_qs, u"Appearance"_qs, u"Text size, posters, start screen"_qs, u"palette_outlined"_qs},
        {u"library"_qs, u"Library & guide"_qs, u"Filters, sorting, clock"_qs, u"video_library_outlined"_qs},
        {u"sync"_qs, u"Sync"_qs, u"Keep your devices in step, with your own server"_qs, u"cloud_sync"_qs},
        {u"reminders"_qs, u"Reminders"_qs, u"Programmes you asked to be told about"_qs, u"notifications_outlined"_qs},
        {u"profiles"_qs, u"Profiles & PIN"_qs, u"Who is watching, Kids profiles, PIN lock"_qs, u"family_restroom"_qs},
        {u"network"_qs, u"Network & metadata"_qs, u"User-Agent, TMDB"_qs, u"public"_qs},
        {u"data"_qs, u"Data & backup"_qs, u"Backup, history, reset"_qs, u"storage"_qs},
        {u"about"_qs, u"About"_qs, u"Version, updates, support"_qs, u"info_outlined"_qs},
    };
    return table;
}

QStringList settingsSectionKeys() {
    QStringList keys;
    for (const SettingsSection &s : settingsSections()) keys << s.key;
    return keys;
}

const SettingsSection *settingsSection(const QString &key) {
    // Exact, case-sensitive key match in table order; the first equal key wins, so a duplicate key
    // would hide the later row.
    for (const SettingsSection &s : settingsSections())
        if (s.key == key) return &s;
    return nullptr;
}

} // namespace kv
