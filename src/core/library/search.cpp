#include "library/search.h"

#include "library/language.h"
#include "library/per_category.h"
#include "library/text_match.h"
#include "util/text.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kv {

// ---------------------------------------------------------------------------------------------
// Normalisation

namespace {

// Accented lower-case letters and the base letter each one folds to.
struct FoldGroup {
    const char16_t *letters;
    char16_t base;
};
constexpr FoldGroup foldGroups[] = {
    {u"àáâãäåāăą", u'a'}, {u"çćčĉċ", u'c'}, {u"ďđ", u'd'},    {u"èéêëēĕėęě", u'e'},  {u"ĝğġģ", u'g'},
    {u"ìíîïĩīĭįı", u'i'}, {u"ķ", u'k'},     {u"ĺļľłŀ", u'l'}, {u"ñńņňŉ", u'n'},      {u"òóôõöøōŏő", u'o'},
    {u"ŕŗř", u'r'},       {u"śŝşš", u's'},  {u"ţťŧ", u't'},   {u"ùúûüũūŭůűų", u'u'}, {u"ŵ", u'w'},
    {u"ýÿŷ", u'y'},       {u"źżž", u'z'},
};

// Every folded letter lies below U+0180, so the map is a flat table.
constexpr char16_t foldLimit = 0x180;

const std::array<char16_t, foldLimit> &foldMap() {
    static const std::array<char16_t, foldLimit> map = [] {
        std::array<char16_t, foldLimit> m{};
        for (const auto &g : foldGroups)
            for (const char16_t *p = g.letters; *p; ++p) {
                Q_ASSERT(*p < foldLimit);
                m[*p] = g.base;
            }
        return m;
    }();
    return map;
}

// Writes the normalised form of an already lower-cased text (ASCII capitals are lowered here as
// well) to out, which must have room for src.size() code units; gives the length written.
qsizetype normaliseLowered(QStringView src, char16_t *out) {
    const auto &fold = foldMap();
    qsizetype n = 0;
    for (const QChar qc : src) {
        char16_t c = qc.unicode();
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
            if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
                out[n++] = c;
            } else if (n > 0 && out[n - 1] != u' ') {
                out[n++] = u' ';
            }
        } else {
            // Above U+007F: folded when in the table, else kept (surrogate halves included, so
            // a pair passes whole).
            const char16_t f = c < foldLimit ? fold[c] : 0;
            out[n++] = f ? f : c;
        }
    }
    if (n > 0 && out[n - 1] == u' ') --n;
    return n;
}

} // namespace

QString normalizeSearch(QStringView text) {
    bool ascii = true;
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        QString out(text.size(), Qt::Uninitialized);
        out.truncate(normaliseLowered(text, reinterpret_cast<char16_t *>(out.data())));
        return out;
    }
    // Full Unicode lower-casing lengthens only İ (U+0130, which gives two code units): such a
    // text is lowered whole first.
    if (text.contains(QChar(0x130))) {
        const QString lowered = text.toString().toLower();
        QString out(lowered.size(), Qt::Uninitialized);
        out.truncate(normaliseLowered(lowered, reinterpret_cast<char16_t *>(out.data())));
        return out;
    }
    // Every other code point lowers to one code point, as QString::toLower lowers it: lower and
    // normalise in one pass, without lowering the whole text into a copy first. A letter above
    // U+007F may lower to ASCII (the Kelvin sign to k), so the lowered code point is what counts.
    const auto &fold = foldMap();
    QString out(text.size(), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    qsizetype n = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text[i].unicode();
        if (c >= 0x80) {
            if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
                ++i;
            }
            c = QChar::toLower(c);
        }
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z') c += 32;
            if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
                o[n++] = char16_t(c);
            else if (n > 0 && o[n - 1] != u' ')
                o[n++] = u' ';
        } else if (QChar::requiresSurrogates(c)) {
            o[n++] = QChar::highSurrogate(c);
            o[n++] = QChar::lowSurrogate(c);
        } else {
            const char16_t f = c < foldLimit ? fold[c] : 0;
            o[n++] = f ? f : char16_t(c);
        }
    }
    if (n > 0 && o[n - 1] == u' ') --n;
    out.truncate(n);
    return out;
}

const QString &searchKeyOf(const MediaItem &item) {
    if (!item.memo->searchReady) {
        item.memo->searchKey = normalizeSearch(item.name);
        item.memo->searchReady = true;
    }
    return item.memo->searchKey;
}

const QString &keyOf(const MediaItem &item) {
    if (!item.memo->keyReady) {
        item.memo->itemKey = item.key();
        item.memo->keyReady = true;
    }
    return item.memo->itemKey;
}

std::uint32_t itemKeyHash(const MediaItem &item) {
    static const QString kinds[3] = {kindName(MediaKind::live), kindName(MediaKind::movie),
                                     kindName(MediaKind::series)};
    std::uint32_t h = 2166136261u;
    auto add = [&h](QStringView s) {
        for (QChar c : s)
            h = (h ^ c.unicode()) * 16777619u;
    };
    add(kinds[int(item.kind)]);
    add(u":");
    if (item.src) {
        add(*item.src);
        add(u":");
    }
    add(item.id);
    return h;
}

