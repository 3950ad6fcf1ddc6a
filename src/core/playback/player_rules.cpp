/*
 * Implements the player rules that need no window: the queue start, the channel zapper with its
 * deferred tunes and typed numbers, picture shapes, the remote key map and the viewer's error
 * sentences. stepBy, jumpTo and typeDigit only set a pending target and a deadline on the core
 * clock's monotonic stopwatch. due() turns passed deadlines into a tune request, and the owner
 * reports the actual switch back through tuned(), which alone records the last channel. decideKey
 * works on names produced by keyEventName, so a platform key is named first and then decided.
 */
#include "player_rules.h"

#include "l10n/l10n.h"
#include "library/channel_filter.h"
#include "net/provider_url.h"
#include "util/clock.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace kv {

// The first entry whose key equals the picked item's gives the index; null entries are passed
// over.
QueueStart queueStart(const MediaItem &item, const ItemList &queue) {
    if (queue.size() < 2) return {};
    const QString key = item.key();
    for (qsizetype i = 0; i < queue.size(); ++i)
        if (queue[i] && queue[i]->key() == key) return {queue, int(i)};
    return {};
}

// Steps from the pending target when there is one, so quick presses add up. The double modulo
// keeps negative results in range: with count 10, start 0 and delta -1, (-1 % 10 + 10) % 10 gives
// 9. A count of 0 or less returns 0 and leaves pending untouched.
int Zap::step(int current, int delta, int count) {
    if (count <= 0) return 0;
    const int start = pending.value_or(current);
    const int target = ((start + delta) % count + count) % count;
    pending = target;
    return target;
}

// Returns and clears the target, so each pending step is handed out at most once.
std::optional<int> Zap::take() {
    std::optional<int> out = pending;
    pending.reset();
    return out;
}

namespace {

qint64 nowMono() {
    return clock().monotonicMs();
}

QString positionFlash(int position, const QString &name) {
    return QString::number(position + 1) + QStringLiteral(" · ") + name;
}

} // namespace

// The index is clamped into the new list (0 when it is empty). The last channel and anything
// pending are dropped, because their positions belong to the old queue.
void ChannelZapper::setQueue(const QStringList &names, int index) {
    m_names = names;
    m_channels = ItemList();
    m_index = names.isEmpty() ? 0 : std::clamp(index, 0, int(names.size()) - 1);
    m_last.reset();
    cancel();
}

// Clears the names so that count() and nameAt() read from the channel list instead.
void ChannelZapper::setQueue(const ItemList &channels, int index) {
    m_names.clear();
    m_channels = channels;
    m_index = channels.isEmpty() ? 0 : std::clamp(index, 0, int(channels.size()) - 1);
    m_last.reset();
    cancel();
}

// Each press moves the deadline to 450 ms from now, so a run of presses tunes only once, 450 ms
// after the last press. The flash shows the target's 1-based number and name.
ZapOutcome ChannelZapper::stepBy(int delta) {
    if (!hasQueue()) return {};
    const int target = m_zap.step(m_index, delta, count());
    m_zapAt = nowMono() + kStepGraceMs;
    return {positionFlash(target, nameAt(target)), std::nullopt};
}

// Out-of-range positions do nothing. A valid one replaces any pending step and is tuned 150 ms
// later, with no flash.
ZapOutcome ChannelZapper::jumpTo(int position) {
    if (position < 0 || position >= count()) return {};
    m_zap.pending = position;
    m_zapAt = nowMono() + kJumpGraceMs;
    return {};
}

// m_last is set only by tuned() and cleared by setQueue, so before the first switch this shows the
// no-previous flash. The range check keeps the jump inside the current count.
ZapOutcome ChannelZapper::goLast() {
    if (m_last && *m_last >= 0 && *m_last < count()) return jumpTo(*m_last);
    return {kv::tr(QStringLiteral("No previous channel yet")), std::nullopt};
}

// Up to four digits accumulate, and a fifth starts a new number holding only itself: after 1, 2,
// 3, 4, typing 5 leaves "5". Each digit restarts the 1800 ms deadline and asks for the controls to
// be hidden.
ZapOutcome ChannelZapper::typeDigit(QChar digit) {
    if (!hasQueue() || !digit.isDigit()) return {};
    m_typed = m_typed.size() < kMaxDigits ? m_typed + digit : QString(digit);
    m_digitAt = nowMono() + kDigitMs;
    ZapOutcome out;
    out.hideControls = true;
    return out;
}

