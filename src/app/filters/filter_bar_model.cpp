/*
 * Backs a filter bar and its sheet by reading either the channel filter or the view key's film and
 * series filter from the application state; every change stores a modified copy back and emits
 * changed. Typed text passes through a single-shot debounce timer before storeText writes it,
 * while voice input, clear and chip choices write at once. The sheet is built as nested variant
 * maps whose chip positions are the indexes choose expects, so sections and choose must list chips
 * in the same order.
 */
#include "filter_bar_model.h"

#include "l10n/l10n.h"
#include "library/country.h"
#include "library/language.h"
#include "qml_states.h"

namespace kv {

namespace {

QVariantMap chip(const QString &label, bool selected) {
    return {{QStringLiteral("label"), label}, {QStringLiteral("selected"), selected}};
}

QVariantMap section(const QString &id, const QString &title, const QVariantList &chips) {
    return {{QStringLiteral("id"), id}, {QStringLiteral("title"), title}, {QStringLiteral("chips"), chips}};
}

// A new set with the code added when absent and removed when present.
QSet<QString> toggled(const QSet<QString> &set, const QString &code) {
    QSet<QString> out = set;
    // QSet::remove gives false when the code was absent, which then inserts it: {"fr"} toggled
    // with "de" gives {"fr", "de"}, and toggled with "fr" gives {}.
    if (!out.remove(code)) out.insert(code);
    return out;
}

// One chip a label, the one at `selected` chosen.
QVariantList labelChips(const QStringList &labels, int selected) {
    QVariantList out;
    for (int i = 0; i < labels.size(); ++i)
        out.append(chip(labels[i], i == selected));
    return out;
}

// "All", then one chip per choice, selected when its code is chosen.
QVariantList multiChips(const QList<std::pair<QString, QString>> &choices, const QSet<QString> &chosen) {
    // The All chip sits at index 0 and is selected only when nothing is chosen, so the choice
    // chips start at index 1.
    QVariantList chips{chip(kv::tr(QStringLiteral("All")), chosen.isEmpty())};
    for (const auto &[code, label] : choices)
        chips.append(chip(label, chosen.contains(code)));
    return chips;
}

// Each label's position is the enum value it stands for: quality chip i stores QualityFilter(i),
// channel order i ChannelSort(i), era i Era(i), film order i VodSort(i).
const QStringList kQualityLabels{QStringLiteral("Any quality"), QStringLiteral("HD and up"),
                                 QStringLiteral("Full HD and up"), QStringLiteral("4K")};
const QStringList kChannelSortLabels{QStringLiteral("Provider order"), QStringLiteral("A to Z"),
                                     QStringLiteral("Best quality first")};
// Minimum ratings by chip position; 0 is labelled "Any rating".
const QList<double> kRatings{0, 6, 7, 8};
const QStringList kEraLabels{QStringLiteral("Any year"), QStringLiteral("2020s"), QStringLiteral("2010s"),
                             QStringLiteral("2000s"), QStringLiteral("1990s and older")};
const QStringList kVodSortLabels{QStringLiteral("Provider order"), QStringLiteral("A to Z"),
                                 QStringLiteral("Best rated first"), QStringLiteral("Newest first")};

} // namespace

FilterBarModel::FilterBarModel(QObject *parent) : QObject(parent) {
    // A single-shot timer is already inactive on timeout, so pending reads false before the stored
    // text's changed signal arrives.
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] {
        Q_EMIT pendingChanged();
        storeText(m_typed);
    });
    // A language switch re-emits changed, so the translated hint, labels and sections are read
    // again.
    m_languageConnection = connect(&L10n::instance(), &L10n::languageChanged, this, &FilterBarModel::changed);
    setAppState(QmlStates::objects().app);
}

void FilterBarModel::setAppState(AppState *app) {
    if (m_app == app) return;
    // Only one state connection is kept; the old state's changes stop reaching this model.
    QObject::disconnect(m_connection);
    m_app = app;
    if (app) m_connection = connect(app, &AppState::changed, this, &FilterBarModel::changed);
    Q_EMIT appStateChanged();
    Q_EMIT changed();
}

void FilterBarModel::setViewKey(const QString &key) {
    // An empty key falls back to "live", the channel filter.
    const QString k = key.isEmpty() ? QStringLiteral("live") : key;
    if (k == m_viewKey) return;
    m_viewKey = k;
    Q_EMIT changed();
}

void FilterBarModel::setNoun(const QString &noun) {
    if (noun == m_noun) return;
    m_noun = noun;
    Q_EMIT changed();
}

void FilterBarModel::setCount(int count) {
    if (count == m_count) return;
    m_count = count;
    Q_EMIT changed();
}

ChannelFilter FilterBarModel::channelFilter() const {
    // Without a state the default filters are read and the store calls do nothing, so choices have
    // no effect.
    return m_app ? m_app->channelFilter() : ChannelFilter{};
}

