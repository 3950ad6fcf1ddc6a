#pragma once
// The rules of a film's page apart from any view: which buttons it shows and in what order, the
// time left, the hero's short facts, the facts table, the file's technical table and the bit
// rate. Each takes plain facts and gives plain values, so tests reach them without a window.
#include "models/media.h"
#include "models/tmdb_models.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <utility>

namespace kv::film {

// One action button: what it does, its text (already translated where the text is), its icon (a
// Material ligature) and whether it is the filled one.
struct FilmButton {
    QString id; // "play", "resume", "startOver", "fromStart", "options", "mylist", "collection",
                // "trailer", "watched"
    QString text;
    QString icon;
    bool filled = false;
    bool operator==(const FilmButton &) const = default;
};

struct ButtonFacts {
    std::optional<std::chrono::milliseconds> resume;
    bool autoResume = true;
    bool watched = false;
    bool favourite = false;
    bool inCollection = false;
    bool trailer = false;
};

// The buttons in the page's order; the first (filled) takes the initial focus.
QList<FilmButton> buttons(const ButtonFacts &facts);

// The line under the buttons while a position is saved: the whole minutes between the position
// and the saved length (0 without one). Empty below one minute; "59 min left"; "1h left",
// "1h 15m left" from an hour.
QString timeLeftText(std::optional<qint64> durationMs, qint64 positionMs);

// Kilobits per second as "4.5 Mb/s"; empty for none or nothing above 0.
QString bitrateText(std::optional<qint64> kbps);

// The hero's facts, in order, each when known: year, running time, "★ rating", age rating,
// picture quality, audio channels, language name.
QStringList metaTexts(const std::optional<TmdbInfo> &info, const MediaItem &item,
                      const std::optional<QString> &languageCode);

using FactRow = std::pair<QString, std::optional<QString>>;

// The facts table's rows, every row given (the table leaves out those without a value): Year,
// Runtime, Genre, Country, Director, Age rating, Language, Category.
QList<FactRow> factRows(const std::optional<TmdbInfo> &info, const std::optional<QString> &languageCode,
                        const QString &categoryName);

// The file's table: Video, Audio, Bitrate, Container; only the rows with a value.
QList<std::pair<QString, QString>> fileRows(const TechInfo &tech);

// The title of a row of Other copies: the quality of the copy's name, else "Copy".
QString copyTitle(const MediaItem &copy);
// Its second line: the copy's name, "  ·  " and its category name (the name alone without one).
QString copySubtitle(const MediaItem &copy, const QString &categoryName);

} // namespace kv::film
