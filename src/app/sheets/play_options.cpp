/*
 * Builds the play-options sheet: PlayOptionsState holds one film's choices (start point, copy,
 * audio and subtitle language, speed) and turns them into chip sections and a request map.
 * PlayOptionsModel wraps it for QML and makes a new one only when the film, the resume point or
 * the copies change, so the user's picks survive other updates. The request map marks absent
 * values with sentinels (-1 start and subsOn, empty language, 0 speed), and playChoicesOf and
 * playStartOf read them back. The chip indexes passed to choose follow the order sections() builds
 * them in, so the two must change together.
 */
#include "play_options.h"

#include "l10n/l10n.h"
#include "metadata/detail_logic.h"
#include "sheet_rules.h"
#include "state/app_state.h"
#include "state/settings_state.h"

#include <cmath>

namespace kv {

namespace playopts {

// Each entry pairs an English name, shown as it stands, with a comma-separated code list; the
// whole list is stored as the audio or subtitle choice and compared whole to mark the chosen chip.
const QList<Language> &languages() {
    static const QList<Language> list{
        {QStringLiteral("English"), QStringLiteral("en,eng")},
        {QStringLiteral("Spanish"), QStringLiteral("es,spa")},
        {QStringLiteral("French"), QStringLiteral("fr,fre,fra")},
        {QStringLiteral("German"), QStringLiteral("de,ger,deu")},
        {QStringLiteral("Portuguese"), QStringLiteral("pt,por")},
        {QStringLiteral("Italian"), QStringLiteral("it,ita")},
        {QStringLiteral("Dutch"), QStringLiteral("nl,dut,nld")},
        {QStringLiteral("Polish"), QStringLiteral("pl,pol")},
        {QStringLiteral("Turkish"), QStringLiteral("tr,tur")},
        {QStringLiteral("Russian"), QStringLiteral("ru,rus")},
        {QStringLiteral("Arabic"), QStringLiteral("ar,ara")},
        {QStringLiteral("Hindi"), QStringLiteral("hi,hin")},
    };
    return list;
}

const QList<double> &speeds() {
    static const QList<double> list{0.75, 1.0, 1.25, 1.5, 2.0};
    return list;
}

namespace {

QString decimal(double value) {
    // Example: 1.5 formats as 1.50 and loses one zero; 2.0 formats as 2.00 and stops at 2.0; 0.75
    // and 1.25 stay as they are.
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(u'0') && !text.endsWith(QStringLiteral(".0")))
        text.chop(1);
    return text;
}

// Speeds are compared with a tolerance because a stored speed may not be bit-equal to the listed
// constant.
bool sameSpeed(double a, double b) {
    return std::abs(a - b) < 1e-6;
}

} // namespace

QString speedText(double speed) {
    return decimal(speed) + QChar(0x00D7);
}

} // namespace playopts


namespace {

// Marks subtitles chosen off, apart from no choice at all (nullopt, where the settings apply).
const QString kOff = QStringLiteral("off");

} // namespace

PlayOptionsState::PlayOptionsState(MediaItem film, std::optional<Ms> resume, ItemList versions)
    : m_resume(resume), m_fromResume(resume.has_value()) {
    // The film is always copy 0 and the versions follow in the given order, with null entries
    // dropped; m_copy indexes this list.
    m_copies.append(std::move(film));
    for (const MediaItemPtr &v : versions)
        if (v) m_copies.append(*v);
}

QList<playopts::Section> PlayOptionsState::sections(double settingsSpeed) const {
    QList<playopts::Section> out;
    if (m_resume) {
        // "Resume " stays English: a label joined with a time.
        out.append({playopts::kStart, kv::tr(QStringLiteral("START")),
                    {{QStringLiteral("Resume ") + sheets::clockText(*m_resume), m_fromResume},
                     {kv::tr(QStringLiteral("From the beginning")), !m_fromResume}}});
    }
    // COPY appears only with two or more copies; a copy's label is the quality tag in its name,
    // else "This one" for the first and "Other copy" for the rest.
    if (m_copies.size() > 1) {
        playopts::Section copy{playopts::kCopy, kv::tr(QStringLiteral("COPY")), {}};
        for (int i = 0; i < m_copies.size(); ++i) {
            const std::optional<QString> tag = qualityTagOf(m_copies[i].name);
            const QString label = tag ? *tag
                                  : i == 0 ? kv::tr(QStringLiteral("This one"))
                                           : kv::tr(QStringLiteral("Other copy"));
            copy.chips.append({label, i == m_copy});
        }
        out.append(copy);
    }
    const QString asInSettings = kv::tr(QStringLiteral("As in Settings"));
    // Chip 0 is the settings chip, chosen while no audio is picked, and language chips follow, so
    // chip i stands for languages()[i-1] in choose.
    playopts::Section audio{playopts::kAudio, kv::tr(QStringLiteral("AUDIO")), {{asInSettings, !m_audio}}};
    for (const playopts::Language &l : playopts::languages())
        audio.chips.append({l.name, m_audio == l.codes});
    out.append(audio);
    // Subtitles have two fixed chips, settings and Off, before the languages, so language chip i
    // stands for languages()[i-2].
    playopts::Section subs{playopts::kSubtitles,
                 kv::tr(QStringLiteral("SUBTITLES")),
                 {{asInSettings, !m_subtitle}, {kv::tr(QStringLiteral("Off")), m_subtitle == kOff}}};
    for (const playopts::Language &l : playopts::languages())
        subs.chips.append({l.name, m_subtitle == l.codes});
    out.append(subs);
    // Shown as written in every language.
    playopts::Section speed{playopts::kSpeed,
                  kv::tr(QStringLiteral("SPEED")),
                  {{QStringLiteral("As in Settings (") + playopts::speedText(settingsSpeed) + u')', !m_speed}}};
    for (double s : playopts::speeds())
        speed.chips.append({playopts::speedText(s), m_speed && playopts::sameSpeed(*m_speed, s)});
    out.append(speed);
    return out;
}