ItemKeySet::ItemKeySet(const QSet<QString> &keys) : m_keys(keys) {
    m_hashes.reserve(size_t(keys.size()));
    for (const QString &k : keys)
        m_hashes.push_back(textmatch::fnv1a(textmatch::units(k)));
    std::sort(m_hashes.begin(), m_hashes.end());
}

bool ItemKeySet::contains(const MediaItem &item) const {
    if (m_hashes.empty() || !std::binary_search(m_hashes.begin(), m_hashes.end(), itemKeyHash(item)))
        return false;
    return m_keys.contains(keyOf(item));
}

std::optional<double> parseDecimal(QStringView text) {
    const QStringView t = trimmedView(text);
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digitAt = [&](qsizetype k) { return k < n && t[k].unicode() >= u'0' && t[k].unicode() <= u'9'; };
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    qsizetype digits = 0;
    while (digitAt(i))
        ++i, ++digits;
    if (i < n && t[i] == u'.') {
        ++i;
        while (digitAt(i))
            ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        if (!digitAt(i)) return std::nullopt;
        while (digitAt(i))
            ++i;
    }
    if (i != n) return std::nullopt;
    // Only ASCII is left: convert it on the stack.
    char buf[64];
    std::string longer;
    char *chars = buf;
    if (n > qsizetype(sizeof buf)) {
        longer.resize(size_t(n));
        chars = longer.data();
    }
    for (qsizetype k = 0; k < n; ++k)
        chars[k] = char(t[k].unicode());
    const char *begin = chars + (chars[0] == '+' ? 1 : 0); // from_chars takes no plus sign
    double v = 0;
    const auto [end, ec] = std::from_chars(begin, chars + n, v);
    if (ec != std::errc() || end != chars + n || !std::isfinite(v)) return std::nullopt;
    return v;
}

double ratingValueOf(const MediaItem &item) {
    if (!item.memo->ratingReady) {
        item.memo->rating = item.rating ? parseDecimal(*item.rating).value_or(0.0) : 0.0;
        item.memo->ratingReady = true;
    }
    return item.memo->rating;
}

// ---------------------------------------------------------------------------------------------
// Edit distance