VodFilter FilterBarModel::vodFilter() const {
    return m_app ? m_app->vodFilter(m_viewKey) : VodFilter{};
}

void FilterBarModel::store(const ChannelFilter &f) {
    if (m_app) m_app->setChannelFilter(f);
}

void FilterBarModel::store(const VodFilter &f) {
    if (m_app) m_app->setVodFilter(m_viewKey, f);
}

QString FilterBarModel::hint() const {
    if (isChannels()) return kv::tr(QStringLiteral("Filter channels"));
    // For noun "movies" the translated noun takes the place of {noun} in the translated template.
    return kv::trf(QStringLiteral("Filter {noun}"), {{QStringLiteral("noun"), kv::tr(m_noun)}});
}

QString FilterBarModel::filterText() const {
    return isChannels() ? channelFilter().text : vodFilter().text;
}

int FilterBarModel::criteria() const {
    return isChannels() ? channelFilter().count() : vodFilter().count();
}

bool FilterBarModel::active() const {
    return isChannels() ? channelFilter().active() : vodFilter().active();
}

QString FilterBarModel::buttonLabel() const {
    const int n = criteria();
    // Three criteria give "Filters · 3"; none gives the translated "Filters".
    return n > 0 ? QStringLiteral("Filters · ") + QString::number(n) : kv::tr(QStringLiteral("Filters"));
}

QString FilterBarModel::buttonSemantics() const {
    const int n = criteria();
    // The spoken form for three criteria is "Filters, 3 on".
    return n > 0 ? QStringLiteral("Filters, ") + QString::number(n) + QStringLiteral(" on")
                 : kv::tr(QStringLiteral("Filters"));
}

QString FilterBarModel::synced(const QString &fieldText) const {
    const QString text = filterText();
    // While the debounce runs, the field keeps what was typed; afterwards a differing stored text
    // wins, so a clear() elsewhere empties the field.
    return (fieldText != text && !pending()) ? text : fieldText;
}

void FilterBarModel::typed(const QString &text) {
    // Only the last text typed before 200 ms pass without typing is stored. `was` is read before
    // the restart, so pendingChanged fires only on entering the pending state.
    m_typed = text;
    const bool was = pending();
    m_debounce.start();
    if (!was) Q_EMIT pendingChanged();
}

void FilterBarModel::storeText(const QString &text) {
    // It starts from the filter as stored when the timer runs out, not when typing began, so chips
    // chosen in between are not undone.
    if (isChannels())
        store(channelFilter().copyWith({.text = text}));
    else
        store(vodFilter().copyWith({.text = text}));
    Q_EMIT changed();
}

void FilterBarModel::voice(const QString &words) {
    // A pending typed text is dropped, so the timer cannot later overwrite the spoken words.
    if (pending()) {
        m_debounce.stop();
        Q_EMIT pendingChanged();
    }
    storeText(words);
}

void FilterBarModel::clear() {
    if (isChannels())
        store(ChannelFilter{});
    else
        store(VodFilter{});
    Q_EMIT changed();
}

QList<std::pair<QString, QString>> FilterBarModel::countryChoices() const {
    QList<std::pair<QString, QString>> out;
    if (!m_app) return out;
    const CatalogPtr view = m_app->shown();
    AppState *app = m_app;
    // Counts the shown live channels per country through their category names; each choice is the
    // country code and a label of name, two spaces and the count.
    const auto counts =
        countriesIn(view->live, [app](const MediaItem &i) { return app->liveCategoryName(i); });
    for (const auto &[country, n] : counts) {
        // At most maxChoices (24) entries are kept, in the order countriesIn gives.
        if (out.size() >= maxChoices) break;
        out.append({country->code, country->name + QStringLiteral("  ") + QString::number(n)});
    }
    return out;
}

QList<std::pair<QString, QString>> FilterBarModel::languageChoices() const {
    QList<std::pair<QString, QString>> out;
    if (!m_app) return out;
    for (const auto &[language, n] : m_app->languagesFor(m_viewKey)) {
        if (out.size() >= maxChoices) break;
        out.append({language->code, language->name + QStringLiteral("  ") + QString::number(n)});
    }
    return out;
}

