#pragma once
// The profiles the picker offers, one row per profile in the stored order, with the roles
// `profileId`, `name`, `kids` and `locked`. The rows follow every change of the profiles state.
#include "state/profiles_state.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace kv {

class ProfileListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        kv::ProfilesState *profiles READ profiles WRITE setProfiles NOTIFY profilesChanged REQUIRED FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, KidsRole, LockedRole };

    explicit ProfileListModel(QObject *parent = nullptr);

    ProfilesState *profiles() const { return m_profiles; }
    void setProfiles(ProfilesState *profiles);
    int count() const { return rowCount(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void profilesChanged();
    void countChanged();

private:
    void reset();
    // Resets the rows around a change of what they are read from.
    template <typename F> void resetAround(F change);

    QPointer<ProfilesState> m_profiles;
    QMetaObject::Connection m_connection;
    int m_count = 0;
};

} // namespace kv
