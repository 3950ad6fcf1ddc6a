#pragma once
// The native side of the application-icon channel on the desktop: the PNG it receives becomes
// the icon of every window of the running application.
#include "system/app_info.h"

namespace kv {

class DockIconChannel final : public AppIconChannel {
public:
    // "setDockIcon" with PNG bytes: true when the picture was decoded and set. Any other method
    // has no handler here (no answer). Without a GUI application object the answer is false.
    QCoro::Task<std::optional<bool>> invoke(QString method, QByteArray argument) override;
};

} // namespace kv
