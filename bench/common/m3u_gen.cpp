#include "common/m3u_gen.h"
#include "common/bench_util.h"

#include <QString>
#include <array>

namespace kvbench {

namespace {
const std::array<const char *, 12> kCountries = {"UK", "US", "ES", "IT", "PT", "DE", "FR", "BR", "MX", "AR", "NL", "PL"};
const std::array<const char *, 10> kThemes = {"News", "Sports", "Movies", "Kids", "Music",
                                              "Documentary", "Entertainment", "Series", "Religious", "Local"};
const std::array<const char *, 16> kWords = {"One", "Sport", "News", "Cinema", "Max", "Premium", "Family", "Action",
                                             "World", "Prime", "Classic", "Plus", "Gold", "Junior", "Live", "Arena"};
const std::array<const char *, 5> kQualities = {"", " HD", " FHD", " 4K", " SD"};
} // namespace

QByteArray generateM3u(const M3uGenOptions &o) {
    Lcg rng{o.seed};
    QByteArray out;
    out.reserve(qsizetype(o.entries) * 280);
    out += "#EXTM3U url-tvg=\"http://epg.example.test/guide.xml.gz\" x-tvg-url=\"http://epg.example.test/alt.xml\"\n";
    for (int i = 0; i < o.entries; ++i) {
        const int g = rng.below(o.groups);
        const char *country = kCountries[size_t(g) % kCountries.size()];
        const char *theme = kThemes[size_t(g / int(kCountries.size())) % kThemes.size()];
        const bool film = rng.below(100) < o.filmPercent;
        QByteArray name = QByteArray(country) + ": " + kWords[size_t(rng.below(16))] + ' ' + kWords[size_t(rng.below(16))];
        if (film) name += " (" + QByteArray::number(1960 + rng.below(65)) + ')';
        else name += QByteArray::number(rng.below(30)) + kQualities[size_t(rng.below(5))];
        const QByteArray group = QByteArray(country) + " | " + theme + (g >= 120 ? " " + QByteArray::number(g) : QByteArray());
        const QByteArray id = QByteArray::number(100000 + i);

        out += "#EXTINF:-1 tvg-id=\"";
        if (!film) out += name.toLower().replace(' ', '.').replace(':', '.') + '.' + QByteArray(country).toLower();
        out += "\" tvg-name=\"" + name + "\" tvg-logo=\"http://img.example.test/logos/" + id +
               ".png\" group-title=\"" + group + "\"," + name + '\n';
        if (rng.below(100) < o.headerPercent) {
            out += "#EXTVLCOPT:http-user-agent=Mozilla/5.0 (SMART-TV; Linux; Tizen 6.0)\n";
            out += "#EXTVLCOPT:http-referrer=http://portal.example.test/\n";
        }
        if (film) out += "http://provider.example.test:8080/movie/user123/pass456/" + id + ".mp4\n";
        else out += "http://provider.example.test:8080/user123/pass456/" + id + '\n';
    }
    return out;
}

} // namespace kvbench
