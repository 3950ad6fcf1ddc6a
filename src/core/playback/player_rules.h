#pragma once
// The rules of the full-screen player that need no window: where a session starts in its queue,
// the pending channel step, typed channel numbers with their deadlines, the remote key map, the
// picture shapes, the clock format of the overlay and the journal's begin line. Time is read from
// the core clock's monotonic stopwatch, so tests drive it with a manual clock.
#include "models/media.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kv {

// Where a session plays: the queue it zaps through and the position in it. A picked item that is
// not in the queue plays itself with no queue; a queue of fewer than two entries is none.
struct QueueStart {
    ItemList queue;
    int index = 0;
};
QueueStart queueStart(const MediaItem &item, const ItemList &queue);

// The pending channel step: the position stepped to but not yet tuned.
struct Zap {
    std::optional<int> pending;
    // (pending, else current) + delta, wrapped into 0 … count − 1; stored and returned.
    int step(int current, int delta, int count);
    std::optional<int> take();
};

// What a zapping operation asks of the player.
struct ZapOutcome {
    QString flash;           // a message for the toast bar; empty for none
    std::optional<int> tune; // switch to this queue position now
    bool hideControls = false;
};

// Channel stepping, the last-channel jump and typed numbers over a queue of channel names. The
// owner calls `due()` when `nextDeadline()` has come (and at any time: nothing happens before).
class ChannelZapper {
public:
    static constexpr qint64 kStepGraceMs = 450;
    static constexpr qint64 kJumpGraceMs = 150;
    static constexpr qint64 kDigitMs = 1800;
    static constexpr int kMaxDigits = 4;

    void setQueue(const QStringList &names, int index);
    // The channels of a player's queue: their names are read from the shared list, not copied.
    void setQueue(const ItemList &channels, int index);
    int index() const { return m_index; }
    std::optional<int> lastIndex() const { return m_last; }
    int count() const { return int(m_channels.isEmpty() ? m_names.size() : m_channels.size()); }
    bool hasQueue() const { return count() > 0; }
    std::optional<int> pending() const { return m_zap.pending; }
    // The shared list given to setQueue (empty when names were given).
    const ItemList &channels() const { return m_channels; }

    // One step (+1 next, −1 previous); repeated steps inside the grace period add up.
    ZapOutcome stepBy(int delta);
    // To a queue position after the short grace.
    ZapOutcome jumpTo(int position);
    // Back to the channel before the last tune.
    ZapOutcome goLast();
    // A typed digit ('0'…'9'); a fifth digit starts a new number.
    ZapOutcome typeDigit(QChar digit);
    // Ends the typed number now: to its position, or a flash when it names none.
    ZapOutcome commitTyped();
    // Fires what is due at the stopwatch's present reading.
    ZapOutcome due();
    // The stopwatch reading of the next deadline (zap or digits), none when nothing waits.
    std::optional<qint64> nextDeadline() const;
    // The player switched to `position`: the old one becomes the last channel.
    void tuned(int position);

    const QString &typed() const { return m_typed; }
    // The channel the typed digits point to, or none.
    std::optional<int> typedTarget() const;
    // Forgets anything pending (the view ends).
    void cancel();

private:
    QString nameAt(int position) const {
        return m_channels.isEmpty() ? m_names[position] : m_channels[position]->name;
    }

    QStringList m_names;
    ItemList m_channels;
    int m_index = 0;
    std::optional<int> m_last;
    Zap m_zap;
    std::optional<qint64> m_zapAt;
    QString m_typed;
    std::optional<qint64> m_digitAt;
};

// The digit a key label stands for: a single character from "0123456789".
std::optional<QChar> digitOfKey(const QString &label);

// The overlay's clock: mm:ss, h:mm:ss from an hour up.
QString formatClock(qint64 ms);

// The crash journal's begin label: "live host=… decoder=… output=gpu".
QString journalBeginLabel(bool live, const QString &url, const QString &decoder);

// --- Playback errors ---

// What the error banner says about a stream that failed: a sentence for the viewer that names
// what failed (`what`: a channel's number and name, or a title) and the kind of failure, never the
// engine's own wording nor the stream's address; and whether to advise the software decoder. The
// engine text is read as the player reports it (a failed host look-up, a refused or unanswered
// connection, an HTTP status, a stream that would not open, anything else: a decoding problem).
struct PlayerErrorView {
    QString message;
    bool suggestDecoder = false;
};
PlayerErrorView playerErrorView(const QString &engineText, const QString &what);

// How the player names a queue position to the viewer: its number from 1, a middle dot, the name.
QString queueLabel(int position, const QString &name);

// --- Picture shapes ---

enum class ShapeFit { contain, fill, cover };
struct PictureShape {
    QString key;
    QString label; // English; "Auto", "Fill the screen" and "Stretch" are translated when shown
    ShapeFit fit;
    double ratio; // 0: the stream's own
};
const QList<PictureShape> &pictureShapes();
// The shape of the `aspect` setting; an unknown value gives "auto".
int shapeIndex(const QString &aspect);
// The shape after it ("stretch" is followed by "auto").
const PictureShape &nextShape(const QString &aspect);
// The label as shown (translated where the table says so).
QString shapeLabel(const PictureShape &shape);

// --- Key map ---

enum class PlayerAction {
    none, // handled, nothing to do (a swallowed repeat, an arrow of a later feature)
    back, // the Back rule
    togglePlay,
    zapNext,
    zapPrevious,
    seekForward30,
    seekBack30,
    typeDigit,
    commitTyped,
    goLast,
    toggleFavorite,
    channelMenu,
    minimize,
    pickChannel,
    skip,
    scheduleHide, // not handled: the key goes on to the focus system
    playAndShow,  // toggle play and pause, then show the controls
    seekBack,     // by the setting seekSecs (films)
    seekForward,
    rewindLive, // live, by seekSecs
    forwardLive,
    showControls,
    ignored, // not handled
};

struct KeyContext {
    bool controlsShown = true;
    bool live = false;
    bool queue = false; // a queue is given (2 or more entries)
    bool typed = false; // digits are typed
    bool skipHint = false;
};

struct KeyDecision {
    PlayerAction action = PlayerAction::ignored;
    bool handled = false;
    QChar digit; // for typeDigit
};

// The UI Events name of a Qt key ("Escape", "ArrowUp", "MediaTrackNext", "ColorF2Yellow", "7",
// "F", ...); `keypad` marks the number pad's Enter ("NumpadEnter").
QString keyEventName(int qtKey, bool keypad);
// The key map for a key-down (or key-repeat when `repeat`) event.
KeyDecision decideKey(const QString &key, bool repeat, const KeyContext &context);

} // namespace kv
