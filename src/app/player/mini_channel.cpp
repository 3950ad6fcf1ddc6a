/*
 * Builds a player for the mini player from the host's preferences and opens the channel. It then
 * hands a MiniSession holding the channel, the queue, the player and its controller to MiniPlayer.
 * Any exception along the way is logged with URLs redacted, and the function returns false.
 */
#include "mini_channel.h"

#include "player/engine_settings.h"
#include "util/redact.h"

#include <QLoggingCategory>

namespace kv {

namespace {
Q_LOGGING_CATEGORY(lcMiniChannel, "kv.mini")
} // namespace

bool playChannelInMini(PlayerHost &host, const MediaItem &channel, const ItemList &list) {
    // A channel without an address fails before any player is made.
    if (!channel.url || channel.url->isEmpty()) return false;
    ItemList::Vector queue;
    bool holdsChannel = false;
    const QString key = channel.key();
    for (const MediaItemPtr &entry : list) {
        // Only live entries with a non-empty address go into the queue; other kinds are skipped.
        if (!entry || entry->kind != MediaKind::live || !entry->url || entry->url->isEmpty()) continue;
        holdsChannel = holdsChannel || entry->key() == key;
        queue.push_back(entry);
    }
    // A queue of one, or one lacking the channel, is dropped, so the session gets an empty queue.
    if (queue.size() < 2 || !holdsChannel) queue.clear();

    const PlayerPrefs prefs = host.prefs();
    std::unique_ptr<Player> player;
    try {
        player = host.makePlayer(PlayerOptions::miniPlayer(prefs.tv));
        // The controller's second argument is true unless the decoder preference is exactly
        // "software".
        auto controller = std::make_unique<VideoController>(player.get(), prefs.decoder != QLatin1String("software"));
        applyBuffer(*player, prefs.bufferSecs);
        // The TV build passes 24 and others pass 48.
        allowRewind(*player, prefs.tv ? 24 : 48);
        applyPlaybackPrefs(*player, prefs.audioLang, prefs.subLang, prefs.subsOn, prefs.userAgent);
        applyFastStart(*player, prefs.fastStart);
        player->open(*channel.url, channel.hdr.value_or(Headers()));
        // The session takes ownership of the player and controller. After the moves `player` is
        // null, so a later failure does not release it here.
        auto session = std::make_shared<MiniSession>();
        session->item = channel;
        session->title = channel.name;
        session->queue = ItemList(std::move(queue));
        session->player = std::move(player);
        session->controller = std::move(controller);
        MiniPlayer::instance().start(std::move(session));
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcMiniChannel) << "the mini player could not start the channel:"
                                 << redactUrls(QString::fromUtf8(e.what()));
        // Releases only a player that was made; the controller's unique_ptr cleans itself up when
        // the scope exits.
        if (player) player->release();
        return false;
    }
}

} // namespace kv