int editDistance(QStringView a, QStringView b) {
    const qsizetype la = a.size(), lb = b.size();
    if (la == 0) return int(lb);
    if (lb == 0) return int(la);
    // Three rows: the one before the previous (for swaps), the previous and the current.
    std::vector<int> before(size_t(lb + 1)), prev(size_t(lb + 1)), cur(size_t(lb + 1));
    for (qsizetype j = 0; j <= lb; ++j)
        prev[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= la; ++i) {
        cur[0] = int(i);
        for (qsizetype j = 1; j <= lb; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int v = std::min({prev[size_t(j)] + 1, cur[size_t(j - 1)] + 1, prev[size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, before[size_t(j - 2)] + 1);
            cur[size_t(j)] = v;
        }
        std::swap(before, prev);
        std::swap(prev, cur);
    }
    return prev[size_t(lb)];
}

bool withinOneEdit(std::u16string_view a, std::u16string_view b) {
    if (a.size() < b.size()) std::swap(a, b);
    const size_t la = a.size(), lb = b.size();
    if (la - lb > 1) return false;
    size_t i = 0;
    while (i < lb && a[i] == b[i])
        ++i;
    if (i == lb) return true; // equal, or one extra character at the end
    if (la == lb) {
        // One substitution, or two neighbours swapped.
        if (a.substr(i + 1) == b.substr(i + 1)) return true;
        return i + 1 < la && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
    }
    // One character of the longer text left out.
    return a.substr(i + 1) == b.substr(i);
}

bool typoMatch(std::u16string_view w, std::u16string_view t) {
    if (w == t) return true;
    const size_t lw = w.size(), lt = t.size();
    if ((lw > lt ? lw - lt : lt - lw) <= 1 && withinOneEdit(w, t)) return true;
    if (lw <= lt) return false;
    if (withinOneEdit(w.substr(0, lt), t)) return true;
    return lw >= lt + 2 && withinOneEdit(w.substr(0, lt + 1), t);
}

// ---------------------------------------------------------------------------------------------
// Index

namespace {

// One bit per character that a text holds: a-z and 0-9 each have their own bit, every other
// code unit shares one of 28 bits. A text can hold another only when its mask covers the other's.
inline std::uint64_t bitOf(char16_t c) {
    if (c >= u'a' && c <= u'z') return std::uint64_t(1) << (c - u'a');
    if (c >= u'0' && c <= u'9') return std::uint64_t(1) << (26 + (c - u'0'));
    return std::uint64_t(1) << (36 + c % 28);
}

inline std::uint64_t maskOf(std::u16string_view s) {
    std::uint64_t m = 0;
    for (char16_t c : s)
        m |= bitOf(c);
    return m;
}

inline std::u16string_view view(const QString &s) {
    return {reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size())};
}

inline int kindIndex(MediaKind k) {
    return int(k);
}

// Scores are kept in half points so that they stay whole numbers.
constexpr int exactWord = 20, wordStart = 16, insideWord = 10, typo = 6, categoryOnly = 3;
constexpr int wholeName = 100, nameStart = 60, nameInside = 20, favoriteBonus = 10, recentBonus = 6;

// Bits of the start of a word: one for its first character and one for its first two; a token of
// one or two characters matches only at the start of a word, so the entry must have its bit.
inline std::uint64_t startBits(std::u16string_view w) {
    if (w.empty()) return 0;
    std::uint64_t bits = std::uint64_t(1) << (w[0] * 0x9E37u >> 10 & 63);
    if (w.size() >= 2) bits |= std::uint64_t(1) << ((w[0] * 31u + w[1]) * 0x9E37u >> 10 & 63);
    return bits;
}

inline std::uint64_t tokenStartBit(std::u16string_view t) {
    if (t.size() == 1) return std::uint64_t(1) << (t[0] * 0x9E37u >> 10 & 63);
    return std::uint64_t(1) << ((t[0] * 31u + t[1]) * 0x9E37u >> 10 & 63);
}

// True when at most one bit is set.
inline bool atMostOneBit(std::uint64_t x) {
    return (x & (x - 1)) == 0;
}

struct Token {
    std::u16string_view text;
    std::uint64_t mask;
    std::uint64_t start; // for tokens of one or two characters: the bit a word start must have
    bool typo;           // 4 characters or more: a word may lack one of them (one typo)
};

} // namespace

struct SearchIndex::Data {
    // One distinct word of the names; its text lies in words.
    struct Word {
        std::uint32_t off;
        std::uint32_t len;
        std::uint64_t mask;
        std::uint32_t hash;
    };
    struct Entry {
        std::uint32_t nameOff;
        std::uint32_t nameLen;
        std::uint32_t firstWord; // into wordIds
        std::uint32_t wordCount;
        std::uint32_t cat; // index into cats; 0 is the empty category
        MediaKind kind;
        double rating;
    };

    std::u16string pool;  // every normalised name, back to back
    std::u16string words; // every distinct word, back to back, read in one sweep per query
    std::vector<Word> dict;
    std::vector<std::uint32_t> wordIds; // the words of each entry, in order, as dictionary positions
    std::vector<Entry> entries;
    // Per entry, kept apart so that the first pass over all entries reads little memory: the
    // union of the character masks and of the start bits of its words.
    std::vector<std::uint64_t> masks, starts;
    std::vector<std::uint32_t> catOf, keyHashes; // category index; itemKeyHash
    std::vector<std::uint16_t> nameLens;         // name lengths, at most 0xFFFF
    // For each dictionary word and each category, the entries that hold it, in index order:
    // entries postingStart[w] to postingStart[w + 1] of postings, and likewise per category.
    // A word posting is the entry's position times 4, plus 2 when the word is the entry's first
    // and 1 when it is its only word.
    std::vector<std::uint32_t> postingStart, postings, catStart, catEntries;
    static constexpr std::uint32_t firstWordBit = 2, onlyWordBit = 1;
    std::vector<MediaItemPtr> items;
    std::vector<QString> cats; // normalised category names; cats[0] is ""
    QStringList names[3];
    // Per kind, the name of each category id as written (a repeated id keeps its first name), for
    // the languages that category names tell.
    QHash<QString, QString> nameOfId[3];

    std::u16string_view nameOf(const Entry &e) const {
        return std::u16string_view(pool).substr(e.nameOff, e.nameLen);
    }
    std::u16string_view wordOf(const Word &w) const {
        return std::u16string_view(words).substr(w.off, w.len);
    }

    // How well a token matches one word: whole word 20, word start 16, inside the word 10 (tokens
    // of 3 or more characters), one typo 6 (tokens and words of 4 or more), else 0. A token's
    // score in an entry is the best grade among the entry's words. The character masks rule out
    // most words before any text is compared: a word that holds the token has all of its
    // characters; one typo away, all but one.
    static int grade(std::u16string_view word, std::uint64_t wordMask, const Token &t) {
        const std::uint64_t missing = t.mask & ~wordMask;
        const size_t lw = word.size(), lt = t.text.size();
        if (missing == 0) {
            if (lw == lt && word == t.text) return exactWord;
            if (lw > lt && word.substr(0, lt) == t.text) return wordStart;
            if (lt >= 3 && lw > lt && word.find(t.text) != std::u16string_view::npos) return insideWord;
        } else if (!t.typo || !atMostOneBit(missing)) {
            return 0;
        }
        return t.typo && lw >= 4 && typoMatch(word, t.text) ? typo : 0;
    }

    // Grades of every dictionary word for each token: grades[k * dict.size() + word].
    // With a query of one token, the flag bit also tells whether the word contains the token,
    // which decides the whole-name bonuses without reading the name.
    static constexpr std::uint8_t containsFlag = 0x80, gradeBits = 0x7F;
    // insideShort: also flag the words that hold a token of one or two characters inside them
    // (those tokens grade only whole words and word starts); needed only when a category holds
    // the token, for the entries that match by category alone.
    std::vector<std::uint8_t> gradeWords(const std::vector<Token> &tokens, bool insideShort) const {
        const size_t n = dict.size();
        std::vector<std::uint8_t> grades(n * tokens.size());
        const bool one = tokens.size() == 1;
        for (size_t k = 0; k < tokens.size(); ++k) {
            const Token &t = tokens[k];
            std::uint8_t *g = grades.data() + k * n;
            for (size_t w = 0; w < n; ++w) {
                const Word &dw = dict[w];
                if ((t.mask & ~dw.mask) && !t.typo) continue; // lacks a character: no match at all
                const std::u16string_view word = wordOf(dw);
                const int v = grade(word, dw.mask, t);
                std::uint8_t x = std::uint8_t(v);
                // A token of 3 or more characters is inside a word exactly when it grades 10 or
                // more there.
                if (one && (v >= insideWord || (insideShort && v == 0 && (t.mask & ~dw.mask) == 0 &&
                                                word.find(t.text) != std::u16string_view::npos)))
                    x |= containsFlag;
                g[w] = x;
            }
        }
        return grades;
    }

    // Whether the token may match a word of the entry at all, by its masks alone.
    static bool mayMatch(const Token &t, std::uint64_t mask, std::uint64_t startBits) {
        const std::uint64_t lacking = t.mask & ~mask;
        return (!lacking || (t.typo && atMostOneBit(lacking))) && (!t.start || (startBits & t.start));
    }

    // The score of entry i (0 when some token matches nothing), without personal bonuses.
    // catHits holds, per category and token, whether the category contains the token.
    int score(size_t i, std::u16string_view n, const std::vector<Token> &tokens,
              const std::vector<std::uint8_t> &grades, const std::vector<std::uint8_t> &catHits) const {
        const Entry &e = entries[i];
        int total = 0;
        const size_t nt = tokens.size(), nd = dict.size();
        const std::uint32_t *ids = wordIds.data() + e.firstWord;
        bool contains = false;
        for (size_t k = 0; k < nt; ++k) {
            const Token &t = tokens[k];
            int v = 0;
            if (mayMatch(t, masks[i], starts[i])) {
                const std::uint8_t *g = grades.data() + k * nd;
                for (std::uint32_t j = 0; j < e.wordCount && v < exactWord; ++j) {
                    const std::uint8_t x = g[ids[j]];
                    v = std::max<int>(v, x & gradeBits);
                    contains |= (x & containsFlag) != 0;
                }
            }
            if (v == 0) {
                if (!catHits[e.cat * nt + k]) return 0;
                v = categoryOnly;
            }
            total += v;
        }
        if (nt == 1) {
            // The query is one word: the name equals it when it is the only word, starts with it
            // when the first word does, and holds it when some word does.
            if (!contains)
                for (std::uint32_t j = 0; j < e.wordCount && !contains; ++j)
                    contains = (grades[ids[j]] & containsFlag) != 0;
            if (contains) {
                const int first = e.wordCount ? grades[ids[0]] & gradeBits : 0;
                if (first == exactWord && e.wordCount == 1) total += wholeName;
                if (first == exactWord || first == wordStart) total += nameStart;
                total += nameInside;
            }
            return total;
        }
        const std::u16string_view name = nameOf(e);
        if (name.size() >= n.size()) {
            if (name == n) total += wholeName;
            if (name.substr(0, n.size()) == n) total += nameStart;
            if (name.find(n) != std::u16string_view::npos) total += nameInside;
        }
        return total;
    }
};

namespace {

struct Query {
    QString normalised;
    std::vector<Token> tokens;
    std::vector<std::uint8_t> catHits;
    std::vector<std::uint8_t> grades;
};

// Splits the normalised query into tokens, grades the words for each and finds the categories
// that hold each. False when the query is too short to search.
bool prepareQuery(const SearchIndex::Data &d, const QString &query, Query &q) {
    q.normalised = normalizeSearch(query);
    if (q.normalised.size() < 2) return false;
    const std::u16string_view n = view(q.normalised);
    size_t start = 0;
    while (start <= n.size()) {
        size_t end = n.find(u' ', start);
        if (end == std::u16string_view::npos) end = n.size();
        const std::u16string_view t = n.substr(start, end - start);
        q.tokens.push_back(Token{t, maskOf(t), t.size() <= 2 ? tokenStartBit(t) : 0, t.size() >= 4});
        start = end + 1;
    }
    const size_t nt = q.tokens.size();
    q.catHits.assign(d.cats.size() * nt, 0);
    bool inSomeCategory = false;
    for (size_t c = 1; c < d.cats.size(); ++c) {
        const std::u16string_view cat = view(d.cats[c]);
        for (size_t k = 0; k < nt; ++k) {
            q.catHits[c * nt + k] = cat.find(q.tokens[k].text) != std::u16string_view::npos;
            inSomeCategory |= q.catHits[c * nt + k];
        }
    }
    q.grades = d.gradeWords(q.tokens, nt == 1 && q.tokens[0].text.size() <= 2 && inSomeCategory);
    return true;
}

inline std::uint32_t hashWord(std::u16string_view w) {
    return textmatch::fnv1a(w);
}

std::uint32_t keyHashOf(const QString &key) {
    return textmatch::fnv1a(textmatch::units(key));
}

// Finds or adds the distinct words of the names (open addressing over dictionary positions).
class WordTable {
public:
    explicit WordTable(SearchIndex::Data &d, size_t expected) : m_d(d) {
        size_t cap = 1024;
        while (cap < expected * 2)
            cap <<= 1;
        m_slots.assign(cap, 0);
    }

    std::uint32_t idOf(std::uint32_t off, std::uint32_t len) {
        const std::u16string_view w = std::u16string_view(m_d.pool).substr(off, len);
        const std::uint32_t h = hashWord(w);
        size_t mask = m_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = m_slots[i];
            if (slot == 0) break;
            const auto &entry = m_d.dict[slot - 1];
            if (entry.hash == h && m_d.wordOf(entry) == w) return slot - 1;
        }
        const auto id = std::uint32_t(m_d.dict.size());
        m_d.dict.push_back(SearchIndex::Data::Word{std::uint32_t(m_d.words.size()), len, maskOf(w), h});
        m_d.words.append(w);
        if (m_d.dict.size() * 2 > m_slots.size())
            grow();
        else
            place(h, id);
        return id;
    }

private:
    void place(std::uint32_t h, std::uint32_t id) {
        const size_t mask = m_slots.size() - 1;
        size_t i = h & mask;
        while (m_slots[i])
            i = (i + 1) & mask;
        m_slots[i] = id + 1;
    }
    void grow() {
        m_slots.assign(m_slots.size() * 2, 0);
        for (std::uint32_t id = 0; id < m_d.dict.size(); ++id)
            place(m_d.dict[id].hash, id);
    }

    SearchIndex::Data &m_d;
    std::vector<std::uint32_t> m_slots;
};

} // namespace

