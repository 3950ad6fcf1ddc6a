/*
 * Reads XMLTV guide data, plain or gzip-compressed, into per-channel programme lists limited to a
 * time window, plus a map from lower-cased display names to channel ids. XmltvStreamParser takes
 * the body in chunks. Private::feed holds the first three bytes to choose plain or gzip. feedRaw
 * sends plain bytes, or the Inflater's output, through pushText, which enforces the size cap,
 * holds back a split UTF-8 sequence, repairs ill-formed text and pushes it into a libxml2 SAX push
 * parser. The callbacks keep stacks of open programme and channel contexts and of text captures,
 * endElement turns them into programmes and names, and finish sorts each list by start.
 */
#include "guide/xmltv.h"
#include "util/civil_time.h"

#include "util/text.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <simdjson.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>
#include <string>
#include <unordered_map>
#include <vector>

namespace kv {

namespace {

// The work buffer holds this many bytes plus 4, which leaves room for the at most 3 carried bytes
// of a split sequence.
constexpr size_t kBlock = 256 * 1024;      // bytes handed to the XML reader at a time
// Past this many bytes, a description is only scanned for more non-space text, which is enough to
// know it must be cut.
constexpr size_t kDescCapture = 2048;      // bytes of a description kept while it is read
// The longest description kept, in UTF-16 units, counting the "...".
constexpr qsizetype kDescMax = 300;

// ---------------------------------------------------------------------------------------------
// Time

// Wall-clock fields read as UTC, in milliseconds.
qint64 utcMillis(qint64 y, qint64 mo, qint64 d, qint64 h, qint64 mi, qint64 s) {
    return utcSeconds(y, mo, d, h, mi, s) * 1000;
}

// Reads "YYYYMMDDhhmm[ss][ws][+-hhmm]" after leading white space; characters after the match are
// ignored. Ch is a byte or a UTF-16 unit.
template <typename Ch> std::optional<qint64> parseTimeWith(const Ch *p, qsizetype n) {
    qsizetype i = 0;
    while (i < n && isTrimSpace(char32_t(p[i]))) ++i;
    // dg gives 10, never a digit, past the end, so a short string fails in two() rather than being
    // read out of range.
    auto dg = [&](qsizetype k) -> unsigned { return k < n ? unsigned(p[k]) - unsigned('0') : 10u; };
    auto two = [&](qsizetype k) -> int {
        const unsigned a = dg(k), b = dg(k + 1);
        return (a < 10 && b < 10) ? int(a * 10 + b) : -1;
    };
    const int y1 = two(i), y2 = two(i + 2), mo = two(i + 4), d = two(i + 6), h = two(i + 8), mi = two(i + 10);
    // two() returns -1 for a non-digit and 0..99 otherwise, so the OR is negative exactly when
    // some field failed.
    if ((y1 | y2 | mo | d | h | mi) < 0) return std::nullopt;
    i += 12;
    // Seconds are optional: without two more digits they count as 0 and the position stays where
    // it was.
    int s = two(i);
    if (s >= 0) i += 2;
    else s = 0;
    while (i < n && isTrimSpace(char32_t(p[i]))) ++i;
    qint64 offsetMinutes = 0;
    if (i < n && (p[i] == Ch('+') || p[i] == Ch('-'))) {
        const int oh = two(i + 1), om = two(i + 3);
        // A sign not followed by four digits leaves the offset at 0. "+0130" is 90 minutes, so
        // 5,400,000 ms are subtracted to reach UTC, and a "-" offset adds them instead.
        if (oh >= 0 && om >= 0) offsetMinutes = (p[i] == Ch('-') ? -1 : 1) * qint64(oh * 60 + om);
    }
    return utcMillis(y1 * 100 + y2, mo, d, h, mi, s) - offsetMinutes * 60000;
}

// ---------------------------------------------------------------------------------------------
// UTF-8 repair

// Length of a sequence at the end of the buffer that is valid so far but not complete (0 to 3).
size_t incompleteTail(const unsigned char *p, size_t n) {
    // Walks back over up to three continuation bytes to a lead byte. If that lead needs more bytes
    // than lie between it and the end, those k bytes are held back. A buffer ending in E2 82 gives
    // 2. A buffer ending in ASCII gives 0, as does one whose last three bytes are all
    // continuations; those are left for repair.
    for (size_t k = 1; k <= 3 && k <= n; ++k) {
        const unsigned char c = p[n - k];
        if ((c & 0xC0) == 0x80) continue;
        size_t need = 1;
        if (c >= 0xC2 && c <= 0xDF) need = 2;
        else if (c >= 0xE0 && c <= 0xEF) need = 3;
        else if (c >= 0xF0 && c <= 0xF4) need = 4;
        return need > k ? k : 0;
    }
    return 0;
}

// Copies UTF-8, replacing every maximal ill-formed subsequence by U+FFFD.
void repairUtf8(const unsigned char *p, size_t n, std::string &out) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        // A run of ASCII is copied in one append.
        if (c < 0x80) {
            size_t j = i + 1;
            while (j < n && p[j] < 0x80) ++j;
            out.append(reinterpret_cast<const char *>(p + i), j - i);
            i = j;
            continue;
        }
        size_t need;
        unsigned lo = 0x80, hi = 0xBF;
        // need counts continuation bytes. lo..hi bounds only the first of them, narrowed after E0,
        // ED, F0 and F4 to refuse overlong forms, surrogates and values past U+10FFFF; later
        // continuations must lie in 80..BF.
        if (c >= 0xC2 && c <= 0xDF) need = 1;
        else if (c == 0xE0) need = 2, lo = 0xA0;
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) need = 2;
        else if (c == 0xED) need = 2, hi = 0x9F;
        else if (c == 0xF0) need = 3, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) need = 3;
        else if (c == 0xF4) need = 3, hi = 0x8F;
        else {
            // Bytes that never start a sequence (80..C1 and F5..FF) become one U+FFFD each.
            out.append(kReplacement, 3);
            ++i;
            continue;
        }
        size_t j = i + 1, got = 0;
        while (got < need && j < n && p[j] >= lo && p[j] <= hi) {
            lo = 0x80;
            hi = 0xBF;
            ++j;
            ++got;
        }
        // A cut-short sequence becomes one U+FFFD for its lead and the continuations accepted so
        // far, and scanning resumes at the byte that broke it: E2 82 41 gives U+FFFD followed by
        // "A".
        if (got == need) out.append(reinterpret_cast<const char *>(p + i), j - i);
        else out.append(kReplacement, 3);
        i = j;
    }
}

