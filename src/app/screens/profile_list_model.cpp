/*
 * Lists the profiles of a ProfilesState as a flat model, resetting every row whenever that state
 * reports a change or a different state is set. The rows are read live from the state and are
 * never copied. A cached row count lets count notify only when the number of rows differs after a
 * reset.
 */
#include "profile_list_model.h"
#include "state/profiles_state.h"

namespace kv {

ProfileListModel::ProfileListModel(QObject *parent) : QAbstractListModel(parent) {}

// The change runs between beginResetModel and endResetModel, so views never read rows of a
// half-swapped source; the new row count is compared with the cached one only after the reset
// ends.
template <typename F> void ProfileListModel::resetAround(F change) {
    beginResetModel();
    change();
    endResetModel();
    if (rowCount() != m_count) {
        m_count = rowCount();
        Q_EMIT countChanged();
    }
}

void ProfileListModel::setProfiles(ProfilesState *profiles) {
    if (m_profiles == profiles) return;
    disconnect(m_connection);
    // The new connection is made before the swap; reset then reads whichever pointer m_profiles
    // holds when the state changes.
    if (profiles) m_connection = connect(profiles, &ProfilesState::changed, this, &ProfileListModel::reset);
    resetAround([&] { m_profiles = profiles; });
    Q_EMIT profilesChanged();
}

void ProfileListModel::reset() {
    resetAround([] {});
}

int ProfileListModel::rowCount(const QModelIndex &parent) const {
    // With no state set, or for any child index, there are no rows, which keeps the model flat.
    if (parent.isValid() || !m_profiles) return 0;
    return int(m_profiles->profiles().size());
}

QVariant ProfileListModel::data(const QModelIndex &index, int role) const {
    // checkIndex rejects invalid indexes and child indexes, so the row is within the profile list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Profile &p = m_profiles->profiles().at(index.row());
    switch (role) {
    case IdRole:
        return p.id;
    // DisplayRole gives the name, the same value as the name role.
    case Qt::DisplayRole:
    case NameRole:
        return p.name;
    case KidsRole:
        return p.kids;
    case LockedRole:
        return p.locked;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfileListModel::roleNames() const {
    return {{IdRole, "profileId"}, {NameRole, "name"}, {KidsRole, "kids"}, {LockedRole, "locked"}};
}

} // namespace kv
