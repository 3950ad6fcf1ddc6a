/*
 * Talks to the OpenSubtitles REST service: it builds search parameters from an item's name, sends
 * searches and downloads, and fetches the subtitle file itself. Every API request is built by
 * _request, with the key, agent, JSON headers, timeout and size limit, and sent through _fetch.
 * _fetch uses the shared client when one was given, else a client made for that request. A
 * download first logs in through _token when a username and password are set, then asks for a link
 * and fetches the file from it. Each failure is raised as a SubtitleSearchError with a sentence
 * for the viewer.
 */
#include "metadata/subtitle_client.h"

#include "models/tmdb_models.h"

#include <QRegularExpression>

namespace kv {

namespace {
// Either form of marker: "S02 E05" style with optional blanks, or "2x05" style; case does not
// matter.
const QRegularExpression &seasonEpisodeMarker() {
    static const QRegularExpression re(QStringLiteral("\\bS\\d{1,2}\\s*E\\d{1,3}\\b|\\b\\d{1,2}x\\d{2,3}\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString statusText(int status) { return QString::number(status); }
} // namespace

SubtitleSearch::SubtitleSearch(QString key, QString u, QString p, QString b, HttpClient *client)
    : apiKey(std::move(key)), user(std::move(u)), pass(std::move(p)), base(std::move(b)), m_client(client) {}

std::optional<std::pair<int, int>> SubtitleSearch::parseSeasonEpisode(const QString &title) {
    static const QRegularExpression sxe(QStringLiteral("\\bS(\\d{1,2})\\s*E(\\d{1,3})\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nxn(QStringLiteral("\\b(\\d{1,2})x(\\d{2,3})\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const QRegularExpression *re : {&sxe, &nxn}) {
        const auto m = re->match(title);
        // The "S02E05" form is tried before the "2x05" form; both give (2, 5).
        if (m.hasMatch()) return std::pair(m.capturedView(1).toInt(), m.capturedView(2).toInt());
    }
    return std::nullopt;
}

SubtitleSearch::Query SubtitleSearch::queryFor(const MediaItem &item, std::optional<int> season,
                                               std::optional<int> episode, const QString &language) {
    const bool isEpisode = season && episode;
    QString name = item.name;
    if (isEpisode) {
        const auto m = seasonEpisodeMarker().match(name);
        // For an episode the name is cut before its marker, so "Show S02E05 1080p" is searched as
        // "Show " after cleaning.
        if (m.hasMatch()) name = name.left(m.capturedStart());
    }
    Query q;
    q.append({QStringLiteral("query"), cleanTitle(name)});
    q.append({QStringLiteral("type"), isEpisode ? QStringLiteral("episode") : QStringLiteral("movie")});
    if (isEpisode) {
        q.append({QStringLiteral("season_number"), QString::number(*season)});
        q.append({QStringLiteral("episode_number"), QString::number(*episode)});
    } else {
        // Films get the first 19xx or 20xx number standing alone in the name, unlike yearIn, which
        // takes the last.
        static const QRegularExpression year(QStringLiteral("\\b(19|20)\\d{2}\\b"));
        if (const auto m = year.match(item.name); m.hasMatch()) q.append({QStringLiteral("year"), m.captured(0)});
    }
    if (!language.isEmpty()) q.append({QStringLiteral("languages"), language.toLower()});
    q.append({QStringLiteral("order_by"), QStringLiteral("download_count")});
    return q;
}

HttpRequest SubtitleSearch::_request(const QString &path, const QByteArray &method) const {
    HttpRequest r;
    // QUrl resolution replaces the base's last path segment, so the base needs its trailing slash
    // for "subtitles" to be appended.
    r.url = QUrl(base).resolved(QUrl(path));
    r.method = method;
    r.headers.set(QStringLiteral("Api-Key"), apiKey);
    r.headers.set(QStringLiteral("User-Agent"), QString::fromLatin1(userAgent));
    r.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    r.headers.set(QStringLiteral("Accept"), QStringLiteral("application/json"));
    r.totalTimeout = timeout;
    // The file size limit also bounds the API answers.
    r.maxBodyBytes = maxFileBytes;
    return r;
}

QCoro::Task<HttpResponse> SubtitleSearch::_fetch(HttpRequest request) {
    if (m_client) co_return co_await m_client->fetch(std::move(request));
    HttpClient own;  // closed when the request ends, whatever its outcome
    co_return co_await own.fetch(std::move(request));
}

QCoro::Task<QList<SubtitleHit>> SubtitleSearch::search(Query query) {
    // A missing key fails before any request is sent.
    if (apiKey.isEmpty()) throw SubtitleSearchError(QStringLiteral("Add your OpenSubtitles API key in Settings first."));
    HttpRequest req = _request(QStringLiteral("subtitles"));
    QByteArray q;
    for (const auto &[k, v] : query) {
        if (!q.isEmpty()) q += '&';
        // Keys and values are percent-encoded before joining, so an "&" or "=" inside a value
        // cannot split a pair.
        q += QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
    }
    req.url.setQuery(QString::fromLatin1(q), QUrl::StrictMode);
    const HttpResponse r = co_await _fetch(std::move(req));
    if (r.status == 200) co_return parseHits(r.body);
    if (r.status == 401 || r.status == 403) throw SubtitleSearchError(QStringLiteral("OpenSubtitles did not accept the API key."));
    throw SubtitleSearchError(u"OpenSubtitles answered "_qs + statusText(r.status) + u'.');
}

QCoro::Task<std::optional<QString>> SubtitleSearch::_token() {
    // With no account, download goes on without an Authorization header.
    if (user.isEmpty() || pass.isEmpty()) co_return std::nullopt;
    HttpRequest req = _request(QStringLiteral("login"), "POST");
    Json body = Json::object();
    body["username"] = toStd(user);
    body["password"] = toStd(pass);
    req.body = dumpJson(body);
    const HttpResponse r = co_await _fetch(std::move(req));
    if (r.status != 200) throw SubtitleSearchError(QStringLiteral("OpenSubtitles did not accept that username and password."));
    // A 200 answer without a "token" string gives none, and download then goes on without the
    // Authorization header.
    co_return jsonString(parseJson(r.body), "token");
}

QCoro::Task<QString> SubtitleSearch::download(SubtitleHit hit) {
    const std::optional<QString> token = co_await _token();
    HttpRequest req = _request(QStringLiteral("download"), "POST");
    if (token) req.headers.set(QStringLiteral("Authorization"), u"Bearer "_qs + *token);
    Json body = Json::object();
    bool numeric = false;
    const qint64 id = hit.fileId.toLongLong(&numeric);
    // A numeric file id is sent as a JSON number, any other as a string.
    if (numeric) body["file_id"] = id;
    else body["file_id"] = toStd(hit.fileId);
    req.body = dumpJson(body);
    const HttpResponse r = co_await _fetch(std::move(req));
    if (r.status == 406) throw SubtitleSearchError(QStringLiteral("Today's OpenSubtitles download limit is used up."));
    if (r.status == 401)
        throw SubtitleSearchError(QStringLiteral("Downloading needs your OpenSubtitles username and password in Settings."));
    if (r.status != 200) throw SubtitleSearchError(u"OpenSubtitles answered "_qs + statusText(r.status) + u'.');

    const auto link = jsonString(parseJson(r.body), "link");
    if (!link) throw SubtitleSearchError(QStringLiteral("OpenSubtitles sent no file."));
    const QUrl url(*link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only an absolute http or https address with a host is fetched.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        throw SubtitleSearchError(QStringLiteral("OpenSubtitles sent a file address that cannot be used."));
    // The file request is built by hand rather than through _request, so it carries no Api-Key or
    // JSON headers, only the user agent, timeout and size limit.
    HttpRequest file;
    file.url = url;
    file.headers.set(QStringLiteral("User-Agent"), QString::fromLatin1(userAgent));
    file.totalTimeout = timeout;
    file.maxBodyBytes = maxFileBytes;
    const HttpResponse f = co_await _fetch(std::move(file));
    if (f.status != 200)
        throw SubtitleSearchError(u"The subtitle file could not be fetched ("_qs + statusText(f.status) + u").");
    // The file body is decoded as UTF-8.
    co_return QString::fromUtf8(f.body);
}

} // namespace kv
