#pragma once
// The settings screen: which sections it lists (those of the table this build has a page for),
// the arrangement (wide, list and page side by side, from 860 logical pixels of width; narrow
// below, one page at a time), the selected section, the own-settings note of the current profile,
// and the lock of a Kids profile while a family PIN is set.
//
// The lock watch: every rebuild that does not show the locked view restarts a one-shot timer of
// 301 seconds while a Kids profile has the settings unlocked, so that the locked view comes back
// at the latest 301 seconds after the last rebuild inside the 300-second unlock window. The screen
// rebuilds when the profiles notify, when the arrangement changes, when another section is
// selected and when the watch fires.
#include "state/profiles_state.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class SettingsScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The profiles; none: never locked and no note.
    Q_PROPERTY(kv::ProfilesState *profiles READ profiles WRITE setProfiles NOTIFY changed FINAL)
    // The keys of the sections this build has a page for; a section without a page is not listed.
    Q_PROPERTY(QStringList available READ available WRITE setAvailable NOTIFY changed FINAL)
    // The width available to the screen, in logical pixels.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY changed FINAL)
    // One map per listed section, in table order: key, title and subtitle (translated), icon.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    Q_PROPERTY(bool wide READ wide NOTIFY changed FINAL)
    Q_PROPERTY(bool locked READ locked NOTIFY changed FINAL)
    // "Layout, text, language ... apply to {name} only." for a profile with its own settings, else "".
    Q_PROPERTY(QString note READ note NOTIFY changed FINAL)
    // The selected section: its index among the listed ones and its key.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed FINAL)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY changed FINAL)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY changed FINAL)
    // Whether the lock watch is pending.
    Q_PROPERTY(bool watching READ watching NOTIFY changed FINAL)

public:
    // The arrangement is wide from this width on.
    static constexpr double wideFrom = 860;
    // The lock watch: one second past the profiles' 300-second unlock window.
    static constexpr int watchMs = 301'000;

    explicit SettingsScreenModel(QObject *parent = nullptr);

    ProfilesState *profiles() const { return m_profiles; }
    void setProfiles(ProfilesState *profiles);
    QStringList available() const { return m_available; }
    void setAvailable(const QStringList &keys);
    double width() const { return m_width; }
    void setWidth(double width);

    QVariantList sections() const { return m_sections; }
    int count() const { return int(m_sections.size()); }
    bool wide() const { return m_width >= wideFrom; }
    bool locked() const { return m_locked; }
    QString note() const { return m_note; }
    int selectedIndex() const { return m_selected; }
    QString selectedKey() const;
    QString selectedTitle() const;
    bool watching() const { return m_watch.isActive(); }
    const QTimer &watchTimer() const { return m_watch; }

    // A tap on a section's tile: it becomes the selected one.
    Q_INVOKABLE void select(int index);
    // A section's tile gained the keyboard focus: in the wide arrangement it becomes the selected
    // one when it is not already; true when the selection changed.
    Q_INVOKABLE bool focusSelect(int index);
    // The title of a listed section by key ("" when not listed).
    Q_INVOKABLE QString titleOf(const QString &key) const;
    // The lock watch fired: the screen rebuilds (and shows the locked view if the window ended).
    void watchFired() { rebuild(); }

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    void runWatch();
    void makeSections();

    QPointer<ProfilesState> m_profiles;
    QMetaObject::Connection m_conn;
    QStringList m_available;
    bool m_availableSet = false;
    double m_width = 0;
    QVariantList m_sections;
    QString m_selectedKey;
    int m_selected = 0;
    bool m_locked = false;
    QString m_note;
    QTimer m_watch;
};

} // namespace kv
