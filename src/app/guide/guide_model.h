#pragma once
// The guide tab's view-model: the live channels of the shown library through the shared channel
// filter and the chosen category, one row each, as a list model over the shared catalogue; the
// category chips; the grid or list mode; the guide's status (loading, failed); the window of the
// time grid with each row's programme cells, made once per window; the short guides of the list
// mode (asked through the application state's shared queue for exactly the rows on screen); and
// the preview pane's selection with the pick and focus rules:
//   pick: embedded, or the same channel as the selection -> false (the caller opens the channel);
//         otherwise the channel (and programme) become the selection -> true.
//   focus: a cell that gains the focus becomes the selection; embedded, there is no selection and
//          each programme cell of the grid that gains the focus is told (programmeFocused) with
//          its channel and programme instead (a name cell and the list mode tell nothing).
#include "guide_geometry.h"
#include "models/guide.h"
#include "models/media.h"
#include "tiles/tile_item.h"

#include "item_rows_model.h"
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace kv {

class AppState;
class SettingsState;
class ShortGuideQueue;
class StatePlayerHost;

// One programme of the guide as QML passes it on (`guideProgramme`); invalid when empty.
class GuideProgramme {
    Q_GADGET
    QML_VALUE_TYPE(guideProgramme)
    Q_PROPERTY(bool valid READ valid FINAL)
    Q_PROPERTY(QString title READ title FINAL)
    Q_PROPERTY(double start READ start FINAL)
    Q_PROPERTY(double stop READ stop FINAL)
public:
    GuideProgramme() = default;
    explicit GuideProgramme(Programme programme) : m_programme(std::move(programme)) {}

    bool valid() const { return m_programme.has_value(); }
    QString title() const { return m_programme ? m_programme->title : QString(); }
    double start() const { return m_programme ? double(m_programme->start) : 0; }
    double stop() const { return m_programme ? double(m_programme->stop) : 0; }
    const std::optional<Programme> &programme() const { return m_programme; }

    // The same programme: the same times and title.
    bool operator==(const GuideProgramme &o) const {
        if (valid() != o.valid()) return false;
        return !valid() || (m_programme->start == o.m_programme->start && m_programme->stop == o.m_programme->stop &&
                            m_programme->title == o.m_programme->title);
    }
    bool operator!=(const GuideProgramme &o) const { return !(*this == o); }

private:
    std::optional<Programme> m_programme;
};

// One programme of a row as its cell draws it.
class GuideCell {
    Q_GADGET
    QML_VALUE_TYPE(guideCell)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString times MEMBER times FINAL)
    Q_PROPERTY(double start MEMBER start FINAL)
    Q_PROPERTY(double stop MEMBER stop FINAL)
    Q_PROPERTY(double left MEMBER left FINAL)
    Q_PROPERTY(double width MEMBER width FINAL)
    Q_PROPERTY(int index MEMBER index FINAL)
public:
    QString title;
    QString times;
    double start = 0;
    double stop = 0;
    double left = 0;
    double width = 0;
    int index = 0; // the programme's place in the channel's list
    bool operator==(const GuideCell &o) const {
        return index == o.index && start == o.start && stop == o.stop && left == o.left && width == o.width &&
               title == o.title && times == o.times;
    }
};

// The rows of a channel list with the cells of the window: what the grid and its benchmark share.
QList<GuideCell> guideCells(const ProgrammeList &programmes, qint64 windowStartMs, bool use24h);

class GuideModel : public kv::ItemRowsModel {
    Q_OBJECT
    QML_ELEMENT
    // Embedded in a home layout: no preview pane, every pick opens the channel, and the focused
    // programme cells are told (programmeFocused).
    Q_PROPERTY(bool embedded READ embedded WRITE setEmbedded NOTIFY embeddedChanged FINAL)
    Q_PROPERTY(bool nothing READ nothing NOTIFY listChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY listChanged FINAL)
    Q_PROPERTY(QStringList chips READ chips NOTIFY chipsChanged FINAL)
    Q_PROPERTY(int chip READ chip NOTIFY listChanged FINAL)
    Q_PROPERTY(bool gridMode READ gridMode WRITE setGridMode NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool hasGuideSource READ hasGuideSource NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool gridWanted READ gridWanted NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool guideLoading READ guideLoading NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString guideError READ guideError NOTIFY statusChanged FINAL)
    Q_PROPERTY(double windowStart READ windowStart NOTIFY windowChanged FINAL)
    Q_PROPERTY(QStringList labels READ labels NOTIFY windowChanged FINAL)
    Q_PROPERTY(double nowMs READ nowMs NOTIFY nowChanged FINAL)
    Q_PROPERTY(int previewRow READ previewRow NOTIFY previewChanged FINAL)
    Q_PROPERTY(kv::TileItem previewTile READ previewTile NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString previewName READ previewName NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString previewLogo READ previewLogo NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString previewTitle READ previewTitle NOTIFY previewChanged FINAL)
    Q_PROPERTY(bool previewHasProgramme READ previewHasProgramme NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString previewTimes READ previewTimes NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString previewNext READ previewNext NOTIFY previewChanged FINAL)

public:
    enum Role {
        LogoRole = OwnRole,
        CellsRole,
        CellCountRole,
        NoGuideRole,
        ShortPendingRole,
        ShortLineRole
    };

    explicit GuideModel(QObject *parent = nullptr);
    ~GuideModel() override;

