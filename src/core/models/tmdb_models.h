#pragma once
// Film and series details as they travel through the system: filled from TMDB and from a
// provider's own film and series information, and joined with mergeInfo.
#include "util/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

// One cast member.
struct Person {
    QString name;
    std::optional<QString> character;
    std::optional<QString> photo;  // image address
    bool operator==(const Person &) const = default;
};

// Facts about a provider's stream file.
struct TechInfo {
    std::optional<QString> videoCodec;
    std::optional<QString> audioCodec;
    std::optional<QString> container;      // the file extension
    std::optional<QString> audioLanguage;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> audioChannels;
    std::optional<qint64> bitrate;

    // "Mono", "Stereo", "5.1", "7.1" or "<n> ch"; none without a channel count.
    std::optional<QString> channels() const;
    // "4K", "1080p", "720p" or "<height>p"; none unless width and height are both above 0.
    std::optional<QString> resolution() const;
    bool operator==(const TechInfo &) const = default;
};

// The details of one film or series; every field may be missing.
struct TmdbInfo {
    std::optional<QString> overview;
    std::optional<double> voteAverage;
    std::optional<QString> year;
    std::optional<QString> backdrop;     // image address
    std::optional<QString> poster;       // image address
    std::optional<int> runtime;          // minutes
    QStringList castNames;
    std::optional<QString> trailerKey;   // a YouTube video key
    QList<Person> cast;
    QStringList genres;
    QStringList directors;
    QStringList countries;
    std::optional<QString> certification;
    std::optional<QString> status;
    std::optional<QString> network;
    std::optional<QString> tagline;
    std::optional<int> numberOfSeasons;
    std::optional<int> numberOfEpisodes;
    std::optional<TechInfo> tech;
    bool operator==(const TmdbInfo &) const = default;
};

// One entry of a discovery list.
struct DiscoverTitle {
    QString title;
    std::optional<int> year;
    std::optional<QString> poster;       // image address
    std::optional<double> voteAverage;   // none unless above 0
    QString overview;
    bool isSeries = false;
    bool operator==(const DiscoverTitle &) const = default;
};

// Field by field: the preferred info's value unless it is missing (none, blank text, empty list),
// then the other's.
std::optional<TmdbInfo> mergeInfo(const std::optional<TmdbInfo> &preferred, const std::optional<TmdbInfo> &other);

// A provider's name stripped down to a title to search for: bracketed parts, a leading country
// code, quality and release words and years removed, blanks collapsed.
QString cleanTitle(const QString &name);

// The age certificate of a TMDB details answer: the US one, else the first of any country.
std::optional<QString> certificationOf(const Json &details, bool series);

} // namespace kv