// Space plus the control codes 9 to 13: tab, line feed, vertical tab, form feed and carriage
// return.
inline bool isAsciiSpace(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

// ---------------------------------------------------------------------------------------------
// gzip

class Inflater {
public:
    Inflater() {
        std::memset(&m_zs, 0, sizeof m_zs);
        // Window bits 15 + 16 make zlib accept only a gzip wrapper. The zeroed stream selects
        // zlib's default allocator.
        if (inflateInit2(&m_zs, 15 + 16) != Z_OK) throw XmltvError(QStringLiteral("The guide could not be unpacked."));
    }
    ~Inflater() { inflateEnd(&m_zs); }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    // Inflates the input, handing each produced block to sink(data, length). Members of a
    // multi-member stream follow each other.
    // out() gives the place for the next block and its size, sink(length) takes what was written there.
    template <typename Out, typename Sink> void inflateAll(const unsigned char *in, size_t n, Out &&out, Sink &&sink) {
        if (n == 0) return;
        // A member that ended exactly at the end of the previous input is reset here, so a member
        // arriving in a later chunk starts clean. If no chunk follows, checkComplete still sees
        // the end.
        if (m_memberDone) {
            inflateReset(&m_zs);
            m_memberDone = false;
        }
        m_zs.next_in = const_cast<unsigned char *>(in);
        m_zs.avail_in = uInt(n);
        for (;;) {
            // Each pass asks for a fresh output place, because sink has already taken what the
            // previous pass wrote.
            const auto [place, outSize] = out();
            m_zs.next_out = place;
            m_zs.avail_out = uInt(outSize);
            const int ret = inflate(&m_zs, Z_NO_FLUSH);
            const size_t produced = outSize - m_zs.avail_out;
            if (produced) sink(produced);
            if (ret == Z_STREAM_END) {
                m_memberDone = true;
                // At a member's end with input left over, the stream is reset and the rest is read
                // as the next member. With no input left, the end is remembered for checkComplete.
                if (m_zs.avail_in == 0) break;
                inflateReset(&m_zs);
                m_memberDone = false;
                continue;
            }
            // The output room here is fresh, so no progress means the input is used up in
            // mid-member; the next call continues it.
            if (ret == Z_BUF_ERROR) break;
            if (ret != Z_OK) {
                const QString why = m_zs.msg ? QString::fromUtf8(m_zs.msg) : QStringLiteral("error %1").arg(ret);
                throw XmltvError(QStringLiteral("The guide's compressed data is damaged (%1).").arg(why));
            }
            // Stops once the input is used up and the block was not filled; a full block may mean
            // more output is waiting, so the loop goes on.
            if (m_zs.avail_in == 0 && m_zs.avail_out != 0) break;
        }
    }

    void checkComplete() const {
        // Called after the last input. It throws unless the last member reached its end, so a body
        // cut short is an error.
        if (!m_memberDone) throw XmltvError(QStringLiteral("The guide's compressed data ends too early."));
    }

private:
    z_stream m_zs;
    bool m_memberDone = false;
};

XmltvError tooLarge(qint64 cap) {
    // The cap is given in whole megabytes, rounded down.
    return XmltvError(QStringLiteral("The guide is larger than %1 MB once unpacked.").arg(cap / (1024 * 1024)));
}

} // namespace

