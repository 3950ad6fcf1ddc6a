#pragma once
// The search tab: one text query over the whole library the user sees, narrowed by kind, minimum
// rating, sort order, languages and one category. While the query has fewer than two letters the
// tab shows the recent searches instead. The answer of the library's search index is memoised
// (the same library, query and choices, favourites and recently played give the same answer, so
// the rebuilds that every change of the state brings run no search) and grouped by kind into
// sections of tiles (`lines`). The choices live as long as the model (the tab), never saved; the
// only lasting effect is the profile's recent searches.
#include "followed_app.h"
#include "models/media.h"
#include "search_languages.h"
#include "search_lines.h"
#include "search_rules.h"
#include "state/app_state.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace kv {

class SearchModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The state it reads: by default the application's.
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY appChanged FINAL)
    // The field's whole text, as typed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY choicesChanged FINAL)
    // 0 All, 1 Channels, 2 Movies, 3 Series.
    Q_PROPERTY(int kind READ kind WRITE chooseKind NOTIFY choicesChanged FINAL)
    // 0 any category, n the n-th category name of the kind.
    Q_PROPERTY(int category READ category WRITE chooseCategory NOTIFY choicesChanged FINAL)
    // The category chip shown selected (the index clamped to the chips there are).
    Q_PROPERTY(int categoryChip READ categoryChip NOTIFY choicesChanged FINAL)
    // 0 any rating, 1 at least 7, 2 at least 8.
    Q_PROPERTY(int rating READ rating WRITE chooseRating NOTIFY choicesChanged FINAL)
    // 0 best match, 1 A to Z, 2 top rated.
    Q_PROPERTY(int sort READ sort WRITE chooseSort NOTIFY choicesChanged FINAL)
    Q_PROPERTY(bool filtersShown READ filtersShown WRITE setFiltersShown NOTIFY choicesChanged FINAL)
    Q_PROPERTY(int filterCount READ filterCount NOTIFY choicesChanged FINAL)
    Q_PROPERTY(QString filtersLabel READ filtersLabel NOTIFY choicesChanged FINAL)
    Q_PROPERTY(QStringList kindLabels READ kindLabels NOTIFY labelsChanged FINAL)
    Q_PROPERTY(QStringList ratingLabels READ ratingLabels NOTIFY labelsChanged FINAL)
    Q_PROPERTY(QStringList sortLabels READ sortLabels NOTIFY labelsChanged FINAL)
    // "Any category" and the kind's first 40 category names; empty for All or a kind without any
    // (the panel shows the hint then).
    Q_PROPERTY(QStringList categoryChips READ categoryChips NOTIFY categoryChipsChanged FINAL)
    // The language chips of the open panel (none while it is closed; at most 24).
    Q_PROPERTY(kv::SearchLanguages *languages READ languages CONSTANT FINAL)
    // The recent searches of the profile, newest first.
    Q_PROPERTY(QStringList recents READ recents NOTIFY recentsChanged FINAL)
    // The query is long enough for results (else the recent searches show).
    Q_PROPERTY(bool showResults READ showResults NOTIFY choicesChanged FINAL)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY resultsChanged FINAL)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY choicesChanged FINAL)
    // The results as lines of tiles, section by section (kept, hidden, while there is no answer).
    Q_PROPERTY(kv::SearchLines *lines READ lines CONSTANT FINAL)
    // How many times the index was searched (the memo's misses).
    Q_PROPERTY(int searchRuns READ searchRuns NOTIFY resultsChanged FINAL)
    // The Discover page, and whether the application has it.
    Q_PROPERTY(QUrl discoverPage READ discoverPage CONSTANT FINAL)
    Q_PROPERTY(bool canDiscover READ canDiscover CONSTANT FINAL)

