#pragma once
// The Anime tab: the series, films and channels of the shown library that the anime detection
// finds, one kind at a time (series first), narrowed to one anime category and through the film
// and series filter of the view "anime", as a list model over the shared catalogue items. The
// chosen kind and category live as long as the tab; a kind or category that the library no longer
// has falls back to the first kind on offer, unfiltered by category.
#include "followed_app.h"
#include "item_rows_model.h"
#include "models/media.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

class AppState;

class AnimeModel : public kv::MarkedRowsModel {
    Q_OBJECT
    QML_ELEMENT
    // No kind has anime: the empty page.
    Q_PROPERTY(bool nothing READ nothing NOTIFY listChanged FINAL)
    // "Series  N", "Movies  N", "Channels  N" for the kinds on offer; empty with fewer than two.
    Q_PROPERTY(QStringList kindChips READ kindChips NOTIFY listChanged FINAL)
    Q_PROPERTY(int kindChip READ kindChip NOTIFY listChanged FINAL)
    // "All" and the current kind's anime categories; empty with fewer than two categories.
    Q_PROPERTY(QStringList categoryChips READ categoryChips NOTIFY listChanged FINAL)
    Q_PROPERTY(int categoryChip READ categoryChip NOTIFY listChanged FINAL)
    // The current kind is channels (wide tiles, the offline veil).
    Q_PROPERTY(bool live READ live NOTIFY listChanged FINAL)
    // How many titles are shown.
    Q_PROPERTY(int count READ count NOTIFY listChanged FINAL)

public:
    explicit AnimeModel(QObject *parent = nullptr);

    bool nothing() const { return m_kinds.isEmpty(); }
    QStringList kindChips() const { return m_kindChips; }
    int kindChip() const { return int(m_kinds.indexOf(m_current)); }
    QStringList categoryChips() const { return m_categoryChips; }
    int categoryChip() const;
    bool live() const { return !nothing() && m_current == MediaKind::live; }

    // The state it reads (by default the application's).
    void setAppState(AppState *app);

    // Chip i of the kinds: that kind, every category.
    Q_INVOKABLE void chooseKind(int index);
    // Chip 0 of the categories is "All"; chip n the n-th category.
    Q_INVOKABLE void chooseCategory(int index);
    // Opens the title of the row, with the titles shown as the queue.
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE QString keyAt(int row) const;

Q_SIGNALS:
    void listChanged();
    // The list became another one (not only new marks): a grid shows it from its start.
    void replaced();

protected:
    AppState *markState() const override { return app(); }

private:
    AppState *app() const { return m_app.get(); }
    void refresh();

    FollowedApp m_app;
    std::optional<MediaKind> m_chosenKind;
    std::optional<QString> m_chosenCategory;
    QList<MediaKind> m_kinds; // the kinds on offer, in the order series, films, channels
    MediaKind m_current = MediaKind::series;
    CategoryList m_categories;
    std::optional<QString> m_counting; // the category that narrows the list now, none for "All"
    QStringList m_kindChips;
    QStringList m_categoryChips;
};

} // namespace kv
