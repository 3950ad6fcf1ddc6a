#pragma once
// The view-model of the spotlight wall: sections of titles (the home's, or a browse tab's "All" and
// its categories), the chosen section with its grid as a list model over the shared catalogue
// items, the item previewed in the details panel and the resume bar. It follows the application
// state: a notification that leaves the sections as they were only renews the marks and the
// details; new sections keep the chosen index within their number and change the grid's rows in
// place. The chosen section and the selection live as long as the model.
#include "models/media.h"
#include "spotlight_rules.h"
#include "state/followed_app.h"
#include "tiles/item_rows_model.h"
#include "tiles/tile_item.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

class AppState;

// The titles of the chosen section. Roles: `tile`, `key`, `name`, `favorite`, `dead`, `live`.
class SpotlightGrid : public kv::MarkedRowsModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The grid belongs to a SpotlightModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    enum Role { LiveRole = OwnMarkedRole };
    explicit SpotlightGrid(QObject *parent = nullptr) : MarkedRowsModel(parent) {}

    void setState(AppState *app) { m_app = app; }
    // Shows the items: the same ones only renew the marks; true when the rows changed.
    bool show(const ItemList &items);
    MediaItemPtr itemAt(int row) const { return hasRow(row) ? m_items.at(row) : nullptr; }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

protected:
    AppState *markState() const override { return m_app; }

private:
    AppState *m_app = nullptr;
};

class SpotlightModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "home" (the home's sections) or a browse tab's kind: "live", "movie", "series".
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    // The resume bar may be shown (the home allows it, browse tabs do not).
    Q_PROPERTY(bool resume READ resume WRITE setResume NOTIFY arrangementChanged FINAL)
    // What the arrangement follows: TV mode, the view's width, the poster size setting.
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY arrangementChanged FINAL)
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY arrangementChanged FINAL)
    Q_PROPERTY(double posterSize READ posterSize WRITE setPosterSize NOTIFY arrangementChanged FINAL)

    // The section titles in order (fixed ones translated), the chosen one and the grid of its items.
    Q_PROPERTY(QStringList titles READ titles NOTIFY sectionsChanged FINAL)
    Q_PROPERTY(int chosen READ chosen NOTIFY chosenChanged FINAL)
    Q_PROPERTY(kv::SpotlightGrid *grid READ grid CONSTANT FINAL)
    // No section, or none with an item.
    Q_PROPERTY(bool nothing READ nothing NOTIFY sectionsChanged FINAL)
    // The chosen section has items and all of them are live channels.
    Q_PROPERTY(bool allLive READ allLive NOTIFY chosenChanged FINAL)
    // How many items "All" has (the count of the filter bar).
    Q_PROPERTY(int allCount READ allCount NOTIFY sectionsChanged FINAL)

    // The arrangement and the tiles.
    Q_PROPERTY(bool wide READ wide NOTIFY arrangementChanged FINAL)
    Q_PROPERTY(double tileMaxWidth READ tileMaxWidth NOTIFY arrangementChanged FINAL)
    Q_PROPERTY(double tileAspect READ tileAspect NOTIFY arrangementChanged FINAL)
    Q_PROPERTY(double hSpacing READ hSpacing NOTIFY arrangementChanged FINAL)
    Q_PROPERTY(double vSpacing READ vSpacing NOTIFY arrangementChanged FINAL)

    // The previewed item and its details.
    Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY previewChanged FINAL)
    Q_PROPERTY(kv::TileItem preview READ preview NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY previewChanged FINAL)
    Q_PROPERTY(QStringList pills READ pills NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString plot READ plot NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY previewChanged FINAL)
    Q_PROPERTY(bool previewFavorite READ previewFavorite NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString listLabel READ listLabel NOTIFY previewChanged FINAL)

    // The resume bar: shown in the narrow arrangement when allowed and something was played.
    Q_PROPERTY(bool resumeBar READ resumeBar NOTIFY resumeChanged FINAL)
    Q_PROPERTY(QString resumeName READ resumeName NOTIFY resumeChanged FINAL)
    Q_PROPERTY(QString resumeLine READ resumeLine NOTIFY resumeChanged FINAL)
    Q_PROPERTY(QString resumeLabel READ resumeLabel NOTIFY resumeChanged FINAL)

