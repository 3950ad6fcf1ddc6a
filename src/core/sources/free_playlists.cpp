/*
 * Supplies the built-in category and language playlist lists, the country list (fetched online,
 * with a built-in fallback), and the download and merge of several playlists. The category and
 * language lists are built once from code and name pairs and kept as function statics.
 * loadMergedPlaylists starts downloads in groups, awaits each group in address order, and hands
 * one catalogue per address to mergeCatalogs, with an empty catalogue in place of each failed
 * download. All downloads share one cell that holds the first failure text.
 */
#include "sources/free_playlists.h"

#include "net/http_client.h"
#include "sources/m3u_parser.h"
#include "net/net_config.h"
#include "net/provider_url.h"
#include "util/log.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kv {

using namespace std::chrono_literals;

namespace {

// Each pair gives id idPrefix+code, a title of titlePrefix and the name (lower-cased when
// lowerTitle is set), and an address of base/folder/code.m3u. For example, ("news","News") under
// "cat-" and "categories" gives id "cat-news", the title "Free channels tagged news" and base +
// "/categories/news.m3u".
QList<FreeList> makeLists(const char *idPrefix, const char *folder, const QString &titlePrefix, bool lowerTitle,
                          std::initializer_list<std::pair<const char *, const char *>> entries) {
    QList<FreeList> out;
    for (const auto &[code, name] : entries) {
        const QString c = QString::fromLatin1(code);
        const QString n = QString::fromUtf8(name);
        out.append(FreeList{QString::fromLatin1(idPrefix) + c, n, titlePrefix + (lowerTitle ? n.toLower() : n),
                            FreeListSite::base + u'/' + QString::fromLatin1(folder) + u'/' + c + QStringLiteral(".m3u"), false});
    }
    return out;
}

} // namespace

const QList<FreeList> &freeCategories() {
    // Built on the first call and shared by every later caller.
    static const QList<FreeList> lists = makeLists(
        "cat-", "categories", QStringLiteral("Free channels tagged "), true,
        {{"news", "News"},           {"sports", "Sports"},
         {"movies", "Movies"},       {"series", "Series"},
         {"entertainment", "Entertainment"},
         {"kids", "Kids"},           {"animation", "Animation"},
         {"family", "Family"},       {"comedy", "Comedy"},
         {"documentary", "Documentary"},
         {"music", "Music"},         {"culture", "Culture"},
         {"education", "Education"}, {"science", "Science"},
         {"lifestyle", "Lifestyle"}, {"cooking", "Cooking"},
         {"travel", "Travel"},       {"outdoor", "Outdoor"},
         {"classic", "Classic"},     {"business", "Business"},
         {"weather", "Weather"},     {"legislative", "Government and parliament"},
         {"public", "Public service"},
         {"religious", "Religious"}, {"auto", "Auto"},
         {"shop", "Shopping"},       {"relax", "Relax"},
         {"general", "General"}});
    return lists;
}

const QList<FreeList> &freeLanguages() {
    static const QList<FreeList> lists = makeLists(
        "lang-", "languages", QStringLiteral("Free channels in "), false,
        {{"eng", "English"},   {"spa", "Spanish"},    {"fra", "French"},   {"deu", "German"},    {"por", "Portuguese"},
         {"ita", "Italian"},   {"nld", "Dutch"},      {"rus", "Russian"},  {"ukr", "Ukrainian"}, {"pol", "Polish"},
         {"tur", "Turkish"},   {"ara", "Arabic"},     {"heb", "Hebrew"},   {"fas", "Persian"},   {"hin", "Hindi"},
         {"ben", "Bengali"},   {"urd", "Urdu"},       {"tam", "Tamil"},    {"zho", "Chinese"},   {"jpn", "Japanese"},
         {"kor", "Korean"},    {"vie", "Vietnamese"}, {"tha", "Thai"},     {"ind", "Indonesian"}, {"swe", "Swedish"},
         {"nor", "Norwegian"}, {"dan", "Danish"},     {"fin", "Finnish"},  {"ell", "Greek"},     {"ron", "Romanian"},
         {"hun", "Hungarian"}, {"ces", "Czech"},      {"srp", "Serbian"},  {"hrv", "Croatian"},  {"bul", "Bulgarian"}});
    return lists;
}

