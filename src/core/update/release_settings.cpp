// The release settings of this build (KV_RELEASE_FEED and KV_RELEASE_PUBLIC_KEY in the CMake
// cache), compiled into this file alone so that changing them rebuilds nothing else.
#include "update/update_check.h"

#ifndef KV_RELEASE_FEED
#define KV_RELEASE_FEED "https://kestrovane.app"
#endif
#ifndef KV_RELEASE_PUBLIC_KEY
#define KV_RELEASE_PUBLIC_KEY ""
#endif

namespace kv {

QString ReleaseFeed::builtInAddress() { return QStringLiteral(KV_RELEASE_FEED); }

ReleaseKey ReleaseKey::builtIn() { return fromBase64(QByteArrayLiteral(KV_RELEASE_PUBLIC_KEY)); }

} // namespace kv
