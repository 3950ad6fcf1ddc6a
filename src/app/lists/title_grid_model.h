#pragma once
// The titles of a saved list as a list model over the catalogue's own items, for a grid of tiles.
// Roles: `tile` (tileItem), `key`, `name`, `favorite`, `live`. A new list changes the rows in place
// (the grid keeps its tiles and gives them their new items); the same list only renews the marks.
#include "followed_app.h"
#include "item_rows_model.h"
#include "models/media.h"
#include "state/app_state.h"

#include <QtQml/qqmlregistration.h>

namespace kv {

class TitleGridModel : public kv::ItemRowsModel {
    Q_OBJECT
    QML_ANONYMOUS
    // The state it reads: by default the application's.
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY appChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY titlesChanged FINAL)

public:
    enum Role { FavoriteRole = OwnRole, LiveRole };

    explicit TitleGridModel(QObject *parent = nullptr);

    AppState *app() const;
    void setApp(AppState *app);
    const ItemList &titles() const { return m_items; }

    // The row of a title's key; -1 when it is not shown.
    Q_INVOKABLE int indexOfKey(const QString &key) const;
    Q_INVOKABLE QString keyAt(int row) const;
    Q_INVOKABLE QString nameAt(int row) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void appChanged();
    void titlesChanged();

protected:
    // Works everything out again from the state (the subclass's own fields and setTitles).
    virtual void rebuild() = 0;
    void setTitles(const ItemList &items);
    MediaItemPtr itemAt(int row) const;
    // Starts following the state; subclasses call it at the end of their constructor.
    void follow();

private:
    FollowedApp m_app;
};

} // namespace kv
