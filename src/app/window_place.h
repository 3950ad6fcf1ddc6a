#pragma once
// The window's size and place between runs: saved to the preferences store when the window
// closes, put back at the next start, moved and shrunk to fit the screens available then (a
// screen unplugged meanwhile, a smaller resolution).
#include <QList>
#include <QRect>
#include <QSize>
#include <optional>

class QWindow;

namespace kv {

class PrefsStore;

namespace windowplace {

struct Place {
    QRect rect;             // the window's own area, without the frame
    bool maximized = false; // the rectangle is then the one it had before
};

// The saved place; nothing when none was saved or what is stored is not a usable rectangle.
std::optional<Place> read(const PrefsStore &store);
void write(PrefsStore &store, const Place &place);

// The saved rectangle fitted to the available areas of the screens: on the screen it overlaps
// most (the first when it overlaps none), no larger than that screen, no smaller than `minimum`
// where the screen allows, and moved so that it lies wholly on it.
QRect fit(const QRect &saved, const QList<QRect> &available, const QSize &minimum = QSize(480, 320));

// Puts the window where the store says, fitted to the screens of now; false when nothing is saved.
bool restore(QWindow *window, const PrefsStore &store);
// Stores the window's place (a maximized or full-screen window keeps the rectangle saved before).
void save(const QWindow *window, PrefsStore &store);

} // namespace windowplace
} // namespace kv