bool isGzip(QByteArrayView bytes) {
    // The two gzip magic bytes are tested, but three bytes are required, the same number feed
    // gathers before it decides.
    return bytes.size() >= 3 && uchar(bytes[0]) == 0x1F && uchar(bytes[1]) == 0x8B;
}

std::optional<qint64> parseXmltvTime(QStringView text) {
    return parseTimeWith(text.utf16(), text.size());
}

std::optional<qint64> parseXmltvTime(QByteArrayView utf8) {
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        // A non-ASCII byte sends the text through UTF-16, so the white-space skip also sees
        // non-ASCII spaces. Pure ASCII is parsed in place without a copy.
        if (p[i] >= 0x80) return parseXmltvTime(QStringView(QString::fromUtf8(utf8)));
    }
    return parseTimeWith(p, utf8.size());
}

QString decodeXmltvBytes(const QByteArray &bytes, qint64 maxDecompressed) {
    // Bytes without the gzip magic are read as UTF-8 as they are.
    if (!isGzip(bytes)) return QString::fromUtf8(bytes);
    QByteArray out;
    std::vector<unsigned char> block(kBlock);
    Inflater inf;
    inf.inflateAll(
        reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()),
        [&] { return std::pair(block.data(), block.size()); },
        [&](size_t n) {
            // The check runs before each append, so the result never exceeds maxDecompressed; the
            // first block that would cross it throws.
            if (out.size() + qint64(n) > maxDecompressed) throw tooLarge(maxDecompressed);
            out.append(reinterpret_cast<const char *>(block.data()), qsizetype(n));
        });
    inf.checkComplete();
    return QString::fromUtf8(out);
}

// ---------------------------------------------------------------------------------------------
// The streaming reader

struct XmltvStreamParser::Private {
    // Undecided until three bytes have come or finish is called.
    enum class Mode { Undecided, Plain, Gzip };

    // One open programme or channel element, pushed by startElement and popped by endElement at
    // the same depth.
    struct Context {
        bool programme;     // else a channel
        int depth;
        bool active;        // a programme inside the window / a channel with an id
        int list = -1;      // programme: index of its channel's list
        qint64 start = 0, stop = 0;
        bool titleSeen = false, descSeen = false;
        QString title;
        std::optional<QString> desc;
        QString id;         // channel: lower-cased id
    };
    enum class Field { Title, Desc, Name };
    // Text gathered for a title, desc or display-name child. context indexes its owner in
    // contexts, and depth is where the capture ends.
    struct Capture {
        Field field;
        int depth;
        size_t context;
        std::string text;
        bool more = false;  // a description went on past what was kept
    };

