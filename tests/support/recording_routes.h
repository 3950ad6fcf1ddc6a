#pragma once
// Routes for the item router that only write down where it sent each item, for the tests that
// open items: a page or the player as "open <name>" (with the queue it took), a channel page as
// "channel <name>", a message as "message <text>".
//
//   kv::test::RecordingRoutes routes;
//   kv::ItemRouter::instance().setRoutes(&routes);
#include "item_router.h"

#include <QStringList>

namespace kv::test {

struct RecordingRoutes : ItemRoutes {
    QStringList log;
    ItemList queue; // the queue of the last item opened
    void openPage(ItemPage, const MediaItem &item, const ItemList &q) override {
        log << u"open "_qs + item.name;
        queue = q;
    }
    void openChannelPage(const MediaItem &channel) override { log << u"channel "_qs + channel.name; }
    void play(const PlayRequest &r) override {
        log << u"open "_qs + r.item.name;
        queue = r.queue;
    }
    void message(const QString &text) override { log << u"message "_qs + text; }
};

} // namespace kv::test
