#pragma once
// The Data page: the backup copied to and restored from the clipboard, the counts of the history
// rows and their clearing, the image cache and the reset of every setting; and the saved library
// row, which reports and clears the saved copy of the library.
//
// The backup document is the JSON object {"app": AppState::exportData(), "settings":
// SettingsState::toMap()}, written compactly. Restoring merges its "app" part into the current
// profile, then applies its "settings" part and its shader lists; a step that fails stops there
// (what earlier steps merged stays) and the page says the clipboard holds no valid backup.
//
// Every action tells its result through `message` (the page shows it in the message bar), and
// only while the model (the page) exists.
#include "state/app_state.h"
#include "state/settings_state.h"
#include "util/task_scope.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

class ImageDiskStore;
class ImageMemoryCache;

namespace datapage {

// The backup document as compact JSON text.
QByteArray backupText(const AppState &app, const SettingsState &settings);
// Restores a backup from its text, in the order above; false when a step failed.
bool restore(const QString &text, AppState &app, SettingsState &settings);

} // namespace datapage

namespace savedlib {

// The age of a saved copy at `now`: "just now" under a minute, then minutes, hours (under 48 h)
// and days; "earlier" when the copy has no saved time.
QString age(const std::optional<QDateTime> &savedAt, const QDateTime &now);
// "(1.2 MB) " for at least 0.05 MB (of 1,048,576 bytes), else nothing.
QString sizePart(qint64 bytes);
// The row's subtitle: what the saved copy is doing, its size, and what clearing it means.
QString subtitle(bool showingSaved, const std::optional<QDateTime> &savedAt,
                 const std::optional<QString> &refreshError, qint64 bytes, const QDateTime &now);

} // namespace savedlib

class DataPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY changed FINAL)
    Q_PROPERTY(kv::SettingsState *settings READ settings WRITE setSettings NOTIFY changed FINAL)
    Q_PROPERTY(int recentsCount READ recentsCount NOTIFY changed FINAL)
    Q_PROPERTY(int positionsCount READ positionsCount NOTIFY changed FINAL)
    Q_PROPERTY(int favoritesCount READ favoritesCount NOTIFY changed FINAL)
    // The subtitles of the three history rows ("3 items", "0 saved").
    Q_PROPERTY(QString recentsText READ recentsText NOTIFY changed FINAL)
    Q_PROPERTY(QString positionsText READ positionsText NOTIFY changed FINAL)
    Q_PROPERTY(QString favoritesText READ favoritesText NOTIFY changed FINAL)
    // While the image cache is being emptied.
    Q_PROPERTY(bool clearingImages READ clearingImages NOTIFY changed FINAL)

public:
    explicit DataPageModel(QObject *parent = nullptr);

    AppState *app() const { return m_app; }
    void setApp(AppState *app);
    SettingsState *settings() const { return m_settings; }
    void setSettings(SettingsState *settings);

    int recentsCount() const;
    int positionsCount() const;
    int favoritesCount() const;
    QString recentsText() const { return QString::number(recentsCount()) + QStringLiteral(" items"); }
    QString positionsText() const { return QString::number(positionsCount()) + QStringLiteral(" saved"); }
    QString favoritesText() const { return QString::number(favoritesCount()) + QStringLiteral(" items"); }
    bool clearingImages() const { return m_clearingImages; }

    // The image caches to empty (the application's by default; tests give their own).
    void setImageCaches(ImageDiskStore *disk, ImageMemoryCache *memory);

    // Puts the backup on the clipboard as plain text.
    Q_INVOKABLE void copyBackup();
    // Restores the backup the clipboard holds.
    Q_INVOKABLE void restoreBackup();
    Q_INVOKABLE void clearRecents();
    Q_INVOKABLE void clearPositions();
    Q_INVOKABLE void clearFavorites();
    // Forgets every downloaded poster and logo (on a worker; `message` when done).
    Q_INVOKABLE void clearImageCache();
    Q_INVOKABLE void resetSettings();

Q_SIGNALS:
    void changed();
    // A result for the message bar, already in its final wording.
    void message(const QString &text);

private:
    QCoro::Task<> emptyImageCaches();

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    QMetaObject::Connection m_appConn;
    ImageDiskStore *m_disk = nullptr;
    ImageMemoryCache *m_memory = nullptr;
    bool m_clearingImages = false;
    TaskScope m_scope;
};

class SavedLibraryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY changed FINAL)
    // The size of the saved library files in bytes; 0 until it is known.
    Q_PROPERTY(qint64 size READ size NOTIFY changed FINAL)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed FINAL)
    Q_PROPERTY(bool clearing READ clearing NOTIFY changed FINAL)

public:
    explicit SavedLibraryModel(QObject *parent = nullptr);

    AppState *app() const { return m_app; }
    void setApp(AppState *app);
    qint64 size() const { return m_size; }
    QString subtitle() const;
    bool clearing() const { return m_clearing; }

    // Deletes the saved library files, then reads their size again.
    Q_INVOKABLE void clear();
    // Reads the size of the saved files again.
    Q_INVOKABLE void refreshSize();

Q_SIGNALS:
    void changed();
    void message(const QString &text);

private:
    QCoro::Task<> readSize();
    QCoro::Task<> clearFiles();

    QPointer<AppState> m_app;
    QMetaObject::Connection m_appConn;
    qint64 m_size = 0;
    bool m_clearing = false;
    quint64 m_sizeRequest = 0; // numbers the size requests; only the latest applies
    // Last, so that it goes first: no coroutine resumes into a destroyed model.
    TaskScope m_scope;
};

} // namespace kv