SearchIndex::SearchIndex() {
    static const std::shared_ptr<const Data> empty = [] {
        auto d = std::make_shared<Data>();
        d->cats.emplace_back();
        return d;
    }();
    m_d = empty;
}

SearchIndex SearchIndex::of(const Catalog &catalog) {
    auto d = std::make_shared<Data>();
    d->cats.emplace_back();
    QHash<QString, std::uint32_t> catByNormalised;
    catByNormalised.insert(QString(), 0);

    size_t total = 0, nameUnits = 0;
    for (MediaKind k : {MediaKind::live, MediaKind::movie, MediaKind::series}) {
        total += size_t(catalog.itemsOf(k).size());
        // The normalised names are about as long as the names: the pool is made once, in one piece.
        for (const MediaItemPtr &item : catalog.itemsOf(k))
            nameUnits += size_t(item->name.size());
    }
    d->entries.reserve(total);
    d->masks.reserve(total);
    d->starts.reserve(total);
    d->catOf.reserve(total);
    d->keyHashes.reserve(total);
    d->nameLens.reserve(total);
    d->items.reserve(total);
    d->wordIds.reserve(total * 4);
    d->pool.reserve(nameUnits + nameUnits / 16);
    WordTable table(*d, total / 2);

    for (MediaKind kind : {MediaKind::live, MediaKind::movie, MediaKind::series}) {
        // Category id -> index of its normalised name; a repeated id keeps the later name.
        QHash<QString, QString> nameById;
        QStringList &names = d->names[kindIndex(kind)];
        QHash<QString, QString> &written = d->nameOfId[kindIndex(kind)];
        for (const Category &c : catalog.categoriesOf(kind)) {
            nameById.insert(c.id, c.name);
            if (!written.contains(c.id)) written.insert(c.id, c.name);
            names.append(c.name);
        }
        // Looked up once per item: a plain hash of the short id is cheaper than QHash's.
        std::unordered_map<std::u16string_view, std::uint32_t, textmatch::UnitsHash> catById;
        for (auto it = nameById.cbegin(); it != nameById.cend(); ++it) {
            const QString norm = normalizeSearch(it.value());
            auto found = catByNormalised.constFind(norm);
            std::uint32_t index;
            if (found == catByNormalised.constEnd()) {
                index = std::uint32_t(d->cats.size());
                d->cats.push_back(norm);
                catByNormalised.insert(norm, index);
            } else {
                index = *found;
            }
            catById.emplace(view(it.key()), index);
        }

        const QString *lastCat = nullptr;
        std::uint32_t lastCatIndex = 0;
        QString scratch;
        for (const MediaItemPtr &item : catalog.itemsOf(kind)) {
            // Items of one category usually follow each other: reuse the last look-up.
            if (!lastCat || *lastCat != item->cat) {
                const auto found = catById.find(view(item->cat));
                lastCatIndex = found == catById.end() ? 0 : found->second;
                lastCat = &item->cat;
            }
            // The per-item memo is used when it is already there, but not made: a memo block per
            // entry would cost an allocation and a few hundred bytes for each of them.
            const ItemMemoData *memo = item->memo.ifMade();
            if (!memo || !memo->searchReady) scratch = normalizeSearch(item->name);
            const std::u16string_view name = view(memo && memo->searchReady ? memo->searchKey : scratch);
            Data::Entry e{};
            std::uint64_t mask = 0, startBits = 0;
            e.nameOff = std::uint32_t(d->pool.size());
            e.nameLen = std::uint32_t(name.size());
            e.firstWord = std::uint32_t(d->wordIds.size());
            e.cat = lastCatIndex;
            e.kind = kind;
            e.rating = memo && memo->ratingReady ? memo->rating
                       : item->rating               ? parseDecimal(*item->rating).value_or(0.0)
                                                    : 0.0;
            d->pool.append(name);
            size_t start = 0;
            while (!name.empty() && start <= name.size()) {
                size_t end = name.find(u' ', start);
                if (end == std::u16string_view::npos) end = name.size();
                const std::uint32_t id =
                    table.idOf(std::uint32_t(e.nameOff + start), std::uint32_t(end - start));
                d->wordIds.push_back(id);
                const Data::Word &w = d->dict[id];
                mask |= w.mask;
                startBits |= kv::startBits(d->wordOf(w));
                start = end + 1;
            }
            e.wordCount = std::uint32_t(d->wordIds.size() - e.firstWord);
            d->entries.push_back(e);
            d->masks.push_back(mask);
            d->starts.push_back(startBits);
            d->catOf.push_back(e.cat);
            d->keyHashes.push_back(itemKeyHash(*item));
            d->nameLens.push_back(std::uint16_t(std::min<std::uint32_t>(e.nameLen, 0xFFFF)));
            d->items.push_back(item);
        }
    }
    // The entries of each word and each category (counted, then filled in index order).
    auto invert = [](const std::vector<std::uint32_t> &keys, auto entryOf, size_t keyCount,
                     std::vector<std::uint32_t> &start, std::vector<std::uint32_t> &list) {
        start.assign(keyCount + 1, 0);
        for (std::uint32_t k : keys)
            ++start[k + 1];
        for (size_t k = 0; k < keyCount; ++k)
            start[k + 1] += start[k];
        list.resize(keys.size());
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t j = 0; j < keys.size(); ++j)
            list[fill[keys[j]]++] = entryOf(j);
    };
    std::vector<std::uint32_t> entryOfWord(d->wordIds.size());
    for (std::uint32_t i = 0; i < d->entries.size(); ++i) {
        const auto &e = d->entries[i];
        for (std::uint32_t j = 0; j < e.wordCount; ++j)
            entryOfWord[e.firstWord + j] =
                i << 2 | (j == 0 ? Data::firstWordBit : 0) | (e.wordCount == 1 ? Data::onlyWordBit : 0);
    }
    invert(
        d->wordIds, [&](size_t j) { return entryOfWord[j]; }, d->dict.size(), d->postingStart, d->postings);
    invert(
        d->catOf, [](size_t j) { return std::uint32_t(j); }, d->cats.size(), d->catStart, d->catEntries);

    SearchIndex index;
    index.m_d = std::move(d);
    return index;
}

