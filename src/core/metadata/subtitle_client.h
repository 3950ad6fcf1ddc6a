#pragma once
// The OpenSubtitles client (REST API version 1) with the user's own key: searches subtitles for
// the playing film or episode and downloads a chosen one as text. Downloads log in again each time
// when an account is set; every request runs on a client of its own.
#include "models/media.h"
#include "net/http_client.h"
#include "util/error.h"

#include <qcorotask.h>
#include <optional>

namespace kv {

struct SubtitleHit {
    QString fileId;
    QString name;        // the file name, else the release name, else empty
    QString language;
    qint64 downloads = 0;
    bool hearingImpaired = false;
    bool operator==(const SubtitleHit &) const = default;
};

// A failure with one sentence for the viewer.
class SubtitleSearchError : public AppError {
public:
    using AppError::AppError;
};

class SubtitleSearch {
public:
    using Query = QList<std::pair<QString, QString>>;

    static inline QString defaultBase = QStringLiteral("https://api.opensubtitles.com/api/v1/");
    static inline const QByteArray userAgent = "Kestrovane v0.3";
    // Limit of each whole request, and the largest subtitle file accepted.
    static inline std::chrono::milliseconds timeout{20000};
    static inline qint64 maxFileBytes = qint64(20) << 20;

    SubtitleSearch(QString apiKey, QString user, QString pass, QString base = defaultBase, HttpClient *client = nullptr);

    QString apiKey, user, pass, base;

    // Season and episode read from a title ("S02E05", "2x05").
    static std::optional<std::pair<int, int>> parseSeasonEpisode(const QString &title);
    // The search parameters, in the order they are sent.
    static Query queryFor(const MediaItem &item, std::optional<int> season, std::optional<int> episode,
                          const QString &language);

    QCoro::Task<QList<SubtitleHit>> search(Query query);
    // Throws FormatError when the body is not JSON.
    static QList<SubtitleHit> parseHits(const QByteArray &body);
    QCoro::Task<QString> download(SubtitleHit hit);

private:
    HttpRequest _request(const QString &path, const QByteArray &method = "GET") const;
    QCoro::Task<HttpResponse> _fetch(HttpRequest request);
    QCoro::Task<std::optional<QString>> _token();

    HttpClient *m_client;
};

} // namespace kv
