#pragma once
// What the root view derives from the state objects: the first screen, the interface language,
// and the facts its screens read (the source, the load, the library's size). Recomputed on every
// change of the application state, the settings and the profiles.
#include "first_screen.h"
#include "startup.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace kv {

class RootView : public QObject {
    Q_OBJECT
    Q_PROPERTY(Screen screen READ currentScreen NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(QString currentSource READ currentSource NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int channelCount READ channelCount NOTIFY changed)
    Q_PROPERTY(int movieCount READ movieCount NOTIFY changed)
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY changed)

public:
    // The screen the window shows, as QML switches on it (RootView.Onboarding, ...).
    enum class Screen {
        Onboarding = int(FirstScreen::onboarding),
        ProfilePicker = int(FirstScreen::profilePicker),
        Setup = int(FirstScreen::setup),
        Shell = int(FirstScreen::shell),
    };
    Q_ENUM(Screen)

    explicit RootView(const StartupStates &states, QObject *parent = nullptr);

    // The facts of the first-screen rule as the state objects hold them now.
    FirstScreenFacts facts() const;
    FirstScreen screen() const { return firstScreen(facts()); }
    Screen currentScreen() const { return Screen(int(screen())); }

    // The shared catalogue the views show; null while nothing is shown.
    CatalogPtr shown() const;
    bool refreshing() const;
    bool loading() const;
    QString currentSource() const;
    QString error() const;
    int channelCount() const;
    int movieCount() const;
    int seriesCount() const;

    // The end of onboarding: "onboarded" becomes true.
    Q_INVOKABLE void finishOnboarding();
    // The onboarding's demo: the built-in catalogue becomes the active source, onboarding ends.
    Q_INVOKABLE void tryDemo();
    // The setup screen's demo: the built-in catalogue becomes the active source.
    Q_INVOKABLE void activateDemo();
    // Today's pictures for the idle screensaver.
    Q_INVOKABLE QStringList screensaverImages() const;

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    StartupStates m_states;
};

} // namespace kv
