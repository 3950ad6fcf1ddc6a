#pragma once
// The texts of the items a parser makes, laid one after another in shared blocks: one heap
// allocation for a few hundred texts instead of one each. Used by the playlist and Xtream parsers.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kv {

// Lays texts one after another in blocks of a few kilobytes. Each text is a QString (or
// QByteArray) of its own whose data lies in a block it shares with its neighbours; the block keeps
// the ordinary reference count of shared Qt data, one reference per text, so copies share it,
// a change copies the text out first (the data is shared), and the block goes when its last text
// goes (a text kept alone keeps its block, a few kilobytes). Each text ends in a zero, as Qt's own
// texts do. Large texts get an allocation of their own.
//
//   TextArena<QString> names;
//   char16_t *at = names.room(n);   // write n units there, then
//   QString name = names.take(n);
template <typename S> class TextArena {
    using DataPointer = typename S::DataPointer;

public:
    using Char = std::remove_pointer_t<decltype(std::declval<DataPointer &>().data())>;
    static constexpr qsizetype blockUnits = 4096;
    static constexpr qsizetype ownBlockFrom = 256;

    // Room for n units (n > 0); write them, then take(n). Null when the text is too large to share
    // a block: make it on its own.
    Char *room(qsizetype n) {
        if (n >= ownBlockFrom) return nullptr;
        if (m_used + n + 1 > m_size) {
            m_block = S(blockUnits, Qt::Uninitialized);
            m_used = 0;
            m_size = blockUnits;
        }
        return m_block.data_ptr().data() + m_used;
    }

    // The n units written at the last room().
    S take(qsizetype n) {
        DataPointer &d = m_block.data_ptr();
        Char *at = d.data() + m_used;
        at[n] = 0;
        m_used += n + 1;
        d.d_ptr()->ref();
        return S(DataPointer(d.d_ptr(), at, n));
    }

private:
    S m_block; // the block being filled (one reference of its own)
    qsizetype m_used = 0, m_size = 0;
};

// Widens ASCII (or Latin-1) bytes to UTF-16.
inline void widenLatin1(char16_t *out, const char *in, qsizetype n) {
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < n; ++i) out[i] = char16_t(quint8(in[i]));
}

// The usual texts of a parser, made in the arenas. Empty texts are the shared empty text (not
// null); ASCII widens straight into the arena; other UTF-8 goes through QString::fromUtf8.
struct ItemTexts {
    TextArena<QString> strings;
    TextArena<QByteArray> bytes;

    QString latin1(QByteArrayView v) {
        const qsizetype n = v.size();
        if (n == 0) return QStringLiteral("");
        char16_t *at = strings.room(n);
        if (!at) return QString::fromLatin1(v.data(), n);
        widenLatin1(at, v.data(), n);
        return strings.take(n);
    }
    // UTF-8 known to be ASCII or not.
    QString utf8(QByteArrayView v, bool ascii) {
        return ascii ? latin1(v) : QString::fromUtf8(v.data(), v.size());
    }
    QByteArray copy(QByteArrayView v) {
        const qsizetype n = v.size();
        if (n == 0) return QByteArray("", 0);
        char *at = bytes.room(n);
        if (!at) return v.toByteArray();
        std::memcpy(at, v.data(), size_t(n));
        return bytes.take(n);
    }
    // The decimal text of a number, after an optional ASCII prefix of at most 24 bytes.
    QString decimal(qint64 number, QByteArrayView prefix = {}) {
        char buf[48];
        char *const end = buf + sizeof buf;
        char *p = end;
        quint64 u = number < 0 ? quint64(0) - quint64(number) : quint64(number);
        do {
            *--p = char('0' + u % 10);
            u /= 10;
        } while (u > 0);
        if (number < 0) *--p = '-';
        if (!prefix.isEmpty() && prefix.size() <= p - buf) {
            p -= prefix.size();
            std::memcpy(p, prefix.data(), size_t(prefix.size()));
        }
        return latin1(QByteArrayView(p, end - p));
    }
};

} // namespace kv
