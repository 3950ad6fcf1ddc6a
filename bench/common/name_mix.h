#pragma once
// The mix of scripts that real catalogues carry, shared by the playlist, Xtream and library
// generators: about one name in ten with Latin accents, a few per cent Cyrillic, Greek and Arabic
// names, some CJK, and emoji in a few group names. Texts are UTF-8. Any generator with a
// below(n) member draws from it, so the same seed always gives the same names.
#include <array>
#include <string>

namespace kvbench::mix {

inline const std::array<const char *, 30> kLatin = {
    "Télé",  "Ciné",   "Première", "Señal",  "Fútbol",    "Ação",     "Notícias", "Künstler",
    "Müzik", "Ràdio",  "Česká",    "Łódź",   "Kraków",    "Śląsk",    "Médias",   "Émotion",
    "Crème", "Garçon", "Niño",     "España", "São Paulo", "Göteborg", "Zürich",   "Čt Sport",
    "Haïti", "Noël",   "Forêt",    "Île",    "Dziś",      "Türk"};
inline const std::array<const char *, 12> kCyrillic = {"Первый канал", "Россия",   "Матч ТВ",  "НТВ",
                                                       "Пятница",      "Кино",     "Мир",      "Новости",
                                                       "Спорт",        "Дом кино", "Карусель", "Україна"};
inline const std::array<const char *, 8> kGreek = {"ΕΡΤ",      "Ειδήσεις", "Αθλητικά", "Σινεμά",
                                                   "Ελληνικό", "Μουσική",  "Ταινίες",  "Σειρές"};
inline const std::array<const char *, 8> kArabic = {"الجزيرة", "العربية", "رياضة",  "أفلام",
                                                    "أخبار",   "قناة",    "الأولى", "مسلسلات"};
inline const std::array<const char *, 10> kCjk = {"中央电视台", "新闻",     "体育", "电影", "日本テレビ",
                                                  "フジテレビ", "ニュース", "한국", "영화", "뉴스"};
inline const std::array<const char *, 10> kEmoji = {"⚽", "🎬", "📺", "🇫🇷", "🇩🇪", "🇪🇸", "🔥", "⭐", "🎵", "🏀"};
inline const std::array<const char *, 16> kAscii = {
    "One",   "Sport", "News",    "Cinema", "Max",  "Premium", "Family", "Action",
    "World", "Prime", "Classic", "Plus",   "Gold", "Junior",  "Live",   "Arena"};
inline const std::array<const char *, 6> kQualities = {"", " HD", " FHD", " 4K", " SD", " HEVC"};

enum class Script { ascii, latin, cyrillic, greek, arabic, cjk };

// Which script a name is written in: Latin accents 10 %, Cyrillic 2 %, Greek 1 %, Arabic 1 %,
// CJK 0.5 %, the rest plain ASCII.
template <typename Rng> Script pickScript(Rng &rng) {
    const int r = rng.below(1000);
    if (r < 100) return Script::latin;
    if (r < 120) return Script::cyrillic;
    if (r < 130) return Script::greek;
    if (r < 140) return Script::arabic;
    if (r < 145) return Script::cjk;
    return Script::ascii;
}

template <typename Rng, size_t N> const char *pick(Rng &rng, const std::array<const char *, N> &a) {
    return a[size_t(rng.below(int(N)))];
}

// A name of one to three words in the given script. Latin names mix one accented word with plain
// ones, as real names do ("Ciné Premium", "Fútbol Arena 2").
template <typename Rng> std::string words(Rng &rng, Script s) {
    std::string n;
    switch (s) {
    case Script::ascii:
        n = std::string(pick(rng, kAscii)) + ' ' + pick(rng, kAscii);
        break;
    case Script::latin:
        n = rng.below(2) ? std::string(pick(rng, kLatin)) + ' ' + pick(rng, kAscii)
                         : std::string(pick(rng, kAscii)) + ' ' + pick(rng, kLatin);
        break;
    case Script::cyrillic:
        n = std::string(pick(rng, kCyrillic)) +
            (rng.below(2) ? std::string(" ") + pick(rng, kCyrillic) : std::string());
        break;
    case Script::greek:
        n = std::string(pick(rng, kGreek)) + ' ' + pick(rng, kGreek);
        break;
    case Script::arabic:
        n = std::string(pick(rng, kArabic)) + ' ' + pick(rng, kArabic);
        break;
    case Script::cjk:
        n = std::string(pick(rng, kCjk)) + (rng.below(2) ? std::string(pick(rng, kCjk)) : std::string());
        break;
    }
    return n;
}

// A group title: the country and the theme; one group in thirty is decorated with emoji, as some
// providers' groups are. The same group number always gives the same title.
inline std::string groupTitle(int group, const char *country, const char *theme) {
    std::string g = std::string(country) + " | " + theme;
    if (group % 30 == 7)
        g = std::string(kEmoji[size_t(group / 30) % kEmoji.size()]) + ' ' + g + ' ' +
            kEmoji[size_t(group / 30 + 3) % kEmoji.size()];
    return g;
}

} // namespace kvbench::mix