bool PlayOptionsState::choose(const QString &section, int index) {
    // Each branch checks the index against the chips sections() would show; an out-of-range index
    // or an unknown section returns false and leaves the state as it was.
    if (index < 0) return false;
    if (section == playopts::kStart) {
        if (!m_resume || index > 1) return false;
        m_fromResume = index == 0;
    } else if (section == playopts::kCopy) {
        if (m_copies.size() < 2 || index >= m_copies.size()) return false;
        m_copy = index;
    } else if (section == playopts::kAudio) {
        // With twelve languages, index 12 picks the last entry's codes and 13 is refused.
        if (index > playopts::languages().size()) return false;
        m_audio = index == 0 ? std::nullopt : std::optional(playopts::languages()[index - 1].codes);
    } else if (section == playopts::kSubtitles) {
        // The limit is one higher here because of the Off chip: 13 picks the last language and 14
        // is refused.
        if (index > playopts::languages().size() + 1) return false;
        if (index == 0)
            m_subtitle.reset();
        else if (index == 1)
            m_subtitle = kOff;
        else
            m_subtitle = playopts::languages()[index - 2].codes;
    } else if (section == playopts::kSpeed) {
        // Five speeds: index 5 picks 2.0 and 6 is refused.
        if (index > playopts::speeds().size()) return false;
        m_speed = index == 0 ? std::nullopt : std::optional(playopts::speeds()[index - 1]);
    } else {
        return false;
    }
    return true;
}

bool PlayOptionsState::resumes() const {
    // Any copy other than the first starts from the beginning, even with the resume chip chosen.
    return m_fromResume && m_resume && m_copy == 0;
}

QString PlayOptionsState::playLabel() const {
    return resumes() ? kv::tr(QStringLiteral("Resume")) : kv::tr(QStringLiteral("Play"));
}

const MediaItem &PlayOptionsState::item() const {
    return m_copies[m_copy];
}

std::optional<PlayOptionsState::Ms> PlayOptionsState::start() const {
    return resumes() ? m_resume : std::nullopt;
}

PlayChoices PlayOptionsState::choices() const {
    PlayChoices c;
    c.audioLang = m_audio;
    // Off sets subsOn false and leaves subLang empty; a language sets both; no choice leaves both
    // unset so the settings decide.
    if (m_subtitle == kOff) {
        c.subsOn = false;
    } else if (m_subtitle) {
        c.subLang = m_subtitle;
        c.subsOn = true;
    }
    c.speed = m_speed;
    return c;
}

QVariantMap PlayOptionsState::request() const {
    const PlayChoices c = choices();
    const std::optional<Ms> at = start();
    return {
        {QStringLiteral("itemKey"), item().key()},
        {QStringLiteral("startMs"), at ? double(at->count()) : -1.0},
        {QStringLiteral("audio"), c.audioLang.value_or(QString())},
        {QStringLiteral("subtitle"), c.subLang.value_or(QString())},
        {QStringLiteral("subsOn"), c.subsOn ? (*c.subsOn ? 1 : 0) : -1},
        {QStringLiteral("speed"), c.speed.value_or(0.0)},
    };
}

PlayChoices playChoicesOf(const QVariantMap &request) {
    PlayChoices c;
    const QString audio = request.value(QStringLiteral("audio")).toString();
    if (!audio.isEmpty()) c.audioLang = audio;
    const QString subtitle = request.value(QStringLiteral("subtitle")).toString();
    if (!subtitle.isEmpty()) c.subLang = subtitle;
    // Missing keys fall back to the same sentinels request writes, so an empty map gives unset
    // choices and, in playStartOf, no start.
    const int subsOn = request.value(QStringLiteral("subsOn"), -1).toInt();
    if (subsOn >= 0) c.subsOn = subsOn > 0;
    const double speed = request.value(QStringLiteral("speed")).toDouble();
    if (speed > 0) c.speed = speed;
    return c;
}