    // from and to bound the programme window in epoch ms; cap is the largest number of text bytes
    // accepted.
    qint64 from, to, cap;
    Mode mode = Mode::Undecided;
    QByteArray head;                       // the first bytes, until the kind of body is known
    std::unique_ptr<Inflater> inflater;
    std::vector<unsigned char> work;       // carried partial UTF-8 sequence + one block
    // Bytes of a split UTF-8 sequence kept at the front of work, 0 to 3 of them.
    size_t carry = 0;
    std::string repaired;
    // Text bytes counted against cap: after inflation, before repair.
    qint64 total = 0;
    bool failed = false;
    bool finished = false;

    xmlParserCtxtPtr xml = nullptr;
    // Names as the reader's dictionary holds them: equal names are the same pointer.
    const xmlChar *nProgramme, *nChannel, *nTitle, *nDesc, *nDisplayName, *nStart, *nStop, *nId;
    int depth = 0;
    std::vector<Context> contexts;
    std::vector<Capture> captures;
    bool entityDeclared = false;
    std::exception_ptr handlerError;

    // Channel lists in order of first appearance.
    std::vector<std::pair<QString, ProgrammeList>> lists;
    // listIndex maps a lower-cased channel id to its index in lists; rawIndex caches the attribute
    // bytes as written.
    std::unordered_map<QString, int> listIndex;
    std::unordered_map<std::string, int> rawIndex;  // attribute as written -> list
    // The previous lookup, for the fast path in listFor.
    std::string lastRaw;
    int lastList = -1;
    // Lower-cased display name, mapped to the id of the first channel that used it.
    OrderedMap<QString, QString> idsByName;

    Private(qint64 f, qint64 t, qint64 c) : from(f), to(t), cap(c), work(kBlock + 4) {
        static std::once_flag once;
        // xmlInitParser runs once per process, however many readers are made.
        std::call_once(once, [] { xmlInitParser(); });
        xmlSAXHandler sax;
        std::memset(&sax, 0, sizeof sax);
        // This value makes libxml2 call the namespace-aware SAX2 callbacks set below; the memset
        // leaves every other callback null.
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = &Private::onStart;
        sax.endElementNs = &Private::onEnd;
        sax.characters = &Private::onText;
        // White space and CDATA are delivered as text too, so captures see all of an element's
        // content.
        sax.ignorableWhitespace = &Private::onText;
        sax.cdataBlock = &Private::onText;
        sax.entityDecl = &Private::onEntityDecl;
        sax.serror = &Private::onError;
        // this becomes the user data passed to every callback.
        xml = xmlCreatePushParserCtxt(&sax, this, nullptr, 0, nullptr);
        if (!xml) throw std::bad_alloc();
        // Predefined entities and character references are decoded; no DTD or entity is ever
        // loaded (a document declaring entities is refused below); the text is always UTF-8.
        xmlCtxtUseOptions(xml, XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_IGNORE_ENC | XML_PARSE_NOWARNING);
        xmlSwitchEncoding(xml, XML_CHAR_ENCODING_UTF8);
        // Names are looked up in the context's dictionary, so startElement and attribute can
        // compare them by pointer.
        auto intern = [&](const char *name) { return xmlDictLookup(xml->dict, BAD_CAST name, -1); };
        nProgramme = intern("programme");
        nChannel = intern("channel");
        nTitle = intern("title");
        nDesc = intern("desc");
        nDisplayName = intern("display-name");
        nStart = intern("start");
        nStop = intern("stop");
        nId = intern("id");
        if (!nProgramme || !nChannel || !nTitle || !nDesc || !nDisplayName || !nStart || !nStop || !nId)
            throw std::bad_alloc();
    }
    ~Private() {
        if (!xml) return;
        // The reader makes a stand-in document when it meets a document type declaration.
        if (xml->myDoc) xmlFreeDoc(xml->myDoc);
        xmlFreeParserCtxt(xml);
    }

    // --- reader callbacks; no exception may cross the C library, so they are kept and raised
    // after the reader returns.

