/*
 * Finds the country that a live category or channel name points to, using a fixed table of
 * countries with their lower-case aliases. table() builds the table once, and byAlias() and
 * leadingNames() index it. countryOf tries three forms in order: a bracketed or separated two- or
 * three-letter code, a first part that is a whole long alias, and a long alias at the very start
 * followed by a space. nameCountryOf caches that result in the item's memo as a table index, and
 * categoryLabel strips a recognised country from a category name. groupByCountry buckets the
 * catalog's live channels by country, using the category's country or else the channel name's.
 */
#include "library/country.h"

#include "library/text_match.h"
#include "util/text.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace kv {

using namespace textmatch;

namespace {

// One table row; every alias is written in lower case, because lookups lower the word before
// searching.
struct Row {
    const char *code;
    const char *name;
    double lon, lat;
    std::initializer_list<const char *> aliases;
};

// The table is built on the first call and never changed afterwards, so the Country pointers
// handed out and the indices kept in memos stay valid for the rest of the program.
const QList<Country> &table() {
    static const QList<Country> list = [] {
        const Row rows[] = {
            {"US", "United States", -98, 39, {"us", "usa", "united states", "america"}},
            {"CA", "Canada", -100, 57, {"ca", "can", "canada"}},
            {"MX", "Mexico", -102, 23, {"mx", "mex", "mexico"}},
            {"BR", "Brazil", -52, -10, {"br", "bra", "brazil", "brasil"}},
            {"AR", "Argentina", -64, -34, {"ar", "arg", "argentina"}},
            {"CL", "Chile", -71, -33, {"cl", "chl", "chile"}},
            {"CO", "Colombia", -74, 4, {"co", "col", "colombia"}},
            {"PE", "Peru", -76, -10, {"pe", "per", "peru"}},
            {"VE", "Venezuela", -66, 8, {"ve", "ven", "venezuela"}},
            {"GB", "United Kingdom", -2, 54, {"gb", "uk", "gbr", "united kingdom", "britain", "england"}},
            {"IE", "Ireland", -8, 53, {"ie", "irl", "ireland"}},
            {"FR", "France", 2, 46, {"fr", "fra", "france"}},
            {"ES", "Spain", -4, 40, {"es", "esp", "spain", "espana"}},
            {"PT", "Portugal", -8, 39.5, {"pt", "prt", "portugal"}},
            {"DE", "Germany", 10, 51, {"de", "ger", "deu", "germany", "deutschland"}},
            {"IT", "Italy", 12, 42, {"it", "ita", "italy", "italia"}},
            {"NL", "Netherlands", 5, 52, {"nl", "nld", "netherlands", "holland"}},
            {"BE", "Belgium", 4.5, 50.5, {"be", "bel", "belgium"}},
            {"CH", "Switzerland", 8, 47, {"ch", "che", "switzerland"}},
            {"AT", "Austria", 14, 47.5, {"at", "aut", "austria"}},
            {"SE", "Sweden", 16, 62, {"se", "swe", "sweden"}},
            {"NO", "Norway", 9, 61, {"no", "nor", "norway"}},
            {"DK", "Denmark", 10, 56, {"dk", "dnk", "denmark"}},
            {"FI", "Finland", 26, 63, {"fi", "fin", "finland"}},
            {"PL", "Poland", 19, 52, {"pl", "pol", "poland"}},
            {"CZ", "Czechia", 15.5, 49.8, {"cz", "cze", "czechia", "czech republic"}},
            {"GR", "Greece", 22, 39, {"gr", "grc", "greece"}},
            {"RO", "Romania", 25, 46, {"ro", "rou", "romania"}},
            {"HU", "Hungary", 19, 47, {"hu", "hun", "hungary"}},
            {"UA", "Ukraine", 31, 49, {"ua", "ukr", "ukraine"}},
            {"RU", "Russia", 60, 60, {"ru", "rus", "russia"}},
            {"TR", "Turkey", 35, 39, {"tr", "tur", "turkey", "turkiye"}},
            {"IL", "Israel", 35, 31, {"il", "isr", "israel"}},
            {"SA", "Saudi Arabia", 45, 24, {"sa", "sau", "saudi arabia"}},
            {"AE", "United Arab Emirates", 54, 24, {"ae", "uae", "are", "united arab emirates"}},
            {"EG", "Egypt", 30, 27, {"eg", "egy", "egypt"}},
            {"MA", "Morocco", -7, 32, {"ma", "mar", "morocco"}},
            {"NG", "Nigeria", 8, 9, {"ng", "nga", "nigeria"}},
            {"ZA", "South Africa", 25, -29, {"za", "zaf", "south africa"}},
            {"KE", "Kenya", 38, 0, {"ke", "ken", "kenya"}},
            {"IN", "India", 78, 22, {"in", "ind", "india"}},
            {"PK", "Pakistan", 70, 30, {"pk", "pak", "pakistan"}},
            {"BD", "Bangladesh", 90, 24, {"bd", "bgd", "bangladesh"}},
            {"CN", "China", 104, 35, {"cn", "chn", "china"}},
            {"JP", "Japan", 138, 36, {"jp", "jpn", "japan"}},
            {"KR", "South Korea", 128, 36, {"kr", "kor", "south korea", "korea"}},
            {"TH", "Thailand", 101, 15, {"th", "tha", "thailand"}},
            {"VN", "Vietnam", 106, 16, {"vn", "vnm", "vietnam"}},
            {"PH", "Philippines", 122, 13, {"ph", "phl", "philippines"}},
            {"ID", "Indonesia", 114, -2, {"id", "idn", "indonesia"}},
            {"MY", "Malaysia", 102, 4, {"my", "mys", "malaysia"}},
            {"AU", "Australia", 134, -25, {"au", "aus", "australia"}},
            {"NZ", "New Zealand", 172, -41, {"nz", "nzl", "new zealand"}},
        };
        QList<Country> out;
        for (const Row &r : rows) {
            Country c{QString::fromLatin1(r.code), QString::fromLatin1(r.name), r.lon, r.lat, {}};
            for (const char *a : r.aliases)
                c.aliases.append(QString::fromLatin1(a));
            out.append(c);
        }
        return out;
    }();
    return list;
}

const QHash<QString, const Country *> &byAlias() {
    static const QHash<QString, const Country *> map = aliasIndex(table());
    return map;
}

using LeadingNames = QList<std::pair<QString, const Country *>>;

// Aliases of 4 or more characters followed by a space, in table order, for the leading-name scan,
// filed by their first character: a name is compared only with the aliases that start as it does
// (a library of 100,000 channels whose categories name no country is scanned once per channel).
const LeadingNames &leadingNames(QChar first) {
    // Only aliases of four or more characters are filed here; two- and three-letter aliases are
    // reached only through the code forms. The added space makes "france " match "france 24 news"
    // but not a longer word such as "frances".
    static const QHash<QChar, LeadingNames> byFirst = [] {
        QHash<QChar, LeadingNames> h;
        for (const Country &c : table())
            for (const QString &a : c.aliases)
                if (a.size() >= 4) h[a.front()].append({a + u' ', &c});
        return h;
    }();
    // A first character that no alias starts with gets this empty list, which lives as long as the
    // program so the returned reference stays valid.
    static const LeadingNames none;
    const auto found = byFirst.constFind(first);
    return found != byFirst.constEnd() ? *found : none;
}

// code is a view into the text that was scanned, so it is valid only while that text lives.
struct CodeMatch {
    QStringView code;
    qsizetype end; // just after the whole match
};

// A two- or three-letter code in brackets at the start: ^\s*[\[\(]([A-Za-z]{2,3})[\]\)]
std::optional<CodeMatch> bracketCode(QStringView t) {
    // For "[UK] Sports" this gives code "UK" with end 4, just past the bracket. The opening and
    // closing brackets are tested separately, so "(UK]" also passes, while "[U]" and "[UKTV]" fail
    // the length test.
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && isBlank(t[i].unicode()))
        ++i;
    if (i >= n || (t[i] != u'[' && t[i] != u'(')) return std::nullopt;
    const qsizetype start = ++i;
    while (i < n && isAsciiLetter(t[i].unicode()))
        ++i;
    const qsizetype len = i - start;
    if (len < 2 || len > 3 || i >= n || (t[i] != u']' && t[i] != u')')) return std::nullopt;
    return CodeMatch{t.sliced(start, len), i + 1};
}

