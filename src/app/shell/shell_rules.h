#pragma once
// The shell's rules that need no window: the tab opened at start, the order of the side rail,
// when Back is caught, when the shell is wide, and what a crash report changes and says.
#include "playback/crash_journal.h"

#include <QList>
#include <QString>

namespace kv::shell {

constexpr int tabCount = 9;
constexpr int homeTab = 0, liveTab = 1, guideTab = 2, filmsTab = 3, seriesTab = 4, searchTab = 5,
              settingsTab = 6, animeTab = 7, companionTab = 8;
// The narrowest window that still gets the wide shell (logical pixels).
constexpr double wideFrom = 800;

// The tab at start: `lastTab` when `startTab` is negative, else `startTab`, clamped to 0..8; a
// hidden Anime or companion tab gives Home.
int startTab(int startTabSetting, int lastTab, bool animeVisible, bool companionVisible);
// Whether the start resumes the last live channel: only when the start tab follows the last tab.
bool resumesLive(int startTabSetting, bool lastLiveOpen, const QString &lastLive);
// The destinations of the side rail, in order.
QList<int> railOrder(bool animeVisible, bool companionVisible);
// The rail's entry for a tab: its position in the rail order, 0 when it is not there.
int railIndex(const QList<int> &order, int tab);
// Back returns to Home from the other tabs in TV mode and in the launcher-like layouts.
bool backGuarded(const QString &layout, bool tv);
bool isWide(bool tv, double width);

// The bars a layout calls for.
enum class Bar { none, rail, topNav, hubBar, phoneNav, indexBackBar, dock, glassPhoneNav };
Bar barFor(const QString &layout, bool wide, int tab);

// The tabs a bar leads to, with the tab lists of `navLayout`.
QList<int> barTabs(Bar bar, const QString &navLayout, bool animeVisible, bool companionVisible);

// What the shell shows: the bar, and the layout whose tab lists and names the bar uses.
struct ShellBar {
    Bar bar = Bar::none;
    QString navLayout;
};
// The tabs a layout's own home leads to by itself: every tab from the launcher homes, which are
// menus of the tabs; the guide, which the prime home holds; the soft keys of the wide cable box;
// none from the other homes.
QList<int> homeMenuTabs(const QString &layout, bool wide, bool animeVisible, bool companionVisible);
// The bar shown on a tab. No layout may leave a tab out of reach: the layout's own bars are used
// when, from Home, they lead to every tab shown (together with the home's own menu while the
// layout's own home is drawn, `ownHome`); otherwise Home gets the default layout's bar where the
// layout calls for none (the side rail on a wide shell, the bottom bar on a narrow one) and every
// bar uses the default layout's tab lists.
ShellBar shellBar(const QString &layout, bool wide, int tab, bool ownHome, bool animeVisible,
                  bool companionVisible);

// What the crash check does with a report and the decoder setting of that moment.
struct CrashOutcome {
    bool setSoftware = false; // the decoder setting becomes "software"
    bool wasSoftware = false; // it already was
    QString message;          // the notice's text
};
CrashOutcome crashOutcome(const CrashReport &report, const QString &decoder);
// The notice's text for the last step, the change made ("software" or none) and the former decoder.
QString crashMessage(const QString &lastStep, bool changedToSoftware, bool wasSoftware);

} // namespace kv::shell
