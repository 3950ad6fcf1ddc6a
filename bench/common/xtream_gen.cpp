/*
 * Builds the Xtream catalogue as six JSON arrays written by hand into strings, and a matching
 * XMLTV guide. The catalogue draws from one generator seeded with 7 in a fixed order: live
 * categories, channels, film categories, films, series categories, series; changing any draw
 * shifts every list after it, and the realistic shape draws more numbers than the plain one.
 * Channel ids and guide ids share one numbering, and the guide uses no generator.
 */
#include "common/xtream_gen.h"
#include "common/bench_util.h"
#include "common/name_mix.h"

#include <QDateTime>
#include <string>

namespace kv::bench {

namespace {
using Rng = kvbench::Lcg;

const char *const kWords[] = {
    "Premier",       "Sport",  "News",   "Cin\\u00e9ma", "Kids",   "Music",  "Doku",   "Fu\\u00dfball",
    "Action",        "Drama",  "Comedy", "Live",         "Night",  "City",   "Planet", "Family",
    "Cl\\u00e1sico", "Galaxy", "Ocean",  "Storm",        "Winter", "Legacy", "Shadow", "Empire"};
constexpr int kWordCount = int(sizeof kWords / sizeof *kWords);
const char *const kPrefix[] = {"UK", "FR", "DE", "ES", "IT", "US", "PT", "NL", "PL", "TR"};
const char *const kQuality[] = {"", " HD", " FHD", " 4K", " SD", " HEVC"};

// Words joined by single spaces; zero words gives an empty string.
std::string title(Rng &r, int words) {
    std::string t;
    for (int i = 0; i < words; ++i) {
        if (i) t += ' ';
        t += kWords[r.below(kWordCount)];
    }
    return t;
}

// A name: the plain word list, or in the real-world shape the script mix.
std::string title(Rng &r, int words, bool realistic) {
    if (!realistic) return title(r, words);
    const kvbench::mix::Script s = kvbench::mix::pickScript(r);
    // The mix sets the name's own length; ASCII words pad it only from the third word on, so words
    // 1 or 2 give just the mixed name.
    std::string t = kvbench::mix::words(r, s);
    for (int i = 2; i < words; ++i)
        t += std::string(" ") + kvbench::mix::pick(r, kvbench::mix::kAscii);
    return t;
}

// A long logo address, as provider CDNs and picon mirrors write them (slashes escaped).
std::string logo(Rng &r, const std::string &id, bool realistic, const char *plain) {
    // The plain address takes no draw from the generator.
    if (!realistic) return plain + id + ".png";
    static const char *const hosts[] = {
        "https:\\/\\/raw.githubusercontent.example.test\\/tv-logo\\/tv-logos\\/main\\/countries\\/",
        "http:\\/\\/picons.provider-cdn.example.net:8080\\/images\\/logos\\/2024\\/",
        "https:\\/\\/image.tmdb.example.org\\/t\\/p\\/w600_and_h900_bestv2\\/"};
    // Raw draws of the generator make the addresses long and varied; half end in a long PNG name,
    // half in .jpg.
    return std::string(hosts[r.below(3)]) + kPrefix[r.below(10)] + "\\/" + std::to_string(r.next()) + "-" +
           id + (r.below(2) ? "-hd-dark-transparent.png" : ".jpg");
}

// Ids run from first to first + n - 1. In the realistic shape groupTitle adds a second country
// prefix and, by index, emoji when i % 30 is 7.
QByteArray categories(Rng &r, int n, int first, bool realistic = false) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        if (i) s += ',';
        std::string name = std::string(kPrefix[r.below(10)]) + " | " + title(r, 1 + r.below(2), realistic);
        if (realistic) name = kvbench::mix::groupTitle(i, kPrefix[r.below(10)], name.c_str());
        s += "{\"category_id\":\"" + std::to_string(first + i) + "\",\"category_name\":\"" + name +
             "\",\"parent_id\":0}";
    }
    s += ']';
    return QByteArray(s.data(), qsizetype(s.size()));
}
} // namespace

