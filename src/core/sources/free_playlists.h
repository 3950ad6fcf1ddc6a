#pragma once
// The public free-channel playlists of the iptv-org project (by category, language and country),
// the source name for a set of them, and the download and merge of a source with several
// playlist addresses.
#include "models/media.h"
#include "util/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <qcorotask.h>

namespace kv {

class HttpClient;

struct FreeList {
    QString id;    // "country-", "lang-" or "cat-" and the code
    QString name;  // the country, language or category
    QString title; // the line under the name
    QString url;   // the playlist address
    bool large = false;
    bool operator==(const FreeList &) const = default;
};

struct FreeListSite {
    // The playlist site's "iptv" folder; every list's address starts with it.
    static inline QString base = QStringLiteral("https://iptv-org.github.io/iptv");
    // The country directory of the project's data interface (a JSON list of {"name", "code"}).
    static inline QString countriesUrl = QStringLiteral("https://iptv-org.github.io/api/countries.json");
};

const QList<FreeList> &freeCategories();
const QList<FreeList> &freeLanguages();
// The countries offered when the online directory cannot be had, sorted by name.
const QList<FreeList> &fallbackCountries();

// The country lists of a directory document, sorted by name; empty when it is not a list.
QList<FreeList> freeCountriesFrom(const Json &document);

// The online country directory through `client` (the shared client when none), or the fallback.
// Never fails and never gives an empty list.
QCoro::Task<QList<FreeList>> loadFreeCountries(HttpClient *client = nullptr);

// "Free: <name>" for one list; for several, "Free channels (<n> lists): " and the first three
// names, with " and <k> more #<digest of the ids>" when there are more: two different selections
// never share a name, the same selection always gives the same one.
QString freeSourceName(const QList<FreeList> &chosen);

// Downloads the playlists six at a time, each within `limit`, and merges them. Fails only when
// none could be loaded: "None of the <n> playlists could be loaded." and, in the viewer's words,
// the failure that happened first.
QCoro::Task<Catalog> loadMergedPlaylists(QStringList urls,
                                         std::chrono::milliseconds limit = std::chrono::seconds(60));

} // namespace kv
