#pragma once
// loadDetails: the film data look-up and the provider's own information, asked side by side and
// merged (the film data first, its gaps filled from the provider's). Either side failing or
// giving nothing still leaves the other's answer. DetailsLoad runs it for one page or sheet and
// keeps the result; once closed (or gone) it applies nothing that arrives later.
#include "metadata/tmdb_client.h"
#include "models/media.h"
#include "models/tmdb_models.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <qcorotask.h>

namespace kv {

class AppState;
class SettingsState;

using DetailsLookup = std::function<QCoro::Task<std::optional<TmdbInfo>>(MediaItem)>;

// Both lookups started at once, awaited together, merged.
QCoro::Task<std::optional<TmdbInfo>> loadDetails(DetailsLookup filmData, DetailsLookup provider,
                                                 MediaItem item);
// With the film data key of the settings and the provider information of the application state,
// both read once.
QCoro::Task<std::optional<TmdbInfo>> loadDetails(AppState *app, SettingsState *settings, MediaItem item);

// A TmdbInfo as QML reads it: the texts, "runtime", "genres", "cast" (maps of "name",
// "character", "photo"), "voteAverage"; absent fields are left out.
QVariantMap infoToMap(const TmdbInfo &info);

class DetailsLoad : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString itemKey READ itemKey WRITE setItemKey NOTIFY itemKeyChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool finished READ finished NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasInfo READ hasInfo NOTIFY stateChanged FINAL)
    Q_PROPERTY(QVariantMap info READ infoMap NOTIFY stateChanged FINAL)

public:
    using QObject::QObject;
    ~DetailsLoad() override;

    // Where the answers come from; by default the application's states.
    using Loader = std::function<QCoro::Task<std::optional<TmdbInfo>>(MediaItem)>;
    void setLoader(Loader loader) { m_loader = std::move(loader); }

    QString itemKey() const { return m_key; }
    // Starts the load of the item of that key once; a later key changes nothing.
    void setItemKey(const QString &key);
    // Starts the load for an item once (C++ callers).
    void start(const MediaItem &item);
    // The page or sheet went away: whatever arrives later is dropped.
    Q_INVOKABLE void close();

    bool loading() const { return m_started && !m_finished; }
    bool finished() const { return m_finished; }
    bool hasInfo() const { return m_info.has_value(); }
    const std::optional<TmdbInfo> &result() const { return m_info; }
    QVariantMap infoMap() const { return m_info ? infoToMap(*m_info) : QVariantMap(); }

Q_SIGNALS:
    void itemKeyChanged();
    void stateChanged();

private:
    QCoro::Task<> run(MediaItem item);

    QString m_key;
    Loader m_loader;
    bool m_started = false;
    bool m_finished = false;
    bool m_closed = false;
    std::optional<TmdbInfo> m_info;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kv
