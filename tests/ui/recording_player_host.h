#pragma once
// A player host for the tests of the full-screen player's and the watch page's sessions: it keeps
// what a session sets, saves and marks, hands out players that play without sound, and answers the
// rest plainly; a test derives from it to steer what it needs (the guide, favourites, details).
#include "platform/app_lifecycle.h"
#include "platform/wake_lock.h"
#include "player_host.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace kv::test {

struct SavedPosition {
    QString key;
    qint64 position;
    bool notify;
};

class RecordingPlayerHost : public PlayerHost {
public:
    PlayerPrefs p;
    QHash<QString, ItemList> alternates;
    QHash<QString, QString> settings; // by key, the value as JSON text
    QList<SavedPosition> saves;
    QStringList watched;
    MemoryWakeLock wake;
    AppLifecycle life;
    int busy = 0;
    int playersMade = 0;

    PlayerPrefs prefs() const override { return p; }
    void setSetting(const QString &key, const Json &value, bool) override {
        settings.insert(key, QString::fromStdString(value.dump()));
    }
    ItemList alternatesFor(const MediaItem &item) override { return alternates.value(item.key()); }
    void savePosition(const MediaItem &item, std::chrono::milliseconds position, std::chrono::milliseconds,
                      bool notify) override {
        saves.append({item.key(), position.count(), notify});
    }
    void markWatched(const MediaItemPtr &item) override { watched << item->key(); }
    QCoro::Task<QList<EpgEntry>> epg(MediaItem) override { co_return QList<EpgEntry>(); }
    bool isFavorite(const MediaItem &) override { return false; }
    void toggleFavorite(const MediaItem &) override {}
    bool isDead(const MediaItem &) override { return false; }
    WakeLock *wakeLock() override { return &wake; }
    QObject *lifecycle() override { return &life; }
    void setBusy(bool b) override { busy += b ? 1 : -1; }
    std::unique_ptr<Player> makePlayer(const PlayerOptions &options) override {
        PlayerOptions o = options;
        o.audioOutput = QStringLiteral("null");
        ++playersMade;
        return std::make_unique<Player>(o);
    }
};

// An item of a kind, with a stream address when one is given.
inline MediaItemPtr item(MediaKind kind, const QString &id, const QString &name, const QString &url = {}) {
    MediaItem i;
    i.kind = kind;
    i.id = id;
    i.name = name;
    if (!url.isEmpty()) i.url = url;
    return makeItem(std::move(i));
}

} // namespace kv::test
