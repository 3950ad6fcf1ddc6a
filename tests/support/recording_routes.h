#pragma once
// Routes for the item router that only write down where it sent each item, for the tests that
// open items: a page or the player as "open <name>" (with the queue it took), a channel page as
// "channel <name>", a message as "message <text>". `opened` also notes the kind of page and the
// size of the queue: "<name> film|series|opened <n>" (the player and the watch page are "opened").
// `keys` and `queues` keep the key of each item opened or played and the size of its queue.
//
//   kv::test::RecordingRoutes routes;
//   kv::ItemRouter::instance().setRoutes(&routes);
#include "item_router.h"

#include <QStringList>

namespace kv::test {

struct RecordingRoutes : ItemRoutes {
    QStringList log;
    QStringList opened;
    QStringList keys;
    QList<int> queues;
    ItemList queue; // the queue of the last item opened
    void openPage(ItemPage page, const MediaItem &item, const ItemList &q) override {
        log << u"open "_qs + item.name;
        const char *kinds[] = {"series", "film", "opened", "opened"};
        opened << item.name + u' ' + QLatin1String(kinds[int(page)]) + u' ' + QString::number(q.size());
        keys << item.key();
        queues << int(q.size());
        queue = q;
    }
    void openChannelPage(const MediaItem &channel) override { log << u"channel "_qs + channel.name; }
    void play(const PlayRequest &r) override {
        log << u"open "_qs + r.item.name;
        opened << r.item.name + u" opened "_qs + QString::number(r.queue.size());
        keys << r.item.key();
        queues << int(r.queue.size());
        queue = r.queue;
    }
    void message(const QString &text) override { log << u"message "_qs + text; }
};

} // namespace kv::test
