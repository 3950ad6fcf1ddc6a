/*
 * Implements the Data page. It covers a JSON backup copied to and restored from the clipboard, the
 * counts and clearing of recents, positions and favourites, a settings reset, emptying the image
 * caches, and the saved-library row. The datapage and savedlib helpers are plain functions, so
 * their texts and parsing work without the models. DataPageModel forwards AppState's changed
 * signal as its own and reports each action through message. SavedLibraryModel measures and clears
 * the on-disk catalogue cache in coroutines, and a request counter keeps only the newest size
 * measurement.
 */
#include "data_page_model.h"

#include "images/image_disk_store.h"
#include "images/image_memory_cache.h"
#include "images/net_image_provider.h"
#include "l10n/l10n.h"
#include "store/catalog_cache.h"
#include "util/clock.h"
#include "util/error.h"
#include "util/json.h"
#include "util/unhandled.h"

#include <QClipboard>
#include <QFuture>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

namespace kv {

// ---------------------------------------------------------------------------------------------
// The backup

QByteArray datapage::backupText(const AppState &app, const SettingsState &settings) {
    // The backup has two keys: "app" for the application's exported data and "settings" for the
    // settings map.
    Json doc = Json::object();
    doc["app"] = app.exportData();
    doc["settings"] = settings.toMap();
    return dumpJson(doc);
}

bool datapage::restore(const QString &text, AppState &app, SettingsState &settings) {
    Json doc;
    try {
        // A parse failure raised as FormatError becomes false instead of leaving the function.
        doc = parseJson(text.toUtf8());
    } catch (const FormatError &) {
        return false;
    }
    if (!doc.is_object()) return false;
    const auto appPart = doc.find("app");
    // The document must be an object with an object "app" part.
    if (appPart == doc.end() || !appPart->is_object()) return false;
    try {
        // The app part is imported before the settings part is looked at, so a document without a
        // valid settings part has already replaced the app data by the time false is returned.
        app.importData(*appPart);
    } catch (const FormatError &) {
        return false;
    }
    const auto settingsPart = doc.find("settings");
    if (settingsPart == doc.end() || !settingsPart->is_object()) return false;
    settings.applyMap(*settingsPart);
    // The plain settings and the shader settings are both read from the same settings object.
    settings.applyShaderMap(*settingsPart);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The saved library row's texts

QString savedlib::age(const std::optional<QDateTime> &savedAt, const QDateTime &now) {
    if (!savedAt) return kv::tr(QStringLiteral("earlier"));
    // A savedAt in the future clamps to zero minutes, which reads as "just now".
    const qint64 minutes = std::max<qint64>(0, savedAt->msecsTo(now) / 60000);
    if (minutes < 1) return kv::tr(QStringLiteral("just now"));
    if (minutes < 60) return kv::trf(QStringLiteral("{n} min ago"), {{QStringLiteral("n"), minutes}});
    // Hours are used up to two days: 150 minutes gives "2 h ago", while 3000 minutes gives "2 days
    // ago".
    if (minutes < 2880) return kv::trf(QStringLiteral("{n} h ago"), {{QStringLiteral("n"), minutes / 60}});
    return kv::trf(QStringLiteral("{n} days ago"), {{QStringLiteral("n"), minutes / 1440}});
}

QString savedlib::sizePart(qint64 bytes) {
    const double mb = double(bytes) / 1048576.0;
    // Sizes under 0.05 MB (about 52 KB) are left out; 1572864 bytes give "(1.5 MB) " with its
    // trailing space.
    if (mb < 0.05) return {};
    return u'(' + QString::number(mb, 'f', 1) + QStringLiteral(" MB) ");
}

QString savedlib::subtitle(bool showingSaved, const std::optional<QDateTime> &savedAt,
                           const std::optional<QString> &refreshError, qint64 bytes, const QDateTime &now) {
    QString status;
    // Showing the saved copy while updating takes precedence over a refresh error.
    if (showingSaved)
        status = kv::trf(QStringLiteral("Showing the copy saved {age}; updating it now."),
                     {{QStringLiteral("age"), age(savedAt, now)}});
    else if (refreshError)
        status = kv::trf(QStringLiteral("Could not update the saved copy: {error}"),
                     {{QStringLiteral("error"), *refreshError}});
    else
        status = kv::tr(QStringLiteral("The library is saved on this device so the next start is quick."));
    // With no size part, the status and the closing sentence are joined by a single space.
    return status + u' ' + sizePart(bytes) + kv::tr(QStringLiteral("The next start loads from the provider again."));
}

// ---------------------------------------------------------------------------------------------
// DataPageModel

DataPageModel::DataPageModel(QObject *parent) : QObject(parent) {}

void DataPageModel::setApp(AppState *app) {
    if (m_app == app) return;
    QObject::disconnect(m_appConn);
    m_app = app;
    // AppState changes are forwarded as this model's changed signal, so the counts are re-read.
    if (app) m_appConn = connect(app, &AppState::changed, this, &DataPageModel::changed);
    Q_EMIT changed();
}

void DataPageModel::setSettings(SettingsState *settings) {
    if (m_settings == settings) return;
    m_settings = settings;
    Q_EMIT changed();
}

int DataPageModel::recentsCount() const {
    // The counts read zero with no application.
    return m_app ? int(m_app->recents().size()) : 0;
}

int DataPageModel::positionsCount() const {
    return m_app ? int(m_app->positions().size()) : 0;
}

int DataPageModel::favoritesCount() const {
    return m_app ? int(m_app->favorites().size()) : 0;
}

void DataPageModel::setImageCaches(ImageDiskStore *disk, ImageMemoryCache *memory) {
    // When disk is null, emptyImageCaches uses the shared loader's stores instead.
    m_disk = disk;
    m_memory = memory;
}

void DataPageModel::copyBackup() {
    if (!m_app || !m_settings) return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromUtf8(datapage::backupText(*m_app, *m_settings)));
    Q_EMIT message(QStringLiteral("Backup copied"));
}

void DataPageModel::restoreBackup() {
    if (!m_app || !m_settings) return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // A missing clipboard reads as empty text, which restore rejects.
    const QString text = clipboard ? clipboard->text() : QString();
    if (datapage::restore(text, *m_app, *m_settings))
        Q_EMIT message(QStringLiteral("Backup restored"));
    else
        Q_EMIT message(kv::tr(QStringLiteral("The clipboard does not hold a valid backup")));
}

void DataPageModel::clearRecents() {
    if (!m_app) return;
    m_app->clearRecents();
    Q_EMIT message(QStringLiteral("Cleared"));
}

void DataPageModel::clearPositions() {
    if (!m_app) return;
    m_app->clearPositions();
    Q_EMIT message(QStringLiteral("Cleared"));
}

void DataPageModel::clearFavorites() {
    if (!m_app) return;
    m_app->clearFavorites();
    Q_EMIT message(QStringLiteral("Cleared"));
}

void DataPageModel::resetSettings() {
    if (!m_settings) return;
    m_settings->resetAll();
    Q_EMIT message(QStringLiteral("Settings reset"));
}

void DataPageModel::clearImageCache() {
    // A request while a clearing runs is ignored.
    if (m_clearingImages) return;
    startDetached(emptyImageCaches());
}

QCoro::Task<> DataPageModel::emptyImageCaches() {
    // The flag is set inside the coroutine, so the page sees it at once, before the disk work
    // starts.
    m_clearingImages = true;
    Q_EMIT changed();
    ImageDiskStore *disk = m_disk;
    ImageMemoryCache *memory = m_memory;
    // Without an injected disk store, both the shared loader's disk and memory caches are used,
    // replacing any injected memory cache.
    if (!disk) {
        NetImageLoader &shared = NetImageLoader::shared();
        disk = &shared.disk();
        memory = &shared.memory();
    }
    // Thousands of files may go: off the interface thread (the store is safe from any thread).
    const TaskScope::Token alive = m_scope.token();
    QFuture<void> clearing = QtConcurrent::run([disk] { disk->clear(); });
    co_await clearing;
    if (alive.gone()) co_return;
    // The memory cache is cleared only after the disk, back in the coroutine.
    if (memory) memory->clear();
    m_clearingImages = false;
    Q_EMIT changed();
    Q_EMIT message(QStringLiteral("Image cache cleared"));
}

// ---------------------------------------------------------------------------------------------
// SavedLibraryModel

SavedLibraryModel::SavedLibraryModel(QObject *parent) : QObject(parent) {}

void SavedLibraryModel::setApp(AppState *app) {
    if (m_app == app) return;
    QObject::disconnect(m_appConn);
    m_app = app;
    if (app) m_appConn = connect(app, &AppState::changed, this, &SavedLibraryModel::changed);
    Q_EMIT changed();
    // A new application triggers a fresh size measurement.
    refreshSize();
}

QString SavedLibraryModel::subtitle() const {
    if (!m_app) return {};
    // The refreshing flag selects the "showing the saved copy" text.
    return savedlib::subtitle(m_app->refreshing(), m_app->savedAt(), m_app->refreshError(), m_size,
                              clock().now());
}

void SavedLibraryModel::refreshSize() {
    startDetached(readSize());
}

QCoro::Task<> SavedLibraryModel::readSize() {
    // Each call takes a new number, and a measurement that finishes after a later call started is
    // dropped; for example, if calls 1 and 2 overlap and call 1 finishes last, 1 differs from 2,
    // so m_size keeps call 2's result.
    const quint64 request = ++m_sizeRequest;
    QCoro::Task<qint64> measuring = m_scope.guard(CatalogCache::size());
    const qint64 bytes = co_await measuring;
    if (request != m_sizeRequest) co_return;
    m_size = bytes;
    Q_EMIT changed();
}

void SavedLibraryModel::clear() {
    // A second clear while one runs does nothing.
    if (m_clearing) return;
    startDetached(clearFiles());
}

QCoro::Task<> SavedLibraryModel::clearFiles() {
    m_clearing = true;
    Q_EMIT changed();
    QCoro::Task<> clearing = m_scope.guard(CatalogCache::clear());
    co_await clearing;
    // m_clearing is false before the size is measured again, and the message waits until the new
    // size is known.
    m_clearing = false;
    QCoro::Task<> measuring = readSize();
    co_await measuring;
    Q_EMIT message(QStringLiteral("Saved library cleared"));
}

} // namespace kv
