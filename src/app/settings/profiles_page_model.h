#pragma once
// The Profiles page: the profiles in their order with their tags, adding one (at most eight),
// renaming, switching the flags of one, deleting one with its personal data, and the family PIN.
// Rebuilt whenever the profiles change.
#include "models/profile.h"
#include "state/app_state.h"
#include "state/profiles_state.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kv {

namespace profilespage {

// The most profiles the page adds.
inline constexpr int kMaxProfiles = 8;
// The most characters of a profile name typed on the page.
inline constexpr int kMaxNameLength = 20;

// The tags of a profile row, translated and joined by " · ": "Kids", "PIN to open" (locked while a
// PIN is set), "Own settings"; "Own My List, history and resume positions" when none applies.
QString tags(const Profile &profile, bool hasPin);
// The text of a name field as it is typed: the first letter of every word in capitals, at most
// kMaxNameLength characters.
QString capitaliseWords(const QString &text);

} // namespace profilespage

class ProfilesPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::ProfilesState *profiles READ profiles WRITE setProfiles NOTIFY changed FINAL)
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY changed FINAL)
    // One map per profile, in order: id, name, title (the name, "  ·  in use" for the current one),
    // subtitle (the tags), current.
    // (Told apart from the other changes, so that the rows are made anew only when they differ.)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged FINAL)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed FINAL)
    Q_PROPERTY(QString addSubtitle READ addSubtitle NOTIFY changed FINAL)
    Q_PROPERTY(bool hasPin READ hasPin NOTIFY changed FINAL)
    Q_PROPERTY(int maxNameLength READ maxNameLength CONSTANT FINAL)

public:
    explicit ProfilesPageModel(QObject *parent = nullptr);

    ProfilesState *profiles() const { return m_profiles; }
    void setProfiles(ProfilesState *profiles);
    AppState *app() const { return m_app; }
    void setApp(AppState *app);
    QVariantList rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    bool canAdd() const { return count() < profilespage::kMaxProfiles; }
    QString addSubtitle() const;
    bool hasPin() const { return m_profiles && m_profiles->hasPin(); }
    int maxNameLength() const { return profilespage::kMaxNameLength; }

    // The profile as the edit dialog shows it: id, name, kids, locked, ownSettings, current, and
    // found (false when it is gone; the other members are then empty).
    Q_INVOKABLE QVariantMap profile(const QString &id) const;
    // Adds a profile with the name as typed; gives the message to show after it ("" for none).
    Q_INVOKABLE QString add(const QString &name, bool kids);
    // Renames the profile to the trimmed text; false (nothing changes) when that is empty.
    Q_INVOKABLE bool rename(const QString &id, const QString &name);
    // Sets one flag of the profile: "kids", "ownSettings" or "locked".
    Q_INVOKABLE void setFlag(const QString &id, const QString &flag, bool on);
    // Deletes the profile and, when it went, its personal data; false when it stays (the last one).
    Q_INVOKABLE bool remove(const QString &id);
    Q_INVOKABLE void setPin(const QString &pin);
    Q_INVOKABLE void clearPin();
    Q_INVOKABLE QString capitaliseWords(const QString &text) const { return profilespage::capitaliseWords(text); }

Q_SIGNALS:
    void changed();
    void rowsChanged();

private:
    void rebuild();
    const Profile *find(const QString &id) const;

    QPointer<ProfilesState> m_profiles;
    QPointer<AppState> m_app;
    QMetaObject::Connection m_conn;
    QVariantList m_rows;
};

} // namespace kv