// The mapping from digits to a position is left to channelIndexForDigits, given the current count.
std::optional<int> ChannelZapper::typedTarget() const {
    if (m_typed.isEmpty()) return std::nullopt;
    return channelIndexForDigits(m_typed, count());
}

// The deadline and the digits are cleared before acting, so a number is committed once. Digits
// that name no channel give a flash; digits naming the current channel do nothing; any other
// target goes through jumpTo and waits its 150 ms grace.
ZapOutcome ChannelZapper::commitTyped() {
    m_digitAt.reset();
    if (m_typed.isEmpty()) return {};
    const std::optional<int> target = typedTarget();
    const QString digits = m_typed;
    m_typed.clear();
    if (!target) return {QStringLiteral("No channel ") + digits, std::nullopt};
    if (*target != m_index) return jumpTo(*target);
    return {};
}

// Digits are committed first. The jump they cause sets a deadline 150 ms later, so it fires on a
// later call, not this one. A passed zap deadline hands over the pending target, which asks for a
// tune only when it differs from the current index; a commit's flash stays in out alongside it.
ZapOutcome ChannelZapper::due() {
    const qint64 now = nowMono();
    ZapOutcome out;
    if (m_digitAt && now >= *m_digitAt) out = commitTyped();
    if (m_zapAt && now >= *m_zapAt) {
        m_zapAt.reset();
        const std::optional<int> target = m_zap.take();
        if (target && *target != m_index) out.tune = target;
    }
    return out;
}

// The earlier of the two deadlines when both are set, otherwise whichever one is set.
std::optional<qint64> ChannelZapper::nextDeadline() const {
    if (m_zapAt && m_digitAt) return std::min(*m_zapAt, *m_digitAt);
    return m_zapAt ? m_zapAt : m_digitAt;
}

// A tune to the current position is ignored, so tuning the same channel again does not overwrite
// the last channel.
void ChannelZapper::tuned(int position) {
    if (position == m_index) return;
    m_last = m_index;
    m_index = position;
}

// Clears the step, the typed digits and both deadlines, but keeps the index and the last channel.
void ChannelZapper::cancel() {
    m_zap.pending.reset();
    m_zapAt.reset();
    m_typed.clear();
    m_digitAt.reset();
}

std::optional<QChar> digitOfKey(const QString &label) {
    if (label.size() == 1 && label[0] >= u'0' && label[0] <= u'9') return label[0];
    return std::nullopt;
}

// Negative input counts as zero, and fractions of a second are dropped. 3725000 ms gives 1:02:05;
// 65000 ms gives 01:05, with minutes padded to two digits even without hours.
QString formatClock(qint64 ms) {
    const qint64 total = std::max<qint64>(0, ms / 1000);
    const qint64 h = total / 3600, m = (total / 60) % 60, s = total % 60;
    const QString mmss =
        QStringLiteral("%1:%2").arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return h > 0 ? QString::number(h) + u':' + mmss : mmss;
}

// Only the URL's host goes into the label, so the path and query of the stream address are not
// written to the journal.
QString journalBeginLabel(bool live, const QString &url, const QString &decoder) {
    return (live ? QStringLiteral("live") : QStringLiteral("vod")) + QStringLiteral(" host=") +
           QUrl(url).host() + QStringLiteral(" decoder=") + decoder + QStringLiteral(" output=gpu");
}

// The order here is the cycle order. Index 0 ("auto") is shapeIndex's fallback, and nextShape
// wraps from "stretch" back to it.
const QList<PictureShape> &pictureShapes() {
    static const QList<PictureShape> shapes{
        {QStringLiteral("auto"), QStringLiteral("Auto"), ShapeFit::contain, 0.0},
        {QStringLiteral("16:9"), QStringLiteral("16:9"), ShapeFit::contain, 16.0 / 9.0},
        {QStringLiteral("4:3"), QStringLiteral("4:3"), ShapeFit::contain, 4.0 / 3.0},
        {QStringLiteral("fill"), QStringLiteral("Fill the screen"), ShapeFit::cover, 0.0},
        {QStringLiteral("stretch"), QStringLiteral("Stretch"), ShapeFit::fill, 0.0},
    };
    return shapes;
}

int shapeIndex(const QString &aspect) {
    const QList<PictureShape> &shapes = pictureShapes();
    for (qsizetype i = 0; i < shapes.size(); ++i)
        if (shapes[i].key == aspect) return int(i);
    return 0;
}

