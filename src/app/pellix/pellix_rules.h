#pragma once
// Where a navigation of the companion tab's web view may go. The service's own pages stay in the
// view; web pages elsewhere open in the default browser; everything else is refused, and so is any
// address that cannot be read: the view never shows local files, other schemes or pages made up by
// a script as a whole page.
#include <QUrl>

namespace kv::pellix {

// What asks for the navigation: the page itself, a frame inside it, or a new window (a link with a
// target, window.open).
enum class Frame { main, sub, newWindow };

enum class Route {
    stay,    // the view goes on (a new window's address loads in the view itself)
    browser, // the default browser opens it; the view stays where it is
    refuse,  // nothing happens; the view stays where it is
};

// `companion`: the service's start address.
Route route(const QUrl &companion, const QUrl &target, Frame frame);

} // namespace kv::pellix
