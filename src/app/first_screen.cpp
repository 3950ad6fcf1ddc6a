/*
 * Picks the window's first screen from a set of state facts in a fixed order: onboarding, then the
 * profile picker, then setup, then the shell. It also gives each screen a stable name.
 */
#include "first_screen.h"

namespace kv {

bool needsOnboarding(const FirstScreenFacts &f) {
    return !f.onboarded && !f.hasSources && !f.hasCurrent;
}

bool needsProfilePick(const FirstScreenFacts &f) {
    return f.profileCount >= 2 && !f.profilePicked;
}

FirstScreen firstScreen(const FirstScreenFacts &f) {
    if (needsOnboarding(f)) return FirstScreen::onboarding;
    if (needsProfilePick(f)) return FirstScreen::profilePicker;
    // A running or failed load sends even an active source to setup. For example, hasCurrent true
    // with loading true gives setup, not shell.
    if (!f.hasCurrent || f.loadFailed || f.loading) return FirstScreen::setup;
    return FirstScreen::shell;
}

QString firstScreenKey(FirstScreen s) {
    switch (s) {
    case FirstScreen::onboarding:
        return QStringLiteral("onboarding");
    case FirstScreen::profilePicker:
        return QStringLiteral("profilePicker");
    case FirstScreen::setup:
        return QStringLiteral("setup");
    case FirstScreen::shell:
        return QStringLiteral("shell");
    }
    return QStringLiteral("shell");
}

} // namespace kv