constexpr bool isCodeSeparator(char16_t c) {
    return c == u']' || c == u')' || c == u'|' || c == u':' || c == u'/' || c == u'-';
}

// A two- or three-letter code before a separator at the start, with the blanks after it:
// ^[\s\[\(\|]*([A-Za-z]{2,3})\s*[\]\)\|:/\-]\s*
std::optional<CodeMatch> prefixCode(QStringView t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    // Any mix of leading blanks, opening brackets and bars is skipped. For "UK: News" the code is
    // "UK" and end is 4, after the blank that follows the colon. "Sky News" gives none, because
    // after "Sky" and its blank comes a letter, not a separator.
    while (i < n && (isBlank(t[i].unicode()) || t[i] == u'[' || t[i] == u'(' || t[i] == u'|'))
        ++i;
    const qsizetype start = i;
    while (i < n && isAsciiLetter(t[i].unicode()))
        ++i;
    const qsizetype len = i - start;
    if (len < 2 || len > 3) return std::nullopt;
    while (i < n && isBlank(t[i].unicode()))
        ++i;
    if (i >= n || !isCodeSeparator(t[i].unicode())) return std::nullopt;
    ++i;
    while (i < n && isBlank(t[i].unicode()))
        ++i;
    return CodeMatch{t.sliced(start, len), i};
}