    void stopWith(std::exception_ptr e) {
        handlerError = std::move(e);
        // The callbacks also return early once an error is kept. xmlParse rethrows it after
        // xmlParseChunk returns.
        xmlStopParser(xml);
    }
    static void onStart(void *ud, const xmlChar *localname, const xmlChar *prefix, const xmlChar *, int, const xmlChar **,
                        int nAttributes, int, const xmlChar **attributes) {
        auto *self = static_cast<Private *>(ud);
        if (self->handlerError) return;
        try {
            // Elements with a namespace prefix get a null name, so they match none of the interned
            // names, yet they still count for depth.
            self->startElement(prefix ? nullptr : localname, nAttributes, attributes);
        } catch (...) {
            self->stopWith(std::current_exception());
        }
    }
    static void onEnd(void *ud, const xmlChar *, const xmlChar *, const xmlChar *) {
        auto *self = static_cast<Private *>(ud);
        if (self->handlerError) return;
        try {
            self->endElement();
        } catch (...) {
            self->stopWith(std::current_exception());
        }
    }
    static void onText(void *ud, const xmlChar *s, int len) {
        auto *self = static_cast<Private *>(ud);
        // When no capture is open, text outside title, desc and display-name is dropped unread.
        if (self->captures.empty() || self->handlerError) return;
        try {
            self->text(s, size_t(len));
        } catch (...) {
            self->stopWith(std::current_exception());
        }
    }
    static void onEntityDecl(void *ud, const xmlChar *, int, const xmlChar *, const xmlChar *, xmlChar *) {
        auto *self = static_cast<Private *>(ud);
        self->entityDeclared = true;
        // Stopping here makes xmlParse refuse the document after the chunk returns.
        xmlStopParser(self->xml);
    }
    static void onError(void *, xmlErrorPtr) {
        // Kept in the context's last error; nothing is printed.
    }

    int listFor(const char *raw, size_t n) {
        // Programmes of one channel usually come in a row, so attribute bytes equal to the last
        // ones give the last list without hashing.
        if (lastList >= 0 && lastRaw.size() == n && std::memcmp(lastRaw.data(), raw, n) == 0) return lastList;
        lastRaw.assign(raw, n);
        auto it = rawIndex.find(lastRaw);
        if (it != rawIndex.end()) return lastList = it->second;
        // Ids that differ only in case share one list: "Ch1" and "ch1" both become "ch1". A new id
        // appends an empty list, which keeps lists in order of first appearance.
        const QString key = QString::fromUtf8(raw, qsizetype(n)).toLower();
        auto li = listIndex.find(key);
        int idx;
        if (li != listIndex.end()) {
            idx = li->second;
        } else {
            idx = int(lists.size());
            lists.emplace_back(key, ProgrammeList());
            listIndex.emplace(key, idx);
        }
        rawIndex.emplace(lastRaw, idx);
        return lastList = idx;
    }

    // Attributes come as (name, prefix, namespace, value, value end) five at a time.
    static QByteArrayView attribute(const xmlChar **atts, int n, const xmlChar *name) {
        for (int i = 0; i < n; ++i) {
            // Values are not NUL-terminated, so the length comes from the end pointer. Names
            // compare by dictionary pointer, and prefixed attributes are skipped.
            const xmlChar **a = atts + 5 * i;
            if (a[0] == name && !a[1])
                return QByteArrayView(reinterpret_cast<const char *>(a[3]), a[4] - a[3]);
        }
        // An absent attribute gives a view with null data, which callers test; an empty value
        // still has data.
        return QByteArrayView();
    }