const QList<FreeList> &fallbackCountries() {
    // Goes through freeCountriesFrom so the fallback gets the same ids, addresses and name order
    // as the online list. For example, "GB" becomes id "country-gb" with the file "uk".
    static const QList<FreeList> lists = [] {
        Json doc = Json::array();
        for (const auto &[name, code] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"United States", "US"}, {"United Kingdom", "GB"}, {"Canada", "CA"}, {"Australia", "AU"},
                 {"Spain", "ES"},         {"Mexico", "MX"},         {"France", "FR"}, {"Germany", "DE"},
                 {"Italy", "IT"},         {"Brazil", "BR"},         {"India", "IN"},  {"Turkey", "TR"}})
            doc.push_back(Json{{"name", name}, {"code", code}});
        return freeCountriesFrom(doc);
    }();
    return lists;
}

QCoro::Task<QList<FreeList>> loadFreeCountries(HttpClient *client) {
    // A null client falls back to the shared appHttp() client.
    HttpClient &http = client ? *client : appHttp();
    try {
        HttpRequest req;
        req.url = QUrl(FreeListSite::countriesUrl);
        req.totalTimeout = 20s;
        const HttpResponse resp = co_await http.fetch(req);
        // A status other than 200, or a document that yields no countries, falls through to the
        // fallback without a log entry. Only thrown errors are logged.
        if (resp.status == 200) {
            // nlohmann's parser rejects malformed UTF-8, as the strict decode asks.
            const Json doc = parseJson(resp.body);
            QList<FreeList> lists = freeCountriesFrom(doc);
            if (!lists.isEmpty()) co_return lists;
        }
    } catch (...) {
        logFailure(lcSources(),
                   QStringLiteral("The list of free countries could not be read; the built-in one is used"));
    }
    co_return fallbackCountries();
}

namespace {

struct Download {
    CatalogPtr catalog; // none when the playlist could not be had
};

// The first failure of a merged load, in the order the failures happen.
using FirstFailure = std::shared_ptr<std::optional<QString>>;

// The parameters are taken by value because this is a coroutine: they live in its frame for as
// long as it runs.
QCoro::Task<Download> downloadPlaylist(QString url, std::chrono::milliseconds limit,
                                       FirstFailure firstFailure) {
    Download d;
    std::optional<QString> failure;
    try {
        HttpRequest req;
        req.url = QUrl(url);
        req.headers = NetConfig::headers();
        req.totalTimeout = limit;
        const HttpResponse resp = co_await appHttp().fetch(req);
        // A status other than 200 leaves the catalogue null and records the status as the failure
        // text.
        if (resp.status == 200)
            d.catalog = makeCatalog(parseM3uUtf8(resp.body));
        else
            failure = QStringLiteral("Playlist returned %1").arg(resp.status);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    // Only the first failure to arrive is kept. Later failures leave the shared cell alone.
    if (failure && !*firstFailure) *firstFailure = std::move(failure);
    co_return d;
}

} // namespace

QCoro::Task<Catalog> loadMergedPlaylists(QStringList urls, std::chrono::milliseconds limit) {
    QList<CatalogPtr> catalogs;
    // Recorded by the downloads themselves, so that the first to fail is named, not the first in
    // address order.
    const FirstFailure firstFailure = std::make_shared<std::optional<QString>>();
    bool any = false;
    // Twenty addresses, for example, run as groups 0-5, 6-11, 12-17 and 18-19. A group starts only
    // after every task of the previous group has been awaited.
    for (qsizetype start = 0; start < urls.size(); start += 6) {
        std::vector<QCoro::Task<Download>> group;
        for (qsizetype i = start; i < std::min(start + 6, urls.size()); ++i)
            group.push_back(downloadPlaylist(urls.at(i), limit, firstFailure));
        for (auto &task : group) {
            // Tasks are awaited in address order, so the catalogues keep address order whatever
            // order the downloads finish in.
            Download d = co_await task;
            any |= bool(d.catalog);
            // A failed playlist keeps its place, so that the items of the later ones keep their ids.
            catalogs.append(d.catalog ? d.catalog : emptyCatalog());
        }
    }
    // An empty address list also ends here, with "None of the 0 playlists could be loaded."
    if (!any) {
        QString text = QStringLiteral("None of the %1 playlists could be loaded.").arg(urls.size());
        if (*firstFailure) text += u' ' + friendlyError(**firstFailure);
        throw AppError(text);
    }
    // mergeCatalogs prefixes each item id with the catalogue's position and drops later items
    // whose address has already been seen.
    co_return mergeCatalogs(catalogs);
}

} // namespace kv
