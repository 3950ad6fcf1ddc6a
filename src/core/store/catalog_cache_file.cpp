// The library cache's file format in memory: composing and compressing a file, and reading one
// back (apart from the file and worker handling, so that it builds and runs without them).
#include "store/catalog_cache_file.h"

#include "net/http_client.h"

#include <QStringDecoder>
#include <algorithm>
#include <libdeflate.h>
#include <sys/mman.h>
#include <zlib.h>

namespace kv {

namespace {

void putU32(QByteArray &out, quint32 v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 4);
}

quint32 getU32(const char *p) {
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | quint32(u[3]);
}

// Reads an exact number of decompressed bytes at a time from one gzip stream held in memory.
class Inflater {
public:
    explicit Inflater(const QByteArray &compressed) : m_input(compressed) {
        m_ok = inflateInit2(&m_z, 15 + 16) == Z_OK;
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_input.constData()));
        m_z.avail_in = 0;
        m_inLeft = m_input.size();
    }
    ~Inflater() {
        if (m_ok) inflateEnd(&m_z);
    }

    // Fills `size` bytes; false when the stream ends early, is damaged or passes the cap.
    bool read(char *dst, qint64 size) {
        if (!m_ok) return false;
        if (m_total + size > DownloadLimits::decompressed) return false;
        while (size > 0) {
            refill();
            m_z.next_out = reinterpret_cast<Bytef *>(dst);
            m_z.avail_out = uInt(std::min<qint64>(size, 1 << 30));
            const uInt before = m_z.avail_out;
            const int rc = inflate(&m_z, Z_NO_FLUSH);
            const qint64 produced = before - m_z.avail_out;
            dst += produced;
            size -= produced;
            m_total += produced;
            if (rc == Z_STREAM_END) {
                m_ended = true;
                return size == 0;
            }
            if (rc != Z_OK && !(rc == Z_BUF_ERROR && produced > 0)) return false;
        }
        return true;
    }

    // Reads on to the end of the stream, so that its checksum is checked; extra bytes are ignored.
    bool finish() {
        char scratch[16 * 1024];
        while (!m_ended) {
            refill();
            m_z.next_out = reinterpret_cast<Bytef *>(scratch);
            m_z.avail_out = sizeof scratch;
            const int rc = inflate(&m_z, Z_NO_FLUSH);
            m_total += qint64(sizeof scratch - m_z.avail_out);
            if (m_total > DownloadLimits::decompressed) return false;
            if (rc == Z_STREAM_END) return true;
            if (rc != Z_OK) return false;
        }
        return true;
    }

private:
    void refill() {
        if (m_z.avail_in == 0 && m_inLeft > 0) {
            const uInt n = uInt(std::min<qint64>(m_inLeft, 1 << 30));
            m_z.avail_in = n;
            m_inLeft -= n;
        }
    }

    const QByteArray &m_input;
    z_stream m_z{};
    bool m_ok = false;
    bool m_ended = false;
    qint64 m_inLeft = 0;
    qint64 m_total = 0;
};

// Asks the kernel to back a large fresh buffer with 2 MB pages where it can: the first touch of
// hundreds of megabytes otherwise costs one page fault every 4 KB. Only a hint.
void preferLargePages(QByteArray &buffer) {
#ifdef MADV_HUGEPAGE
    constexpr quintptr huge = quintptr(2) << 20;
    if (buffer.size() < qsizetype(4 * huge)) return;
    const auto begin = reinterpret_cast<quintptr>(buffer.data());
    const quintptr from = (begin + huge - 1) & ~(huge - 1);
    const quintptr to = (begin + quintptr(buffer.size())) & ~(huge - 1);
    if (to > from) madvise(reinterpret_cast<void *>(from), size_t(to - from), MADV_HUGEPAGE);
#else
    Q_UNUSED(buffer);
#endif
}

// The whole decompressed content of a one-stream gzip file, in one go: several times faster than
// zlib's streaming inflate on a large library. None when the stream is not exactly one whole
// member whose size its trailer gives (a damaged or unusual file is left to the streaming reader,
// which gives the same answer as before on any bytes).
std::optional<QByteArray> inflateWhole(const QByteArray &compressed) {
    const qsizetype n = compressed.size();
    if (n < 18) return std::nullopt;
    const auto *tail = reinterpret_cast<const unsigned char *>(compressed.constData()) + n - 4;
    const quint32 size = quint32(tail[0]) | quint32(tail[1]) << 8 | quint32(tail[2]) << 16 | quint32(tail[3]) << 24;
    // Deflate never shrinks by more than about 1032:1: a trailer beyond that is damaged, and
    // must not claim memory the stream never fills.
    if (qint64(size) > DownloadLimits::decompressed || qint64(size) > qint64(n) * 1032) return std::nullopt;
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    preferLargePages(out);
    libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    if (!d) return std::nullopt;
    size_t usedIn = 0, produced = 0;
    const libdeflate_result rc = libdeflate_gzip_decompress_ex(d, compressed.constData(), size_t(n), out.data(),
                                                               size_t(size), &usedIn, &produced);
    libdeflate_free_decompressor(d);
    if (rc != LIBDEFLATE_SUCCESS || produced != size || usedIn != size_t(n)) return std::nullopt;
    return out;
}