    // name: the element's name from the dictionary, or null for a name with a prefix.
    void startElement(const xmlChar *name, int nAtts, const xmlChar **atts) {
        // depth counts every element, skipped ones included, and endElement lowers it for each
        // one, so a context's depth matches its own end tag.
        ++depth;
        if (name == nProgramme) {
            Context c{true, depth, false, -1, 0, 0, false, false, {}, {}, {}};
            const QByteArrayView channel = attribute(atts, nAtts, nChannel);
            if (channel.data()) {
                const auto s = parseXmltvTime(attribute(atts, nAtts, nStart));
                const auto e = s ? parseXmltvTime(attribute(atts, nAtts, nStop)) : std::nullopt;
                // A programme is kept only with channel, start and stop and when it overlaps
                // [from, to). With a window of 100 to 200, 50–100 is dropped (its stop equals
                // from) and 150–250 is kept. A programme left out is still pushed, inactive, so
                // that its children are ignored and its end tag balances.
                if (s && e && !(*e <= from) && !(*s >= to)) {
                    c.active = true;
                    c.start = *s;
                    c.stop = *e;
                    c.list = listFor(channel.data(), size_t(channel.size()));
                }
            }
            contexts.push_back(std::move(c));
            return;
        }
        if (name == nChannel) {
            Context c{false, depth, false, -1, 0, 0, false, false, {}, {}, {}};
            const QByteArrayView id = attribute(atts, nAtts, nId);
            if (id.data()) {
                c.active = true;
                // A channel without an id stays inactive, so its display names are not recorded.
                c.id = QString::fromUtf8(id).toLower();
            }
            contexts.push_back(std::move(c));
            return;
        }
        if (contexts.empty()) return;
        Context &parent = contexts.back();
        // Only direct children of an active programme or channel are captured.
        if (!parent.active || parent.depth != depth - 1) return;
        if (parent.programme) {
            // Only the first title and the first desc of a programme are read, but every
            // display-name of a channel is.
            if (!parent.titleSeen && name == nTitle) {
                parent.titleSeen = true;
                captures.push_back(Capture{Field::Title, depth, contexts.size() - 1, {}});
            } else if (!parent.descSeen && name == nDesc) {
                parent.descSeen = true;
                captures.push_back(Capture{Field::Desc, depth, contexts.size() - 1, {}});
            }
        } else if (name == nDisplayName) {
            captures.push_back(Capture{Field::Name, depth, contexts.size() - 1, {}});
        }
    }

    void text(const unsigned char *s, size_t n) {
        for (Capture &cap : captures) {
            if (cap.field != Field::Desc) {
                // Every open capture receives each piece, so pieces the reader splits are joined
                // and the text of elements nested in a captured one is included.
                cap.text.append(reinterpret_cast<const char *>(s), n);
                continue;
            }
            size_t i = 0;
            // Leading ASCII white space is skipped until the first byte is kept, so it does not
            // use up the 2048-byte allowance.
            if (cap.text.empty()) {
                while (i < n && isAsciiSpace(s[i])) ++i;
            }
            const size_t room = kDescCapture > cap.text.size() ? kDescCapture - cap.text.size() : 0;
            const size_t take = std::min(room, n - i);
            cap.text.append(reinterpret_cast<const char *>(s + i), take);
            // Beyond the allowance only a non-space byte marks the description as longer; trailing
            // white space does not.
            for (i += take; i < n && !cap.more; ++i) {
                if (!isAsciiSpace(s[i])) cap.more = true;
            }
        }
    }

    void endElement() {
        // A capture lies deeper than its owner, so an end tag at the capture's depth ends the
        // capture before any context.
        if (!captures.empty() && captures.back().depth == depth) {
            Capture cap = std::move(captures.back());
            captures.pop_back();
            Context &owner = contexts[cap.context];
            switch (cap.field) {
            case Field::Title:
                owner.title = QString::fromUtf8(trimmedUtf8(cap.text));
                break;
            case Field::Desc: owner.desc = finishDesc(cap); break;
            case Field::Name: {
                const QString name = QString::fromUtf8(trimmedUtf8(cap.text)).toLower();
                // The first channel to use a name keeps it.
                if (!idsByName.contains(name)) idsByName.insert(name, owner.id);
                break;
            }
            }
        } else if (!contexts.empty() && contexts.back().depth == depth) {
            Context c = std::move(contexts.back());
            contexts.pop_back();
            // An active programme joins its channel's list, as "Untitled" when its title is empty
            // or missing; inactive programmes and channels add nothing here.
            if (c.programme && c.active) {
                lists[size_t(c.list)].second.append(
                    Programme{c.title.isEmpty() ? QStringLiteral("Untitled") : std::move(c.title), c.start, c.stop,
                              std::move(c.desc)});
            }
        }
        --depth;
    }

