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

namespace {

bool sameCards(const QList<discover::Card> &a, const QList<discover::Card> &b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).item != b.at(i).item || a.at(i).title != b.at(i).title) return false;
    return true;
}

} // namespace

DiscoverModel::DiscoverModel(QObject *parent) : QAbstractListModel(parent) {
    connect(&L10n::instance(), &L10n::languageChanged, this, [this] { rebuild(); });
    follow();
}

DiscoverModel::~DiscoverModel() {
    // A load still on its way finds the page gone and drops its answer.
    m_scope.disarm();
}

void DiscoverModel::setApp(AppState *app) {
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

void DiscoverModel::update() {
    AppState *a = app();
    const bool hasKey = a && !a->tmdb().apiKey.isEmpty();
    if (!hasKey) {
        setStatus(NoKey);
        return;
    }
    if (!m_started) {
        startLoad();
        return;
    }
    rebuild();
}

void DiscoverModel::retry() {
    AppState *a = app();
    if (!a || a->tmdb().apiKey.isEmpty()) return;
    startLoad();
}

void DiscoverModel::startLoad() {
    m_started = true;
    m_loaded.reset();
    setStatus(Loading);
    startDetached(load(++m_ticket));
}

QCoro::Task<> DiscoverModel::load(quint64 ticket) {
    const TaskScope::Token alive = m_scope.token();
    // The lists are asked for together: each task runs up to its request at once.
    TmdbService tmdb = app()->tmdb();
    std::vector<QCoro::Task<std::optional<QList<DiscoverTitle>>>> requests;
    requests.reserve(discover::kLists.size());
    for (const discover::ListSpec &list : discover::kLists)
        requests.push_back(tmdb.discoverList(QString::fromLatin1(list.path), list.series));
    discover::Loaded loaded;
    for (auto &request : requests) {
        std::optional<QList<DiscoverTitle>> titles = co_await request;
        loaded.append(std::move(titles));
    }
    if (alive.gone() || ticket != m_ticket) co_return;
    m_loaded = std::move(loaded);
    rebuild();
}

const LibraryMatcher &DiscoverModel::matcher() {
    AppState *a = app();
    const CatalogPtr view = a ? a->shown() : emptyCatalog();
    if (!m_matcher || view != m_matchedView) {
        m_matcher = std::make_unique<LibraryMatcher>(view->movies, view->series);
        m_matchedView = view;
    }
    return *m_matcher;
}

void DiscoverModel::rebuild() {
    AppState *a = app();
    if (!a || a->tmdb().apiKey.isEmpty()) {
        setStatus(NoKey);
        return;
    }
    if (!m_loaded) {
        setStatus(Loading);
        return;
    }
    if (discover::allFailed(*m_loaded)) {
        setStatus(Failed);
        return;
    }
    const QList<discover::Row> rows = discover::buildRows(*m_loaded, matcher(), m_ownedOnly);
    bool same = rows.size() == m_rows.size();
    for (qsizetype i = 0; same && i < rows.size(); ++i)
        same = rows.at(i).list == m_rows.at(i).list && rows.at(i).title == m_rows.at(i).title && sameCards(rows.at(i).cards, m_rows.at(i).cards->cards());
    if (!same) {
        beginResetModel();
        for (const ShownRow &row : std::as_const(m_rows))
            row.cards->deleteLater();
        m_rows.clear();
        for (const discover::Row &row : rows)
            m_rows.append(ShownRow{row.list, row.title, new DiscoverCards(row.cards, this)});
        endResetModel();
        Q_EMIT rowsChanged();
    }
    setStatus(Shown);
}

DiscoverCards *DiscoverModel::cardsAt(int row) const {
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).cards : nullptr;
}

QList<discover::Row> DiscoverModel::rows() const {
    QList<discover::Row> out;
    for (const ShownRow &row : m_rows)
        out.append(discover::Row{row.list, row.title, row.cards->cards()});
    return out;
}

int DiscoverModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DiscoverModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const ShownRow &row = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
    case Qt::DisplayRole:
        return row.title;
    case CardsRole:
        return QVariant::fromValue(row.cards);
    default:
        return {};
    }
}

QHash<int, QByteArray> DiscoverModel::roleNames() const {
    return {{TitleRole, "title"}, {CardsRole, "cards"}};
}

} // namespace kv