const PictureShape &nextShape(const QString &aspect) {
    const QList<PictureShape> &shapes = pictureShapes();
    return shapes[(shapeIndex(aspect) + 1) % shapes.size()];
}

// Shapes with a ratio keep their numeric label as it is; only those with ratio 0 are passed to
// kv::tr.
QString shapeLabel(const PictureShape &shape) {
    return shape.ratio > 0 ? shape.label : kv::tr(shape.label);
}

// Digits and letters are computed from Qt's contiguous key codes, so Qt::Key_7 gives "7" and
// Qt::Key_F gives "F". Back shares the name Escape. Keys with no name give an empty string, which
// decideKey leaves unhandled.
QString keyEventName(int qtKey, bool keypad) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return QString(QChar(u'0' + (qtKey - Qt::Key_0)));
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return QString(QChar(u'A' + (qtKey - Qt::Key_A)));
    switch (qtKey) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return QStringLiteral("Escape");
    case Qt::Key_MediaTogglePlayPause:
        return QStringLiteral("MediaPlayPause");
    case Qt::Key_MediaPlay:
        return QStringLiteral("MediaPlay");
    case Qt::Key_MediaPause:
        return QStringLiteral("MediaPause");
    case Qt::Key_MediaNext:
        return QStringLiteral("MediaTrackNext");
    case Qt::Key_MediaPrevious:
        return QStringLiteral("MediaTrackPrevious");
    case Qt::Key_MediaLast:
        return QStringLiteral("MediaLast");
    case Qt::Key_Yellow:
        return QStringLiteral("ColorF2Yellow");
    case Qt::Key_Blue:
        return QStringLiteral("ColorF3Blue");
    case Qt::Key_Menu:
        return QStringLiteral("ContextMenu");
    case Qt::Key_Info:
        return QStringLiteral("Info");
    case Qt::Key_Select:
        return QStringLiteral("Select");
    case Qt::Key_Return:
        return QStringLiteral("Enter");
    case Qt::Key_Enter:
        return keypad ? QStringLiteral("NumpadEnter") : QStringLiteral("Enter");
    case Qt::Key_Space:
        return QStringLiteral("Space");
    case Qt::Key_Left:
        return QStringLiteral("ArrowLeft");
    case Qt::Key_Right:
        return QStringLiteral("ArrowRight");
    case Qt::Key_Up:
        return QStringLiteral("ArrowUp");
    case Qt::Key_Down:
        return QStringLiteral("ArrowDown");
    default:
        return {};
    }
}

// Order matters. A repeat of any key other than the arrows and track keys is swallowed first. The
// global keys act even while the controls are shown. After them, any other key is passed on
// unhandled as scheduleHide while the controls are shown, so Select and the arrows reach the
// focused control.
KeyDecision decideKey(const QString &key, bool repeat, const KeyContext &c) {
    static const QStringList repeating{
        QStringLiteral("ArrowUp"),    QStringLiteral("ArrowDown"),      QStringLiteral("ArrowLeft"),
        QStringLiteral("ArrowRight"), QStringLiteral("MediaTrackNext"), QStringLiteral("MediaTrackPrevious")};
    const auto handled = [](PlayerAction a) { return KeyDecision{a, true, {}}; };
    const auto is = [&key](std::initializer_list<const char *> names) {
        for (const char *n : names)
            if (key == QLatin1String(n)) return true;
        return false;
    };
    if (repeat && !repeating.contains(key)) return handled(PlayerAction::none);

    if (is({"Escape"})) return handled(PlayerAction::back);
    if (is({"MediaPlayPause", "MediaPlay", "MediaPause"})) return handled(PlayerAction::togglePlay);
    if (is({"MediaTrackNext"})) return handled(c.live ? PlayerAction::zapNext : PlayerAction::seekForward30);
    if (is({"MediaTrackPrevious"}))
        return handled(c.live ? PlayerAction::zapPrevious : PlayerAction::seekBack30);
    // Digits type only while a queue exists; without one, a digit falls through to the later
    // rules.
    if (const std::optional<QChar> d = digitOfKey(key); d && c.queue)
        return KeyDecision{PlayerAction::typeDigit, true, *d};
    if (is({"Select", "Enter", "NumpadEnter"}) && c.typed) return handled(PlayerAction::commitTyped);
    if (is({"MediaLast", "L"}) && c.queue) return handled(PlayerAction::goLast);
    if (is({"F", "ColorF2Yellow"})) return handled(PlayerAction::toggleFavorite);
    if (is({"ContextMenu", "Info", "ColorF3Blue", "O"}) && c.live) return handled(PlayerAction::channelMenu);
    if (is({"P", "M"})) return handled(PlayerAction::minimize);
    if (is({"C"}) && c.queue) return handled(PlayerAction::pickChannel);
    if (is({"S"}) && c.skipHint) return handled(PlayerAction::skip);
    if (c.controlsShown) return KeyDecision{PlayerAction::scheduleHide, false, {}};
    // With the controls hidden, Select, Enter and Space skip when a hint is offered, and otherwise
    // toggle play and show the controls.
    if (is({"Select", "Enter", "Space"}))
        return handled(c.skipHint ? PlayerAction::skip : PlayerAction::playAndShow);
    if (is({"ArrowLeft"})) return handled(c.live ? PlayerAction::rewindLive : PlayerAction::seekBack);
    if (is({"ArrowRight"})) return handled(c.live ? PlayerAction::forwardLive : PlayerAction::seekForward);
    // Up and down zap when there is a queue, and otherwise only bring up the controls.
    if (is({"ArrowUp"})) return handled(c.queue ? PlayerAction::zapNext : PlayerAction::showControls);
    if (is({"ArrowDown"})) return handled(c.queue ? PlayerAction::zapPrevious : PlayerAction::showControls);
    return {};
}

} // namespace kv