QVariantList FilterBarModel::sections() const {
    QVariantList out;
    // Both sheets may show languages, so they are computed once before the branch.
    const auto languages = languageChoices();
    if (isChannels()) {
        const ChannelFilter f = channelFilter();
        out.append(section(QStringLiteral("quality"), kv::tr(QStringLiteral("QUALITY")),
                           labelChips(kQualityLabels, int(f.quality))));
        const auto countries = countryChoices();
        // A section without choices is left out, so choose finds sections by id, never by
        // position.
        if (!countries.isEmpty())
            out.append(section(QStringLiteral("country"),
                               kv::tr(QStringLiteral("COUNTRY (PICK AS MANY AS YOU LIKE)")),
                               multiChips(countries, f.countries)));
        if (!languages.isEmpty())
            out.append(section(QStringLiteral("language"),
                               kv::tr(QStringLiteral("LANGUAGE (PICK AS MANY AS YOU LIKE)")),
                               multiChips(languages, f.languages)));
        out.append(section(QStringLiteral("show"), kv::tr(QStringLiteral("SHOW ONLY")),
                           {chip(kv::tr(QStringLiteral("Favorites")), f.favoritesOnly),
                            chip(kv::tr(QStringLiteral("With TV guide")), f.guideOnly)}));
        out.append(section(QStringLiteral("order"), kv::tr(QStringLiteral("ORDER")),
                           labelChips(kChannelSortLabels, int(f.sort))));
        return out;
    }
    const VodFilter f = vodFilter();
    QVariantList rating;
    // Each value is compared exactly with the stored minimum, so a minimum not in kRatings selects
    // no chip; 7 is labelled "7+".
    for (double r : kRatings)
        rating.append(
            chip(r == 0 ? kv::tr(QStringLiteral("Any rating")) : QString::number(int(r)) + QLatin1Char('+'),
                 f.minRating == r));
    out.append(section(QStringLiteral("rating"), kv::tr(QStringLiteral("RATING")), rating));
    out.append(section(QStringLiteral("year"), QStringLiteral("YEAR (READ FROM THE TITLE)"),
                       labelChips(kEraLabels, int(f.era))));
    if (!languages.isEmpty())
        out.append(section(QStringLiteral("language"),
                           kv::tr(QStringLiteral("LANGUAGE (PICK AS MANY AS YOU LIKE)")),
                           multiChips(languages, f.languages)));
    out.append(section(QStringLiteral("show"), kv::tr(QStringLiteral("SHOW ONLY")),
                       {chip(kv::tr(QStringLiteral("Favorites")), f.favoritesOnly),
                        chip(kv::tr(QStringLiteral("Not watched yet")), f.unwatchedOnly)}));
    out.append(section(QStringLiteral("order"), kv::tr(QStringLiteral("ORDER")),
                       labelChips(kVodSortLabels, int(f.sort))));
    return out;
}

void FilterBarModel::choose(const QString &id, int index) {
    // Negative indexes are ignored; each branch checks its own upper bound, and an unknown id
    // returns without emitting changed.
    if (index < 0) return;
    if (isChannels()) {
        const ChannelFilter f = channelFilter();
        if (id == u"quality" && index < kQualityLabels.size()) {
            store(f.copyWith({.quality = QualityFilter(index)}));
        } else if (id == u"country" || id == u"language") {
            const auto choices = id == u"country" ? countryChoices() : languageChoices();
            // Index 0 (All) empties the set and index n toggles choice n−1; the check lets the
            // index equal the number of choices, which is the last choice.
            if (index > choices.size()) return;
            // The reference points into the local copy f, which lives to the end of the branch.
            const QSet<QString> &chosen = id == u"country" ? f.countries : f.languages;
            const QSet<QString> next =
                index == 0 ? QSet<QString>{} : toggled(chosen, choices[index - 1].first);
            store(id == u"country" ? f.copyWith({.countries = next}) : f.copyWith({.languages = next}));
        } else if (id == u"show" && index < 2) {
            // Index 0 flips favorites-only, 1 flips guide-only.
            store(index == 0 ? f.copyWith({.favoritesOnly = !f.favoritesOnly})
                             : f.copyWith({.guideOnly = !f.guideOnly}));
        } else if (id == u"order" && index < kChannelSortLabels.size()) {
            store(f.copyWith({.sort = ChannelSort(index)}));
        } else {
            return;
        }
    } else {
        const VodFilter f = vodFilter();
        if (id == u"rating" && index < kRatings.size()) {
            // Index i stores kRatings[i]; index 2 stores a minimum of 7.
            store(f.copyWith({.minRating = kRatings[index]}));
        } else if (id == u"year" && index < kEraLabels.size()) {
            store(f.copyWith({.era = Era(index)}));
        } else if (id == u"language") {
            const auto choices = languageChoices();
            if (index > choices.size()) return;
            // The same All-then-toggle rule as for channels, here applied only to the languages.
            store(f.copyWith({.languages = index == 0 ? QSet<QString>{}
                                                      : toggled(f.languages, choices[index - 1].first)}));
        } else if (id == u"show" && index < 2) {
            store(index == 0 ? f.copyWith({.favoritesOnly = !f.favoritesOnly})
                             : f.copyWith({.unwatchedOnly = !f.unwatchedOnly}));
        } else if (id == u"order" && index < kVodSortLabels.size()) {
            store(f.copyWith({.sort = VodSort(index)}));
        } else {
            return;
        }
    }
    // Reached only after a store, so a rejected choice emits nothing.
    Q_EMIT changed();
}

} // namespace kv