// The library in a whole decompressed file; none when it is not one. The last blob takes the
// buffer itself (no copy of what is usually nearly all of it).
std::optional<CachedLibrary> readWhole(QByteArray all) {
    const qsizetype n = all.size();
    if (n < 9 || getU32(all.constData()) != 1) return std::nullopt;
    const quint32 count = getU32(all.constData() + 4);
    const int kindLength = static_cast<unsigned char>(all[8]);
    qsizetype at = 9;
    if (n - at < kindLength) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    CachedLibrary lib;
    lib.kind = utf8.decode(QByteArrayView(all.constData() + at, kindLength));
    if (utf8.hasError()) return std::nullopt;
    at += kindLength;
    // Every blob is whole before any is kept.
    QList<std::pair<qsizetype, qsizetype>> spans;
    for (quint32 i = 0; i < count; ++i) {
        if (n - at < 4) return std::nullopt;
        const qint64 length = getU32(all.constData() + at);
        at += 4;
        if (n - at < length) return std::nullopt;
        spans.append({at, qsizetype(length)});
        at += length;
    }
    for (qsizetype i = 0; i + 1 < spans.size(); ++i)
        lib.blobs.append(QByteArray(all.constData() + spans[i].first, spans[i].second));
    if (!spans.isEmpty()) {
        const auto [from, length] = spans.last();
        all.truncate(from + length);
        all.remove(0, from);
        lib.blobs.append(std::move(all));
    }
    return lib;
}

} // namespace

std::optional<QByteArray> composeCachedLibrary(const QString &kind, const QList<QByteArray> &blobs) {
    const QByteArray kindBytes = kind.toUtf8();
    if (kindBytes.size() > 255 || blobs.size() > qsizetype(UINT32_MAX)) return std::nullopt;
    QByteArray head;
    putU32(head, 1);
    putU32(head, quint32(blobs.size()));
    head.append(char(kindBytes.size()));
    head.append(kindBytes);

    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    qint64 raw = head.size();
    for (const QByteArray &b : blobs) {
        if (quint64(b.size()) > UINT32_MAX) {
            deflateEnd(&z);
            return std::nullopt;
        }
        raw += 4 + b.size();
    }
    QByteArray out;
    out.resize(qsizetype(raw / 2 + 1024)); // grown as needed
    qsizetype used = 0;
    bool ok = true;
    auto feed = [&](const char *data, qint64 size, bool last) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        qint64 left = size;
        do {
            const uInt in = uInt(std::min<qint64>(left, 1 << 30));
            z.avail_in = in;
            left -= in;
            const int flush = last && left == 0 ? Z_FINISH : Z_NO_FLUSH;
            int rc = Z_OK;
            do {
                if (out.size() - used < 256 * 1024) out.resize(out.size() + std::max<qsizetype>(out.size() / 2, 1 << 20));
                z.next_out = reinterpret_cast<Bytef *>(out.data() + used);
                z.avail_out = uInt(std::min<qsizetype>(out.size() - used, 1 << 30));
                const uInt room = z.avail_out;
                rc = deflate(&z, flush);
                used += room - z.avail_out;
                if (rc == Z_STREAM_ERROR) {
                    ok = false;
                    return;
                }
            } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        } while (left > 0);
    };
    feed(head.constData(), head.size(), blobs.isEmpty());
    for (qsizetype i = 0; ok && i < blobs.size(); ++i) {
        QByteArray len;
        putU32(len, quint32(blobs[i].size()));
        feed(len.constData(), 4, false);
        if (ok) feed(blobs[i].constData(), blobs[i].size(), i + 1 == blobs.size());
    }
    deflateEnd(&z);
    if (!ok) return std::nullopt;
    out.truncate(used);
    return out;
}

std::optional<CachedLibrary> readCachedLibrary(const QByteArray &compressed) {
    if (std::optional<QByteArray> all = inflateWhole(compressed)) return readWhole(std::move(*all));
    Inflater in(compressed);
    char head[9];
    if (!in.read(head, 9) || getU32(head) != 1) return std::nullopt;
    const quint32 count = getU32(head + 4);
    const int kindLength = static_cast<unsigned char>(head[8]);
    QByteArray kindBytes(kindLength, Qt::Uninitialized);
    if (!in.read(kindBytes.data(), kindLength)) return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    CachedLibrary lib;
    lib.kind = utf8.decode(kindBytes);
    if (utf8.hasError()) return std::nullopt;
    for (quint32 i = 0; i < count; ++i) {
        char lenBytes[4];
        if (!in.read(lenBytes, 4)) return std::nullopt;
        const qint64 length = getU32(lenBytes);
        // Grow as the bytes arrive, so that a damaged length cannot claim memory the file never fills.
        QByteArray blob;
        qint64 have = 0;
        while (have < length) {
            const qint64 step = std::min(length - have, std::max<qint64>(have, 16 << 20));
            blob.resize(qsizetype(have + step));
            if (!in.read(blob.data() + have, step)) return std::nullopt;
            have += step;
        }
        lib.blobs.append(std::move(blob));
    }
    if (!in.finish()) return std::nullopt;
    return lib;
}

} // namespace kv
