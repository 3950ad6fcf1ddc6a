#pragma once
// The control room: a column of categories with their counts, the numbered channel rows (or the
// poster grid of films or series) of the chosen category under the shared filter of the kind, and
// the preview of the item under the focus.
//
//  - The categories and their counts are worked out once per change of the filtered list, not per
//    row; "All" counts every filtered item, and every category of the kind is listed, also one
//    that no item fills.
//  - The rows are a list model over the shared catalogue items (the shown items, in catalogue
//    order); a channel row's short guide comes from the application state's shared queue, asked
//    for only while the row is on screen (setRowsOnScreen) and for the previewed channel while the
//    pane shows. Every item shown to the queue is hidden again when it leaves, and when the model
//    goes.
//  - The previewed item is the selected item while it is among the shown items (the very same
//    item), else the first shown item. Focus moving onto a row selects it; choosing a category
//    clears the selection.
#include "followed_app.h"
#include "item_rows_model.h"
#include "models/media.h"
#include "tiles/tile_item.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;
class SettingsState;
class ShortGuideQueue;

// The category column: "All" first, then every category of the kind in catalogue order.
class ControlCategories : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { NameRole = Qt::UserRole + 1, CountRole, ChosenRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows anew: `names` ("All" first) with their counts; `chosen` is the marked row.
    void set(const QStringList &names, const QList<int> &counts, int chosen);
    // Only the marked row.
    void setChosen(int chosen);
    QString nameAt(int row) const { return m_names.value(row); }
    int countAt(int row) const { return m_counts.value(row); }
    int chosen() const { return m_chosen; }

private:
    QStringList m_names;
    QList<int> m_counts;
    int m_chosen = 0;
};

class ControlViewModel : public kv::MarkedRowsModel {
    Q_OBJECT
    QML_ELEMENT
    // "live", "movie" or "series".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged FINAL)
    Q_PROPERTY(bool live READ live NOTIFY kindChanged FINAL)
    // The noun of the film filter bar ("movies" or "series"; empty for channels).
    Q_PROPERTY(QString noun READ noun NOTIFY kindChanged FINAL)
    Q_PROPERTY(kv::ControlCategories *categories READ categories CONSTANT FINAL)
    // The narrow arrangement's chips: "All" (translated) and the category names.
    Q_PROPERTY(QStringList chips READ chips NOTIFY chipsChanged FINAL)
    // The marked chip (and category row): 0 for "All", else the chosen category's position plus 1.
    Q_PROPERTY(int chip READ chip NOTIFY listChanged FINAL)
    // How many items are shown.
    Q_PROPERTY(int count READ count NOTIFY listChanged FINAL)
    // The kind has no item at all in the library.
    Q_PROPERTY(bool nothing READ nothing NOTIFY listChanged FINAL)
    // Nothing shown, and the filter took something away (or the kind is live): the "no match" note.
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY listChanged FINAL)
    // The preview pane is on screen (the wide arrangement): its channel's guide is wanted.
    Q_PROPERTY(bool previewShown READ previewShown WRITE setPreviewShown NOTIFY previewShownChanged FINAL)

    // The previewed item; told only when it is another item (a new live preview starts then).
    Q_PROPERTY(kv::TileItem preview READ preview NOTIFY previewItemChanged FINAL)
    Q_PROPERTY(int previewRow READ previewRow NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString previewName READ previewName NOTIFY previewChanged FINAL)
    Q_PROPERTY(bool previewLive READ previewLive NOTIFY previewChanged FINAL)
    Q_PROPERTY(bool previewFavorite READ previewFavorite NOTIFY previewChanged FINAL)
    // "Watch", "Episodes" or "Play" (translated).
    Q_PROPERTY(QString previewAction READ previewAction NOTIFY previewChanged FINAL)
    // The running programme of the previewed channel: its times, title and progress.
    Q_PROPERTY(bool previewHasNow READ previewHasNow NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString previewNowTimes READ previewNowTimes NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString previewNowTitle READ previewNowTitle NOTIFY previewChanged FINAL)
    Q_PROPERTY(double previewProgress READ previewProgress NOTIFY previewChanged FINAL)
    // The start times and titles of the next (at most three) programmes.
    Q_PROPERTY(QStringList previewNextTimes READ previewNextTimes NOTIFY previewChanged FINAL)
    Q_PROPERTY(QStringList previewNextTitles READ previewNextTitles NOTIFY previewChanged FINAL)
    // "No guide data for this channel." once the guide is known to have nothing; else empty.
    Q_PROPERTY(QString previewNote READ previewNote NOTIFY previewChanged FINAL)
    // A film's or series' rating and plot.
    Q_PROPERTY(QString previewText READ previewText NOTIFY previewChanged FINAL)

