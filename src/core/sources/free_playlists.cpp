#include "sources/free_playlists.h"

#include "net/http_client.h"
#include "sources/m3u_parser.h"
#include "net/net_config.h"
#include "net/provider_url.h"
#include "util/log.h"

#include <QCryptographicHash>

#include <algorithm>
#include <memory>
#include <vector>

namespace kv {

using namespace std::chrono_literals;

namespace {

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

QList<FreeList> freeCountriesFrom(const Json &document) {
    QList<FreeList> out;
    if (!document.is_array()) return out;
    for (const Json &e : document) {
        if (!e.is_object()) continue;
        const auto name = e.find("name");
        const auto code = e.find("code");
        if (name == e.end() || code == e.end() || !name->is_string() || !code->is_string()) continue;
        const QString n = QString::fromStdString(name->get<std::string>());
        const QString c = QString::fromStdString(code->get<std::string>()).toLower();
        const QString file = c == u"gb" ? QStringLiteral("uk") : c;
        out.append(FreeList{QStringLiteral("country-") + c, n, QStringLiteral("Free channels from ") + n,
                            FreeListSite::base + QStringLiteral("/countries/") + file + QStringLiteral(".m3u"), false});
    }
    std::stable_sort(out.begin(), out.end(), [](const FreeList &a, const FreeList &b) { return a.name < b.name; });
    return out;
}

QCoro::Task<QList<FreeList>> loadFreeCountries(HttpClient *client) {
    HttpClient &http = client ? *client : appHttp();
    try {
        HttpRequest req;
        req.url = QUrl(FreeListSite::countriesUrl);
        req.totalTimeout = 20s;
        const HttpResponse resp = co_await http.fetch(req);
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

QString freeSourceName(const QList<FreeList> &chosen) {
    if (chosen.size() == 1) return QStringLiteral("Free: ") + chosen.first().name;
    QString name = QStringLiteral("Free channels (%1 lists)").arg(chosen.size());
    if (chosen.isEmpty()) return name;
    // The names tell the selection apart; a selection longer than the names shown also carries a
    // short digest of every list's id, in the order chosen.
    constexpr qsizetype shown = 3;
    QStringList names;
    for (qsizetype i = 0; i < chosen.size() && i < shown; ++i)
        names << chosen[i].name;
    name += QStringLiteral(": ") + names.join(QStringLiteral(", "));
    if (chosen.size() > shown) {
        QCryptographicHash digest(QCryptographicHash::Sha1);
        for (const FreeList &l : chosen) {
            digest.addData(l.id.toUtf8());
            digest.addData(QByteArrayView("\n"));
        }
        name += QStringLiteral(" and %1 more #%2")
                    .arg(chosen.size() - shown)
                    .arg(QString::fromLatin1(digest.result().toHex().left(6)));
    }
    return name;
}

namespace {

struct Download {
    CatalogPtr catalog; // none when the playlist could not be had
};

// The first failure of a merged load, in the order the failures happen.
using FirstFailure = std::shared_ptr<std::optional<QString>>;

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
        if (resp.status == 200)
            d.catalog = makeCatalog(parseM3uUtf8(resp.body));
        else
            failure = QStringLiteral("Playlist returned %1").arg(resp.status);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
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
    for (qsizetype start = 0; start < urls.size(); start += 6) {
        std::vector<QCoro::Task<Download>> group;
        for (qsizetype i = start; i < std::min(start + 6, urls.size()); ++i)
            group.push_back(downloadPlaylist(urls.at(i), limit, firstFailure));
        for (auto &task : group) {
            Download d = co_await task;
            any |= bool(d.catalog);
            // A failed playlist keeps its place, so that the items of the later ones keep their ids.
            catalogs.append(d.catalog ? d.catalog : emptyCatalog());
        }
    }
    if (!any) {
        QString text = QStringLiteral("None of the %1 playlists could be loaded.").arg(urls.size());
        if (*firstFailure) text += u' ' + friendlyError(**firstFailure);
        throw AppError(text);
    }
    co_return mergeCatalogs(catalogs);
}

} // namespace kv
