/*
 * Describes the Playback and Subtitles settings pages as data for QML. playbackpage::rows builds
 * an ordered list of row maps (headers, switches, choices and one shaders row) from small
 * builders. PlaybackPageModel keeps that list, reads the values of its switch and choice keys from
 * SettingsState, and writes only to those keys. SubtitlesPageModel exposes the subtitle size,
 * position, weight, background and colour. It falls back to fixed defaults while no settings are
 * bound, and limits the colour choice to a fixed list of swatches.
 */
#include "playback_page_model.h"

#include <cmath>

namespace kv {

namespace {

// Every option in every list is a {value, label} map; the value keeps the type it was given (int,
// string or double).
QVariantMap option(const QVariant &value, const QString &label) {
    return QVariantMap{{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

// For choices whose setting is a whole number; labels are read as UTF-8, so they may hold symbols.
QVariantList intOptions(std::initializer_list<std::pair<int, const char *>> list) {
    QVariantList out;
    for (const auto &[value, label] : list) out << option(value, QString::fromUtf8(label));
    return out;
}

// For choices whose setting is text.
QVariantList textOptions(std::initializer_list<std::pair<const char *, const char *>> list) {
    QVariantList out;
    for (const auto &[value, label] : list) out << option(QString::fromUtf8(value), QString::fromUtf8(label));
    return out;
}

// Every row has the same six entries, so QML can read any of them without checks; options stays an
// empty list for rows that are not choices.
QVariantMap row(const char *key, const char *kind, const char *title, const char *subtitle, const char *icon,
                const QVariantList &options = {}) {
    return QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)},
                       {QStringLiteral("kind"), QString::fromLatin1(kind)},
                       {QStringLiteral("title"), QString::fromUtf8(title)},
                       {QStringLiteral("subtitle"), QString::fromUtf8(subtitle)},
                       {QStringLiteral("icon"), QString::fromLatin1(icon)},
                       {QStringLiteral("options"), options}};
}

// Section titles carry no subtitle, icon or options. Because their kind is "header", their key is
// never taken as a setting.
QVariantMap header(const char *key, const char *title) {
    return row(key, "header", title, "", "");
}

QVariantMap toggle(const char *key, const char *title, const char *subtitle, const char *icon) {
    return row(key, "switch", title, subtitle, icon);
}

QVariantMap choice(const char *key, const char *title, const char *subtitle, const char *icon,
                   const QVariantList &options) {
    return row(key, "choice", title, subtitle, icon, options);
}

} // namespace

namespace playbackpage {

// Each value lists, separated by commas, the codes that stand for one language; Automatic stores
// the empty string.
QVariantList languageOptions() {
    return textOptions({{"", "Automatic"},
                        {"en,eng", "English"},
                        {"es,spa", "Spanish"},
                        {"fr,fre,fra", "French"},
                        {"de,ger,deu", "German"},
                        {"pt,por", "Portuguese"},
                        {"it,ita", "Italian"},
                        {"nl,dut,nld", "Dutch"},
                        {"pl,pol", "Polish"},
                        {"tr,tur", "Turkish"},
                        {"ru,rus", "Russian"},
                        {"ar,ara", "Arabic"},
                        {"hi,hin", "Hindi"}});
}

QVariantList rows() {
    // The speeds are real numbers, like the setting.
    const std::initializer_list<std::pair<double, const char *>> speedList{
        {0.5, "0.5×"}, {0.75, "0.75×"}, {1.0, "1×"}, {1.25, "1.25×"}, {1.5, "1.5×"}, {2.0, "2×"}};
    // intOptions takes only ints, so the double speeds get their own loop.
    QVariantList speeds;
    for (const auto &[value, label] : speedList) speeds << option(value, QString::fromUtf8(label));
    // This order is the order on the page, and each section starts with a header row.
    return {
        header("watching", "Watching"),
        toggle("autoResume", "Resume automatically",
               "Play continues where you stopped. When off, you choose between starting over and resuming.",
               "history"),
        toggle("autoplayNext", "Play the next episode",
               "When an episode ends, the next one starts after a 10 second countdown you can cancel",
               "skip_next_outlined"),
        toggle("creditsNext", "Next episode at the credits",
               "When a file marks its credits, offer the next episode as they start instead of when the file "
               "ends. Needs \"Play the next episode\" above.",
               "skip_next_outlined"),
        toggle("watchPage", "Watch page",
               "Movies and episodes play in a page with the details and what to watch next beside the video. "
               "Off: straight to the full-screen player. Not used on a TV.",
               "web"),
        toggle("pauseOnLeave", "Pause when you leave",
               "A movie or episode pauses when the tab or window is hidden or the app goes to the background, "
               "and carries on when you come back. One you paused yourself stays paused.",
               "pause_circle"),
        choice("aspect", "Picture shape",
               "How video fills the screen. The player button changes it for the video you are watching.",
               "aspect_ratio",
               textOptions({{"auto", "Auto"},
                            {"16:9", "16:9"},
                            {"4:3", "4:3"},
                            {"fill", "Fill the screen"},
                            {"stretch", "Stretch"}})),
        choice("speed", "Default movie speed", "", "speed", speeds),
        header("controls", "Controls"),
        choice("seekSecs", "Seek step", "Left / Right arrows and the skip buttons", "fast_forward",
               intOptions({{5, "5 seconds"}, {10, "10 seconds"}, {30, "30 seconds"}})),
        choice("skipSecs", "Skip-ahead length", "The \"skip ahead\" button, handy for intros", "skip_next",
               intOptions({{60, "60 seconds"}, {90, "90 seconds"}, {120, "2 minutes"}, {180, "3 minutes"}})),
        choice("controlsHideSecs", "Hide controls after", "", "visibility_off",
               intOptions({{3, "3 seconds"}, {5, "5 seconds"}, {8, "8 seconds"}, {15, "15 seconds"}, {0, "Never"}})),
        header("audioSubtitles", "Audio & subtitles"),
        choice("audioLang", "Preferred audio language", "Used when a stream offers several tracks", "music_note",
               languageOptions()),
        choice("subLang", "Preferred subtitle language", "", "translate", languageOptions()),
        toggle("subsOn", "Show subtitles automatically", "", "closed_caption"),
        header("performance", "Performance"),
        choice("decoder", "Decoder",
               "Hardware is faster and cooler. Use Software if playback crashes or the picture glitches", "memory",
               textOptions({{"auto", "Hardware (recommended)"}, {"software", "Software"}})),
        choice("bufferSecs", "Network buffer", "Higher means fewer stalls on weak connections but slower channel start",
               "network_check", intOptions({{5, "Low"}, {20, "Normal"}, {60, "High"}})),
        toggle("fastStart", "Faster channel start",
               "Looks at less of a live stream before showing it, so channels come up sooner. If a channel ever "
               "has no picture or sound, turn this off",
               "bolt"),
        row("shaders", "shaders", "Shaders", "", "auto_fix_high"),
    };
}

} // namespace playbackpage

// m_rows is filled in the initializer list, so the scan below sees the whole list.
PlaybackPageModel::PlaybackPageModel(QObject *parent) : QObject(parent), m_rows(playbackpage::rows()) {
    for (const QVariant &v : std::as_const(m_rows)) {
        const QVariantMap r = v.toMap();
        const QString kind = r.value(QStringLiteral("kind")).toString();
        // Only switch and choice rows carry a setting. Headers and the shaders row are left out,
        // so values() never lists them and store() refuses them.
        if (kind == u"switch" || kind == u"choice") m_keys << r.value(QStringLiteral("key")).toString();
    }
}

void PlaybackPageModel::setSettings(SettingsState *settings) {
    if (m_settings == settings) return;
    disconnect(m_conn);
    m_settings = settings;
    if (settings) m_conn = connect(settings, &SettingsState::changed, this, &PlaybackPageModel::changed);
    Q_EMIT changed();
}

QVariantMap PlaybackPageModel::values() const {
    QVariantMap out;
    if (!m_settings) return out;
    // Maps each key, from autoResume onward, to SettingsState::option of that key; the map is
    // empty while no settings are bound.
    for (const QString &key : m_keys) out.insert(key, m_settings->option(key));
    return out;
}

int PlaybackPageModel::shaderCount() const {
    // Counts only the active shaders, and gives 0 without settings.
    return m_settings ? int(m_settings->activeShaders().size()) : 0;
}

bool PlaybackPageModel::store(const QString &key, const QVariant &value) {
    // A key outside the page's switch and choice rows is rejected before it reaches the settings;
    // otherwise the result of setOption is returned as is.
    if (!m_settings || !m_keys.contains(key)) return false;
    return m_settings->setOption(key, value);
}

// The Subtitles page.

namespace subtitlespage {

QList<qint64> swatches() {
    // Kept as qint64, the type color() reads subColor into, so colorIndex can match the stored
    // number exactly.
    return {0xFFFFFFFFLL, 0xFFFFEB3BLL, 0xFF00E5FFLL, 0xFF76FF03LL, 0xFFFFA726LL, 0xFFFF80ABLL};
}

} // namespace subtitlespage

SubtitlesPageModel::SubtitlesPageModel(QObject *parent) : QObject(parent) {}

void SubtitlesPageModel::setSettings(SettingsState *settings) {
    if (m_settings == settings) return;
    disconnect(m_conn);
    m_settings = settings;
    // Any settings change refreshes every property of the page through changed.
    if (settings) m_conn = connect(settings, &SettingsState::changed, this, &SubtitlesPageModel::changed);
    Q_EMIT changed();
}

QVariantList SubtitlesPageModel::swatchList() const {
    QVariantList out;
    for (qint64 argb : subtitlespage::swatches())
        out << QVariantMap{{QStringLiteral("argb"), argb},
                           {QStringLiteral("color"), QColor::fromRgba(QRgb(quint32(argb)))}};
    return out;
}

// Without settings the page shows a size of 36 and a bottom of 48 px.
double SubtitlesPageModel::size() const { return m_settings ? m_settings->subSize() : 36.0; }
double SubtitlesPageModel::bottom() const { return m_settings ? m_settings->subBottom() : 48.0; }
bool SubtitlesPageModel::bold() const { return m_settings && m_settings->subBold(); }
// Without settings, bold reads off and background reads on.
bool SubtitlesPageModel::background() const { return !m_settings || m_settings->subBackground(); }

// Rounded to the nearest whole number: 36.6 shows "37", and a bottom of 48.4 shows "48 px".
QString SubtitlesPageModel::sizeText() const { return QString::number(std::lround(size())); }
QString SubtitlesPageModel::bottomText() const { return QString::number(std::lround(bottom())) + QStringLiteral(" px"); }

QColor SubtitlesPageModel::color() const {
    const qint64 argb = m_settings ? m_settings->subColor() : 0xFFFFFFFFLL;
    return QColor::fromRgba(QRgb(quint32(argb)));
}

int SubtitlesPageModel::colorIndex() const {
    if (!m_settings) return -1;
    // Also -1 when the stored colour is none of the swatches, so no swatch is marked.
    return int(subtitlespage::swatches().indexOf(m_settings->subColor()));
}

void SubtitlesPageModel::write(const char *key, const QVariant &value) {
    // The result of setOption is dropped, and nothing is written without settings.
    if (m_settings) m_settings->setOption(QString::fromLatin1(key), value);
}

void SubtitlesPageModel::setSize(double size) { write("subSize", size); }
void SubtitlesPageModel::setBottom(double bottom) { write("subBottom", bottom); }
void SubtitlesPageModel::setBold(bool on) { write("subBold", on); }
// The stored key is subBg, not the property's name.
void SubtitlesPageModel::setBackground(bool on) { write("subBg", on); }

void SubtitlesPageModel::chooseColor(int index) {
    const QList<qint64> all = subtitlespage::swatches();
    // Out-of-range indexes, including -1, are ignored.
    if (index < 0 || index >= all.size()) return;
    write("subColor", all.at(index));
}

} // namespace kv