public:
    // The roles of a row beside the tile, key, name and marks.
    enum Role {
        NumberRole = OwnMarkedRole, // 1 for the first row
        GuideLineRole,              // running title, "No guide data", or a blank while pending
        HasNowRole,                 // a programme runs
        ProgressRole,               // its elapsed share
        LeftRole,                   // its time left ("ending", "12 min left", ...)
        PendingRole,                // the short guide is not known yet
    };

    explicit ControlViewModel(QObject *parent = nullptr);
    ~ControlViewModel() override;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString kind() const { return kindName(m_kind); }
    void setKind(const QString &kind);
    bool live() const { return m_kind == MediaKind::live; }
    QString noun() const;
    ControlCategories *categories() { return &m_categoryRows; }
    QStringList chips() const { return m_chips; }
    int chip() const;
    bool nothing() const { return m_nothing; }
    bool noMatch() const { return m_noMatch; }
    bool previewShown() const { return m_previewShown; }
    void setPreviewShown(bool shown);

    TileItem preview() const { return TileItem(m_preview); }
    int previewRow() const { return m_previewRow; }
    QString previewName() const { return m_preview ? m_preview->name : QString(); }
    bool previewLive() const { return m_preview && m_preview->kind == MediaKind::live; }
    bool previewFavorite() const;
    QString previewAction() const;
    bool previewHasNow() const;
    QString previewNowTimes() const;
    QString previewNowTitle() const;
    double previewProgress() const;
    QStringList previewNextTimes() const;
    QStringList previewNextTitles() const;
    QString previewNote() const;
    QString previewText() const;

    // The states it reads (by default the application's).
    void setStates(AppState *app, SettingsState *settings);
    // The chosen category's id; none for "All".
    const std::optional<QString> &category() const { return m_category; }
    // The items the filter lets through, before the category.
    int filteredCount() const { return int(m_filtered.size()); }
    // The keys of the rows that the queue was told are on screen.
    QSet<QString> rowsShownToGuides() const {
        return QSet<QString>(m_onScreen.keyBegin(), m_onScreen.keyEnd());
    }

    // Row 0 ("All") chooses none, row n the n-th category; either way the selection is cleared.
    // The chips of the narrow arrangement use the same numbers.
    Q_INVOKABLE void chooseCategory(int row);
    // The focus moved onto the row: its item becomes the selected item.
    Q_INVOKABLE void select(int row);
    // OK or a tap on a row: opens its item with the shown items as the queue.
    Q_INVOKABLE void open(int row);
    // Long press on a poster tile: the item becomes or stops being a favourite.
    Q_INVOKABLE void toggleFavorite(int row);
    Q_INVOKABLE QString keyAt(int row) const;
    // The pane's buttons: opens the previewed item alone; toggles its favourite mark.
    Q_INVOKABLE void openPreview();
    Q_INVOKABLE void togglePreviewFavorite();
    // Whether a window `width` pixels wide (or TV mode) gets the wide arrangement.
    Q_INVOKABLE bool isWide(bool tv, double width) const;
    // The channel rows first..last are on screen (an empty range when last < first).
    Q_INVOKABLE void setRowsOnScreen(int first, int last);

Q_SIGNALS:
    void kindChanged();
    void listChanged();
    void chipsChanged();
    void previewChanged();
    void previewItemChanged();
    void previewShownChanged();
    // Another list (a category, a filter, a library): the content shows it from its start.
    void replaced();

protected:
    AppState *markState() const override { return app(); }

private:
    AppState *app() const;
    SettingsState *settings() const;
    ShortGuideQueue *guides() const;
    void follow();
    void refresh();
    void updateCategories();
    void updatePreview();
    void syncRowsOnScreen();
    void syncPreviewGuide();
    void hideAll();
    void guideReady(const QString &key);
    qint64 now() const;
    bool use24h() const;

    FollowedApp m_app;
    QPointer<SettingsState> m_settings;
    bool m_settingsSet = false;
    QList<QMetaObject::Connection> m_settingsLinks;
    QPointer<ShortGuideQueue> m_guides;
    QMetaObject::Connection m_guidesLink;

    MediaKind m_kind = MediaKind::live;
    std::optional<QString> m_category;
    CategoryList m_categories;
    QStringList m_chips;
    ControlCategories m_categoryRows;
    ItemList m_filtered;
    bool m_nothing = true;
    bool m_noMatch = false;

    MediaItemPtr m_selected;
    MediaItemPtr m_preview;
    int m_previewRow = -1;
    bool m_previewShown = false;
    QString m_previewGuideKey; // the previewed channel shown to the queue

    int m_first = 0;
    int m_last = -1;
    QHash<QString, int> m_onScreen; // key -> row, of the rows shown to the queue
};

} // namespace kv
