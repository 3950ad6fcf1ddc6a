#include "pellix_rules.h"

#include "net/web_address.h"
#include "picks/companion.h"

namespace kv::pellix {

Route route(const QUrl &companion, const QUrl &target, Frame frame) {
    if (!target.isValid() || target.isEmpty() || target.scheme().isEmpty()) return Route::refuse;
    const QString scheme = target.scheme();
    if (isWebAddress(target)) {
        if (pellixOwnPage(companion, target)) return Route::stay;
        // A frame of the service that shows another site (an embedded trailer) stays a frame: only
        // what would replace the page goes to the browser.
        return frame == Frame::sub ? Route::stay : Route::browser;
    }
    if (frame == Frame::newWindow) return Route::refuse;
    if (scheme == u"about") return Route::stay;
    // Pages a script makes up (data:, blob:) may fill a frame, never the whole view.
    if (scheme == u"data" || scheme == u"blob") return frame == Frame::sub ? Route::stay : Route::refuse;
    return Route::refuse;
}

} // namespace kv::pellix
