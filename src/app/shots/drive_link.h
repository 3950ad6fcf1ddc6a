#pragma once
// End-to-end tests drive the real application through this link: with KV_DRIVE=<local socket
// name> in the environment the application connects (as a client; it listens on nothing) to the
// test's local server once its window shows, and answers one line for each command line:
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
//   focus <objectName>         puts the focus on the named item (a text field's input); "ok"/"missing"
//   key <Qt key code>          a key press and release on the window
//   type <text>                the text typed, one key per character
// Without KV_DRIVE nothing happens.
namespace kv {

class DesktopStartup;

void startDriveLinkIfAsked(DesktopStartup &platform);

} // namespace kv
