/*
 * Pure functions that decide the shell's navigation from settings and screen facts. They cover the
 * start tab, the live resume, the rail order, the Back guard, the width test, the bar each layout
 * shows and the tabs that bar reaches, and the crash notice. shellBar joins barFor, barTabs and
 * homeMenuTabs: it collects every tab reachable from Home. When some visible tab would be out of
 * reach, it falls back to the "marquee" layout's bars and tab lists. crashOutcome turns a report
 * and the decoder setting into the switch to software decoding and the notice's text.
 */
#include "shell_rules.h"

#include "l10n/l10n.h"
#include "nav_tables.h"

#include <algorithm>

namespace kv::shell {

int startTab(int startTabSetting, int lastTab, bool animeVisible, bool companionVisible) {
    // Worked cases: setting -1 with lastTab 4 gives 4 (series); setting 12 is clamped to 8, the
    // companion tab, which becomes Home when that tab is hidden.
    const int wanted = startTabSetting < 0 ? lastTab : startTabSetting;
    const int tab = std::clamp(wanted, 0, tabCount - 1);
    if (tab == animeTab && !animeVisible) return homeTab;
    if (tab == companionTab && !companionVisible) return homeTab;
    return tab;
}

bool resumesLive(int startTabSetting, bool lastLiveOpen, const QString &lastLive) {
    return startTabSetting < 0 && lastLiveOpen && !lastLive.isEmpty();
}

QList<int> railOrder(bool animeVisible, bool companionVisible) {
    // Anime and the companion tab are added only when visible; Search and Settings are always in
    // the rail, with Settings last.
    QList<int> order{homeTab, liveTab, guideTab, filmsTab, seriesTab};
    if (animeVisible) order << animeTab;
    order << searchTab;
    if (companionVisible) order << companionTab;
    order << settingsTab;
    return order;
}

int railIndex(const QList<int> &order, int tab) {
    // indexOf gives -1 for a tab not in the order, and max turns that into 0, the rail's first
    // entry, which is always Home.
    return std::max(0, int(order.indexOf(tab)));
}

bool backGuarded(const QString &layout, bool tv) {
    return tv || layout == u"indexList" || layout == u"cable" || layout == u"easy" || layout == u"playground";
}

bool isWide(bool tv, double width) {
    return tv || width >= wideFrom;
}

Bar barFor(const QString &layout, bool wide, int tab) {
    // These layouts draw Home as their own menu, so on a wide shell Home has no bar and every
    // other tab gets only the hub bar leading back.
    const bool launcher = layout == u"hub" || layout == u"indexList" || layout == u"cable" ||
                          layout == u"easy" || layout == u"playground" || layout == u"mosaic";
    // Only these three also hide the bar on a narrow Home; hub, cable and mosaic fall through to
    // the phone bars there.
    const bool indexLike = layout == u"indexList" || layout == u"easy" || layout == u"playground";
    if (wide) {
        if (layout == u"marquee") return Bar::rail;
        if (launcher) return tab == homeTab ? Bar::none : Bar::hubBar;
        if (layout == u"glass") return Bar::dock;
        return Bar::topNav;
    }
    if (indexLike) return tab == homeTab ? Bar::none : Bar::indexBackBar;
    if (layout == u"glass") return Bar::glassPhoneNav;
    return Bar::phoneNav;
}

QList<int> barTabs(Bar bar, const QString &navLayout, bool animeVisible, bool companionVisible) {
    switch (bar) {
    case Bar::none:
        return {};
    case Bar::rail:
        return railOrder(animeVisible, companionVisible);
    case Bar::topNav: {
        // topTabs never contains Settings, so appending it cannot duplicate it.
        QList<int> tabs = topTabs(navLayout, animeVisible, companionVisible);
        tabs << settingsTab; // the bar's own Settings tab at its end
        return tabs;
    }
    case Bar::hubBar:
    case Bar::indexBackBar:
        // These bars lead only back to Home; the rest of the tabs must come from Home's own menu.
        return {homeTab};
    case Bar::phoneNav:
    case Bar::dock:
    case Bar::glassPhoneNav: {
        const PhoneTabs tabs = phoneTabs(navLayout, animeVisible, companionVisible);
        // The More list counts as reachable together with the bar itself.
        return tabs.bar + tabs.more;
    }
    }
    // Reached only for a value outside the enumerators.
    return {};
}

namespace {

const QString &defaultLayout() {
    static const QString key = QStringLiteral("marquee");
    return key;
}

// Whether every tab shown is among `offered`.
bool leadsEverywhere(const QList<int> &offered, bool animeVisible, bool companionVisible) {
    // Hidden Anime or companion tabs are skipped, so they never need to be reachable.
    for (int t = 0; t < tabCount; ++t) {
        if ((t == animeTab && !animeVisible) || (t == companionTab && !companionVisible)) continue;
        if (!offered.contains(t)) return false;
    }
    return true;
}

} // namespace

QList<int> homeMenuTabs(const QString &layout, bool wide, bool animeVisible, bool companionVisible) {
    // The children's home leads only to Settings, behind the family PIN ("Grown-ups").
    if (layout == u"playground") return {settingsTab};
    if (layout == u"indexList") {
        QList<int> all;
        for (int t = 0; t < tabCount; ++t)
            if (!(t == animeTab && !animeVisible) && !(t == companionTab && !companionVisible)) all << t;
        return all;
    }
    // The hub's tiles: no companion tab, and no Search or Settings tile on a narrow screen.
    if (layout == u"hub") {
        QList<int> tiles{liveTab, filmsTab, seriesTab, guideTab};
        if (wide) tiles << searchTab << settingsTab;
        if (animeVisible) tiles << animeTab;
        return tiles;
    }
    // The easy home's buttons (Watch TV opens a channel, not a tab).
    if (layout == u"easy") return {filmsTab, searchTab, settingsTab};
    // The prime home is the guide.
    if (layout == u"prime") return {guideTab};
    // The soft keys of the cable box and of the mosaic, on a wide screen.
    if ((layout == u"cable" || layout == u"mosaic") && wide)
        return {guideTab, liveTab, filmsTab, seriesTab, searchTab, settingsTab};
    return {};
}

ShellBar shellBar(const QString &layout, bool wide, int tab, bool ownHome, bool animeVisible,
                  bool companionVisible) {
    const Bar own = barFor(layout, wide, tab);
    QList<int> fromHome = barTabs(barFor(layout, wide, homeTab), layout, animeVisible, companionVisible);
    // Home is added by hand because a bar of Bar::none contributes no tabs.
    fromHome << homeTab;
    // When the layout's own home is not drawn, its menu cannot lead anywhere and is left out.
    if (ownHome) fromHome += homeMenuTabs(layout, wide, animeVisible, companionVisible);
    // Example: "hub", wide, ownHome true, anime visible. Home's bar is none, so the list is Home
    // plus the tiles live, films, series, guide, search, settings and anime. A visible companion
    // tab is missing, so the layout falls back; with the companion tab hidden, the hub keeps its
    // own bars.
    if (leadsEverywhere(fromHome, animeVisible, companionVisible)) return {own, layout};
    // Home's bar, where the layout calls for none, is the default layout's.
    if (tab == homeTab && own == Bar::none) return {barFor(defaultLayout(), wide, homeTab), defaultLayout()};
    // Other tabs keep the layout's own bar kind but take their tab lists and names from the
    // default layout.
    return {own, defaultLayout()};
}

QString crashMessage(const QString &lastStep, bool changedToSoftware, bool wasSoftware) {
    // These steps count as starting playback; any other step gets the untranslated message below.
    const bool starting =
        lastStep == u"begin" || lastStep == u"props" || lastStep == u"open" || lastStep == u"opened";
    const L10n &l10n = L10n::instance();
    if (starting) {
        if (changedToSoftware)
            return l10n.t(QStringLiteral(
                "Kestrovane closed while starting playback, so Safe playback is now on: software decoding, "
                "which is slower but works on more devices. You can change it in Settings > Playback > "
                "Decoder."));
        if (wasSoftware)
            return l10n.t(
                QStringLiteral("Kestrovane closed while starting playback, even with software decoding."));
        return l10n.t(QStringLiteral("Kestrovane closed while starting playback."));
    }
    // Joined from fixed words and the step, shown as written in every language.
    return QStringLiteral("Kestrovane closed unexpectedly during playback (step: ") + lastStep +
           QStringLiteral("). Nothing was changed.");
}

CrashOutcome crashOutcome(const CrashReport &report, const QString &decoder) {
    CrashOutcome out;
    out.wasSoftware = decoder == u"software";
    // The switch follows the report's own duringStartup, while the wording follows its last step;
    // an existing software decoder is never switched again.
    out.setSoftware = report.duringStartup() && !out.wasSoftware;
    out.message = crashMessage(report.lastStep(), out.setSoftware, out.wasSoftware);
    return out;
}

} // namespace kv::shell