qsizetype SearchIndex::length() const {
    return qsizetype(m_d->entries.size());
}

qsizetype SearchIndex::memoryBytes() const {
    const Data &d = *m_d;
    auto bytes = [](const auto &v) { return qsizetype(v.capacity() * sizeof(v[0])); };
    qsizetype total = bytes(d.pool) + bytes(d.words) + bytes(d.dict) + bytes(d.wordIds) + bytes(d.entries) +
                      bytes(d.masks) + bytes(d.starts) + bytes(d.catOf) + bytes(d.keyHashes) +
                      bytes(d.nameLens) + bytes(d.postingStart) + bytes(d.postings) + bytes(d.catStart) +
                      bytes(d.catEntries) + bytes(d.items);
    for (const QString &c : d.cats)
        total += c.size() * 2;
    return total;
}

QStringList SearchIndex::categoryNames(MediaKind kind) const {
    return m_d->names[kindIndex(kind)];
}

double SearchIndex::scoreOf(qsizetype i, const QString &query) const {
    const Data &d = *m_d;
    Query q;
    if (i < 0 || size_t(i) >= d.entries.size() || !prepareQuery(d, query, q)) return 0;
    return d.score(size_t(i), view(q.normalised), q.tokens, q.grades, q.catHits) / 2.0;
}

