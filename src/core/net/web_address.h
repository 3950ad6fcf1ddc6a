#pragma once
// Whether an address is a web page's, the only kind handed to a browser or shown as a page.
#include <QUrl>

namespace kv {

// A valid http or https address with a host.
inline bool isWebAddress(const QUrl &url) {
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

} // namespace kv
