/*
 * Persists the window's rectangle and maximized flag under five preference keys and puts them back
 * at start. `read` rejects incomplete or implausible values, `fit` picks a screen and clamps the
 * rectangle onto it, and `restore` joins the two with the screens present now. `save` takes the
 * live geometry only in the normal state, and otherwise keeps the rectangle stored before.
 */
#include "window_place.h"

#include "store/prefs_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace kv::windowplace {

namespace {

const QString kX = QStringLiteral("windowX");
const QString kY = QStringLiteral("windowY");
const QString kWidth = QStringLiteral("windowWidth");
const QString kHeight = QStringLiteral("windowHeight");
const QString kMaximized = QStringLiteral("windowMaximized");

// Far beyond any screen: a stored value outside it is not a place.
constexpr qint64 kLimit = 1 << 20;

} // namespace

std::optional<Place> read(const PrefsStore &store) {
    const auto x = store.getInt(kX), y = store.getInt(kY), w = store.getInt(kWidth), h = store.getInt(kHeight);
    // All four numbers must be stored; any one missing means no place.
    if (!x || !y || !w || !h) return std::nullopt;
    // Coordinates may be negative within the limit; sizes must be positive. E.g. a width of 0 or
    // an x of 2000000 gives nothing.
    if (std::abs(*x) > kLimit || std::abs(*y) > kLimit || *w <= 0 || *h <= 0 || *w > kLimit || *h > kLimit)
        return std::nullopt;
    Place place;
    place.rect = QRect(int(*x), int(*y), int(*w), int(*h));
    // A missing maximized flag reads as not maximized.
    place.maximized = store.getBool(kMaximized).value_or(false);
    return place;
}

void write(PrefsStore &store, const Place &place) {
    store.setInt(kX, place.rect.x());
    store.setInt(kY, place.rect.y());
    store.setInt(kWidth, place.rect.width());
    store.setInt(kHeight, place.rect.height());
    store.setBool(kMaximized, place.maximized);
}

QRect fit(const QRect &saved, const QList<QRect> &available, const QSize &minimum) {
    if (available.isEmpty()) return saved;
    QRect screen = available.constFirst();
    // Starting from the first screen with an area of 0 puts a rectangle that overlaps no screen on
    // the first; a tie keeps the earlier screen, since only a larger area replaces it.
    qint64 bestArea = 0;
    for (const QRect &a : available) {
        const QRect overlap = a.intersected(saved);
        const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            screen = a;
        }
    }
    // The size first grows to the minimum and then shrinks to the screen, so the screen wins when
    // it is smaller than the minimum.
    const int w = std::min(std::max(saved.width(), minimum.width()), screen.width());
    const int h = std::min(std::max(saved.height(), minimum.height()), screen.height());
    // Since w never exceeds the screen's width, the clamp's upper bound is never below its lower
    // one. E.g. screen 0,0 1920x1040, saved x 1800 and width 800: x becomes 1920 - 800 = 1120.
    const int x = std::clamp(saved.x(), screen.left(), screen.left() + screen.width() - w);
    const int y = std::clamp(saved.y(), screen.top(), screen.top() + screen.height() - h);
    return QRect(x, y, w, h);
}

bool restore(QWindow *window, const PrefsStore &store) {
    const std::optional<Place> place = read(store);
    if (!window || !place) return false;
    QList<QRect> available;
    for (const QScreen *screen : QGuiApplication::screens())
        available << screen->availableGeometry();
    // The window's own minimum, raised to at least 480x320.
    window->setGeometry(fit(place->rect, available, window->minimumSize().expandedTo(QSize(480, 320))));
    // The fitted rectangle is set before the window is maximized.
    if (place->maximized) window->showMaximized();
    return true;
}

void save(const QWindow *window, PrefsStore &store) {
    if (!window) return;
    const Qt::WindowStates state = window->windowStates();
    Place place;
    place.maximized = state.testFlag(Qt::WindowMaximized);
    // In these states the window's geometry is not its normal rectangle, so the stored one is
    // kept, or the current position and size when none is stored.
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
        // The rectangle of the normal window stays as saved before (or the window's own size).
        const std::optional<Place> before = read(store);
        place.rect = before ? before->rect : QRect(window->position(), window->size());
        // A minimized window keeps the stored maximized flag instead of taking it from its state.
        if (state.testFlag(Qt::WindowMinimized)) place.maximized = before && before->maximized;
    } else {
        place.rect = window->geometry();
    }
    // An empty rectangle writes nothing, leaving the stored place as it was.
    if (place.rect.width() <= 0 || place.rect.height() <= 0) return;
    write(store, place);
}

} // namespace kv::windowplace