public:
    explicit SearchModel(QObject *parent = nullptr);
    ~SearchModel() override;

    AppState *app() const { return m_app.get(); }
    void setApp(AppState *app);

    QString query() const { return m_query; }
    // Every change of the field's text: the query, and the category back to any.
    Q_INVOKABLE void setQuery(const QString &text);
    int kind() const { return m_kind; }
    // A kind: the category back to any; rating, sort and languages stay.
    Q_INVOKABLE void chooseKind(int index);
    int category() const { return m_category; }
    Q_INVOKABLE void chooseCategory(int index);
    int categoryChip() const;
    int rating() const { return m_rating; }
    Q_INVOKABLE void chooseRating(int index);
    int sort() const { return m_sort; }
    Q_INVOKABLE void chooseSort(int index);
    bool filtersShown() const { return m_filtersShown; }
    void setFiltersShown(bool shown);
    Q_INVOKABLE void toggleFilters() { setFiltersShown(!m_filtersShown); }
    int filterCount() const;
    QString filtersLabel() const;
    QStringList kindLabels() const { return search::kindLabels(); }
    QStringList ratingLabels() const { return search::ratingLabels(); }
    QStringList sortLabels() const { return search::sortLabels(); }
    QStringList categoryChips() const { return m_categoryChips; }
    SearchLanguages *languages() const { return m_languageModel.get(); }
    // Adds a language code to the chosen ones, or takes it out.
    Q_INVOKABLE void toggleLanguage(const QString &code);
    QStringList recents() const { return m_recents; }
    bool showResults() const;
    bool hasResults() const { return !m_results.isEmpty(); }
    QString noMatchText() const;
    SearchLines *lines() const { return m_lines.get(); }
    int searchRuns() const { return m_searchRuns; }
    // The address of the Discover page.
    static const QUrl &discoverPage();
    bool canDiscover() const;

    // The field submitted: the text joins the recent searches.
    Q_INVOKABLE void submit(const QString &text);
    // Words heard by the voice button: they become the query and join the recent searches.
    Q_INVOKABLE void voiceResult(const QString &text);
    Q_INVOKABLE void clearRecents();
    // Opens the result at a position of a section ("live", "movie", "series"): remembers the query,
    // then opens it (a channel with the channels of the results as its queue).
    Q_INVOKABLE void open(const QString &kind, int position);

    // The results shown now, in result order.
    const ItemList &results() const { return m_results; }
    // The category names of the kind chosen (empty for All).
    const QStringList &categoryNames() const { return m_categoryNames; }

Q_SIGNALS:
    void appChanged();
    void choicesChanged();
    void labelsChanged();
    void categoryChipsChanged();
    void recentsChanged();
    void resultsChanged();
    // A choice (the query, a kind, a filter) brought other results: they show from their start.
    void restarted();

private:
    // What an answer depends on besides the library.
    struct MemoKey {
        QString query; // as typed
        int kind = 0;
        std::optional<QString> category;
        int rating = 0;
        int sort = 0;
        quint64 favorites = 0; // revisions of the favourites and the recently played
        quint64 recents = 0;
        QStringList languages; // sorted
        bool operator==(const MemoKey &o) const = default;
    };
    // The last answer, of the library view it was searched in.
    struct Memo {
        MemoKey key;
        std::weak_ptr<const Catalog> view;
        ItemList results;
    };

    // Everything worked out again from the state and the choices; `chosen`: after a choice of the
    // user's.
    void refresh(bool chosen = false);
    void choose() { refresh(true); }
    void refreshCategories();
    void refreshLanguageChips();
    ItemList answer();
    // Shows the results; true when they are others than shown before.
    bool showAnswer(const ItemList &results, bool chosen);

    FollowedApp m_app;
    QString m_query;
    int m_kind = 0;
    int m_category = 0;
    int m_rating = 0;
    int m_sort = 0;
    bool m_filtersShown = false;
    QStringList m_languages; // sorted, without repeats

    QStringList m_categoryNames;
    QStringList m_categoryChips;
    QStringList m_recents;

    std::optional<Memo> m_memo;
    int m_searchRuns = 0;

    ItemList m_results;
    std::unique_ptr<SearchLines> m_lines;
    std::unique_ptr<SearchLanguages> m_languageModel;
};

} // namespace kv
