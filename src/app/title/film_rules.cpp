/*
 * Turns plain facts about a film into the values its page shows: the ordered action buttons, the
 * time-left line, the hero's short facts, the facts and file tables, and the labels of other
 * copies. Each function takes everything it needs from its arguments and leans on formatRuntime,
 * languageName, qualityTagOf and the titles helpers for shared formatting. Optional text is
 * trimmed and dropped when blank before it reaches an output list; factRows instead keeps all
 * eight rows and leaves a value unset.
 */
#include "film_rules.h"

#include "details/sheet_rules.h"
#include "details/title_common.h"
#include "l10n/l10n.h"
#include "library/language.h"
#include "metadata/detail_logic.h"

namespace kv::film {

namespace {

// Wraps the Latin-1 id and icon literals as QStrings; filled defaults to false, so only the
// primary button of a group passes true.
FilmButton button(const char *id, const QString &text, const char *icon, bool filled = false) {
    return FilmButton{QString::fromLatin1(id), text, QString::fromLatin1(icon), filled};
}

// A trimmed, upper-cased copy, or nullopt when the text is absent or only whitespace, so fileRows'
// add skips it; for example " h264 " becomes "H264".
std::optional<QString> upper(const std::optional<QString> &text) {
    if (!text || text->trimmed().isEmpty()) return std::nullopt;
    return text->trimmed().toUpper();
}

} // namespace

// Without a saved position there is a single filled play button. With one, autoResume decides
// whether resume or play-from-start is filled and first, and the other follows unfilled. Options,
// My list, Collection, the optional Trailer and the watched toggle then follow in that fixed
// order.
QList<FilmButton> buttons(const ButtonFacts &f) {
    QList<FilmButton> out;
    if (!f.resume) {
        out << button("play", f.watched ? tr(QStringLiteral("Watch again")) : tr(QStringLiteral("Play")), "play_arrow",
                      true);
    } else {
        // The saved position is shown as clock text after the prefix, and both resume buttons
        // share this label.
        const QString resume = QStringLiteral("Resume ") + sheets::clockText(*f.resume);
        if (f.autoResume) {
            out << button("resume", resume, "play_arrow", true);
            out << button("startOver", tr(QStringLiteral("Start over")), "replay");
        } else {
            out << button("fromStart", tr(QStringLiteral("Play from start")), "play_arrow", true);
            out << button("resume", resume, "history");
        }
    }
    out << button("options", tr(QStringLiteral("Play options")), "tune");
    out << button("mylist", f.favourite ? tr(QStringLiteral("In My list")) : tr(QStringLiteral("My list")),
                  f.favourite ? "favorite" : "favorite_outlined");
    out << button("collection", f.inCollection ? tr(QStringLiteral("In a collection")) : tr(QStringLiteral("Collection")),
                  f.inCollection ? "bookmark" : "bookmark_outlined");
    if (f.trailer) out << button("trailer", tr(QStringLiteral("Trailer")), "smart_display");
    // Both states use the id "watched"; the text and icon name the action a press would take, not
    // the current state.
    out << (f.watched ? button("watched", tr(QStringLiteral("Mark not watched")), "visibility_off")
                      : button("watched", tr(QStringLiteral("Mark watched")), "check_circle_outlined"));
    return out;
}

// A missing duration counts as 0, so the remainder goes negative and the text is empty. For
// example, a duration of 5,400,000 and a position of 900,000 leave 4,500,000 ms, which is 75
// minutes, and formatRuntime gets 75.
QString timeLeftText(std::optional<qint64> durationMs, qint64 positionMs) {
    const qint64 remaining = durationMs.value_or(0) - positionMs;
    const qint64 minutes = remaining / 60'000;
    // Integer division truncates, so 119,999 ms left gives 1 minute. A remainder under a minute or
    // below zero gives empty text.
    if (remaining < 60'000 || minutes < 1) return {};
    if (minutes < 60) return QString::number(minutes) + QStringLiteral(" min left");
    return formatRuntime(int(minutes)) + QStringLiteral(" left");
}

// The value is divided by 1000 and printed with one decimal: 4500 gives "4.5 Mb/s" and 1234 gives
// "1.2 Mb/s".
QString bitrateText(std::optional<qint64> kbps) {
    if (!kbps || *kbps <= 0) return {};
    return QString::number(double(*kbps) / 1000.0, 'f', 1) + QStringLiteral(" Mb/s");
}

// Without info, the year, runtime, certification and channels are dropped. The rating can still
// come from the item, and the quality falls back to a tag read from the item's name.
QStringList metaTexts(const std::optional<TmdbInfo> &info, const MediaItem &item,
                      const std::optional<QString> &languageCode) {
    QStringList out;
    if (info && info->year && !info->year->trimmed().isEmpty()) out << info->year->trimmed();
    if (info && info->runtime && *info->runtime > 0) out << formatRuntime(*info->runtime);
    if (const auto rating = titles::ratingText(info, item)) out << *rating;
    if (info && info->certification && !info->certification->trimmed().isEmpty())
        out << info->certification->trimmed();
    const std::optional<TechInfo> tech = info ? info->tech : std::nullopt;
    std::optional<QString> quality = tech ? tech->resolution() : std::nullopt;
    // The resolution from the tech info wins; the name's quality tag is used only when there is
    // none.
    if (!quality) quality = qualityTagOf(item.name);
    if (quality) out << *quality;
    if (tech)
        if (const auto channels = tech->channels()) out << *channels;
    // A code whose languageName is empty adds nothing.
    if (languageCode) {
        const QString name = languageName(*languageCode);
        if (!name.isEmpty()) out << name;
    }
    return out;
}

// Every row is returned even without info, so the row order stays fixed; unknown values are
// nullopt.
QList<FactRow> factRows(const std::optional<TmdbInfo> &info, const std::optional<QString> &languageCode,
                        const QString &categoryName) {
    // Same blank handling as upper, but the case is kept.
    const auto text = [](const std::optional<QString> &t) -> std::optional<QString> {
        if (!t || t->trimmed().isEmpty()) return std::nullopt;
        return t->trimmed();
    };
    std::optional<QString> runtime;
    if (info && info->runtime && *info->runtime > 0) runtime = formatRuntime(*info->runtime);
    std::optional<QString> language;
    // The raw name is stored here; text() trims it and drops a blank one in the returned row.
    if (languageCode) language = languageName(*languageCode);
    return {
        {tr(QStringLiteral("Year")), info ? text(info->year) : std::nullopt},
        {tr(QStringLiteral("Runtime")), runtime},
        {tr(QStringLiteral("Genre")), info ? titles::joined(info->genres, QStringLiteral(" · ")) : std::nullopt},
        {tr(QStringLiteral("Country")), info ? titles::joined(info->countries, QStringLiteral(" · ")) : std::nullopt},
        {tr(QStringLiteral("Director")), info ? titles::joined(info->directors, QStringLiteral(", ")) : std::nullopt},
        {tr(QStringLiteral("Age rating")), info ? text(info->certification) : std::nullopt},
        {tr(QStringLiteral("Language")), text(language)},
        {tr(QStringLiteral("Category")), text(categoryName)},
    };
}

// Video joins the resolution and codec, and Audio joins the codec, channels and language, each
// with " · ". Any row whose value is missing or empty is left out, so the list can be empty.
QList<std::pair<QString, QString>> fileRows(const TechInfo &tech) {
    QList<std::pair<QString, QString>> out;
    const auto add = [&out](const QString &label, const std::optional<QString> &value) {
        if (value && !value->isEmpty()) out.append({label, *value});
    };
    QStringList video, audio;
    if (const auto r = tech.resolution()) video << *r;
    if (const auto c = upper(tech.videoCodec)) video << *c;
    if (const auto c = upper(tech.audioCodec)) audio << *c;
    if (const auto c = tech.channels()) audio << *c;
    if (const auto l = upper(tech.audioLanguage)) audio << *l;
    add(tr(QStringLiteral("Video")), titles::joined(video, QStringLiteral(" · ")));
    add(tr(QStringLiteral("Audio")), titles::joined(audio, QStringLiteral(" · ")));
    // bitrateText returns empty for a missing or non-positive rate, which add treats as no value.
    add(tr(QStringLiteral("Bitrate")), bitrateText(tech.bitrate));
    add(tr(QStringLiteral("Container")), upper(tech.container));
    return out;
}

// A copy whose name carries no quality tag is titled "Copy".
QString copyTitle(const MediaItem &copy) {
    return qualityTagOf(copy.name).value_or(tr(QStringLiteral("Copy")));
}

// A whitespace-only category counts as none. Otherwise the untrimmed category is appended after
// two spaces, a dot and two spaces.
QString copySubtitle(const MediaItem &copy, const QString &categoryName) {
    if (categoryName.trimmed().isEmpty()) return copy.name;
    return copy.name + QStringLiteral("  ·  ") + categoryName;
}

} // namespace kv::film