std::optional<CodeMatch> codeForm(QStringView t) {
    // The bracket form is tried first. For "[FR] Sport" both forms find "FR", so the order only
    // changes where end falls.
    if (auto m = bracketCode(t)) return m;
    return prefixCode(t);
}

const Country *aliasCountry(QStringView word) {
    // The word is lowered so "UK", "Uk" and "uk" all match. A code-shaped word that is not an
    // alias, such as "Al" in "Al-Jazeera", gives nullptr.
    return byAlias().value(word.toString().toLower(), nullptr);
}

constexpr bool isPartSeparator(char16_t c) {
    return c == u'|' || c == u':' || c == u'/' || c == u'-' || c == u'[' || c == u']' || c == u'(' ||
           c == u')';
}

// The parts of a name between its separators (|, :, /, -, brackets), blanks around the
// separators removed; empty parts included.
QList<QStringView> splitParts(QStringView t) {
    QList<QStringView> parts;
    qsizetype start = 0;
    // For "UK | Sport - News" the parts are "UK", "Sport" and "News". "[UK]" gives "", "UK" and
    // "": adjacent separators and a separator at either end yield empty parts.
    for (qsizetype i = 0; i <= t.size(); ++i) {
        if (i == t.size() || isPartSeparator(t[i].unicode())) {
            QStringView part = t.sliced(start, i - start);
            // Blanks touch a separator on a side that is not the start or end of the text.
            qsizetype b = 0, e = part.size();
            if (start > 0)
                while (b < e && isBlank(part[b].unicode()))
                    ++b;
            if (i < t.size())
                while (e > b && isBlank(part[e - 1].unicode()))
                    --e;
            parts.append(part.sliced(b, e - b));
            start = i + 1;
        }
    }
    return parts;
}

} // namespace

const QList<Country> &countries() {
    return table();
}

const Country *countryByCode(QStringView code) {
    // This is a linear, case-sensitive comparison with codes as stored in the table ("GB"),
    // returning nullptr for an unknown code.
    for (const Country &c : table())
        if (c.code == code) return &c;
    return nullptr;
}

