#pragma once
// The browser launcher: hands an address to the default browser. The process has one launcher in
// use, the system's unless a test puts a recording one in its place.
#include <QUrl>

namespace kv {

class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;
    // Opens the address in the default browser; false when it was refused or could not be opened.
    virtual bool open(const QUrl &address) = 0;

    // The launcher in use.
    static BrowserLauncher &current();
    // Puts `launcher` in use (not owned; it must outlive its use); nullptr: the system's again.
    static void replace(BrowserLauncher *launcher);
};

// The desktop's URL handler (xdg-open through Qt). Only http and https addresses are handed over:
// any other scheme could start another program (a file manager, a mail client) on the user's behalf.
class SystemBrowserLauncher final : public BrowserLauncher {
public:
    bool open(const QUrl &address) override;
};

} // namespace kv
