#pragma once
// The data side of the Xtream Codes interface: the catalogue lists (large; read with simdjson),
// account facts, the server's clock offset, film and series details, episodes, the short guide
// and the stream addresses. Nothing here touches the network.
#include "models/media.h"
#include "models/tmdb_models.h"
#include "util/error.h"
#include "util/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace kv {

// One entry of a provider's short guide. Times are epoch milliseconds.
struct EpgEntry {
    QString title;
    qint64 start = 0;
    qint64 stop = 0;
    // True when nowMs is not before start and before stop.
    bool isNow(qint64 nowMs) const { return nowMs >= start && nowMs < stop; }
};

// Account facts of a sign-in.
struct AccountInfo {
    QString status;
    std::optional<qint64> expires;   // epoch milliseconds
    std::optional<int> maxConnections;
    std::optional<int> activeConnections;
    bool trial = false;

    static AccountInfo fromUserInfo(const Json &userInfo);
    // Calendar days (local time) from today to the day of the expiry: 0 on the expiry's own day,
    // negative from the next day on. None without an expiry.
    std::optional<qint64> daysLeft(qint64 nowMs) const;
    // Display lines: status, expiry, connections in use.
    QStringList describe(qint64 nowMs) const;
};

// The six raw catalogue lists, always in this order.
enum class XtreamList { LiveCategories, Live, MovieCategories, Movies, SeriesCategories, Series };
inline constexpr int kXtreamListCount = 6;
// The action that fetches each list.
const char *xtreamAction(XtreamList list);

// The server address as given by the user: trimmed, every trailing "/" removed.
QString xtreamBase(const QString &serverAddress);

// Percent-encodes a user name or password for one path segment; ordinary ones stay unchanged.
QString xtreamPathSegment(const QString &value);

// player_api.php with username, password, the action (when not empty) and the extra parameters,
// every value encoded as a query component.
QUrl xtreamApiUrl(const QString &base, const QString &user, const QString &pass, const QString &action,
                  const QList<std::pair<QString, QString>> &extra = {});
// The provider's guide: xmltv.php with username and password.
QUrl xtreamXmltvUrl(const QString &base, const QString &user, const QString &pass);
// The catch-up address of a past programme. startMs: the programme start (epoch ms); the server's
// wall time is the UTC time plus clockOffsetSecs.
QString xtreamTimeshiftUrl(const QString &base, const QString &user, const QString &pass, const QString &streamId,
                           qint64 startMs, qint64 durationMs, qint64 clockOffsetSecs);

// Turns the six raw buffers into a catalogue. Throws FormatError when a buffer is not JSON (or not
// UTF-8), a list is an object, or an element is not an object; a null document is an empty list.
Catalog parseXtreamCatalog(const QString &base, const QString &user, const QString &pass, const QList<QByteArray> &raw);

// The background job of the loading pipeline: copies of everything it needs, and its input size.
struct XtreamParseJob {
    QString base, user, pass;
    QList<QByteArray> raw;
    qint64 totalBytes() const;
    Catalog operator()() const { return parseXtreamCatalog(base, user, pass, raw); }
};
XtreamParseJob xtreamParseJob(const QString &base, const QString &user, const QString &pass, const QList<QByteArray> &raw);

// Offset of the server's wall clock from UTC in seconds, from the "server_info" object, in whole
// quarter hours; zero when unknown or beyond 14 hours.
qint64 serverClockOffset(const Json &serverInfo);

// Film or series details from get_vod_info / get_series_info; none when the answer says nothing.
std::optional<TmdbInfo> parseXtreamInfo(const Json &answer);

// Running minutes of an episode's info object.
std::optional<int> episodeMinutes(const Json &info);

// Episodes of get_series_info, sorted by season and episode number. Throws FormatError when a
// season is not a list of objects.
QList<Episode> parseXtreamEpisodes(const QString &base, const QString &user, const QString &pass, const Json &answer);

// get_short_epg's "epg_listings".
QList<EpgEntry> parseShortEpg(const Json &answer);

// Decodes a JSON body as the interface's smaller answers are read: strict UTF-8, then JSON.
// Throws FormatError.
Json parseXtreamJson(const QByteArray &body);

} // namespace kv
