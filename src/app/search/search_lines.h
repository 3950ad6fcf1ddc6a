#pragma once
// The results of the search tab laid out for one vertical list: each section (channels, films,
// series) cut into lines of as many tiles as a row holds, the first line of a section carrying its
// header. A line is a list model over the shared catalogue items of its stretch of the section,
// so a list view makes only the lines on screen and a line only its tiles. New results change the
// lines in place: every line keeps its model object, its rows get their new items, and only the
// difference at the end comes or goes, so the view keeps the delegates it made.
#include "item_rows_model.h"
#include "models/media.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <memory>
#include <vector>

namespace kv {

class AppState;
class SearchLines;

// One line of tiles: roles `tile`, `key`, `name`, `favorite`, `dead` (a live channel that is
// offline; films and series never) and `position` (the tile's place in its section).
class SearchLine : public kv::MarkedRowsModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { PositionRole = OwnMarkedRole };

    explicit SearchLine(SearchLines *lines);

    // Shows these items, the first at `start` of its section.
    void show(const ItemList &items, int start);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    AppState *markState() const override;

private:
    SearchLines *m_lines;
    int m_start = 0;
};

class SearchLines : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    // Tiles in a line of channels and in a line of posters (films, series); at least 1.
    Q_PROPERTY(int liveColumns READ liveColumns WRITE setLiveColumns NOTIFY columnsChanged FINAL)
    Q_PROPERTY(int posterColumns READ posterColumns WRITE setPosterColumns NOTIFY columnsChanged FINAL)

public:
    // `line`: the line's model; `kind`: "live", "movie" or "series"; `header`: the section's header
    // on its first line, else empty.
    enum Role { LineRole = Qt::UserRole + 1, KindRole, HeaderRole, LiveRole };

    explicit SearchLines(QObject *parent = nullptr);
    ~SearchLines() override;

    int liveColumns() const { return m_columns[0]; }
    int posterColumns() const { return m_columns[1]; }
    void setLiveColumns(int n);
    void setPosterColumns(int n);
    int count() const { return int(m_lines.size()); }

    // The state the marks are read from.
    void setApp(AppState *app) { m_app = app; }
    AppState *app() const { return m_app.data(); }

    // The sections to show (each in result order; an empty one shows nothing).
    void setSections(const ItemList &live, const ItemList &films, const ItemList &series);
    const ItemList &section(MediaKind kind) const { return m_sections[size_t(kind)]; }
    // Every line's marks read again.
    void renewMarks();

    // The line at a row (tests).
    SearchLine *lineAt(int row) const;
    MediaKind kindAt(int row) const;
    QString headerAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void columnsChanged();

private:
    struct Spec {
        MediaKind kind = MediaKind::live;
        int start = 0;
        int size = 0;
        bool operator==(const Spec &o) const = default;
    };
    void layOut();
    int columnsOf(MediaKind kind) const { return m_columns[kind == MediaKind::live ? 0 : 1]; }

    QPointer<AppState> m_app;
    std::array<int, 2> m_columns{4, 6};
    std::array<ItemList, 3> m_sections;
    std::vector<Spec> m_specs;
    std::vector<std::unique_ptr<SearchLine>> m_lines;
};

} // namespace kv
