/*
 * Loads the Discover lists from the film-data service and turns them into rows of card models for
 * QML. Every change of the followed application state calls update, which starts the first load
 * once a key exists and rebuilds the rows after that. load asks for every list together and keeps
 * the answer only while the model and its ticket are still current, then rebuilds. rebuild matches
 * the loaded titles against the shown library through a matcher cached per library view. It
 * replaces the DiscoverCards children only when the rows differ; each DiscoverCards holds one row
 * and hands an owned card to the item router.
 */
#include "discover_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "util/unhandled.h"

#include <vector>

namespace kv {

// --- DiscoverCards ---

DiscoverCards::DiscoverCards(QList<discover::Card> cards, QObject *parent)
    : QAbstractListModel(parent), m_cards(std::move(cards)) {}

bool DiscoverCards::open(int index) const {
    if (index < 0 || index >= m_cards.size() || !m_cards.at(index).item) return false;
    ItemRouter::instance().openItem(*m_cards.at(index).item);
    return true;
}

QVariantMap DiscoverCards::about(int index) const {
    if (index < 0 || index >= m_cards.size()) return {};
    const DiscoverTitle &t = m_cards.at(index).title;
    return {{QStringLiteral("heading"), discover::aboutHeading(t)},
            {QStringLiteral("vote"), discover::voteText(t)},
            {QStringLiteral("overview"), discover::aboutText(t)}};
}

int DiscoverCards::rowCount(const QModelIndex &parent) const {
    // The model is flat: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant DiscoverCards::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_cards.size()) return {};
    const discover::Card &card = m_cards.at(index.row());
    switch (role) {
    case TitleRole:
    case Qt::DisplayRole:
        return card.title.title;
    case PosterRole:
        return card.title.poster.value_or(QString());
    case OwnedRole:
        return bool(card.item);
    default:
        return {};
    }
}

QHash<int, QByteArray> DiscoverCards::roleNames() const {
    return {{TitleRole, "title"}, {PosterRole, "poster"}, {OwnedRole, "owned"}};
}

// --- DiscoverModel ---

DiscoverModel::DiscoverModel(QObject *parent) : QAbstractListModel(parent) {
    // A language change only rebuilds from the finished load; no list is asked for again.
    connect(&L10n::instance(), &L10n::languageChanged, this, [this] { rebuild(); });
    follow();
}

DiscoverModel::~DiscoverModel() {
    // A load still on its way finds the page gone and drops its answer.
    m_scope.disarm();
}

void DiscoverModel::setApp(AppState *app) {
    // set returns false when the state is unchanged, and then nothing is reset. Raising the ticket
    // makes a load still under way for the previous state drop its answer. Clearing the view and
    // matcher forces a matcher over the new state's library.
    if (!m_app.set(app)) return;
    // Another state: its own load, its own library.
    m_started = false;
    m_loaded.reset();
    ++m_ticket;
    m_matchedView.reset();
    m_matcher.reset();
    follow();
    Q_EMIT appChanged();
}

void DiscoverModel::follow() {
    m_app.follow(this, [this] { update(); });
}

void DiscoverModel::setOwnedOnly(bool on) {
    if (on == m_ownedOnly) return;
    m_ownedOnly = on;
    Q_EMIT ownedOnlyChanged();
    rebuild();
}

void DiscoverModel::setStatus(Status s) {
    if (s == m_status) return;
    m_status = s;
    Q_EMIT statusChanged();
}

bool DiscoverModel::hasKey() const {
    const AppState *a = app();
    return a && !a->tmdb().apiKey.isEmpty();
}

void DiscoverModel::update() {
    if (!hasKey()) {
        setStatus(NoKey);
        return;
    }
    if (!m_started) {
        startLoad();
        return;
    }
    // The rows shown were made over the library shown now: nothing to make again.
    if (m_status == Shown && app()->shown() == m_matchedView) return;
    rebuild();
}

void DiscoverModel::retry() {
    // Without a key, retry does nothing and the status stays NoKey.
    if (hasKey()) startLoad();
}

void DiscoverModel::startLoad() {
    m_started = true;
    m_loaded.reset();
    setStatus(Loading);
    // The ticket is raised before the new load begins, so an older load still running fails its
    // ticket check.
    startDetached(load(++m_ticket));
}

QCoro::Task<> DiscoverModel::load(quint64 ticket) {
    // The token is taken before the first await, while the model is surely alive.
    const TaskScope::Token alive = m_scope.token();
    // The lists are asked for together: each task runs up to its request at once.
    TmdbService tmdb = app()->tmdb();
    std::vector<QCoro::Task<std::optional<QList<DiscoverTitle>>>> requests;
    requests.reserve(discover::kLists.size());
    for (const discover::ListSpec &list : discover::kLists)
        requests.push_back(tmdb.discoverList(QString::fromLatin1(list.path), list.series));
    discover::Loaded loaded;
    // Answers are appended in kLists order, failed lists included as empty optionals.
    for (auto &request : requests) {
        std::optional<QList<DiscoverTitle>> titles = co_await request;
        loaded.append(std::move(titles));
    }
    // gone covers a model already destroyed, since the destructor disarms the scope. The ticket
    // check covers a newer load or a change of state.
    if (alive.gone() || ticket != m_ticket) co_return;
    m_loaded = std::move(loaded);
    rebuild();
}

const LibraryMatcher &DiscoverModel::matcher() {
    AppState *a = app();
    const CatalogPtr view = a ? a->shown() : emptyCatalog();
    // Without a state, titles are matched against the empty catalog.
    if (!m_matcher || view != m_matchedView) {
        m_matcher = std::make_unique<LibraryMatcher>(view->movies, view->series);
        m_matchedView = view;
    }
    return *m_matcher;
}

void DiscoverModel::rebuild() {
    if (!hasKey()) {
        setStatus(NoKey);
        return;
    }
    if (!m_loaded) {
        setStatus(Loading);
        return;
    }
    // On Failed, m_rows and the card models are left as they were.
    if (discover::allFailed(*m_loaded)) {
        setStatus(Failed);
        return;
    }
    QList<discover::Row> rows = discover::buildRows(*m_loaded, matcher(), m_ownedOnly);
    // Equal rows keep the existing DiscoverCards objects. deleteLater frees the old ones only once
    // control is back in the event loop.
    if (rows != m_rows) {
        beginResetModel();
        for (DiscoverCards *cards : std::as_const(m_cards))
            cards->deleteLater();
        m_cards.clear();
        m_rows = std::move(rows);
        for (const discover::Row &row : std::as_const(m_rows))
            m_cards.append(new DiscoverCards(row.cards, this));
        endResetModel();
        Q_EMIT rowsChanged();
    }
    // Shown holds even when the rows are empty.
    setStatus(Shown);
}

DiscoverCards *DiscoverModel::cardsAt(int row) const {
    return row >= 0 && row < m_cards.size() ? m_cards.at(row) : nullptr;
}

int DiscoverModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DiscoverModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    switch (role) {
    case TitleRole:
    case Qt::DisplayRole:
        return m_rows.at(index.row()).title;
    case CardsRole:
        return QVariant::fromValue(m_cards.at(index.row()));
    default:
        return {};
    }
}

QHash<int, QByteArray> DiscoverModel::roleNames() const {
    return {{TitleRole, "title"}, {CardsRole, "cards"}};
}

} // namespace kv
