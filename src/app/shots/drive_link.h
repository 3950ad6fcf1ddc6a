#pragma once
// End-to-end tests drive the real application through this link: with KV_DRIVE=<socket path> in
// the environment the application connects (as a client; it listens on nothing) to the test's
// local server once its window shows, and answers one line for each command line. The path must
// be absolute and lie in a folder that is the user's alone (0700, not a link): a bare name would
// be looked up in the shared temporary folder, where another user could take it first and drive
// this instance; anything else is refused with a log line and the application runs without the
// link. Left out of a build configured with KV_TEST_HOOKS=OFF. The commands:
//   screen                     the first screen's key ("onboarding", "setup", "shell", ...)
//   channels                   the number of live channels shown
//   source                     the current source's name
//   error                      the last load failure ("" when none)
//   page                       the top page's file name without ".qml" ("PlayerScreen"), "" when none
//   tab                        the shell's tab shown ("" off the shell)
//   focused                    the object names of the focused item and its named ancestors,
//                              innermost first ("tile0 browseGrid browse-live tabPage1 ...")
//   model <property>           a property of the top page's model (the player session: playing,
//                              position, title, hasError, typed, ...): "yes"/"no" for a truth,
//                              whole numbers for a number; "" when there is no such property
//   favorites                  the number of entries in My list
//   sync                       "signed out", "busy", "error <text>", "not synced" or "synced <epoch ms>"
//   toast                      the text of the message bar shown last ("" when none was shown)
//   focus <objectName>         puts the focus on the named item (a text field's input); "ok"/"missing"
//   key <Qt key code>          a key press and release on the window
//   type <text>                the text typed, one key per character
// Without KV_DRIVE nothing happens.
#include <QString>

namespace kv {

class DesktopStartup;

void startDriveLinkIfAsked(DesktopStartup &platform);

// The socket path the link may connect to for this KV_DRIVE value: the path (made clean) when it
// is absolute and its folder is private; otherwise the empty text, after a log line saying why.
QString driveLinkPath(const QString &value);

} // namespace kv
