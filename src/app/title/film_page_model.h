#pragma once
// The model of a film's page: the hero's facts, the action buttons by the saved position and the
// settings, the time left and the progress, the four tabs' contents (overview, cast, similar
// films, the facts with the file's technical table and the other copies). Drawn at once from the
// item, completed when the details arrive, and worked out again whenever the application state or
// the settings notify; only the selected tab is the page's own.
#include "details_loader.h"
#include "film_rules.h"
#include "page_stack.h"
#include "models/media.h"
#include "models/tmdb_models.h"
#include "playback/play_choices.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;
class SettingsState;

// The page's action buttons as a list that keeps its rows: a new set of buttons removes, inserts
// and moves rows by their id and only changes the texts of the others, so that the button that
// holds the focus stays (the label of My list turns, the focus stays on it).
class FilmButtonList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the film page")
public:
    enum Role { IdRole = Qt::UserRole + 1, LabelRole, GlyphRole, LookRole };
    using QAbstractListModel::QAbstractListModel;

    void set(const QList<film::FilmButton> &buttons);
    const QList<film::FilmButton> &list() const { return m_buttons; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<film::FilmButton> m_buttons;
};

class FilmPageModel : public kv::PageModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the film route")
    Q_PROPERTY(QString itemKey READ itemKey NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString poster READ poster NOTIFY changed FINAL)
    Q_PROPERTY(QString backdrop READ backdrop NOTIFY changed FINAL)
    Q_PROPERTY(QString tagline READ tagline NOTIFY changed FINAL)
    Q_PROPERTY(QStringList meta READ meta NOTIFY changed FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY changed FINAL)
    Q_PROPERTY(kv::FilmButtonList *buttons READ buttons CONSTANT FINAL)
    Q_PROPERTY(QString timeLeft READ timeLeft NOTIFY changed FINAL)
    Q_PROPERTY(bool hasProgress READ hasProgress NOTIFY changed FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY changed FINAL)
    // The saved position in milliseconds, -1 without one (a number, as QML reads it).
    Q_PROPERTY(double resumeMs READ resumeMsNumber NOTIFY changed FINAL)
    Q_PROPERTY(QStringList versionKeys READ versionKeys NOTIFY changed FINAL)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged FINAL)
    Q_PROPERTY(QString description READ description NOTIFY changed FINAL)
    Q_PROPERTY(QStringList genres READ genres NOTIFY changed FINAL)
    Q_PROPERTY(QString directors READ directors NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList cast READ cast NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList similar READ similar NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList facts READ facts NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList fileFacts READ fileFacts NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList copies READ copies NOTIFY changed FINAL)

public:
    // Similar films listed at most.
    static constexpr int kSimilarMax = 18;

    // `loader` answers the details (by default the film data and the provider, as the settings say).
    FilmPageModel(AppState *app, SettingsState *settings, MediaItemPtr film, DetailsLoad::Loader loader = {},
                  QObject *parent = nullptr);

    // The page's file.
    static const QUrl &page();
    // Pushes the page of this film onto the navigation stack; gives its model.
    static FilmPageModel *open(AppState *app, SettingsState *settings, MediaItemPtr film);

    const MediaItem &film() const { return *m_film; }
    QString itemKey() const { return m_film->key(); }
    QString title() const { return m_film->name; }
    QString poster() const { return m_poster; }
    QString backdrop() const { return m_backdrop; }
    QString tagline() const { return m_tagline; }
    QStringList meta() const { return m_meta; }
    bool loading() const { return !m_details.finished(); }
    kv::FilmButtonList *buttons() { return &m_buttons; }
    const QList<film::FilmButton> &buttonList() const { return m_buttons.list(); }
    QString timeLeft() const { return m_timeLeft; }
    bool hasProgress() const { return m_progress.has_value(); }
    double progress() const { return m_progress.value_or(0.0); }
    qint64 resumeMs() const { return m_resumeMs; }
    double resumeMsNumber() const { return double(m_resumeMs); }
    QStringList versionKeys() const { return m_versionKeys; }
    int tab() const { return m_tab; }
    void setTab(int tab);
    // The overview or the plot; the empty text when neither is known.
    QString description() const { return m_description; }
    QStringList genres() const { return m_genres; }
    QString directors() const { return m_directors; }
    QVariantList cast() const { return m_cast; }
    QVariantList similar() const { return m_similar; }
    QVariantList facts() const { return m_facts; }
    QVariantList fileFacts() const { return m_fileFacts; }
    QVariantList copies() const { return m_copies; }
    const std::optional<TmdbInfo> &details() const { return m_details.result(); }

    // A button of `buttons` by its id ("options" and "collection" are the view's: they open sheets).
    // Gives false for an id it does not take.
    Q_INVOKABLE bool press(const QString &id);
    // The play options sheet's answer: {"itemKey", "startMs" (-1: from the beginning), "audio",
    // "subtitle", "subsOn" (-1 as in the settings, 0 off, 1 on), "speed" (0: as in the settings)}.
    // Nothing once the page is closing; without a start the chosen copy's position is forgotten.
    Q_INVOKABLE void playChosen(const QVariantMap &request);
    // Works everything out again (after the collections sheet, whose changes do not notify).
    Q_INVOKABLE void refresh() { rebuild(); }
    // A film of More like this or of Other copies.
    Q_INVOKABLE void openItem(const QString &key);

    void pageClosing() override;

Q_SIGNALS:
    void changed();
    void tabChanged();

private:
    void rebuild();
    void play(const MediaItem &item, std::optional<std::chrono::milliseconds> at, const PlayChoices &choices = {});
    MediaItemPtr findFilm(const QString &key) const;

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    MediaItemPtr m_film;
    DetailsLoad m_details;
    bool m_closing = false;
    int m_tab = 0;
    QString m_poster;
    QString m_backdrop;
    QString m_tagline;
    QStringList m_meta;
    FilmButtonList m_buttons;
    QString m_timeLeft;
    std::optional<double> m_progress;
    qint64 m_resumeMs = -1;
    QStringList m_versionKeys;
    QString m_description;
    QStringList m_genres;
    QString m_directors;
    QVariantList m_cast;
    QVariantList m_similar;
    QVariantList m_facts;
    QVariantList m_fileFacts;
    QVariantList m_copies;
};

// Opens the page of a film whenever the item router is asked for one. Lives as long as the
// application's routes.
class FilmRoute : public QObject {
    Q_OBJECT
public:
    FilmRoute(AppState *app, SettingsState *settings, QObject *parent = nullptr);

private:
    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
};

} // namespace kv
