#pragma once
// NowNext: the programme on now and the one after it for one live channel, for any tile or cell
// that shows a channel. Put it inside the tile (it draws nothing) and bind the texts to it:
//
//   NowNext { id: guide; item: tile.item }
//   Text { text: guide.hasNow ? guide.nowTitle : Tr.tr("Live") }
//
//   item      the channel (a tileItem); anything but a live channel asks for nothing
//   pending   the guide is still being asked for (no answer yet)
//   hasNow, nowTitle, nowStart, nowStop, progress     the running programme (times in epoch ms)
//   hasNext, nextTitle, nextStart, nextStop           the programme after it
//
// The guide comes from the application state's shared short-guide queue: the channel is shown to
// the queue while this item is on screen (visible, with a live channel, in a window) and hidden
// when it leaves the screen, changes channel or is destroyed, so every show is balanced by one
// hide. The programmes are picked again (nowAndNext, at the core clock's present) when the answer
// arrives, when the channel comes back on screen and when the application state notifies; no timer.
#include "guide/short_guide_queue.h"
#include "tiles/tile_item.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;

class NowNext : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::TileItem item READ item WRITE setItem NOTIFY itemChanged FINAL)
    Q_PROPERTY(bool pending READ pending NOTIFY guideChanged FINAL)
    Q_PROPERTY(bool hasNow READ hasNow NOTIFY guideChanged FINAL)
    Q_PROPERTY(QString nowTitle READ nowTitle NOTIFY guideChanged FINAL)
    Q_PROPERTY(double nowStart READ nowStart NOTIFY guideChanged FINAL)
    Q_PROPERTY(double nowStop READ nowStop NOTIFY guideChanged FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY guideChanged FINAL)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY guideChanged FINAL)
    Q_PROPERTY(QString nextTitle READ nextTitle NOTIFY guideChanged FINAL)
    Q_PROPERTY(double nextStart READ nextStart NOTIFY guideChanged FINAL)
    Q_PROPERTY(double nextStop READ nextStop NOTIFY guideChanged FINAL)
    // The channel is shown to the queue now.
    Q_PROPERTY(bool onScreen READ onScreen NOTIFY onScreenChanged FINAL)

public:
    explicit NowNext(QQuickItem *parent = nullptr);
    ~NowNext() override;

    // The state whose queue is asked (by default the application's).
    void setState(AppState *app);

    TileItem item() const { return m_item; }
    void setItem(const TileItem &item);
    bool pending() const { return m_pending; }
    bool hasNow() const { return m_now.has_value(); }
    QString nowTitle() const { return m_now ? m_now->title : QString(); }
    double nowStart() const { return m_now ? double(m_now->start) : 0; }
    double nowStop() const { return m_now ? double(m_now->stop) : 0; }
    double progress() const { return m_progress; }
    bool hasNext() const { return m_next.has_value(); }
    QString nextTitle() const { return m_next ? m_next->title : QString(); }
    double nextStart() const { return m_next ? double(m_next->start) : 0; }
    double nextStop() const { return m_next ? double(m_next->stop) : 0; }
    bool onScreen() const { return !m_shownKey.isEmpty(); }

    // Picks the programmes again from what the queue holds.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void itemChanged();
    void guideChanged();
    void onScreenChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    AppState *app() const;
    void follow();
    // Shows the channel to the queue or hides it, as the item's place on screen asks.
    void sync();
    void release();

    QPointer<AppState> m_app;
    bool m_stateSet = false;
    QPointer<ShortGuideQueue> m_queue;
    QList<QMetaObject::Connection> m_links;
    TileItem m_item;
    QString m_shownKey;
    bool m_pending = false;
    std::optional<EpgEntry> m_now;
    std::optional<EpgEntry> m_next;
    double m_progress = 0;
};

} // namespace kv
