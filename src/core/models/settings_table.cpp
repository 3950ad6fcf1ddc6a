/*
 * Builds the option table once, on first use, as a static list. Rows are looked up by key through
 * a hash from key to row position, which is also built once from that list. The returned reference
 * and the row pointers all point into the same static list, which is never changed after it is
 * built, so they stay valid for the life of the program.
 */
#include "models/settings_table.h"

#include <QHash>

namespace kv {

namespace {

using S = SettingSpec;

// One-letter aliases of the scope bits, combined with "|" in the rows; for example D | X marks a
// row that stays on the device and is kept in the keychain.
constexpr unsigned P = S::perProfile;
constexpr unsigned D = S::deviceOnly;
constexpr unsigned X = S::privateKey;
constexpr unsigned I = S::noImport;

} // namespace

const QList<SettingSpec> &settingsTable() {
    static const QList<SettingSpec> rows = [] {
        // A row given no scope gets 0, so it has none of the scope bits and none of their limits
        // apply. Only privateKey rows pass a secretEntry.
        auto row = [](const char *key, Json def, unsigned scope = 0, const char *secretEntry = nullptr) {
            return SettingSpec{QString::fromLatin1(key), std::move(def), scope, secretEntry};
        };
        auto text = [](const char *s) { return Json(std::string(s)); };
        // Integers go in as std::int64_t and decimals as double, so each default holds the JSON
        // number kind that fixes the key's type. "seekSecs" defaults to the integer 10, while
        // "speed" defaults to the real 1.0.
        auto integer = [](std::int64_t n) { return Json(n); };
        auto real = [](double d) { return Json(d); };
        return QList<SettingSpec>{
            row("decoder", text("auto"), D),
            row("videoOutput", text("auto"), D | I),
            row("reminderLead", integer(5)),
            row("fastStart", true, D),
            row("bufferSecs", integer(20), D),
            row("speed", real(1.0)),
            row("autoResume", true),
            row("pauseOnLeave", false),
            row("pellixTab", true),
            row("pellixUrl", text("")),
            row("watchPage", true),
            row("autoplayNext", true),
            row("creditsNext", true),
            row("aspect", text("auto")),
            row("seekSecs", integer(10)),
            row("skipSecs", integer(90)),
            row("controlsHideSecs", integer(5)),
            row("audioLang", text(""), P),
            row("subLang", text(""), P),
            row("subsOn", true, P),
            row("subSize", real(36.0), P),
            row("subColor", integer(4294967295LL), P),
            row("subBg", true, P),
            row("subBold", false, P),
            row("subBottom", real(48.0), P),
            row("uiScale", real(1.0), P | D),
            row("posterSize", real(1.0), P | D),
            row("startTab", integer(0), P),
            row("lastTab", integer(0), D),
            row("lastLive", text(""), D),
            row("lastLiveOpen", false, D),
            row("language", text("system")),
            row("watchNextRow", true, D),
            row("startOnBoot", false, D),
            row("updating", false, D),
            row("animePage", text("auto")),
            row("tvMode", text("auto"), D | I),
            row("tvWidth", integer(1280), D | I),
            row("onboarded", false, D | I),
            row("layout", text("marquee"), P | D | I),
            row("bedtime", text("off"), P),
            row("screensaver", text("auto"), D),
            row("accentColor", integer(0), P),
            row("background", text("layout"), P),
            row("appIcon", text("crown"), D | I),
            row("hideAdult", false, P),
            row("sortAz", false, P),
            row("mergeDuplicates", true, P),
            row("hideDead", false),
            row("livePreview", true, P),
            row("use24h", true, P),
            row("userAgent", text("")),
            row("tmdbKey", text(""), D | X, "tmdb:key"),
            row("osKey", text(""), D | X, "opensubtitles:key"),
            row("osUser", text(""), D | X, "opensubtitles:user"),
            row("osPass", text(""), D | X, kOsPassSecretEntry),
            row("realPosters", true),
        };
    }();
    return rows;
}

const SettingSpec *settingSpec(const QString &key) {
    // Filled on the first call from the finished table. If a key appeared twice, insert would keep
    // the position of the later row.
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> h;
        for (qsizetype i = 0; i < settingsTable().size(); ++i) h.insert(settingsTable()[i].key, i);
        return h;
    }();
    auto it = index.constFind(key);
    // A key outside the table gives nullptr rather than a default row, so callers must check the
    // result before using it.
    return it == index.constEnd() ? nullptr : &settingsTable()[*it];
}

} // namespace kv
