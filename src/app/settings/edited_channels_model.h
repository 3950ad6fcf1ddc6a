#pragma once
// The edited channels: every channel the profile renamed, hid or pinned, pinned ones first in
// their pinned order, then the other edits in the order they were first made; each row named and
// described as the list shows it, and the moves and undos it offers.
#include "sources/channel_edits.h"
#include "state/app_state.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace kv {

namespace edited {

// The keys of the rows, in order.
QStringList rowKeys(const ChannelEdits &edits);
// The row's title: the new name, else the provider's name of the edit, else the name the library
// gives the key (`libraryName`, empty when the channel is gone), else the key itself.
QString nameOf(const ChannelEdits &edits, const QString &key, const std::function<QString(const QString &)> &libraryName);
// "Pinned (2)  ·  Hidden  ·  Was \"BBC One\"", the parts that apply.
QString statusOf(const ChannelEdits &edits, const QString &key);

} // namespace edited

class EditedChannelsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY changed FINAL)
    // One map per row: key, title, status, icon ("visibility_off", "push_pin", "edit"), canUp, canDown.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)

public:
    explicit EditedChannelsModel(QObject *parent = nullptr);

    AppState *app() const;
    void setApp(AppState *app);
    QVariantList rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    // The row of a key or id; -1 when none.
    Q_INVOKABLE int indexOf(const QString &key) const;
    Q_INVOKABLE void moveUp(const QString &key);
    Q_INVOKABLE void moveDown(const QString &key);
    Q_INVOKABLE void undo(const QString &key);
    Q_INVOKABLE void undoAll();

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    QPointer<AppState> m_app;
    QMetaObject::Connection m_conn;
    QVariantList m_rows;
};

} // namespace kv
