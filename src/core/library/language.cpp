/*
 * Works out which language a text names, trying the most explicit marks first: a 2–3 letter code
 * before a separator at the start, then codes or tags in brackets, then any word of 4 or more code
 * units that is an alias, and last the country the text names, mapped to that country's language.
 * The tables are built once, on first use, as function-local statics. A category name's answer is
 * remembered in a per-thread hash, and an item name's answer in the item's memo. languagesIn
 * counts the languages of a list using both.
 */
#include "library/language.h"

#include "library/country.h"
#include "library/per_category.h"
#include "library/text_match.h"
#include "util/text.h"

#include <QHash>
#include <algorithm>

namespace kv {

using namespace textmatch;

namespace {

struct Row {
    const char *code;
    const char *name;
    std::initializer_list<const char *> aliases; // UTF-8
};

// The list is built once and never changed after, so pointers to its entries, kept by byAlias and
// byCode, stay valid for the life of the process.
const QList<Language> &table() {
    static const QList<Language> list = [] {
        const Row rows[] = {
            {"en", "English", {"en", "eng", "english", "inglés", "ingles", "anglais"}},
            {"es",
             "Spanish",
             {"es", "spa", "esp", "spanish", "español", "espanol", "castellano", "latino", "latina",
              "espanhol"}},
            {"fr",
             "French",
             {"fr", "fre", "fra", "french", "français", "francais", "vostfr", "truefrench", "vff"}},
            {"de", "German", {"de", "ger", "deu", "german", "deutsch", "alemán"}},
            {"it", "Italian", {"it", "ita", "italian", "italiano"}},
            {"pt",
             "Portuguese",
             {"pt", "por", "portuguese", "português", "portugues", "dublado", "legendado"}},
            {"nl", "Dutch", {"nl", "dut", "nld", "dutch", "nederlands"}},
            {"pl", "Polish", {"pl", "pol", "polish", "polski"}},
            {"ru", "Russian", {"ru", "rus", "russian", "русский"}},
            {"uk", "Ukrainian", {"ukrainian", "українська"}},
            {"tr", "Turkish", {"tr", "tur", "turkish", "türkçe", "turkce"}},
            {"ar", "Arabic", {"ar", "ara", "arabic", "عربي"}},
            {"he", "Hebrew", {"he", "heb", "hebrew", "עברית"}},
            {"fa", "Persian", {"fa", "persian", "farsi"}},
            {"hi", "Hindi", {"hi", "hin", "hindi"}},
            {"ur", "Urdu", {"ur", "urd", "urdu"}},
            {"bn", "Bengali", {"bn", "ben", "bengali", "bangla"}},
            {"ta", "Tamil", {"ta", "tam", "tamil"}},
            {"te", "Telugu", {"te", "tel", "telugu"}},
            {"zh", "Chinese", {"zh", "chi", "zho", "chinese", "mandarin", "cantonese"}},
            {"ja", "Japanese", {"ja", "jpn", "jap", "japanese"}},
            {"ko", "Korean", {"ko", "kor", "korean"}},
            {"th", "Thai", {"th", "tha", "thai"}},
            {"vi", "Vietnamese", {"vi", "vie", "vietnamese"}},
            {"id", "Indonesian", {"indonesian", "bahasa"}},
            {"tl", "Filipino", {"tl", "fil", "tagalog", "filipino"}},
            {"el", "Greek", {"el", "gre", "ell", "greek"}},
            {"ro", "Romanian", {"ro", "rom", "ron", "romanian"}},
            {"hu", "Hungarian", {"hu", "hun", "hungarian"}},
            {"cs", "Czech", {"cs", "cze", "ces", "czech"}},
            {"sv", "Swedish", {"sv", "swe", "swedish", "svenska"}},
            {"no", "Norwegian", {"nor", "norwegian", "norsk"}},
            {"da", "Danish", {"da", "dan", "danish", "dansk"}},
            {"fi", "Finnish", {"fi", "fin", "finnish", "suomi"}},
        };
        QList<Language> out;
        for (const Row &r : rows) {
            // Codes and names are ASCII, but aliases are decoded as UTF-8 because some are in
            // Cyrillic, Arabic or Hebrew script.
            Language l{QString::fromLatin1(r.code), QString::fromLatin1(r.name), {}};
            for (const char *a : r.aliases)
                l.aliases.append(QString::fromUtf8(a));
            out.append(l);
        }
        return out;
    }();
    return list;
}

const QHash<QString, const Language *> &byAlias() {
    static const QHash<QString, const Language *> map = aliasIndex(table());
    return map;
}

const QHash<QString, const Language *> &byCode() {
    static const QHash<QString, const Language *> map = [] {
        QHash<QString, const Language *> m;
        for (const Language &l : table())
            m.insert(l.code, &l);
        return m;
    }();
    return map;
}

// Country code -> language code.
const QHash<QString, QString> &countryLanguages() {
    // Each country code maps to a single language code; countries left out of these rows give
    // nullptr from languageOfCountry. Example: "BR" maps to "pt", so Brazil gives Portuguese.
    static const QHash<QString, QString> map = [] {
        struct CountryRow {
            const char *language;
            std::initializer_list<const char *> countries;
        };
        const CountryRow rows[] = {
            {"en", {"US", "CA", "GB", "IE", "AU", "NZ", "ZA", "NG", "KE"}},
            {"es", {"MX", "ES", "AR", "CL", "CO", "PE", "VE"}},
            {"ar", {"SA", "AE", "EG", "MA"}},
            {"de", {"DE", "AT"}},
            {"pt", {"PT", "BR"}},
            {"tl", {"PH"}},
            {"fr", {"FR"}},
            {"it", {"IT"}},
            {"nl", {"NL"}},
            {"pl", {"PL"}},
            {"ru", {"RU"}},
            {"uk", {"UA"}},
            {"tr", {"TR"}},
            {"he", {"IL"}},
            {"hi", {"IN"}},
            {"ur", {"PK"}},
            {"bn", {"BD"}},
            {"zh", {"CN"}},
            {"ja", {"JP"}},
            {"ko", {"KR"}},
            {"th", {"TH"}},
            {"vi", {"VN"}},
            {"id", {"ID"}},
            {"el", {"GR"}},
            {"ro", {"RO"}},
            {"hu", {"HU"}},
            {"cs", {"CZ"}},
            {"sv", {"SE"}},
            {"no", {"NO"}},
            {"da", {"DK"}},
            {"fi", {"FI"}},
        };
        QHash<QString, QString> m;
        for (const CountryRow &r : rows)
            for (const char *c : r.countries)
                m.insert(QString::fromLatin1(c), QString::fromLatin1(r.language));
        return m;
    }();
    return map;
}

// An alias looked up by a code or tag, never the country code "uk".
const Language *codeLanguage(QStringView code) {
    const QString lower = code.toString().toLower();
    // "uk" is turned away before the lookup, so a prefix such as "UK | Sports" never yields a
    // language at this step and is left to the country step.
    if (lower == u"uk") return nullptr;
    return byAlias().value(lower, nullptr);
}

// The code before a separator at the start: ^[\s\[\(\|]*([A-Za-z]{2,3})\s*[\]\)\|:/\-]
std::optional<QStringView> prefixCode(QStringView t) {
    // Example: "[EN] News" skips '[', reads "EN" (2 letters), finds ']' and returns "EN".
    // "ENGLISH: x" has 7 letters and gives nullopt. A bare "EN" with nothing after it also gives
    // nullopt, since a separator must follow.
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && (isBlank(t[i].unicode()) || t[i] == u'[' || t[i] == u'(' || t[i] == u'|'))
        ++i;
    const qsizetype start = i;
    while (i < n && isAsciiLetter(t[i].unicode()))
        ++i;
    const qsizetype len = i - start;
    if (len < 2 || len > 3) return std::nullopt;
    while (i < n && isBlank(t[i].unicode()))
        ++i;
    // Only blanks may sit between the code and its separator.
    if (i >= n) return std::nullopt;
    const char16_t c = t[i].unicode();
    if (c != u']' && c != u')' && c != u'|' && c != u':' && c != u'/' && c != u'-') return std::nullopt;
    return t.sliced(start, len);
}

// Each tag in brackets, in order: [\[\(]\s*([A-Za-z]{2,10})\s*[\]\)]
template <typename F> const Language *forEachBracketTag(QStringView t, F &&f) {
    const qsizetype n = t.size();
    qsizetype p = 0;
    while (p < n) {
        // Example: "Movie (VOSTFR)" hands "VOSTFR" to f. When f returns null, the scan resumes
        // after the closing bracket; when a bracket opens no valid tag, it moves on by one
        // character.
        if (t[p] != u'[' && t[p] != u'(') {
            ++p;
            continue;
        }
        qsizetype i = p + 1;
        while (i < n && isBlank(t[i].unicode()))
            ++i;
        const qsizetype start = i;
        while (i < n && isAsciiLetter(t[i].unicode()))
            ++i;
        const qsizetype len = i - start;
        while (i < n && isBlank(t[i].unicode()))
            ++i;
        if (len >= 2 && len <= 10 && i < n && (t[i] == u']' || t[i] == u')')) {
            if (const Language *l = f(t.sliced(start, len))) return l;
            p = i + 1;
        } else {
            ++p;
        }
    }
    return nullptr;
}

inline bool isWordCodePoint(char32_t c) {
    return QChar::isLetter(c) || QChar::isNumber(c) || c == U'\'';
}

// The words of a lower-cased text (letters, digits and apostrophes) of 4 or more code units.
const Language *wordLanguage(const QString &lower) {
    // start is -1 while outside a word. Words shorter than 4 code units are skipped, so short
    // codes such as "it" or "es" inside ordinary text never count; they are taken only at the
    // start or in brackets.
    qsizetype start = -1;
    auto check = [&](qsizetype end) -> const Language * {
        if (start < 0 || end - start < 4) return nullptr;
        return byAlias().value(lower.mid(start, end - start), nullptr);
    };
    const qsizetype n = lower.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype at = i;
        char32_t c = lower[i++].unicode();
        // A surrogate pair is joined into one code point so that letters outside the BMP count as
        // word characters; the length test still counts code units.
        if (QChar::isHighSurrogate(c) && i < n && QChar::isLowSurrogate(lower[i].unicode()))
            c = QChar::surrogateToUcs4(char16_t(c), lower[i++].unicode());
        if (isWordCodePoint(c)) {
            if (start < 0) start = at;
        } else {
            if (const Language *l = check(at)) return l;
            start = -1;
        }
    }
    // This checks a word that runs to the end of the text, which the loop never closes.
    return check(n);
}

