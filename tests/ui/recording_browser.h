#pragma once
// A browser launcher for tests: keeps each address it is asked to open and opens nothing. It is
// the process's launcher while it lives.
#include "platform/browser_launcher.h"

#include <QList>
#include <QUrl>

namespace kv::test {

class RecordingBrowser : public BrowserLauncher {
public:
    QList<QUrl> opened;

    RecordingBrowser() { BrowserLauncher::replace(this); }
    ~RecordingBrowser() override { BrowserLauncher::replace(nullptr); }
    RecordingBrowser(const RecordingBrowser &) = delete;
    RecordingBrowser &operator=(const RecordingBrowser &) = delete;

    bool open(const QUrl &address) override {
        opened << address;
        return true;
    }
};

} // namespace kv::test