std::optional<std::chrono::milliseconds> playStartOf(const QVariantMap &request) {
    const double ms = request.value(QStringLiteral("startMs"), -1.0).toDouble();
    if (ms < 0) return std::nullopt;
    // Any fraction of a millisecond is cut off by the integer cast.
    return std::chrono::milliseconds(qint64(ms));
}

// --- view-model

PlayOptionsModel::PlayOptionsModel(QObject *parent) : SheetModelBase(parent) {
    // Follows whatever settings() returns at construction; refresh calls this again to pick up a
    // later settings object.
    watchSettings();
}

// The "As in Settings" speed chip follows the setting.
void PlayOptionsModel::watchSettings() {
    if (m_watched == settings()) return;
    disconnect(m_settingsConn);
    m_watched = settings();
    if (m_watched) m_settingsConn = connect(m_watched, &SettingsState::changed, this, &PlayOptionsModel::changed);
}

void PlayOptionsModel::setResumeMs(double ms) {
    // Every negative value means no resume point and is stored as -1, so -5 after -1 compares
    // equal and causes no rebuild.
    if (ms < 0) ms = -1;
    if (ms == m_resumeMs) return;
    m_resumeMs = ms;
    rebuild();
}

void PlayOptionsModel::setVersionKeys(const QStringList &keys) {
    // Equal keys skip the rebuild only while no explicit version list is in use; after
    // setVersions, the same keys still switch back to lookup by key.
    if (keys == m_versionKeys && !m_versionsGiven) return;
    m_versionKeys = keys;
    m_versionsGiven = false;
    rebuild();
}

void PlayOptionsModel::setVersions(ItemList versions) {
    m_versions = std::move(versions);
    m_versionsGiven = true;
    m_versionKeys.clear();
    for (const MediaItemPtr &v : m_versions)
        if (v) m_versionKeys << v->key();
    // Clearing m_builtFor forces a new state even when the keys match, since the given items may
    // differ from what the keys would resolve to.
    m_builtFor.clear();
    rebuild();
}

void PlayOptionsModel::refresh() {
    // The application state changed, or the item was set: the choices stay unless the film or
    // its copies are other ones now.
    watchSettings();
    rebuild();
}

void PlayOptionsModel::rebuild() {
    // Without explicit versions each key is resolved through the application state, and keys it
    // does not know are dropped.
    if (!m_versionsGiven) {
        ItemList::Vector found;
        for (const QString &key : m_versionKeys)
            if (MediaItemPtr v = app() ? app()->_byKey(key) : nullptr) found.push_back(std::move(v));
        m_versions = ItemList(std::move(found));
    }
    // The inputs text joins the item key, the resume ms without decimals and each version key on
    // separate lines, e.g. a, 61000 and b; the state is made anew only when this text differs.
    QString inputs = item() ? item()->key() : QString();
    inputs += u'\n' + QString::number(m_resumeMs, 'f', 0);
    for (const MediaItemPtr &v : m_versions)
        inputs += u'\n' + v->key();
    // With no item the state is cleared and changed is still emitted, so the sheet empties.
    if (!item()) {
        m_state.reset();
        m_builtFor.clear();
    } else if (inputs != m_builtFor || !m_state) {
        std::optional<std::chrono::milliseconds> resume;
        if (m_resumeMs >= 0) resume = std::chrono::milliseconds(qint64(m_resumeMs));
        m_state.emplace(*item(), resume, m_versions);
        m_builtFor = inputs;
    } else {
        // Nothing differs, so no signal is sent and the chosen chips stay.
        return;
    }
    Q_EMIT changed();
}

double PlayOptionsModel::settingsSpeed() const {
    // Without settings the settings chip shows speed 1.0.
    return settings() ? settings()->speed() : 1.0;
}

QVariantList PlayOptionsModel::sections() const {
    QVariantList out;
    if (!m_state) return out;
    for (const playopts::Section &s : m_state->sections(settingsSpeed())) {
        QVariantList chips;
        for (const playopts::Chip &c : s.chips)
            chips.append(QVariantMap{{QStringLiteral("label"), c.label}, {QStringLiteral("chosen"), c.chosen}});
        out.append(QVariantMap{
            {QStringLiteral("id"), s.id}, {QStringLiteral("title"), s.title}, {QStringLiteral("chips"), chips}});
    }
    return out;
}

QString PlayOptionsModel::playLabel() const {
    return m_state ? m_state->playLabel() : kv::tr(QStringLiteral("Play"));
}

bool PlayOptionsModel::resumes() const {
    return m_state && m_state->resumes();
}

void PlayOptionsModel::choose(const QString &section, int index) {
    // changed is emitted only for an accepted choice.
    if (m_state && m_state->choose(section, index)) Q_EMIT changed();
}

QVariantMap PlayOptionsModel::request() const {
    // Without a state the request is empty, which playStartOf and playChoicesOf read as no start
    // and no choices.
    return m_state ? m_state->request() : QVariantMap();
}

} // namespace kv
