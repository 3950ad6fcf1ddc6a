#pragma once
// The people who share the application: the profiles, the current one, and the family PIN that
// guards locked profiles, the way out of a kids profile and the settings of a kids profile.
// Every changing operation saves first and then emits `changed`.
#include "models/profile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QCoro/QCoroTask>
#include <optional>

namespace kv {

class PrefsStore;

enum class PinResult { ok, wrong, lockedOut };

class ProfilesState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentId READ currentId NOTIFY changed)
    Q_PROPERTY(QString currentName READ currentName NOTIFY changed)
    Q_PROPERTY(bool currentKids READ currentKids NOTIFY changed)
    Q_PROPERTY(QVariantList profiles READ profileList NOTIFY changed)
    Q_PROPERTY(bool hasPin READ hasPin NOTIFY changed)
    Q_PROPERTY(bool needsPick READ needsPick NOTIFY changed)
    Q_PROPERTY(bool settingsLocked READ settingsLocked NOTIFY changed)

public:
    explicit ProfilesState(QObject *parent = nullptr);

    // Loads the profiles and the PIN from the store (the process-wide one when none is given).
    QCoro::Task<> init(PrefsStore *store = nullptr);
    // Reads the profiles and the PIN again after a sync run wrote them; keeps this device's
    // current profile when it still exists.
    void reload();

    const QList<Profile> &profiles() const { return m_profiles; }
    // The profile whose id is current, else the first one.
    Profile current() const;

    Q_INVOKABLE void select(const QString &id);
    Profile add(const QString &name, bool kids);
    Q_INVOKABLE bool remove(const QString &id);
    void update(const Profile &profile);

    Q_INVOKABLE void setPin(const QString &pin);
    Q_INVOKABLE void clearPin();
    PinResult checkPin(const QString &pin);
    // Seconds left of a lock-out, rounded up; 0 when there is none.
    Q_INVOKABLE int lockedSeconds() const;
    static QString hashPin(const QString &pin, const QString &salt);

    bool hasPin() const { return m_pinHash.has_value(); }
    bool needsPick() const;
    bool needsPinToEnter(const Profile &profile) const;
    bool settingsLocked() const;
    Q_INVOKABLE void openSettings();

    // For QML.
    QString currentId() const { return current().id; }
    QString currentName() const { return current().name; }
    bool currentKids() const { return current().kids; }
    QVariantList profileList() const;
    Q_INVOKABLE QVariantMap addProfile(const QString &name, bool kids);
    Q_INVOKABLE void updateProfile(const QString &id, const QString &name, bool kids, bool locked, bool ownSettings);
    Q_INVOKABLE int checkPinCode(const QString &pin) { return int(checkPin(pin)); }
    Q_INVOKABLE bool needsPinFor(const QString &id) const;

    // The store in use; null before init.
    PrefsStore *store() const { return m_store; }

Q_SIGNALS:
    void changed();

private:
    void save();
    void readFromStore(bool keepCurrent);
    const Profile *find(const QString &id) const;

    QList<Profile> m_profiles;
    QString m_currentId = QStringLiteral("main");
    std::optional<QString> m_pinHash;
    std::optional<QString> m_pinSalt;
    bool m_picked = false;
    std::optional<qint64> m_settingsUntil;  // monotonic milliseconds
    int m_wrongPins = 0;
    std::optional<qint64> m_lockedUntil;    // monotonic milliseconds
    PrefsStore *m_store = nullptr;
};

} // namespace kv