QList<QByteArray> makeXtreamCatalog(int channels, int films, int seriesCount, bool realistic) {
    const bool rw = realistic;
    Rng r{7};
    QList<QByteArray> out;
    // 200 live categories with ids 1 to 200, the range the channels draw their category ids from.
    out.append(categories(r, 200, 1, rw));
    {
        std::string s = "[";
        // Capacity estimates per entry; they only spare reallocations.
        s.reserve(size_t(channels) * 420);
        for (int i = 0; i < channels; ++i) {
            if (i) s += ',';
            // Stream ids start at 100000, the same numbering the guide's channel ids use.
            const std::string id = std::to_string(100000 + i);
            // One channel in five has an archive; then tv_archive_duration is the text "7",
            // otherwise the number 0, mixing types as providers do.
            const bool archive = r.below(5) == 0;
            // Three channels in four name a guide id, the rest send null; category_id and
            // category_ids are separate draws, so they can differ.
            s += "{\"num\":" + std::to_string(i + 1) + ",\"name\":\"" + kPrefix[r.below(10)] + ": " +
                 title(r, 1 + r.below(3), rw) + kQuality[r.below(6)] +
                 "\",\"stream_type\":\"live\",\"stream_id\":" + id + ",\"stream_icon\":\"" +
                 logo(r, id, rw, "http:\\/\\/logos.example.net\\/picons\\/") +
                 "\",\"epg_channel_id\":" + (r.below(4) ? "\"ch" + id + ".example\"" : std::string("null")) +
                 ",\"added\":\"1650000000\",\"is_adult\":\"0\",\"category_id\":\"" +
                 std::to_string(1 + r.below(200)) + "\",\"category_ids\":[" +
                 std::to_string(1 + r.below(200)) +
                 "],\"custom_sid\":\"\",\"tv_archive\":" + (archive ? "1" : "0") +
                 ",\"direct_source\":\"\",\"tv_archive_duration\":" + (archive ? "\"7\"" : "0") +
                 ",\"thumbnail\":\"\"}";
        }
        s += ']';
        out.append(QByteArray(s.data(), qsizetype(s.size())));
    }
    // 300 film categories, ids 1000 to 1299.
    out.append(categories(r, 300, 1000, rw));
    {
        std::string s = "[";
        s.reserve(size_t(films) * 520);
        // One film in four has an empty container extension.
        const char *const ext[] = {"mkv", "mp4", "avi", ""};
        for (int i = 0; i < films; ++i) {
            if (i) s += ',';
            const std::string id = std::to_string(500000 + i);
            const std::string year = std::to_string(1960 + r.below(65));
            // Ratings 0 to 99 are written with one decimal: 87 gives 8.7, sent as text two times
            // in three and as a bare number otherwise, with rating_5based 4.5.
            const int rating = r.below(100);
            s += "{\"num\":" + std::to_string(i + 1) + ",\"name\":\"" + kPrefix[r.below(10)] + " - " +
                 title(r, 1 + r.below(4), rw) + " (" + year + ")" + kQuality[r.below(6)] + "\",\"title\":\"" +
                 title(r, 2) + "\",\"year\":\"" + year + "\",\"stream_type\":\"movie\",\"stream_id\":" + id +
                 ",\"stream_icon\":\"https:\\/\\/image.example.org\\/t\\/p\\/w600_and_h900_bestv2\\/" + id +
                 "abcdef.jpg\",\"rating\":" +
                 (r.below(3) ? "\"" + std::to_string(rating / 10) + "." + std::to_string(rating % 10) + "\""
                             : std::to_string(rating / 10) + "." + std::to_string(rating % 10)) +
                 ",\"rating_5based\":" + std::to_string(rating / 20) +
                 ".5,\"added\":\"1650000000\",\"is_adult\":\"0\","
                 "\"category_id\":\"" +
                 std::to_string(1000 + r.below(300)) + "\",\"category_ids\":[" +
                 std::to_string(1000 + r.below(300)) + "],\"container_extension\":\"" + ext[r.below(4)] +
                 "\",\"custom_sid\":\"\",\"direct_source\":\"\"}";
        }
        s += ']';
        out.append(QByteArray(s.data(), qsizetype(s.size())));
    }
    // 150 series categories, ids 5000 to 5149.
    out.append(categories(r, 150, 5000, rw));
    {
        std::string s = "[";
        s.reserve(size_t(seriesCount) * 900);
        for (int i = 0; i < seriesCount; ++i) {
            if (i) s += ',';
            const std::string id = std::to_string(700000 + i);
            const std::string year = std::to_string(1980 + r.below(45));
            s += "{\"num\":" + std::to_string(i + 1) + ",\"name\":\"" + title(r, 1 + r.below(3), rw) + " (" +
                 year + ")\",\"title\":\"" + title(r, 2) + "\",\"year\":\"" + year +
                 "\",\"stream_type\":\"series\",\"series_id\":" + id +
                 ",\"cover\":\"https:\\/\\/image.example.org\\/t\\/p\\/w600_and_h900_bestv2\\/" + id +
                 "cover.jpg\",\"plot\":\"" + title(r, 12) + " \\u2013 " + title(r, 14) + ".\",\"cast\":\"" +
                 title(r, 2) + ", " + title(r, 2) + ", " + title(r, 2) + "\",\"director\":\"" + title(r, 2) +
                 "\",\"genre\":\"Drama \\/ Crime\",\"release_date\":\"" + year +
                 "-01-01\",\"releaseDate\":\"" + year +
                 "-01-01\",\"last_modified\":\"1650000000\",\"rating\":\"" + std::to_string(r.below(10)) +
                 "\",\"rating_5based\":" + std::to_string(r.below(5)) +
                 ",\"backdrop_path\":[\"https:\\/\\/image.example.org\\/t\\/p\\/w1280\\/" + id +
                 "bd.jpg\"],\"youtube_trailer\":\"\",\"episode_run_time\":\"" +
                 std::to_string(20 + r.below(40)) + "\",\"category_id\":\"" +
                 std::to_string(5000 + r.below(150)) + "\",\"category_ids\":[" +
                 std::to_string(5000 + r.below(150)) + "]}";
        }
        s += ']';
        out.append(QByteArray(s.data(), qsizetype(s.size())));
    }
    return out;
}

