/*
 * Tables that give each navigation destination its icon names and label, with per-layout overrides
 * for Home and for Live in the cable layout. They also give the tab lists of the top bar and of
 * the phone bar with its More list. destIcon and destLabel read kDest by destination index and
 * consult homeLooks for Home. topTabs and phoneTabs start from fixed per-layout orders and drop
 * Anime or the companion tab when hidden; phoneTabs also puts the companion tab just before
 * Settings in More. phoneSelected maps a tab to the phone bar slot to highlight.
 */
#include "nav_tables.h"

#include "util/time_format.h"

#include <QDateTime>
#include <QHash>

namespace kv {

namespace {

struct Dest {
    const char *outlined;
    const char *filled;
    const char *label;
};

// Rows follow the tab numbers of the shell rules, from Home at 0 to the companion tab at 8; each
// row holds the unselected icon, the selected icon and the label.
constexpr Dest kDest[dest::count] = {
    {"home_outlined", "home", "Home"},
    {"live_tv_outlined", "live_tv", "Live"},
    {"view_list_outlined", "view_list", "Guide"},
    {"movie_outlined", "movie", "Movies"},
    {"tv_outlined", "tv", "Series"},
    {"search", "search", "Search"},
    {"settings_outlined", "settings", "Settings"},
    {"auto_awesome_outlined", "auto_awesome", "Anime"},
    {"explore_outlined", "explore", "Pellix"},
};

struct HomeLook {
    const char *outlined;
    const char *filled;
    const char *label;
};

// A layout missing here keeps Home's look from kDest.
const QHash<QString, HomeLook> &homeLooks() {
    static const QHash<QString, HomeLook> looks = {
        {QStringLiteral("prime"), {"view_list_outlined", "view_list", "Guide"}},
        {QStringLiteral("hub"), {"apps_outlined", "apps", "Hub"}},
        {QStringLiteral("indexList"), {"format_list_bulleted", "format_list_bulleted", "Index"}},
        {QStringLiteral("cable"), {"live_tv_outlined", "live_tv", "Live"}},
        {QStringLiteral("mosaic"), {"grid_view", "grid_view_rounded", "Mosaic"}},
        {QStringLiteral("tonight"), {"event_note_outlined", "event_note", "Tonight"}},
        {QStringLiteral("globe"), {"public_outlined", "public", "Globe"}},
        {QStringLiteral("playground"), {"child_care_outlined", "child_care", "Playground"}},
        {QStringLiteral("console"), {"terminal", "terminal", "Console"}},
        {QStringLiteral("deck"), {"style_outlined", "style", "Picks"}},
        {QStringLiteral("lounge"), {"weekend_outlined", "weekend", "Lounge"}},
        {QStringLiteral("madlib"), {"edit_note", "edit_note", "Madlib"}},
        {QStringLiteral("matchday"), {"sports_soccer_outlined", "sports_soccer", "Matchday"}},
        {QStringLiteral("easy"), {"accessibility_new", "accessibility_new", "Easy"}},
        {QStringLiteral("wall"), {"grid_view", "grid_view_rounded", "Wall"}},
    };
    return looks;
}

// Guards every lookup into kDest; an index outside it gives an empty icon and label.
bool valid(int i) {
    return i >= 0 && i < dest::count;
}

} // namespace

QString destIcon(const QString &layout, int i, bool selected) {
    if (!valid(i)) return {};
    if (i == dest::home) {
        // Only Home's look changes with the layout; `selected` picks the filled icon.
        if (auto it = homeLooks().constFind(layout); it != homeLooks().cend())
            return QString::fromLatin1(selected ? it->filled : it->outlined);
    }
    // In the cable layout Live is shown as a channel list, with its own icon and the label
    // "Channels".
    if (i == dest::live && layout == u"cable") return QStringLiteral("list");
    return QString::fromLatin1(selected ? kDest[i].filled : kDest[i].outlined);
}

QString destLabel(const QString &layout, int i) {
    if (!valid(i)) return {};
    if (i == dest::home) {
        if (auto it = homeLooks().constFind(layout); it != homeLooks().cend())
            return QString::fromLatin1(it->label);
    }
    if (i == dest::live && layout == u"cable") return QStringLiteral("Channels");
    return QString::fromLatin1(kDest[i].label);
}

QList<int> topTabs(const QString &layout, bool anime, bool companion) {
    // The prime order leaves out the guide (2), since the prime home is the guide. For example,
    // with anime hidden and the companion tab shown, the default order becomes 0,1,2,3,4,5,8.
    QList<int> tabs =
        layout == u"prime" ? QList<int>{0, 1, 3, 4, 7, 5, 8} : QList<int>{0, 1, 2, 3, 4, 7, 5, 8};
    if (!anime) tabs.removeAll(dest::anime);
    if (!companion) tabs.removeAll(dest::companion);
    return tabs;
}

namespace {
PhoneTabs rawPhoneTabs(const QString &l) {
    // Compares the layout with each name in turn, without copying the names into QStrings.
    auto in = [&](std::initializer_list<const char16_t *> names) {
        for (const char16_t *n : names)
            if (l == QStringView(n)) return true;
        return false;
    };
    // The first list is the bar, the second the More list.
    if (in({u"marquee", u"globe", u"console", u"matchday"})) return {{0, 1, 2, 3}, {4, 7, 5, 6}};
    if (in({u"control"})) return {{0, 1, 2, 5}, {3, 4, 7, 6}};
    if (in({u"prime"})) return {{0, 1, 3, 4}, {7, 5, 6}};
    // The launcher layouts' phone bar holds only Home, Search and Settings, with no More list.
    if (in({u"hub", u"indexList", u"playground", u"easy"})) return {{0, 5, 6}, {}};
    if (in({u"daylight", u"glass", u"bento", u"mosaic"})) return {{0, 1, 3}, {2, 4, 7, 5, 6}};
    if (in({u"cable"})) return {{0, 2, 3}, {1, 4, 7, 5, 6}};
    if (in({u"lounge"})) return {{0, 2, 3, 4}, {1, 7, 5, 6}};
    // spotlight, tonight, deck, madlib, wall, and a layout the table does not know
    return {{0, 1, 3, 4}, {2, 7, 5, 6}};
}
} // namespace

PhoneTabs phoneTabs(const QString &layout, bool anime, bool companion) {
    const PhoneTabs raw = rawPhoneTabs(layout);
    PhoneTabs out;
    for (int t : raw.more) {
        // The companion tab goes in just before Settings. For example, "marquee" with anime hidden
        // and the companion tab shown gives More = 4,5,8,6.
        if (t == dest::settings && companion) out.more << dest::companion;
        if (t == dest::anime && !anime) continue;
        out.more << t;
    }
    for (int t : raw.bar)
        if (t != dest::anime || anime) out.bar << t;
    return out;
}

int phoneSelected(const PhoneTabs &tabs, int tab) {
    const qsizetype at = tabs.bar.indexOf(tab);
    if (at >= 0) return int(at);
    // A tab that is not on the bar highlights the index just past the bar's last entry when there
    // is a More list, else slot 0. For example, bar 0,1,3 with tab 2 gives 3.
    return tabs.more.isEmpty() ? 0 : int(tabs.bar.size());
}

QString NavTables::clockText(bool use24h) const {
    // The current local time, in 24-hour or 12-hour form depending on `use24h`.
    return fmtTime(QDateTime::currentDateTime(), use24h);
}

} // namespace kv
