#pragma once
// Casting the stream of the player to a Cast device: the device search, the one open link, the
// media loaded on the device and its play/pause state as the device reports it. One controller
// serves the process (instance()); the Cast sheet shows its state and calls its operations.
//
// Request ids: LAUNCH always carries 1 (each link's first receiver request); every LOAD, PLAY,
// PAUSE and STOP carries the next id of one counter that starts at 1 and is never reset, so the
// first LOAD of the process carries 2.
#include "cast/cast_device.h"
#include "cast/cast_discovery.h"
#include "cast/cast_link.h"
#include "util/task_scope.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace kv {

using CastLinkFactory = std::function<std::shared_ptr<CastLink>(const CastDevice &)>;

class CastController : public QObject {
    Q_OBJECT
public:
    CastController(CastDiscover discover, CastLinkFactory linkFactory, QObject *parent = nullptr);
    ~CastController() override;

    // The process's controller: the multicast DNS search and links over TLS.
    static CastController &instance();
    // The defaults of instance().
    static CastDiscover defaultDiscover();
    static CastLinkFactory defaultLinkFactory();
    // Replaces the search or the links (the pictures of the interface drive the sheet this way).
    void setDiscover(CastDiscover discover) { m_discover = std::move(discover); }
    void setLinkFactory(CastLinkFactory factory) { m_linkFactory = std::move(factory); }

    const QList<CastDevice> &devices() const { return m_devices; }
    bool scanning() const { return m_scanning; }
    const std::optional<CastDevice> &device() const { return m_device; }
    const std::optional<QString> &title() const { return m_title; }
    const std::optional<QString> &error() const { return m_error; }
    bool connecting() const { return m_connecting; }
    bool paused() const { return m_paused; }
    std::optional<qint64> mediaSessionId() const { return m_mediaSessionId; }
    int requestId() const { return m_requestId; }
    // Casting is under way: a link and a device.
    bool casting() const { return m_link && m_device; }

    QCoro::Task<> scan();
    // Casts `url` to `device`; true when the media was sent. Casting again to the device in use
    // sends only a new LOAD.
    QCoro::Task<bool> play(CastDevice device, bool live, std::optional<QString> poster, QString title, QString url);
    void togglePause();
    // Ends casting: the media STOP (when the device reported a media session), then the link is
    // closed (which stops the player on the device and ends the connection).
    QCoro::Task<> stop(bool notify = true);

    static nlohmann::ordered_json castLoadMessage(bool live, const std::optional<QString> &poster, int requestId,
                                                  const QString &title, const QString &url);
    static QString castContentType(const QString &url);

Q_SIGNALS:
    void changed();

private:
    void onMessage(const QJsonObject &message);
    void reset();
    void unsubscribe();

    CastDiscover m_discover;
    CastLinkFactory m_linkFactory;
    QList<CastDevice> m_devices;
    bool m_scanning = false;
    std::optional<CastDevice> m_device;
    std::optional<QString> m_title;
    std::optional<QString> m_error;
    bool m_connecting = false;
    bool m_paused = false;
    std::optional<qint64> m_mediaSessionId;
    int m_requestId = 1;
    std::shared_ptr<CastLink> m_link;
    QList<QMetaObject::Connection> m_subscription;
    TaskScope m_scope;
};

} // namespace kv
