#pragma once
// A loopback OpenSubtitles REST API (version 1) under /api/v1/: search, login and download, and
// the subtitle files themselves under /files/. It checks what the real service insists on and what
// the client promises: the "Api-Key" header (a wrong one gets 403), the "User-Agent", JSON content
// headers on API calls, the log-in body, a "Bearer" token from an earlier log-in on downloads, and
// that no key or token is sent to the file address. Deviations land in problems(). It keeps a daily
// download allowance (406 when used up) and can answer 429 like the service's rate limit.
//
//   kv::test::FakeOpenSubtitles os("key", "user", "pw");
//   os.setSearchAnswer(fixture("search.json"));
//   os.setFile("8724211", fixture("sample.srt"));
//   kv::SubtitleSearch client("key", "user", "pw", os.base());
#include "support/loopback_server.h"

#include <QHash>
#include <QStringList>

namespace kv::test {

class FakeOpenSubtitles {
public:
    FakeOpenSubtitles(QString apiKey, QString user = {}, QString pass = {});

    LoopbackServer server;
    // The API base, ending in "/".
    QString base() const { return server.base() + QStringLiteral("/api/v1/"); }

    void setSearchAnswer(QByteArray json) { m_search = std::move(json); }
    // The file served for a file id at /files/<id>.srt.
    void setFile(const QString &fileId, QByteArray content) { m_files.insert(fileId, Reply::bytes(std::move(content), "text/plain")); }
    void setFile(const QString &fileId, Reply reply) { m_files.insert(fileId, std::move(reply)); }
    // Replaces the "link" of download answers; an empty text sends no link at all.
    void setLink(const QString &link) { m_link = link; }
    void setDownloadsLeft(int n) { m_downloadsLeft = n; }
    // Downloads without a log-in are refused with 401 (the default).
    void setLoginRequired(bool required) { m_loginRequired = required; }
    void rateLimitNext(int requests) { m_rateLimited = requests; }

    QList<RecordedRequest> requestsTo(const QString &path) const;
    // The JSON type of the "file_id" of each download request: "number" or "string".
    QStringList fileIdTypes() const { return m_fileIdTypes; }
    QStringList problems() const { return m_problems; }

private:
    Reply api(const RecordedRequest &r);
    Reply file(const RecordedRequest &r);
    void checkApiHeaders(const RecordedRequest &r);

    QString m_key, m_user, m_pass;
    QByteArray m_search = R"({"data":[]})";
    QHash<QString, Reply> m_files;
    std::optional<QString> m_link;
    int m_downloadsLeft = 20;
    bool m_loginRequired = true;
    int m_rateLimited = 0;
    int m_tokens = 0;
    QStringList m_issued;
    QStringList m_fileIdTypes;
    QStringList m_problems;
};

} // namespace kv::test