// Titles and descriptions follow from the channel and programme indices alone.
QByteArray makeXtreamGuide(int channels, int programmes, qint64 nowMs) {
    static const char *const sports[] = {"Football", "Tennis", "Basketball", "Ice hockey", "Formula 1", "Boxing"};
    static const char *const sides[] = {"North", "South", "Harbour", "Valley", "City", "United", "Rovers", "Athletic"};
    const qint64 half = 1'800'000;
    // Aligns nowMs down to a half hour and steps back four half hours: at 10:47 the guide starts
    // at 08:30.
    const qint64 from = nowMs - nowMs % half - 4 * half;
    // Times are UTC with an explicit +0000 offset.
    auto stamp = [](qint64 ms) -> QByteArray {
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
               " +0000";
    };
    QByteArray out;
    out.reserve(qsizetype(channels) * programmes * 150 + 64);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
    for (int c = 0; c < channels; ++c) {
        // The same ids as the catalogue's epg_channel_id, so the first `channels` catalogue
        // channels that name one find their programmes.
        const QByteArray id = "ch" + QByteArray::number(100000 + c) + ".example";
        out += "<channel id=\"" + id + "\"><display-name>Channel " + QByteArray::number(c) + "</display-name></channel>\n";
    }
    for (int c = 0; c < channels; ++c) {
        const QByteArray id = "ch" + QByteArray::number(100000 + c) + ".example";
        for (int p = 0; p < programmes; ++p) {
            const qint64 start = from + p * half;
            QByteArray title;
            // One programme in six, chosen by c + p, is a match between two team names.
            if ((c + p) % 6 == 0) {
                title = QByteArray(sports[(c + p) % 6]) + ": " + sides[(c * 3 + p) % 8] + " vs " + sides[(c + p * 5 + 1) % 8];
            } else {
                title = "Programme " + QByteArray::number(p) + " of channel " + QByteArray::number(c);
            }
            out += "<programme channel=\"" + id + "\" start=\"" + stamp(start) + "\" stop=\"" + stamp(start + half) +
                   "\"><title>" + title + "</title>";
            // Every third channel gets descriptions; titles hold no markup characters, so they go
            // in unescaped.
            if (c % 3 == 0) out += "<desc>What happens in the half hour of " + title + ".</desc>";
            out += "</programme>\n";
        }
    }
    out += "</tv>\n";
    return out;
}

} // namespace kv::bench