public:
    explicit SpotlightModel(QObject *parent = nullptr);
    ~SpotlightModel() override;

    QString source() const { return m_source; }
    void setSource(const QString &source);
    bool resume() const { return m_resume; }
    void setResume(bool on);
    bool tv() const { return m_tv; }
    void setTv(bool on);
    double viewWidth() const { return m_width; }
    void setViewWidth(double width);
    double posterSize() const { return m_posterSize; }
    void setPosterSize(double size);
    // The state it reads (by default the application's).
    AppState *appState() const { return m_app.get(); }
    void setAppState(AppState *app);

    QStringList titles() const { return m_titles; }
    int chosen() const { return m_chosen; }
    SpotlightGrid *grid() const { return m_grid; }
    bool nothing() const { return m_nothing; }
    bool allLive() const { return m_allLive; }
    int allCount() const;

    bool wide() const { return spotlight::wide(m_tv, m_width); }
    double tileMaxWidth() const { return sizes().maxWidth; }
    double tileAspect() const { return sizes().aspect; }
    double hSpacing() const { return sizes().hSpacing; }
    double vSpacing() const { return sizes().vSpacing; }

    bool hasPreview() const { return bool(m_preview); }
    TileItem preview() const { return TileItem(m_preview); }
    QString eyebrow() const;
    QStringList pills() const;
    QString plot() const;
    QString playLabel() const;
    bool previewFavorite() const { return m_previewFavorite; }
    QString listLabel() const;

    bool resumeBar() const;
    QString resumeName() const;
    QString resumeLine() const;
    QString resumeLabel() const;

    // Makes section i the chosen one (held within the sections) and clears the selection.
    Q_INVOKABLE void choose(int index);
    // The item of the grid's row becomes the selected one (focus moved onto its tile).
    Q_INVOKABLE void select(int row);
    // Opens the item of the grid's row: with the section as the queue when it is all live.
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE QString keyAt(int row) const;
    // The details panel's buttons: opens the previewed item (no queue), toggles its favourite.
    Q_INVOKABLE void openPreview();
    Q_INVOKABLE void togglePreviewFavorite();
    // The resume bar's item opened (no queue).
    Q_INVOKABLE void openResume();

    // Tests: the sections as they are now.
    const QList<HomeRow> &sections() const { return m_sections; }
    MediaItemPtr selected() const { return m_selected; }
    MediaItemPtr previewItem() const { return m_preview; }

Q_SIGNALS:
    void sourceChanged();
    void arrangementChanged();
    void sectionsChanged();
    void chosenChanged();
    void previewChanged();
    void resumeChanged();
    // Another section was chosen: the grid goes back to its start.
    void gridReplaced();

private:
    spotlight::TileSizes sizes() const;
    bool home() const { return m_source == u"home"; }
    MediaKind kind() const;
    void follow();
    void refresh();
    void setSections(QList<HomeRow> sections);
    // The grid, all-live and the preview from the chosen section.
    void showChosen();
    // (selectedShown: the selection is known to be in the grid, no need to look for it)
    void updatePreview(bool selectedShown = false);
    void updateResume();

    FollowedApp m_app;
    QString m_source = QStringLiteral("home");
    bool m_resume = false;
    bool m_tv = false;
    double m_width = 0;
    double m_posterSize = 1;

    QList<HomeRow> m_sections;
    QStringList m_titles;
    int m_chosen = 0;
    bool m_nothing = true;
    bool m_allLive = false;
    SpotlightGrid *m_grid = nullptr;

    // What the sections were made from: a notification with the same leaves them.
    std::optional<HomeFacts> m_facts;
    CatalogPtr m_shown;
    ItemList m_all;

    MediaItemPtr m_selected;
    MediaItemPtr m_preview;
    std::optional<std::chrono::milliseconds> m_previewPosition;
    bool m_previewFavorite = false;
    MediaItemPtr m_resumeItem;
    std::optional<std::chrono::milliseconds> m_resumePosition;
};

} // namespace kv