    static std::optional<QString> finishDesc(const Capture &cap) {
        QString s;
        if (cap.more) {
            // The text goes on past what was kept, so it is longer than the limit whatever its end.
            s = QString::fromUtf8(cap.text);
            // Only the start is trimmed, of white space beyond ASCII that text() did not skip.
            qsizetype b = 0;
            while (b < s.size() && isTrimSpace(s[b].unicode())) ++b;
            s.remove(0, b);
        } else {
            s = QString::fromUtf8(trimmedUtf8(cap.text));
            // A description that is empty or all white space counts as none.
            if (s.isEmpty()) return std::nullopt;
            if (s.size() <= kDescMax) return s;
        }
        // 297 units plus "..." make exactly kDescMax (300). If unit 297 would open a surrogate
        // pair, only 296 units are kept.
        qsizetype cut = kDescMax - 3;
        if (s[cut - 1].isHighSurrogate()) --cut;  // never split a character in two
        s.truncate(cut);
        s.append(QStringLiteral("..."));
        return s;
    }

    // --- the byte pipeline

    void xmlParse(const char *p, size_t n, bool final) {
        xmlParseChunk(xml, p, int(n), final ? 1 : 0);
        // A kept handler exception is raised first: stopWith also halted the parser, and that halt
        // would otherwise be reported below as invalid XML.
        if (handlerError) std::rethrow_exception(handlerError);
        if (entityDeclared)
            throw XmltvError(QStringLiteral("The guide declares entities of its own, which are not accepted."));
        // disableSAX is set once the parser has stopped, so a stop without a kept error also ends
        // in this error; int2 holds the column.
        if (xml->wellFormed && !xml->disableSAX) return;
        const xmlError *e = &xml->lastError;
        const QString why = e->message ? QString::fromUtf8(e->message).trimmed() : QStringLiteral("unreadable XML");
        throw XmltvError(QStringLiteral("The guide is not valid XML: %1 (line %2, column %3).").arg(why).arg(e->line).arg(e->int2));
    }

    // work[0 .. carry + n) holds text; hands every complete sequence on and keeps the rest.
    void pushText(size_t n) {
        // A block that would take the count of text bytes past cap throws before it is parsed.
        if (total + qint64(n) > cap) throw tooLarge(cap);
        total += qint64(n);
        const size_t len = carry + n;
        const unsigned char *p = work.data();
        // A block ending in the first two bytes of a three-byte character gives a tail of 2. Those
        // bytes move to work[0..2), carry becomes 2, and the next block is written after them.
        const size_t tail = incompleteTail(p, len);
        const size_t body = len - tail;
        // Valid text goes to the parser straight from work; otherwise a repaired copy is parsed.
        if (simdjson::validate_utf8(reinterpret_cast<const char *>(p), body)) {
            xmlParse(reinterpret_cast<const char *>(p), body, false);
        } else {
            repaired.clear();
            repairUtf8(p, body, repaired);
            xmlParse(repaired.data(), repaired.size(), false);
        }
        std::memmove(work.data(), p + body, tail);
        carry = tail;
    }

    void feedPlain(const unsigned char *p, size_t n) {
        while (n > 0) {
            const size_t take = std::min(n, kBlock);
            // Plain input is copied in blocks of at most kBlock after the carried bytes, the room
            // work was sized for.
            std::memcpy(work.data() + carry, p, take);
            pushText(take);
            p += take;
            n -= take;
        }
    }

    void feedRaw(const unsigned char *p, size_t n) {
        if (mode == Mode::Plain) return feedPlain(p, n);
        // Gzip output is inflated straight into work after the carry, up to kBlock bytes at a
        // time.
        inflater->inflateAll(
            p, n, [&] { return std::pair(work.data() + carry, kBlock); }, [&](size_t produced) { pushText(produced); });
    }

    void decide(bool gzip) {
        mode = gzip ? Mode::Gzip : Mode::Plain;
        if (gzip) inflater = std::make_unique<Inflater>();
        // The held head bytes are replayed through the chosen path, and head is left empty.
        const QByteArray h = std::exchange(head, QByteArray());
        feedRaw(reinterpret_cast<const unsigned char *>(h.constData()), size_t(h.size()));
    }