    // The states it reads (by default the application's).
    void setStates(AppState *app, SettingsState *settings);
    // The queue the list mode asks its short guides through (the state's shared one).
    ShortGuideQueue *shortGuides() const;

    bool embedded() const { return m_embedded; }
    void setEmbedded(bool on);
    bool nothing() const { return m_nothing; }
    QStringList chips() const { return m_chips; }
    int chip() const;
    bool gridMode() const { return m_grid; }
    void setGridMode(bool grid);
    bool hasGuideSource() const;
    bool gridWanted() const { return m_grid && hasGuideSource(); }
    bool guideLoading() const;
    QString guideError() const;
    double windowStart() const { return double(m_windowStart); }
    QStringList labels() const;
    double nowMs() const { return double(m_now); }

    int previewRow() const { return m_previewRow; }
    TileItem previewTile() const;
    QString previewName() const;
    QString previewLogo() const;
    QString previewTitle() const;
    bool previewHasProgramme() const { return m_shown.has_value(); }
    QString previewTimes() const;
    QString previewNext() const;

    // The selection of the preview pane (tests).
    MediaItemPtr selected() const { return m_selected; }
    const std::optional<Programme> &selectedProgramme() const { return m_selectedProgramme; }

    Q_INVOKABLE void chooseChip(int index);
    // The first build: asks for the guide once (it loads only when none was loaded yet).
    Q_INVOKABLE void requestGuide();
    // Retry: loads the guide again.
    Q_INVOKABLE void retry();
    // A new grid on screen: a new window from the time now.
    Q_INVOKABLE void resetWindow();
    // The pick rule for the channel of a row and one of its cells (-1: none); true when the pick
    // only moved the selection.
    Q_INVOKABLE bool pick(int row, int cell);
    // Activation of a name cell, an on-now cell or a list row: the pick rule, and when it answers
    // false the channel opens with the list as its queue.
    Q_INVOKABLE void activate(int row, int cell);
    // The focus rule: a cell that gained the focus (-1: the name cell).
    Q_INVOKABLE void focused(int row, int cell);
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void watchPreview();
    // Starts the preview channel in the mini player; false when it could not.
    Q_INVOKABLE bool miniPlayer();
    Q_INVOKABLE QString keyAt(int row) const;
    Q_INVOKABLE QStringList queueKeys() const;
    // A programme of a row as the programme sheet takes it ({title, start, stop, desc}).
    Q_INVOKABLE QVariantMap programmeAt(int row, int cell) const;
    // The grid's geometry for the view (see guide_geometry.h); revealTo answers -1 for no move.
    Q_INVOKABLE double revealTo(double offset, double viewport, double left, double width, double maxScroll) const;
    Q_INVOKABLE int cellAt(int row, double x) const;
    // The first (x) and last (y) of a row's cells that reach into the timeline's part [from, to),
    // among its first `count` cells; x > y when none does.
    Q_INVOKABLE QPointF cellSpan(int row, int count, double from, double to) const;
    // The rows of the list mode on screen (first and last row, inclusive; last < first: none);
    // their channels are shown to the short-guide queue, those that left are hidden.
    Q_INVOKABLE void setRowsOnScreen(int first, int last);
    // The keys of the channels shown to the queue now (tests).
    QStringList keysOnScreen() const { return m_onScreen; }

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // How many times the cells of a row were made (the benchmark and tests).
    int cellBuilds() const { return m_cellBuilds; }

Q_SIGNALS:
    void embeddedChanged();
    void listChanged();
    void chipsChanged();
    void statusChanged();
    void windowChanged();
    void nowChanged();
    void previewChanged();
    // Embedded: a programme cell of the grid gained the focus.
    void programmeFocused(const kv::TileItem &channel, const kv::GuideProgramme &programme);
    // The list became another one: the views show it from its start.
    void replaced();
    void miniPlayerFailed();

private:
    AppState *app() const;
    SettingsState *settings() const;
    bool use24h() const;
    void follow();
    void refresh();
    void updatePreview();
    void select(const MediaItemPtr &channel, const std::optional<Programme> &programme);
    std::optional<Programme> programmeOf(int row, int cell) const;
    void shortGuideChanged(const QString &key);
    void showRowsOnScreen();
    void hideRowsOnScreen();
    QString shortLine(const MediaItem &item) const;

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    bool m_statesSet = false;
    QList<QMetaObject::Connection> m_connections;
    bool m_embedded = false;
    bool m_grid = true;
    bool m_asked = false;
    std::optional<QString> m_category;
    CategoryList m_categories;
    QStringList m_chips;
    bool m_nothing = true;
    bool m_wasLoading = false;
    bool m_wasGridWanted = false;
    qint64 m_windowStart = 0;
    qint64 m_now = 0;
    QTimer m_tick;
    mutable int m_cellBuilds = 0;

    MediaItemPtr m_selected;
    std::optional<Programme> m_selectedProgramme;
    int m_previewRow = -1;
    std::optional<Programme> m_shown;
    std::optional<Programme> m_next;
    bool m_shownIsCurrent = false;

    QPointer<ShortGuideQueue> m_queue;
    QMetaObject::Connection m_queueReady;
    int m_onFirst = 0;
    int m_onLast = -1;
    QStringList m_onScreen; // the keys shown to m_queue, one show each
    QHash<QString, int> m_rowOfKey;
    std::unique_ptr<StatePlayerHost> m_host;
};

} // namespace kv
