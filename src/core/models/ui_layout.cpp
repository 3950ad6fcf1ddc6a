/*
 * Holds the fixed text of every home layout and layout group in two constant tables. UiLayout and
 * LayoutGroup get their key, label, blurb and group by using the enum value as the row index. The
 * lists of all layouts and all groups are each built once, on first use. A group's members are
 * found by filtering the layout list, and fromKey turns a stored key back into a value by a linear
 * search.
 */
#include "models/ui_layout.h"

#include <iterator>

namespace kv {

namespace {

// One layout's fixed text. key is the value stored in the setting, label and blurb are the
// picker's text, and group names its row in kGroups.
struct LayoutRow {
    const char *key;
    const char *label;
    LayoutGroup::Value group;
    const char *blurb;
};

// In registry order; the position is the layout's value.
constexpr LayoutRow kLayouts[] = {
    {"marquee", "Marquee", LayoutGroup::everyday,
     "Cinematic. One big feature on Home, a slim icon rail, rows of posters."},
    {"control", "Control Room", LayoutGroup::everyday,
     "Channel-first. Categories, a numbered channel list with what is on now, and a details pane."},
    {"spotlight", "Spotlight", LayoutGroup::everyday,
     "A poster wall. The focused title gets a details panel; navigation is one pill."},
    {"prime", "Prime Time", LayoutGroup::liveTv,
     "The TV guide is Home: details of the highlighted show above a time grid of every channel."},
    {"hub", "Hub", LayoutGroup::simple,
     "A launcher of big colored tiles, with what you were watching underneath. Nothing to learn."},
    {"daylight", "Daylight", LayoutGroup::everyday,
     "The light layout. White cards on soft grey, one green accent, a feature card and what is live."},
    {"cable", "Cable Box", LayoutGroup::liveTv,
     "Opens on a channel with a banner like a cable box. Up and Down change channel, OK plays."},
    {"indexList", "Index", LayoutGroup::simple,
     "Big type and almost no posters. A list of words that opens what is inside. Light to run."},
    {"glass", "Glass", LayoutGroup::everyday,
     "Frosted panels floating over a soft colored backdrop, with a small dock at the bottom."},
    {"bento", "Bento", LayoutGroup::everyday,
     "Home is a board of flat colored tiles: continue, live now, a guide strip, your list and search."},
    {"mosaic", "Mosaic", LayoutGroup::liveTv,
     "Four channel tiles at once with the sound on one of them. Made for sport and news days."},
    {"tonight", "Tonight", LayoutGroup::suggest,
     "An evening planner. One timeline of what is on now, what starts later, what you are halfway through "
     "and what you saved."},
    {"globe", "Globe", LayoutGroup::liveTv,
     "Live TV by country. A dotted world map with a pin on every country that has channels; pick one to see "
     "its channels."},
    {"playground", "Playground", LayoutGroup::simple,
     "Made for a Kids profile. Big colored tiles, a keep-watching card, a bedtime timer and no menu. "
     "Grown-ups asks for the PIN."},
    {"console", "Console", LayoutGroup::suggest,
     "A prompt. Type to find channels, movies and series as you type, or start with a slash for a command. "
     "Plain and fast."},
    {"deck", "Deck", LayoutGroup::suggest,
     "A deck of picks for tonight. Skip, save or play with four keys, or swipe on a phone."},
    {"lounge", "Lounge", LayoutGroup::liveTv,
     "A live channel playing in the top half and a strip of channels under it. Move along the strip to surf; "
     "OK goes full screen."},
    {"madlib", "Madlib", LayoutGroup::suggest,
     "Home is one sentence you fill in: \"Tonight I feel like a movie that is funny, under 2 hours.\" "
     "Matching titles appear underneath."},
    {"matchday", "Matchday", LayoutGroup::liveTv,
     "Sport by kick-off. Today's events from the guide in time order, each with the channels that carry it."},
    {"easy", "Easy", LayoutGroup::simple,
     "Three huge buttons, high contrast and plain words: Watch TV, Movies and shows, Find. Nothing else on "
     "screen."},
    {"wall", "Wall", LayoutGroup::everyday,
     "One big poster wall you move across. The focused poster grows and shows its details; hold OK to zoom "
     "out."},
};
// Fails to compile when the enum and the table differ in length. It cannot catch two rows that are
// swapped, so each row must stay at the position of its enum name.
static_assert(std::size(kLayouts) == UiLayout::wall + 1);

// One group's fixed text, indexed by LayoutGroup::Value.
struct GroupRow {
    const char *name;
    const char *label;
    const char *blurb;
};

constexpr GroupRow kGroups[] = {
    {"everyday", "Everyday", "Rows of posters and a menu. The safe choices."},
    {"liveTv", "Live TV", "Built around channels and what is on now."},
    {"suggest", "Decide for me", "Start from a suggestion or a question instead of a menu."},
    {"simple", "Simple and family", "Few things on screen, easy to learn."},
};
// The same count check for groups: a new group needs both an enum value and a row, at the same
// position.
static_assert(std::size(kGroups) == LayoutGroup::simple + 1);

} // namespace

// Each accessor reads the row at the value's index; the static_assert above keeps every enum value
// inside the table.
QString LayoutGroup::name() const { return QString::fromUtf8(kGroups[index()].name); }
QString LayoutGroup::label() const { return QString::fromUtf8(kGroups[index()].label); }
QString LayoutGroup::blurb() const { return QString::fromUtf8(kGroups[index()].blurb); }

// Walks the layouts in registry order, so members keep that order; a group with no layouts gives
// an empty list. For example, liveTv gives prime, cable, mosaic, globe, lounge and matchday.
QList<UiLayout> LayoutGroup::members() const {
    QList<UiLayout> out;
    for (const UiLayout &l : UiLayout::all())
        if (l.group() == *this) out.append(l);
    return out;
}

const QList<LayoutGroup> &LayoutGroup::all() {
    // Listed in enum order, which is also the order of kGroups.
    static const QList<LayoutGroup> list = {everyday, liveTv, suggest, simple};
    return list;
}

QString UiLayout::key() const { return QString::fromUtf8(kLayouts[index()].key); }
QString UiLayout::label() const { return QString::fromUtf8(kLayouts[index()].label); }
QString UiLayout::blurb() const { return QString::fromUtf8(kLayouts[index()].blurb); }
// The group is stored in each layout's row, so moving a layout to another group only changes that
// row.
LayoutGroup UiLayout::group() const { return kLayouts[index()].group; }

// The comparison is exact and case-sensitive. An empty, unknown or differently cased key such as
// "Marquee" falls back to marquee, the same value the default constructor gives.
UiLayout UiLayout::fromKey(const QString &key) {
    for (int i = 0; i < int(std::size(kLayouts)); ++i)
        if (key == QLatin1String(kLayouts[i].key)) return Value(i);
    return marquee;
}

const QList<UiLayout> &UiLayout::all() {
    // Holds one entry per table row, in registry order.
    static const QList<UiLayout> list = [] {
        QList<UiLayout> l;
        for (int i = 0; i < int(std::size(kLayouts)); ++i) l.append(Value(i));
        return l;
    }();
    return list;
}

} // namespace kv
