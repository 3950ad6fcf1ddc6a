#include "common/xtream_gen.h"
#include "common/bench_util.h"

#include <string>

namespace kv::bench {

namespace {
using Rng = kvbench::Lcg;

const char *const kWords[] = {"Premier", "Sport", "News", "Cin\\u00e9ma", "Kids", "Music", "Doku", "Fu\\u00dfball",
                              "Action", "Drama", "Comedy", "Live", "Night", "City", "Planet", "Family",
                              "Cl\\u00e1sico", "Galaxy", "Ocean", "Storm", "Winter", "Legacy", "Shadow", "Empire"};
constexpr int kWordCount = int(sizeof kWords / sizeof *kWords);
const char *const kPrefix[] = {"UK", "FR", "DE", "ES", "IT", "US", "PT", "NL", "PL", "TR"};
const char *const kQuality[] = {"", " HD", " FHD", " 4K", " SD", " HEVC"};

std::string title(Rng &r, int words) {
    std::string t;
    for (int i = 0; i < words; ++i) {
        if (i) t += ' ';
        t += kWords[r.below(kWordCount)];
    }
    return t;
}

QByteArray categories(Rng &r, int n, int first) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        if (i) s += ',';
        s += "{\"category_id\":\"" + std::to_string(first + i) + "\",\"category_name\":\"" + kPrefix[r.below(10)] +
             " | " + title(r, 1 + r.below(2)) + "\",\"parent_id\":0}";
    }
    s += ']';
    return QByteArray(s.data(), qsizetype(s.size()));
}
} // namespace

QList<QByteArray> makeXtreamCatalog(int channels, int films, int seriesCount) {
    Rng r{7};
    QList<QByteArray> out;
    out.append(categories(r, 200, 1));
    {
        std::string s = "[";
        s.reserve(size_t(channels) * 420);
        for (int i = 0; i < channels; ++i) {
            if (i) s += ',';
            const std::string id = std::to_string(100000 + i);
            const bool archive = r.below(5) == 0;
            s += "{\"num\":" + std::to_string(i + 1) + ",\"name\":\"" + kPrefix[r.below(10)] + ": " + title(r, 1 + r.below(3)) +
                 kQuality[r.below(6)] + "\",\"stream_type\":\"live\",\"stream_id\":" + id +
                 ",\"stream_icon\":\"http:\\/\\/logos.example.net\\/picons\\/" + id +
                 ".png\",\"epg_channel_id\":" + (r.below(4) ? "\"ch" + id + ".example\"" : std::string("null")) +
                 ",\"added\":\"1650000000\",\"is_adult\":\"0\",\"category_id\":\"" + std::to_string(1 + r.below(200)) +
                 "\",\"category_ids\":[" + std::to_string(1 + r.below(200)) + "],\"custom_sid\":\"\",\"tv_archive\":" +
                 (archive ? "1" : "0") + ",\"direct_source\":\"\",\"tv_archive_duration\":" +
                 (archive ? "\"7\"" : "0") + ",\"thumbnail\":\"\"}";
        }
        s += ']';
        out.append(QByteArray(s.data(), qsizetype(s.size())));
    }
    out.append(categories(r, 300, 1000));
    {
        std::string s = "[";
        s.reserve(size_t(films) * 520);
        const char *const ext[] = {"mkv", "mp4", "avi", ""};
        for (int i = 0; i < films; ++i) {
            if (i) s += ',';
            const std::string id = std::to_string(500000 + i);
            const std::string year = std::to_string(1960 + r.below(65));
            const int rating = r.below(100);
            s += "{\"num\":" + std::to_string(i + 1) + ",\"name\":\"" + kPrefix[r.below(10)] + " - " + title(r, 1 + r.below(4)) +
                 " (" + year + ")" + kQuality[r.below(6)] + "\",\"title\":\"" + title(r, 2) + "\",\"year\":\"" + year +
                 "\",\"stream_type\":\"movie\",\"stream_id\":" + id +
                 ",\"stream_icon\":\"https:\\/\\/image.example.org\\/t\\/p\\/w600_and_h900_bestv2\\/" + id +
                 "abcdef.jpg\",\"rating\":" +
                 (r.below(3) ? "\"" + std::to_string(rating / 10) + "." + std::to_string(rating % 10) + "\""
                             : std::to_string(rating / 10) + "." + std::to_string(rating % 10)) +
                 ",\"rating_5based\":" + std::to_string(rating / 20) + ".5,\"added\":\"1650000000\",\"is_adult\":\"0\","
                 "\"category_id\":\"" + std::to_string(1000 + r.below(300)) + "\",\"category_ids\":[" +
                 std::to_string(1000 + r.below(300)) + "],\"container_extension\":\"" + ext[r.below(4)] +
                 "\",\"custom_sid\":\"\",\"direct_source\":\"\"}";
        }
        s += ']';
        out.append(QByteArray(s.data(), qsizetype(s.size())));
    }
    out.append(categories(r, 150, 5000));
    {
        std::string s = "[";
        s.reserve(size_t(seriesCount) * 900);
        for (int i = 0; i < seriesCount; ++i) {
            if (i) s += ',';
            const std::string id = std::to_string(700000 + i);
            const std::string year = std::to_string(1980 + r.below(45));
            s += "{\"num\":" + std::to_string(i + 1) + ",\"name\":\"" + title(r, 1 + r.below(3)) + " (" + year +
                 ")\",\"title\":\"" + title(r, 2) + "\",\"year\":\"" + year + "\",\"stream_type\":\"series\",\"series_id\":" + id +
                 ",\"cover\":\"https:\\/\\/image.example.org\\/t\\/p\\/w600_and_h900_bestv2\\/" + id +
                 "cover.jpg\",\"plot\":\"" + title(r, 12) + " \\u2013 " + title(r, 14) +
                 ".\",\"cast\":\"" + title(r, 2) + ", " + title(r, 2) + ", " + title(r, 2) + "\",\"director\":\"" +
                 title(r, 2) + "\",\"genre\":\"Drama \\/ Crime\",\"release_date\":\"" + year + "-01-01\",\"releaseDate\":\"" +
                 year + "-01-01\",\"last_modified\":\"1650000000\",\"rating\":\"" + std::to_string(r.below(10)) +
                 "\",\"rating_5based\":" + std::to_string(r.below(5)) +
                 ",\"backdrop_path\":[\"https:\\/\\/image.example.org\\/t\\/p\\/w1280\\/" + id +
                 "bd.jpg\"],\"youtube_trailer\":\"\",\"episode_run_time\":\"" + std::to_string(20 + r.below(40)) +
                 "\",\"category_id\":\"" + std::to_string(5000 + r.below(150)) + "\",\"category_ids\":[" +
                 std::to_string(5000 + r.below(150)) + "]}";
        }
        s += ']';
        out.append(QByteArray(s.data(), qsizetype(s.size())));
    }
    return out;
}

} // namespace kv::bench
