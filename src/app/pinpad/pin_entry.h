#pragma once
// The PIN pad's entry: up to four digits; the fourth is checked at once. `check` mode asks the
// profiles store ("Wrong PIN", or the lock-out with the seconds left, even for the right PIN while
// it lasts); `choose` accepts any four digits; `repeat` only the same four as `first` ("The two PINs
// do not match"). On an error the entry empties so the user starts again; the error stays until the
// next digit.
#include "state/profiles_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kv {

class PinEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString entered READ entered NOTIFY changed FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    Q_PROPERTY(QString error READ error NOTIFY changed FINAL)
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged FINAL)
    Q_PROPERTY(QString first READ first WRITE setFirst NOTIFY modeChanged FINAL)
public:
    enum Mode { Check, Choose, Repeat };
    Q_ENUM(Mode)
    static constexpr int kLength = 4;

    explicit PinEntry(QObject *parent = nullptr);

    QString entered() const { return m_entered; }
    int count() const { return int(m_entered.size()); }
    QString error() const { return m_error; }
    Mode mode() const { return m_mode; }
    void setMode(Mode m);
    QString first() const { return m_first; }
    void setFirst(const QString &pin);
    // By default the application's profiles store.
    void setProfiles(ProfilesState *profiles) { m_profiles = profiles; }

    // Types one digit ("0".."9"); anything else is ignored.
    Q_INVOKABLE void type(const QString &digit);
    Q_INVOKABLE void back();
    // A key-down from the keyboard or remote: a single digit character types it, Backspace
    // removes one; true when it was handled.
    Q_INVOKABLE bool key(int key, const QString &text);

    // The error text for a complete entry, empty when accepted.
    QString check(const QString &pin);

Q_SIGNALS:
    void changed();
    void modeChanged();
    void accepted(const QString &pin);

private:
    QString m_entered;
    QString m_error;
    Mode m_mode = Check;
    QString m_first;
    QPointer<ProfilesState> m_profiles;
    bool m_done = false;
};

} // namespace kv
