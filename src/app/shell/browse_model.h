#pragma once
// The list of a browse tab (live channels, films or series of the shown library) as a list model
// over the shared catalogue: the kind's items through the shared filter of that kind (the channel
// filter, or the film or series filter), narrowed to the chosen category; the category chips; the
// favourite and offline marks of each tile. It follows the application state: a new list changes
// the rows in place (the grid keeps its tiles), the same items only renew the marks.
#include "followed_app.h"
#include "item_rows_model.h"
#include "models/media.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;

class BrowseModel : public kv::MarkedRowsModel {
    Q_OBJECT
    QML_ELEMENT
    // "live", "movie" or "series".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged FINAL)
    // The filter bar's view key and noun ("movies", "series"; none for channels).
    Q_PROPERTY(QString noun READ noun NOTIFY kindChanged FINAL)
    // "All" (translated) and the kind's category names in catalogue order.
    Q_PROPERTY(QStringList chips READ chips NOTIFY chipsChanged FINAL)
    // The highlighted chip: 0 for "All", else the chosen category's position plus one.
    Q_PROPERTY(int chip READ chip NOTIFY listChanged FINAL)
    // How many items pass the filter and the category.
    Q_PROPERTY(int count READ count NOTIFY listChanged FINAL)
    // The kind has no items at all in the library.
    Q_PROPERTY(bool nothing READ nothing NOTIFY listChanged FINAL)

public:
    explicit BrowseModel(QObject *parent = nullptr);

    QString kind() const { return kindName(m_kind); }
    void setKind(const QString &kind);
    QString noun() const;
    QStringList chips() const { return m_chips; }
    int chip() const;
    bool nothing() const { return m_nothing; }
    // The chosen category's id, none for "All".
    const std::optional<QString> &category() const { return m_category; }

    // The state it reads (by default the application's).
    void setAppState(AppState *app);

    // Chip 0 clears the category; chip n chooses the n-th category.
    Q_INVOKABLE void chooseChip(int index);
    // Opens the item of the row, with the whole list shown as the queue.
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE QString keyAt(int row) const;

Q_SIGNALS:
    void kindChanged();
    void listChanged();
    void chipsChanged();
    // The list became another one (not only new marks): a grid shows it from its start.
    void replaced();

protected:
    AppState *markState() const override { return app(); }

private:
    AppState *app() const;
    void follow();
    void refresh();

    FollowedApp m_app;
    MediaKind m_kind = MediaKind::live;
    std::optional<QString> m_category;
    CategoryList m_categories;
    QStringList m_chips;
    bool m_nothing = true;
};

} // namespace kv