const Country *countryOf(QStringView text) {
    const QStringView t = trimmedView(text);
    if (t.isEmpty()) return nullptr;

    // A code found by codeForm decides the result only when it is an alias; otherwise the later
    // tests still run.
    if (auto m = codeForm(t))
        if (const Country *c = aliasCountry(m->code)) return c;

    // Only the first non-empty part is examined (the loop breaks after it), and it must equal an
    // alias of four or more characters, so "Germany | Sport" gives Germany. A bare "UK" matches
    // none of the three tests and gives nullptr.
    for (QStringView part : splitParts(t)) {
        if (part.isEmpty()) continue;
        const QString first = part.toString().toLower();
        if (first.size() >= 4)
            if (const Country *c = byAlias().value(first, nullptr)) return c;
        break;
    }

    // front() is safe here because t was checked to be non-empty. When two prefixes could match,
    // table order decides which wins.
    const QString lower = t.toString().toLower();
    for (const auto &[prefix, country] : leadingNames(lower.front()))
        if (lower.startsWith(prefix)) return country;
    return nullptr;
}

const Country *nameCountryOf(const MediaItem &item) {
    // -2 marks a memo not yet computed and -1 marks no country; any other value is an index into
    // table(), which fits in qint16 given the table's size.
    if (item.memo->nameCountry == -2) {
        const Country *c = countryOf(item.name);
        item.memo->nameCountry = c ? qint16(c - table().constData()) : qint16(-1);
    }
    return item.memo->nameCountry >= 0 ? &table()[item.memo->nameCountry] : nullptr;
}

QString categoryLabel(const QString &categoryName) {
    static const QString general = QStringLiteral("General");
    const QStringView t = trimmedView(categoryName);

    // "UK: Sports" becomes "Sports", and "[UK]" becomes "General" because nothing is left after
    // the code.
    if (auto m = codeForm(t); m && aliasCountry(m->code)) {
        const QString rest = trimmed(t.sliced(m->end));
        return rest.isEmpty() ? general : rest;
    }

    QString label = t.toString();
    QList<QStringView> parts = splitParts(t);
    parts.removeIf([](QStringView p) { return p.isEmpty(); });
    // At least two non-empty parts are needed, so a name that is only a country, such as
    // "Germany", keeps its whole name as the label. "Germany | Sport | News" becomes "Sport News".
    if (parts.size() >= 2 && countryOf(parts.first())) {
        QStringList rest;
        for (qsizetype i = 1; i < parts.size(); ++i)
            rest.append(parts[i].toString());
        label = trimmed(rest.join(u' '));
    }
    return label.isEmpty() ? general : label;
}

QList<CountryGroup> groupByCountry(const Catalog &catalog) {
    // Categories whose name has no country are stored with nullptr, which sends their channels to
    // the name test below.
    QHash<QString, const Country *> byCategory;
    for (const Category &c : catalog.liveCategories)
        byCategory.insert(c.id, countryOf(c.name));

    QList<const Country *> order;
    QHash<const Country *, ItemList::Vector> members;
    for (const MediaItemPtr &item : catalog.live) {
        auto found = byCategory.constFind(item->cat);
        const Country *c = found != byCategory.constEnd() ? *found : nullptr;
        if (!c) c = nameCountryOf(*item);
        // A channel with no country in either its category or its name belongs to no group.
        if (!c) continue;
        auto it = members.find(c);
        if (it == members.end()) {
            order.append(c);
            it = members.insert(c, {});
        }
        it->push_back(item);
    }

    QList<CountryGroup> groups;
    groups.reserve(order.size());
    for (const Country *c : order)
        groups.append(CountryGroup{c, ItemList(std::move(members[c]))});
    // The stable sort keeps groups with equal channel counts in the order in which their countries
    // first appeared in catalog.live.
    std::stable_sort(groups.begin(), groups.end(), [](const CountryGroup &a, const CountryGroup &b) {
        return a.channels.size() > b.channels.size();
    });
    return groups;
}

} // namespace kv