// Category name -> language code ("" for none), for the life of the process on its thread.
constexpr qsizetype categoryMemoryLimit = 4000;
// thread_local gives each thread its own memory, so no locking is needed. An empty code is stored
// for names that tell no language, so misses are remembered as well.
thread_local QHash<QString, QString> categoryLanguages;

} // namespace

const QList<Language> &languages() {
    return table();
}

const Language *languageByCode(QStringView code) {
    return byCode().value(code.toString(), nullptr);
}

const Language *languageOfCountry(const Country &country) {
    const auto it = countryLanguages().constFind(country.code);
    return it == countryLanguages().constEnd() ? nullptr : languageByCode(*it);
}

// The order decides which mark wins: "FR | Sports" stops at the prefix. "Germany HD" has no code,
// tag or alias word ("germany" is not an alias), so the country step finds Germany, and "DE" gives
// German.
const Language *languageOf(QStringView text) {
    const QStringView t = trimmedView(text);
    if (t.isEmpty()) return nullptr;

    if (auto code = prefixCode(t))
        if (const Language *l = codeLanguage(*code)) return l;

    if (const Language *l = forEachBracketTag(t, codeLanguage)) return l;

    if (const Language *l = wordLanguage(t.toString().toLower())) return l;

    // When a country is found but has no language row, the result is nullptr rather than a search
    // for other marks.
    if (const Country *c = countryOf(t)) return languageOfCountry(*c);
    return nullptr;
}