namespace kv {

// Uses the same 1-based "n · name" form as the zap flash.
QString queueLabel(int position, const QString &name) {
    return QString::number(position + 1) + QStringLiteral(" · ") + name;
}

// The engine text is checked in a fixed order: host look-up failure, HTTP status, no answer, then
// friendlyPlayerError's verdict. Only that last case can advise the software decoder.
PlayerErrorView playerErrorView(const QString &engineText, const QString &what) {
    const TrValues named{{QStringLiteral("what"), what}};
    // A failed host look-up has its own full sentence, which names only the host.
    const PlayerErrorText friendly = friendlyPlayerError(engineText);
    static const QRegularExpression lookup(
        QStringLiteral("Failed to resolve hostname|No address associated with hostname|Name or service not "
                       "known|nodename nor servname"));
    if (lookup.match(engineText).hasMatch())
        return {trf(QStringLiteral("{what} could not be played."), named) + u' ' + friendly.text, false};

    static const QRegularExpression http(QStringLiteral("HTTP error ([45]\\d\\d)"));
    // The first 4xx or 5xx status in the text picks the sentence. 404 and 410 mean no stream at
    // present, the listed refusal codes mean access was refused, 500 and up mean a server fault,
    // and any other 4xx, such as 400, gets the plain turned-down sentence.
    if (const auto m = http.match(engineText); m.hasMatch()) {
        const int code = m.captured(1).toInt();
        const TrValues withCode{{QStringLiteral("what"), what}, {QStringLiteral("code"), code}};
        if (code == 404 || code == 410)
            return {trf(QStringLiteral("The provider has no stream for {what} at the moment (error {code}). It may "
                                       "be off the air, or the provider may have moved it: reloading the source "
                                       "can bring its new address."),
                        withCode),
                    false};
        if (code == 401 || code == 403 || code == 423 || code == 429 || code == 451 || code == 458)
            return {trf(QStringLiteral("The provider refused {what} (error {code}). The subscription may not "
                                       "include it, or another device may be using the connection."),
                        withCode),
                    false};
        if (code >= 500)
            return {trf(QStringLiteral("The provider's server failed to send {what} (error {code}). Try again "
                                       "in a moment."),
                        withCode),
                    false};
        return {trf(QStringLiteral("The provider's server turned down the request for {what} (error {code})."),
                    withCode),
                false};
    }
    static const QRegularExpression noAnswer(
        QStringLiteral("Connection (refused|timed out|reset)|Network is unreachable|No route to host"));
    if (noAnswer.match(engineText).hasMatch())
        return {trf(QStringLiteral("The server of {what} did not answer. Check your connection, then try "
                                   "again."),
                    named),
                false};
    // Reached only when none of the patterns matched. friendly.suggestDecoder alone decides
    // between the off-the-air sentence and advising the software decoder.
    if (!friendly.suggestDecoder)
        return {trf(QStringLiteral("{what} could not be opened. The stream may be off the air right now."),
                    named),
                false};
    return {trf(QStringLiteral("{what} could not be played on this device."), named), true};
}

} // namespace kv