ItemList SearchIndex::search(const QString &query, const QSet<QString> &favorites,
                             const SearchFilters &filters, const QSet<QString> &recent) const {
    const Data &d = *m_d;
    Query q;
    if (!prepareQuery(d, query, q)) return {};
    const std::u16string_view n = view(q.normalised);

    bool kindAllowed[3] = {true, true, true};
    if (!filters.kinds.empty())
        for (int k = 0; k < 3; ++k)
            kindAllowed[k] = filters.kinds.count(MediaKind(k)) > 0;

    std::vector<std::uint8_t> catAllowed;
    if (filters.category) {
        const QString wanted = normalizeSearch(*filters.category);
        catAllowed.resize(d.cats.size());
        for (size_t c = 0; c < d.cats.size(); ++c)
            catAllowed[c] = d.cats[c] == wanted;
    }
    // Hashes of the favourite and recent keys: only an entry whose key hash is among them needs
    // its key compared.
    std::vector<std::uint32_t> personal;
    for (const QSet<QString> *set : {&favorites, &recent})
        for (const QString &key : *set)
            personal.push_back(keyHashOf(key));
    std::sort(personal.begin(), personal.end());

    struct Hit {
        std::uint64_t key; // the leading part of the order, larger first
        int score;
        std::uint32_t index;
    };
    std::vector<Hit> hits;
    // Tokens that some category holds: an entry whose words cannot match such a token may still
    // match it by its category.
    const size_t nt = q.tokens.size();
    std::vector<std::uint8_t> inSomeCategory(nt, 0);
    for (size_t c = 1; c < d.cats.size(); ++c)
        for (size_t k = 0; k < nt; ++k)
            inSomeCategory[k] |= q.catHits[c * nt + k];
    const bool filtered =
        !filters.kinds.empty() || !catAllowed.empty() || filters.minRating || !filters.languages.isEmpty();
    // The language of an item: its category's, worked out once per category the first time an
    // item of it asks, else its name's.
    const textmatch::SmallTextSet languages(filters.languages);
    PerCategory<std::optional<QString>> categoryLanguages;
    auto languageOf = [&](const MediaItem &item) {
        const std::optional<QString> &code = categoryLanguages.get(item, [&](const MediaItem &i) {
            return categoryLanguageCode(d.nameOfId[kindIndex(i.kind)].value(i.cat));
        });
        return code ? code : nameLanguageCode(item);
    };

    // The entries to score: when one token is held by few words (and categories), only their
    // entries; otherwise every entry whose masks allow each token.
    const size_t count = d.entries.size();
    const size_t nd = d.dict.size();
    size_t bestToken = nt, bestCost = count / 2;
    for (size_t k = 0; k < nt && nt > 1; ++k) {
        size_t cost = 0;
        const std::uint8_t *g = q.grades.data() + k * nd;
        for (size_t w = 0; w < nd && cost < bestCost; ++w)
            if (g[w]) cost += d.postingStart[w + 1] - d.postingStart[w];
        for (size_t c = 1; c < d.cats.size() && cost < bestCost; ++c)
            if (q.catHits[c * nt + k]) cost += d.catStart[c + 1] - d.catStart[c];
        if (cost < bestCost) {
            bestCost = cost;
            bestToken = k;
        }
    }
    std::vector<std::uint8_t> marked;
    if (bestToken < nt && nt > 1) {
        marked.assign(count, 0);
        const std::uint8_t *g = q.grades.data() + bestToken * nd;
        for (size_t w = 0; w < nd; ++w)
            if (g[w])
                for (std::uint32_t p = d.postingStart[w]; p < d.postingStart[w + 1]; ++p)
                    marked[d.postings[p] >> 2] = 1;
        for (size_t c = 1; c < d.cats.size(); ++c)
            if (q.catHits[c * nt + bestToken])
                for (std::uint32_t p = d.catStart[c]; p < d.catStart[c + 1]; ++p)
                    marked[d.catEntries[p]] = 1;
    }

    // Takes a scored entry: the filters, then the personal bonuses.
    auto consider = [&](size_t i, int s) {
        if (filtered) {
            const Data::Entry &e = d.entries[i];
            if (!kindAllowed[kindIndex(e.kind)]) return;
            if (!catAllowed.empty() && !catAllowed[e.cat]) return;
            if (filters.minRating && e.rating < *filters.minRating) return;
            if (!filters.languages.isEmpty()) {
                const std::optional<QString> code = languageOf(*d.items[i]);
                if (!code || !languages.contains(*code)) return;
            }
        }
        if (!personal.empty() && std::binary_search(personal.begin(), personal.end(), d.keyHashes[i])) {
            const QString &key = keyOf(*d.items[i]);
            if (favorites.contains(key)) s += favoriteBonus;
            if (recent.contains(key)) s += recentBonus;
        }
        hits.push_back(
            Hit{std::uint64_t(std::uint32_t(s)) << 32 | (0xFFFFu - d.nameLens[i]), s, std::uint32_t(i)});
    };

    const std::uint64_t *masks = d.masks.data(), *starts = d.starts.data();
    const std::uint32_t *catOf = d.catOf.data();
    if (nt == 1) {
        // One word typed (the common case while typing): the postings of the words it matches
        // give each entry its grade and the facts behind the whole-name bonuses, so no entry's
        // words or name are read. Per entry: the grade's rank in the low bits, then flags.
        constexpr std::uint8_t holds = 8, startsName = 16, isName = 32, rankBits = 7;
        constexpr int gradeOfRank[] = {0, typo, insideWord, wordStart, exactWord};
        auto rankOf = [](int grade) {
            return grade == exactWord ? 4 : grade == wordStart ? 3 : grade == insideWord ? 2 : grade ? 1 : 0;
        };
        std::vector<std::uint8_t> acc(count, 0);
        const std::uint8_t *g = q.grades.data();
        for (size_t w = 0; w < nd; ++w) {
            const int grade = g[w] & Data::gradeBits;
            const bool contains = g[w] & Data::containsFlag;
            // A word that only holds the token matters for entries that match by category.
            if (!grade && !(contains && inSomeCategory[0])) continue;
            const std::uint8_t rank = std::uint8_t(rankOf(grade));
            const std::uint8_t base = contains ? holds : 0;
            const std::uint8_t atStart = grade >= wordStart ? startsName : 0;
            const std::uint8_t whole = grade == exactWord ? isName : 0;
            for (std::uint32_t p = d.postingStart[w]; p < d.postingStart[w + 1]; ++p) {
                const std::uint32_t post = d.postings[p];
                std::uint8_t &a = acc[post >> 2];
                std::uint8_t bits = base;
                if (post & Data::firstWordBit) bits |= atStart;
                if (post & Data::onlyWordBit) bits |= whole;
                a = std::uint8_t((a & ~rankBits) | bits | std::max<std::uint8_t>(a & rankBits, rank));
            }
        }
        const std::uint8_t *catHit = q.catHits.data();
        for (size_t i = 0; i < count; ++i) {
            const std::uint8_t a = acc[i];
            int s = gradeOfRank[a & rankBits];
            if (s == 0) {
                if (!inSomeCategory[0] || !catHit[catOf[i]]) continue;
                s = categoryOnly;
            }
            if (a & holds) s += nameInside;
            if (a & startsName) s += nameStart;
            if (a & isName) s += wholeName;
            consider(i, s);
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            if (!marked.empty()) {
                // Skip unmarked entries eight at a time.
                while (i + 8 <= count) {
                    std::uint64_t eight;
                    std::memcpy(&eight, marked.data() + i, 8);
                    if (eight) break;
                    i += 8;
                }
                if (i >= count) break;
                if (!marked[i]) continue;
            }
            // A pass on the masks alone rules out most entries.
            bool possible = true;
            for (size_t k = 0; k < nt && possible; ++k)
                possible = Data::mayMatch(q.tokens[k], masks[i], starts[i]) ||
                           (inSomeCategory[k] && q.catHits[catOf[i] * nt + k]);
            if (!possible) continue;
            const int s = d.score(i, n, q.tokens, q.grades, q.catHits);
            if (s) consider(i, s);
        }
    }

    // The leading code units of a name, as a number that orders like the name (no normalised name
    // holds U+0000, so a missing unit sorts first).
    auto nameUnits = [&](const Data::Entry &e, int units) {
        std::uint64_t v = 0;
        for (int k = 0; k < units; ++k)
            v = v << 16 | (std::uint32_t(k) < e.nameLen ? d.pool[e.nameOff + std::uint32_t(k)] : 0);
        return v;
    };
    auto byName = [&](const Hit &a, const Hit &b) {
        const int c = d.nameOf(d.entries[a.index]).compare(d.nameOf(d.entries[b.index]));
        return c != 0 ? c < 0 : a.index < b.index;
    };
    // The first 400 in the chosen order. With many hits, keys that order like a leading part of
    // it narrow them in linear passes (each keeps every hit that can still make the cut); only
    // the few left are compared in full.
    const size_t keep = std::min(hits.size(), size_t(maxResults));
    auto narrow = [&](auto keyOf) {
        if (hits.size() <= keep) return;
        for (Hit &h : hits)
            h.key = keyOf(h);
        std::nth_element(hits.begin(), hits.begin() + ptrdiff_t(keep - 1), hits.end(),
                         [](const Hit &a, const Hit &b) { return a.key > b.key; });
        const std::uint64_t cut = hits[keep - 1].key;
        hits.erase(std::remove_if(hits.begin(), hits.end(), [cut](const Hit &h) { return h.key < cut; }),
                   hits.end());
    };
    std::function<bool(const Hit &, const Hit &)> less;
    switch (filters.sort) {
    case SearchSort::best:
        // Score and shorter name (the key set while scanning), then also the first two code units.
        narrow([](const Hit &h) { return h.key; });
        narrow([&](const Hit &h) {
            const Data::Entry &e = d.entries[h.index];
            return std::uint64_t(std::min(h.score, 0xFFFF)) << 48 |
                   std::uint64_t(0xFFFF - std::min<std::uint32_t>(e.nameLen, 0xFFFF)) << 32 |
                   (0xFFFFFFFFull - nameUnits(e, 2));
        });
        less = [&](const Hit &a, const Hit &b) {
            if (a.score != b.score) return a.score > b.score;
            const auto la = d.entries[a.index].nameLen, lb = d.entries[b.index].nameLen;
            if (la != lb) return la < lb;
            return byName(a, b);
        };
        break;
    case SearchSort::az:
        narrow([&](const Hit &h) { return ~nameUnits(d.entries[h.index], 4); });
        less = byName;
        break;
    case SearchSort::rating:
        less = [&](const Hit &a, const Hit &b) {
            const double ra = d.entries[a.index].rating, rb = d.entries[b.index].rating;
            if (ra != rb) return ra > rb;
            if (a.score != b.score) return a.score > b.score;
            return a.index < b.index;
        };
        break;
    }
    std::partial_sort(hits.begin(), hits.begin() + ptrdiff_t(keep), hits.end(), less);

    ItemList::Vector out;
    out.reserve(keep);
    for (size_t i = 0; i < keep; ++i)
        out.push_back(d.items[hits[i].index]);
    return ItemList(std::move(out));
}

} // namespace kv