std::optional<QString> categoryLanguageCode(const QString &categoryName) {
    auto found = categoryLanguages.constFind(categoryName);
    if (found == categoryLanguages.constEnd()) {
        // The whole memory is dropped once it holds more than 4,000 names, which keeps it at 4,001
        // names at most.
        if (categoryLanguages.size() > categoryMemoryLimit) categoryLanguages.clear();
        const Language *l = languageOf(categoryName);
        // insert returns an iterator to the new entry, which the code below reads like a hit.
        found = categoryLanguages.insert(categoryName, l ? l->code : QString());
    }
    if (found->isEmpty()) return std::nullopt;
    return *found;
}

std::optional<QString> nameLanguageCode(const MediaItem &item) {
    // The item's memo holds the answer and a ready flag, so each item object runs languageOf on
    // its own name once.
    if (!item.memo->langReady) {
        const Language *l = languageOf(item.name);
        item.memo->langCode = l ? l->code : QString();
        item.memo->langReady = true;
    }
    if (item.memo->langCode.isEmpty()) return std::nullopt;
    return item.memo->langCode;
}

std::optional<QString> languageCodeOf(const MediaItem &item, const QString &categoryName) {
    // A language in the category name takes precedence over one in the item's name.
    if (auto code = categoryLanguageCode(categoryName)) return code;
    return nameLanguageCode(item);
}

QString languageName(const QString &code) {
    const Language *l = byCode().value(code, nullptr);
    // A code outside the table comes back unchanged; for example, "sw" gives "sw".
    return l ? l->name : code;
}

QList<std::pair<const Language *, int>> languagesIn(const ItemList &items,
                                                    const CategoryNameOf &categoryName) {
    // The language of each category, worked out once per kind and category id.
    PerCategory<std::optional<QString>> categories;
    // order keeps each code in the order it first appears, and counts holds the tallies.
    QList<QString> order;
    QHash<QString, int> counts;
    for (const MediaItemPtr &item : items) {
        const std::optional<QString> &categoryCode =
            categories.get(*item, [&](const MediaItem &i) { return categoryLanguageCode(categoryName(i)); });
        // Items whose category tells no language fall back to their own name; items with neither
        // are not counted.
        const std::optional<QString> code = categoryCode ? categoryCode : nameLanguageCode(*item);
        if (!code) continue;
        auto c = counts.find(*code);
        if (c == counts.end()) {
            order.append(*code);
            counts.insert(*code, 1);
        } else {
            ++*c;
        }
    }
    QList<std::pair<const Language *, int>> out;
    for (const QString &code : order)
        out.append({languageByCode(code), counts.value(code)});
    // A stable sort by falling count keeps equal counts in first-appearance order. Example: en,
    // fr, fr, de gives (fr, 2), (en, 1), (de, 1).
    std::stable_sort(out.begin(), out.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    return out;
}

} // namespace kv
