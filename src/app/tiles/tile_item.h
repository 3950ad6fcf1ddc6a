#pragma once
// One catalogue item as the tiles see it: a value that QML passes around (`tileItem`), holding the
// shared immutable item.
#include "models/media.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kv {

class TileItem {
    Q_GADGET
    QML_VALUE_TYPE(tileItem)
    Q_PROPERTY(bool valid READ valid FINAL)
    Q_PROPERTY(QString key READ key FINAL)
    Q_PROPERTY(QString name READ name FINAL)
    Q_PROPERTY(QString kind READ kind FINAL)
    Q_PROPERTY(bool live READ live FINAL)
public:
    TileItem() = default;
    explicit TileItem(MediaItemPtr item) : m_item(std::move(item)) {}

    bool valid() const { return bool(m_item); }
    QString key() const { return m_item ? m_item->key() : QString(); }
    QString name() const { return m_item ? m_item->name : QString(); }
    QString kind() const { return m_item ? kindName(m_item->kind) : QString(); }
    bool live() const { return m_item && m_item->kind == MediaKind::live; }
    const MediaItemPtr &item() const { return m_item; }

    bool operator==(const TileItem &o) const { return m_item == o.m_item; }
    bool operator!=(const TileItem &o) const { return !(*this == o); }

private:
    MediaItemPtr m_item;
};

} // namespace kv
