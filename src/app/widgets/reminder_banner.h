#pragma once
// The reminder host's logic: the banner of the reminder the application state raised (title, how
// soon it starts, channel), its 60-second hide timer restarted at every change of the state while
// it shows, "Watch" and dismiss; and the channel of a tapped reminder notification (`pendingOpen`),
// opened as soon as the library finds it.
//
// A channel opens through the item router (behind the navigation guard): the first live channel
// with the key among the shown library's, else among the whole catalogue's (hidden channels too),
// with the shown live channels as the zapping queue.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;

class ReminderBanner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showing READ showing NOTIFY bannerChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY bannerChanged FINAL)
    Q_PROPERTY(QString detail READ detail NOTIFY bannerChanged FINAL)
    Q_PROPERTY(QString channelKey READ channelKey NOTIFY bannerChanged FINAL)
public:
    static constexpr int kHideMs = 60000;

    explicit ReminderBanner(QObject *parent = nullptr);

    // By default the application's state.
    void setAppState(AppState *state);

    bool showing() const;
    QString title() const;
    QString detail() const;
    QString channelKey() const;

    Q_INVOKABLE void watch();
    Q_INVOKABLE void dismiss();
    // Opens the live channel with that key; false when none was found.
    Q_INVOKABLE bool openReminderChannel(const QString &key);
    // The hide timer (tests).
    const QTimer &hideTimer() const { return m_hide; }

Q_SIGNALS:
    void bannerChanged();

private:
    void onStateChanged();
    void tryPending(const QString &key);

    QPointer<AppState> m_state;
    QMetaObject::Connection m_link;
    QTimer m_hide;
    bool m_pendingQueued = false;
};

} // namespace kv