    void feed(QByteArrayView chunk) {
        if (mode == Mode::Undecided) {
            head.append(chunk);
            // With fewer than 3 bytes so far, the kind of body is not known yet.
            if (head.size() < 3) return;
            decide(isGzip(head));
            return;
        }
        feedRaw(reinterpret_cast<const unsigned char *>(chunk.data()), size_t(chunk.size()));
    }

    XmltvData finish() {
        // A body shorter than 3 bytes never decided, so it is read as plain text.
        if (mode == Mode::Undecided) decide(false);
        if (mode == Mode::Gzip) inflater->checkComplete();
        repaired.clear();
        // Bytes still carried are an unfinished sequence at the very end, which repair turns into
        // U+FFFD. The final chunk tells the parser the document is over.
        repairUtf8(work.data(), carry, repaired);
        carry = 0;
        xmlParse(repaired.data(), repaired.size(), true);

        XmltvData out;
        for (auto &[key, list] : lists) {
            // The stable sort keeps document order among programmes with equal starts.
            std::stable_sort(list.begin(), list.end(),
                             [](const Programme &a, const Programme &b) { return a.start < b.start; });
            list.squeeze();
            out.programmes.insert(key, std::move(list));
        }
        out.idsByName = std::move(idsByName);
        lists.clear();
        return out;
    }
};

XmltvStreamParser::XmltvStreamParser(qint64 fromMs, qint64 toMs, qint64 maxDecompressed)
    : d(std::make_unique<Private>(fromMs, toMs, maxDecompressed)) {}

XmltvStreamParser::~XmltvStreamParser() = default;

void XmltvStreamParser::feed(QByteArrayView chunk) {
    // Once a call has failed or finish has run, the reader refuses more input.
    if (d->failed || d->finished) throw XmltvError(QStringLiteral("The guide reader was already stopped."));
    try {
        d->feed(chunk);
    } catch (...) {
        // Any failure marks the reader failed, so a half-read guide cannot be continued.
        d->failed = true;
        throw;
    }
}

XmltvData XmltvStreamParser::finish() {
    if (d->failed || d->finished) throw XmltvError(QStringLiteral("The guide reader was already stopped."));
    // The flag is set before the work, so a finish that throws cannot be retried either.
    d->finished = true;
    return d->finish();
}

qint64 XmltvStreamParser::textBytes() const { return d->total; }

XmltvData parseXmltv(QStringView text, qint64 fromMs, qint64 toMs) {
    XmltvStreamParser parser(fromMs, toMs, std::numeric_limits<qint64>::max());
    // The mode is fixed to plain before feeding, so text whose first bytes look like gzip is not
    // inflated; the cap is the largest qint64.
    parser.d->decide(false);  // text is never gzip data
    const QByteArray utf8 = text.toUtf8();
    parser.feed(utf8);
    return parser.finish();
}

XmltvData parseXmltvBytesJob(const XmltvJob &job) {
    // The limit on unpacked size is the constructor's default.
    XmltvStreamParser parser(job.fromMs, job.toMs);
    parser.feed(job.body);
    return parser.finish();
}

XmltvData mergeXmltv(const QList<XmltvData> &guides) {
    if (guides.isEmpty()) return {};
    // A single guide is returned as it is, lists and name map included.
    if (guides.size() == 1) return guides.first();
    XmltvData out;
    for (const XmltvData &g : guides) {
        // Lists for the same channel key are appended in guide order, so a programme found in
        // several guides appears once per guide.
        for (const auto &[channel, list] : g.programmes) out.programmes[channel].append(list);
        for (const auto &[name, id] : g.idsByName) {
            // For each name, the id from the earliest guide is kept.
            if (!out.idsByName.contains(name)) out.idsByName.insert(name, id);
        }
    }
    for (const QString &key : out.programmes.keys()) {
        ProgrammeList &list = *out.programmes.find(key);
        // The stable sort keeps guide order among equal starts.
        std::stable_sort(list.begin(), list.end(), [](const Programme &a, const Programme &b) { return a.start < b.start; });
    }
    return out;
}

} // namespace kv
