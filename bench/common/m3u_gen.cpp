/*
 * Generates M3U playlists in three shapes from one seeded Lcg: a plain one, a real-world one with
 * mixed scripts, user agents and long logo URLs, and a panel export with live stream URLs under
 * one server. Each entry draws a group index g, which picks a country and a theme from the shared
 * tables. Every entry makes its draws in a fixed order, so the same options always give the same
 * bytes. Changing the order of draws alters every later entry. A small helper measures the share
 * of bytes outside ASCII.
 */
#include "common/m3u_gen.h"
#include "common/bench_util.h"
#include "common/name_mix.h"

#include <QString>
#include <array>

namespace kvbench {

namespace {
// Group g takes country g % 12 and theme (g / 12) % 10, so groups 0 to 119 are distinct pairs.
// Group 125 takes "DE" and "News" again, which is why groups from 120 on get their number
// appended.
const std::array<const char *, 12> kCountries = {"UK", "US", "ES", "IT", "PT", "DE",
                                                 "FR", "BR", "MX", "AR", "NL", "PL"};
const std::array<const char *, 10> kThemes = {"News",        "Sports",        "Movies", "Kids",      "Music",
                                              "Documentary", "Entertainment", "Series", "Religious", "Local"};
const std::array<const char *, 16> kWords = {"One",    "Sport",  "News",  "Cinema", "Max",     "Premium",
                                             "Family", "Action", "World", "Prime",  "Classic", "Plus",
                                             "Gold",   "Junior", "Live",  "Arena"};
// Each mark brings its own leading blank, and the first entry adds none.
const std::array<const char *, 5> kQualities = {"", " HD", " FHD", " 4K", " SD"};
} // namespace

namespace {

// The real-world shape (see m3u_gen.h).
QByteArray generateRealistic(const M3uGenOptions &o) {
    static const char *const kUserAgents[] = {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 "
                                              "(KHTML, like Gecko) Chrome/120.0 Safari/537.36",
                                              "VLC/3.0.20 LibVLC/3.0.20",
                                              "Mozilla/5.0 (SMART-TV; Linux; Tizen 6.0) AppleWebKit/537.36"};
    static const char *const kLogoHosts[] = {
        "https://raw.githubusercontent.example.test/tv-logo/tv-logos/main/countries/",
        "http://picons.provider-cdn.example.net:8080/images/logos/2024/", "https://i.imgur.example.com/"};
    Lcg rng{o.seed};
    QByteArray out;
    // The reservation is an estimate of bytes per entry; the array still grows past it if needed.
    out.reserve(qsizetype(o.entries) * 320);
    out += "#EXTM3U url-tvg=\"http://epg.example.test/guide.xml.gz,http://epg.example.test/backup.xml.gz\" "
           "refresh=\"3600\"\n";
    for (int i = 0; i < o.entries; ++i) {
        const int g = rng.below(o.groups);
        const char *country = kCountries[size_t(g) % kCountries.size()];
        const char *theme = kThemes[size_t(g / int(kCountries.size())) % kThemes.size()];
        const bool film = rng.below(100) < o.filmPercent;
        const mix::Script script = mix::pickScript(rng);
        QByteArray name = QByteArray(country) + ": " + QByteArray::fromStdString(mix::words(rng, script));
        // Films end in a year from 1960 to 2024. Channels end in a number from 0 to 29, preceded
        // by a blank on one draw in three, then a quality mark.
        if (film)
            name += " (" + QByteArray::number(1960 + rng.below(65)) + ')';
        else
            name += QByteArray(rng.below(3) ? "" : " ") + QByteArray::number(rng.below(30)) +
                    mix::pick(rng, mix::kQualities);
        QByteArray group = QByteArray::fromStdString(mix::groupTitle(g, country, theme));
        if (g >= 120) group += ' ' + QByteArray::number(g);
        const QByteArray id = QByteArray::number(100000 + i);
        const QByteArray lower = QByteArray(country).toLower();

        out += "#EXTINF:-1 tvg-id=\"";
        // Only channels get a tvg-id; films leave the attribute empty.
        if (!film) out += "ch" + id + '.' + lower;
        // The logo path joins a host, the lowercased country, a hex form of a fresh draw and the
        // id; one in four logo URLs also carries a query string.
        out += "\" tvg-name=\"" + name + "\" tvg-logo=\"" + kLogoHosts[rng.below(3)] + lower + '/' +
               QByteArray::number(rng.next(), 16) + '-' + id +
               (rng.below(2) ? "-hd-dark-transparent.png" : ".png");
        if (rng.below(4) == 0) out += "?w=512&h=512&fit=contain";
        out += '"';
        if (!film && rng.below(2))
            out += " tvg-chno=\"" + QByteArray::number(1 + i % 999) + "\" tvg-country=\"" + country + '"';
        out += " group-title=\"" + group + "\"," + name + '\n';
        // One entry in five gets a user-agent option, and half of those also get a referrer line.
        if (rng.below(100) < 20) {
            out += QByteArray("#EXTVLCOPT:http-user-agent=") + kUserAgents[rng.below(3)] + '\n';
            if (rng.below(2)) out += "#EXTVLCOPT:http-referrer=http://portal.example.test/\n";
        }
        if (film)
            out += "http://provider.example.test:8080/movie/user123/pass456/" + id + ".mkv\n";
        else
            out += "http://provider.example.test:8080/user123/pass456/" + id + '\n';
    }
    return out;
}

// The Xtream panel export shape (see m3u_gen.h).
QByteArray generateXtreamExport(const M3uGenOptions &o) {
    static const char *const kServer = "http://line.tv-provider.example:8080";
    static const char *const kUser = "a8f3k2m9";
    static const char *const kPass = "Qx7pL2vN4t";
    static const char *const kSeparators[] = {": ", " | ", " - "};
    static const char *const kUserAgent = "IPTVSmartersPro";
    static const char *const kLogoHosts[] = {"http://cdn.picon-host.example/logos/",
                                             "https://images.cdn-tv.example/channels/240x135/",
                                             "http://logo.tv-provider.example:8080/images/"};
    Lcg rng{o.seed};
    QByteArray out;
    out.reserve(qsizetype(o.entries) * 260);
    out += QByteArray("#EXTM3U url-tvg=\"") + kServer + "/xmltv.php?username=" + kUser + "&password=" + kPass +
           "\" x-tvg-url=\"" + kServer + "/xmltv.php?username=" + kUser + "&password=" + kPass + "\"\n";
    for (int i = 0; i < o.entries; ++i) {
        const int g = rng.below(o.groups);
        const char *country = kCountries[size_t(g) % kCountries.size()];
        const char *theme = kThemes[size_t(g / int(kCountries.size())) % kThemes.size()];
        // Groups as panels name them: "FR: Sports", "UK | News 131".
        QByteArray group = QByteArray(country) + kSeparators[g % 2] + theme;
        if (g >= 120) group += ' ' + QByteArray::number(g);
        QByteArray name = QByteArray(country) + kSeparators[rng.below(4) == 0 ? 1 : 0] +
                          kWords[size_t(rng.below(16))] + ' ' + kWords[size_t(rng.below(16))];
        if (rng.below(2)) name += ' ' + QByteArray::number(1 + rng.below(30));
        name += kQualities[size_t(rng.below(5))];
        // Seven times the index plus 0 to 6 gives ids that strictly increase and never collide,
        // with irregular gaps between them.
        const QByteArray id = QByteArray::number(10000 + i * 7 + rng.below(7));

        out += "#EXTINF:-1 tvg-id=\"";
        // Panels fill tvg-id for the channels that have a guide, and leave it empty for the rest.
        if (rng.below(3)) out += name.toLower().replace(' ', '.').replace(':', '.') + '.' + QByteArray(country).toLower();
        out += "\" tvg-name=\"" + name + "\" tvg-logo=\"";
        // One logo in ten is left empty.
        if (rng.below(10)) out += kLogoHosts[rng.below(3)] + QByteArray::number(rng.next(), 16) + ".png";
        out += "\" group-title=\"" + group + "\"," + name + '\n';
        if (rng.below(100) < 10) out += QByteArray("#EXTVLCOPT:http-user-agent=") + kUserAgent + '\n';
        out += QByteArray(kServer) + "/live/" + kUser + '/' + kPass + '/' + id + ".ts\n";
    }
    return out;
}

} // namespace

double nonAsciiPercent(const QByteArray &bytes) {
    qsizetype n = 0;
    for (char c : bytes)
        n += quint8(c) >= 0x80;
    // Counts bytes, not characters, so one two-byte UTF-8 letter adds two; an empty array gives 0
    // instead of dividing by zero.
    return bytes.isEmpty() ? 0 : 100.0 * double(n) / double(bytes.size());
}

QByteArray generateM3u(const M3uGenOptions &o) {
    // The export shape takes precedence over the real-world one when both flags are set.
    if (o.xtreamExport) return generateXtreamExport(o);
    if (o.realistic) return generateRealistic(o);
    Lcg rng{o.seed};
    QByteArray out;
    out.reserve(qsizetype(o.entries) * 280);
    out += "#EXTM3U url-tvg=\"http://epg.example.test/guide.xml.gz\" "
           "x-tvg-url=\"http://epg.example.test/alt.xml\"\n";
    for (int i = 0; i < o.entries; ++i) {
        const int g = rng.below(o.groups);
        const char *country = kCountries[size_t(g) % kCountries.size()];
        const char *theme = kThemes[size_t(g / int(kCountries.size())) % kThemes.size()];
        const bool film = rng.below(100) < o.filmPercent;
        QByteArray name =
            QByteArray(country) + ": " + kWords[size_t(rng.below(16))] + ' ' + kWords[size_t(rng.below(16))];
        if (film)
            name += " (" + QByteArray::number(1960 + rng.below(65)) + ')';
        else
            name += QByteArray::number(rng.below(30)) + kQualities[size_t(rng.below(5))];
        const QByteArray group =
            QByteArray(country) + " | " + theme + (g >= 120 ? " " + QByteArray::number(g) : QByteArray());
        const QByteArray id = QByteArray::number(100000 + i);

        out += "#EXTINF:-1 tvg-id=\"";
        if (!film)
            out += name.toLower().replace(' ', '.').replace(':', '.') + '.' + QByteArray(country).toLower();
        out += "\" tvg-name=\"" + name + "\" tvg-logo=\"http://img.example.test/logos/" + id +
               ".png\" group-title=\"" + group + "\"," + name + '\n';
        // With headerPercent, an entry gets both the user-agent and the referrer lines, or
        // neither.
        if (rng.below(100) < o.headerPercent) {
            out += "#EXTVLCOPT:http-user-agent=Mozilla/5.0 (SMART-TV; Linux; Tizen 6.0)\n";
            out += "#EXTVLCOPT:http-referrer=http://portal.example.test/\n";
        }
        if (film)
            out += "http://provider.example.test:8080/movie/user123/pass456/" + id + ".mp4\n";
        else
            out += "http://provider.example.test:8080/user123/pass456/" + id + '\n';
    }
    return out;
}

} // namespace kvbench
