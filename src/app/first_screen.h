#pragma once
// Which screen the window shows first, decided from the state objects alone on every change.
// Screens switch through the state's notifications: adding a source, the end of a load, a profile
// pick or the end of onboarding change the answer; no screen is pushed.
#include <QString>

namespace kv {

enum class FirstScreen { onboarding, profilePicker, setup, shell };

// The facts the rule reads.
struct FirstScreenFacts {
    bool onboarded = false;  // the setting "onboarded"
    bool hasSources = false; // saved providers exist
    bool hasCurrent = false; // a source is active
    int profileCount = 1;
    bool profilePicked = false; // a profile was picked in this run
    bool loadFailed = false;    // the last foreground load failed
    bool loading = false;       // a foreground load runs
};

// Not onboarded, no saved source and no active one.
bool needsOnboarding(const FirstScreenFacts &f);
// Two or more profiles and none picked in this run.
bool needsProfilePick(const FirstScreenFacts &f);

// Onboarding when it is needed; else the profile picker when a pick is needed; else the setup
// screen while there is no active source, the last load failed or a load runs; else the shell.
FirstScreen firstScreen(const FirstScreenFacts &f);

// "onboarding", "profilePicker", "setup", "shell": the screen's name in tests and logs (QML switches
// on RootView::Screen).
QString firstScreenKey(FirstScreen s);

} // namespace kv
