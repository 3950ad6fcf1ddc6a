#pragma once
// The model of a series page: the details and the episode list asked for once, side by side, and
// everything the page shows worked out again from them and the application state whenever the
// state notifies: the hero's facts, the continue button and the next-up line, the seasons and the
// rows of the season on screen, the overview, cast, similar series and facts. The selected tab
// and the season the user chose are the page's own.
#include "details_loader.h"
#include "page_stack.h"
#include "models/media.h"
#include "models/tmdb_models.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <qcorotask.h>

namespace kv {

class AppState;
class SettingsState;

class SeriesPageModel : public kv::PageModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the series route")
    Q_PROPERTY(QString seriesKey READ seriesKey CONSTANT FINAL)
    Q_PROPERTY(QString name READ name CONSTANT FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    Q_PROPERTY(QString poster READ poster NOTIFY changed FINAL)
    Q_PROPERTY(QUrl posterSource READ posterSource NOTIFY changed FINAL)
    Q_PROPERTY(QString backdrop READ backdrop NOTIFY changed FINAL)
    Q_PROPERTY(QString tagline READ tagline NOTIFY changed FINAL)
    Q_PROPERTY(QStringList meta READ meta NOTIFY changed FINAL)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY changed FINAL)
    Q_PROPERTY(bool playAgain READ playAgain NOTIFY changed FINAL)
    Q_PROPERTY(QString nextLine READ nextLine NOTIFY changed FINAL)
    Q_PROPERTY(bool favourite READ favourite NOTIFY changed FINAL)
    Q_PROPERTY(bool inCollection READ inCollection NOTIFY changed FINAL)
    Q_PROPERTY(bool hasTrailer READ hasTrailer NOTIFY changed FINAL)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged FINAL)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed FINAL)
    Q_PROPERTY(QStringList seasonLabels READ seasonLabels NOTIFY seasonsChanged FINAL)
    Q_PROPERTY(int seasonIndex READ seasonIndex NOTIFY changed FINAL)
    Q_PROPERTY(QString seasonLine READ seasonLine NOTIFY changed FINAL)
    Q_PROPERTY(bool seasonWatched READ seasonWatched NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed FINAL)
    Q_PROPERTY(QString description READ description NOTIFY changed FINAL)
    Q_PROPERTY(QStringList genres READ genres NOTIFY changed FINAL)
    Q_PROPERTY(QString creators READ creators NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList cast READ cast NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList similar READ similar NOTIFY similarChanged FINAL)
    Q_PROPERTY(QVariantList facts READ facts NOTIFY changed FINAL)

public:
    // Where the two answers come from; by default loadDetails and AppState::episodes.
    using EpisodesLookup = std::function<QCoro::Task<QList<Episode>>(MediaItem)>;
    struct Lookups {
        DetailsLookup details;
        EpisodesLookup episodes;
    };
    // Similar series listed at most.
    static constexpr int kSimilarMax = 18;

    SeriesPageModel(AppState *app, SettingsState *settings, MediaItemPtr series, Lookups lookups = {},
                    QObject *parent = nullptr);
    ~SeriesPageModel() override;

    // The page's file.
    static const QUrl &page();
    // Pushes the page of this series onto the navigation stack; gives its model.
    static SeriesPageModel *open(AppState *app, MediaItemPtr series, Lookups lookups = {});

    const MediaItem &series() const { return *m_series; }
    QString seriesKey() const { return m_series->key(); }
    QString name() const { return m_series->name; }
    bool loading() const { return !m_done; }
    QString poster() const;
    QUrl posterSource() const;
    QString backdrop() const;
    QString tagline() const;
    QStringList meta() const { return m_meta; }
    // The continue button's label; empty when there is no button (no episodes).
    QString playLabel() const { return m_playLabel; }
    // The button starts over ("Watch again from the start").
    bool playAgain() const { return m_playAgain; }
    QString nextLine() const { return m_nextLine; }
    bool favourite() const { return m_favourite; }
    bool inCollection() const { return m_inCollection; }
    bool hasTrailer() const;
    int tab() const { return m_tab; }
    void setTab(int tab);
    QString emptyText() const;
    // The season chips (none with a single season) and the chip of the season on screen.
    QStringList seasonLabels() const { return m_seasonLabels; }
    int seasonIndex() const { return m_seasonIndex; }
    QString seasonLine() const { return m_seasonLine; }
    bool seasonWatched() const { return m_seasonWatched; }
    // The rows of the season on screen: index (into the whole list), number, title, detail,
    // watched, isNew, progress (-1 for none), label.
    QVariantList rows() const { return m_rows; }
    QString description() const;
    QStringList genres() const;
    QString creators() const;
    QVariantList cast() const;
    QVariantList similar() const { return m_similar; }
    QVariantList facts() const { return m_facts; }

    // What the tests and the pictures read.
    const QList<Episode> &episodes() const { return m_episodes; }
    const ItemList &items() const { return m_items; }
    std::optional<int> nextUp() const { return m_nextUp; }
    int shownSeason() const { return m_shownSeason; }
    const std::optional<TmdbInfo> &info() const { return m_info; }
    // Resolves once both answers are in (at once when they are).
    bool finished() const { return m_done; }

    // The continue button: the next episode by the autoResume setting, or every mark cleared and
    // the first listed episode from 0.
    Q_INVOKABLE void playNext();
    // An episode row (index into the whole list), with the start the autoResume setting gives.
    Q_INVOKABLE void playEpisode(int index);
    // The row's menu action: the episode's watched mark turned over.
    Q_INVOKABLE void toggleWatched(int index);
    // The season's marks: all set, or all cleared when all are set; the season stays on screen.
    Q_INVOKABLE void markSeason();
    // A season chip.
    Q_INVOKABLE void chooseSeason(int chip);
    Q_INVOKABLE void toggleFavourite();
    // Opens the trailer in the browser; false when there is none or it could not be opened.
    Q_INVOKABLE bool openTrailer();
    // A title of More like this.
    Q_INVOKABLE void openTitle(const QString &key);

Q_SIGNALS:
    void changed();
    void tabChanged();
    // Told only when the chips or titles differ, so that their views keep their items and focus.
    void seasonsChanged();
    void similarChanged();
    void loaded();

private:
    QCoro::Task<> load(Lookups lookups);
    void rebuild();
    void play(int index, std::optional<std::chrono::milliseconds> at);
    std::optional<QString> languageCode() const;

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    MediaItemPtr m_series;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_done = false;
    std::optional<TmdbInfo> m_info;
    QList<Episode> m_episodes;
    ItemList m_items;
    int m_tab = 0;
    std::optional<int> m_chosenSeason;

    std::optional<int> m_nextUp;
    int m_shownSeason = 0;
    QList<int> m_seasons;
    QStringList m_meta;
    QString m_playLabel;
    bool m_playAgain = false;
    QString m_nextLine;
    bool m_favourite = false;
    bool m_inCollection = false;
    QStringList m_seasonLabels;
    int m_seasonIndex = -1;
    QString m_seasonLine;
    bool m_seasonWatched = false;
    QVariantList m_rows;
    QVariantList m_similar;
    QVariantList m_facts;
};

// Opens the page of a series whenever the item router is asked for one (a series chosen anywhere,
// the quick look's Episodes). Lives as long as the application's routes.
class SeriesRoute : public QObject {
    Q_OBJECT
public:
    explicit SeriesRoute(AppState *app, QObject *parent = nullptr);

private:
    QPointer<AppState> m_app;
};

} // namespace kv
