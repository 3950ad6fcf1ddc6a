#pragma once
// XMLTV programme guides: a streaming reader that keeps only the programmes of a time window,
// the time format of the guides, and the merge of several guides.
//
// The reader never builds a document tree: bytes go through an incremental gzip inflater (when the
// body starts with the gzip magic), an incremental UTF-8 repair (malformed sequences become
// U+FFFD) and libxml2's SAX reader, and only programmes that overlap the window are turned into values, with
// their descriptions cut to 300 characters while they are read. Memory therefore follows what is
// kept, not the size of the document. Documents that declare entities of their own are refused,
// so no entity expansion and no external DTD is ever loaded.
#include "models/guide.h"
#include "net/http_client.h"
#include "util/error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <chrono>
#include <memory>
#include <optional>
#include <qcorotask.h>

namespace kv {

// A guide that cannot be read: not well-formed XML, corrupt or cut-short gzip data, a document
// over the size cap, or one that declares its own entities.
class XmltvError : public FormatError {
public:
    using FormatError::FormatError;
};

// True when there are at least 3 bytes and the first two are the gzip magic 1F 8B.
bool isGzip(QByteArrayView bytes);

// An XMLTV time ("20240301183000 +0100", seconds and offset optional, read as UTC without an
// offset) as epoch milliseconds, or nullopt when the text is not one.
std::optional<qint64> parseXmltvTime(QStringView text);
std::optional<qint64> parseXmltvTime(QByteArrayView utf8);

// The guide body as text: gunzipped when isGzip holds, then decoded as UTF-8 with malformed
// sequences replaced. Throws XmltvError on corrupt gzip data or a body over the size cap of a
// decompressed guide.
QString decodeXmltvBytes(const QByteArray &bytes, qint64 maxDecompressed = DownloadLimits::decompressed);

// Programmes of the window [fromMs, toMs) of a guide document given as text. Throws XmltvError.
XmltvData parseXmltv(QStringView text, qint64 fromMs, qint64 toMs);

// The background job of a downloaded guide: the body as received (gzip or plain) and the window.
struct XmltvJob {
    QByteArray body;
    qint64 fromMs = 0;
    qint64 toMs = 0;
};

// Runs the streaming reader over the job's body. Throws XmltvError.
XmltvData parseXmltvBytesJob(const XmltvJob &job);

// The guides' programmes joined channel by channel (in guide order), channel names added when not
// yet present, every list sorted by start. No guides give an empty value, one guide itself.
XmltvData mergeXmltv(const QList<XmltvData> &guides);

// The incremental reader. Feed the body in chunks of any size as they arrive, then call finish().
// One instance reads one document; it may move between threads between calls.
class XmltvStreamParser {
public:
    // maxDecompressed: the size cap of the XML text.
    XmltvStreamParser(qint64 fromMs, qint64 toMs, qint64 maxDecompressed = DownloadLimits::decompressed);
    ~XmltvStreamParser();
    XmltvStreamParser(const XmltvStreamParser &) = delete;
    XmltvStreamParser &operator=(const XmltvStreamParser &) = delete;

    // Throws XmltvError; after a failure the parser stays failed.
    void feed(QByteArrayView chunk);
    // Ends the document and gives the guide. Throws XmltvError.
    XmltvData finish();

    // Bytes of XML text read so far (after decompression).
    qint64 textBytes() const;

private:
    friend XmltvData parseXmltv(QStringView text, qint64 fromMs, qint64 toMs);
    struct Private;
    std::unique_ptr<Private> d;
};

// Downloads a guide and reads it while it arrives: the body is handed on in pieces to the reader on
// a background worker, so neither the download nor the document is ever held whole. A status other
// than 200 fails with "Guide returned <status>"; network failures and time-outs raise HttpError,
// an unreadable guide XmltvError.
QCoro::Task<XmltvData> fetchXmltv(HttpClient &http, QUrl url, Headers headers, qint64 fromMs, qint64 toMs,
                                  std::chrono::milliseconds timeout = std::chrono::milliseconds{90000});

} // namespace kv
