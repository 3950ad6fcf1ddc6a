/*
 * Runs the deck home: a swipeable pile of suggested titles that the user skips, saves, plays or
 * opens. `DeckHomeModel` builds the deck from the state with buildDeck and keeps `m_index` as the
 * top card. Skip and save move the index on and write through to the state; a state notification
 * only deals a new deck when the catalogue, the counter or the day changes. `DeckCards` is the
 * list model the view draws: `deal` replaces its cards, and `place` sets each card's geometry from
 * `deck::cardPlace`, using the card's distance from the top card. Keys and swipes are turned into
 * moves by `deck::keyAction` and `deck::swipeMove`.
 */
#include "deck_home_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "util/clock.h"

#include <QDate>
#include <algorithm>

namespace kv {

namespace deck {

namespace {
// About 6.01 degrees per step of the fan.
constexpr double kTurnDegrees = 0.0167 * 360.0; // the fan's step: 0.0167 of a turn
constexpr double kSwipeSpeed = 250;              // px/s
} // namespace

QString shownRating(const MediaItem &item) {
    const QString r = item.rating.value_or(QString()).trimmed();
    // A rating of "0" counts as no rating, the same as a blank one.
    return r.isEmpty() || r == u"0" ? QString() : r;
}

QString infoLine(const MediaItem &item) {
    QString line = item.kind == MediaKind::series ? QStringLiteral("Series") : QStringLiteral("Movie");
    const QString rating = shownRating(item);
    if (!rating.isEmpty()) line += QStringLiteral(" · ★ ") + rating;
    return line;
}

CardPlace cardPlace(double width, double height, int offset) {
    CardPlace p;
    // Only the previous card (-1), the top card and the three behind it are drawn; any other
    // offset keeps the default, undrawn place.
    if (offset < -1 || offset > 3) return p;
    // The card's height is bounded by both sides of the area. A 1000 by 600 area gives a =
    // min(552, 1350) = 552 and w = 375.36.
    const double a = std::min(0.92 * height, 1.35 * width); // the full card's height
    const double w = 0.68 * a;                               // ... and width
    p.drawn = true;
    p.z = 3 - offset; // drawn 3, 2, 1, 0, then -1 above them all
    if (offset >= 0) {
        const double s = 1 - 0.07 * offset;
        p.w = s * w;
        p.h = s * a;
        // Each card behind is 7% smaller and shifted right by a fifth of a full width. In the 1000
        // by 600 area, the top card sits at x 312.32, y 24, and the card behind it is 349.08 wide
        // and 44.12 further right.
        p.x = width / 2 - p.w / 2 + offset * 0.2 * w;
        p.y = height / 2 - p.h / 2 + 6 * offset;
        p.rotation = offset * kTurnDegrees;
        // The third card behind is placed but fully transparent.
        p.opacity = offset < 3 ? 1 : 0;
    } else {
        const double s = 0.9;
        p.w = s * w;
        p.h = s * a;
        // The card just passed lies to the left, smaller, tilted the other way and faded; its z of
        // 4 draws it above the whole pile.
        p.x = width / 2 - p.w / 2 - 0.46 * w;
        p.y = height / 2 - p.h / 2 - 6;
        p.rotation = -kTurnDegrees;
        p.opacity = 0.35;
    }
    return p;
}

KeyAction keyAction(int key, bool top, bool onButton) {
    switch (key) {
    // Without cards Left and Up go on, so that the end card's buttons and the tabs above stay
    // within reach.
    case Qt::Key_Left:
        return top ? KeyAction{Move::skip, true} : KeyAction{};
    case Qt::Key_Up:
        return top ? KeyAction{Move::save, true} : KeyAction{};
    case Qt::Key_Down:
        return top ? KeyAction{Move::details, true} : KeyAction{};
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        if (top) return {Move::play, true};
        // Nothing to play: OK on a button of the end card is that button's own.
        return {Move::none, !onButton};
    default:
        return {};
    }
}

Move swipeMove(double velocity) {
    // A left fling faster than 250 px/s skips and a right one saves; exactly ±250 or slower does
    // nothing.
    if (velocity < -kSwipeSpeed) return Move::skip;
    if (velocity > kSwipeSpeed) return Move::save;
    return Move::none;
}

} // namespace deck

// --- DeckCards ---

void DeckCards::deal(const QList<DeckCard> &cards) {
    // Compared before the swap, so countChanged fires only when the number of cards changes.
    const bool other = cards.size() != m_cards.size();
    beginResetModel();
    m_cards = cards;
    // Places and favourite marks start at their defaults and stay undrawn until the next `place`.
    m_places = QList<deck::CardPlace>(cards.size());
    m_favorite = QList<bool>(cards.size(), false);
    endResetModel();
    if (other) Q_EMIT countChanged();
}

void DeckCards::place(int index, double width, double height, const QSet<QString> &favorites) {
    m_index = index;
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        // The offset is the card's distance from the top card: with index 2, card 1 gets -1 and
        // card 5 gets 3.
        m_places[i] = deck::cardPlace(width, height, int(i) - index);
        // Favourites are matched by item key, so a card without an item is never marked.
        m_favorite[i] = m_cards.at(i).item && favorites.contains(m_cards.at(i).item->key());
    }
    // Every row may have moved, so all of them are reported.
    if (!m_cards.isEmpty()) Q_EMIT dataChanged(this->index(0), this->index(int(m_cards.size()) - 1));
}

int DeckCards::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant DeckCards::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_cards.size()) return {};
    const int row = index.row();
    const MediaItemPtr &item = m_cards.at(row).item;
    const deck::CardPlace &p = m_places.at(row);
    switch (role) {
    case KeyRole:
        return item ? item->key() : QString();
    case NameRole:
    case Qt::DisplayRole:
        return item ? item->name : QString();
    case PosterRole:
        return item ? item->poster.value_or(QString()) : QString();
    case RatingRole:
        return item ? deck::shownRating(*item) : QString();
    case FavoriteRole:
        return m_favorite.at(row);
    case TopRole:
        // Only the card at `m_index` is the top card; the rest only follow its placement.
        return row == m_index;
    case DrawnRole:
        return p.drawn;
    case XRole:
        return p.x;
    case YRole:
        return p.y;
    case WidthRole:
        return p.w;
    case HeightRole:
        return p.h;
    case RotationRole:
        return p.rotation;
    case OpacityRole:
        return p.opacity;
    case ZRole:
        return p.z;
    default:
        return {};
    }
}

QHash<int, QByteArray> DeckCards::roleNames() const {
    return {{KeyRole, "key"},           {NameRole, "name"},         {PosterRole, "poster"},
            {RatingRole, "rating"},     {FavoriteRole, "favorite"}, {TopRole, "topCard"},
            {DrawnRole, "drawn"},       {XRole, "cardX"},           {YRole, "cardY"},
            {WidthRole, "cardWidth"},   {HeightRole, "cardHeight"}, {RotationRole, "cardRotation"},
            {OpacityRole, "cardOpacity"}, {ZRole, "cardZ"}};
}

// --- DeckHomeModel ---

DeckHomeModel::DeckHomeModel(QObject *parent) : QObject(parent), m_cards(new DeckCards(this)) {
    m_messageTimer.setSingleShot(true);
    // The saved-to-list note stays up 2 seconds before the timer clears it.
    m_messageTimer.setInterval(2000);
    connect(&m_messageTimer, &QTimer::timeout, this, [this] {
        m_message.clear();
        Q_EMIT messageChanged();
    });
    // Every text property notifies on `changed`, so a language switch re-reads them all.
    connect(&L10n::instance(), &L10n::languageChanged, this, &DeckHomeModel::changed);
    follow();
}

DeckHomeModel::~DeckHomeModel() {
    m_messageTimer.stop();
}

AppState *DeckHomeModel::app() const {
    // Before setState the QML-wide state is read. After it, the given state is used even once it
    // is gone and the pointer reads null.
    return m_stateSet ? m_app.data() : QmlStates::objects().app;
}

void DeckHomeModel::setState(AppState *app) {
    m_app = app;
    m_stateSet = true;
    // Clearing the key makes the following rebuild deal a fresh deck from the new state.
    m_key.reset();
    follow();
}

void DeckHomeModel::follow() {
    // The link to the previous state is dropped, so only one state drives rebuilds.
    disconnect(m_connection);
    if (AppState *a = app()) m_connection = connect(a, &AppState::changed, this, &DeckHomeModel::rebuild);
    rebuild();
}

void DeckHomeModel::setAreaWidth(double w) {
    if (w == m_width) return;
    m_width = w;
    // Only the geometry changes; the deck and the top card stay.
    placeCards();
    Q_EMIT areaChanged();
}

void DeckHomeModel::setAreaHeight(double h) {
    if (h == m_height) return;
    m_height = h;
    placeCards();
    Q_EMIT areaChanged();
}

void DeckHomeModel::placeCards() {
    AppState *a = app();
    m_cards->place(m_index, m_width, m_height, a ? a->favorites().set() : QSet<QString>());
}

void DeckHomeModel::rebuild() {
    AppState *a = app();
    CatalogPtr shown = a ? a->shown() : emptyCatalog();
    // A state without a catalogue is treated as an empty library.
    if (!shown) shown = emptyCatalog();
    // The key is the catalogue pointer, the counter and the day of the month. A new day, a new
    // library or a bumped counter deals a fresh deck; a plain notification keeps the deck and the
    // top card.
    const DeckKey key{shown, m_counter, kv::clock().now().date().day()};
    if (key != m_key) {
        m_key = key;
        // A new deck always starts from its first card.
        m_index = 0;
        m_deck = a ? buildDeck(*shown, a->favorites().set(), a->recents(), a->recommendation(), key.day,
                               a->deckSkippedKeys())
                   : QList<DeckCard>();
        m_cards->deal(m_deck);
    }
    // Placement and favourite marks are refreshed on every notification, since the favourites may
    // have changed.
    placeCards();
    Q_EMIT changed();
}

QString DeckHomeModel::name() const {
    const MediaItemPtr item = topItem();
    return item ? item->name : QString();
}

QString DeckHomeModel::reason() const {
    return hasTop() ? m_deck.at(m_index).reason : QString();
}

QString DeckHomeModel::plot() const {
    const MediaItemPtr item = topItem();
    return item ? item->plot.value_or(QString()).trimmed() : QString();
}

QString DeckHomeModel::infoLine() const {
    const MediaItemPtr item = topItem();
    return item ? deck::infoLine(*item) : QString();
}

QString DeckHomeModel::position() const {
    if (!hasTop()) return {};
    // Index 2 of a ten-card deck reads "3 of 10".
    return QString::number(m_index + 1) + QStringLiteral(" of ") + QString::number(m_deck.size());
}

QString DeckHomeModel::endTitle() const {
    return L10n::instance().t(m_deck.isEmpty() ? QStringLiteral("Nothing to pick from yet.")
                                               : QStringLiteral("That was the deck."));
}

QString DeckHomeModel::endText() const {
    return L10n::instance().t(
        m_deck.isEmpty()
            ? QStringLiteral("Movies and series from your library show up here, picked from what you watch and save.")
            : QStringLiteral("Titles you skipped stay out for a month. Saved ones are in My List."));
}

bool DeckHomeModel::canForget() const {
    const AppState *a = app();
    return a && !a->deckSkips().isEmpty();
}

void DeckHomeModel::skip() {
    const MediaItemPtr item = topItem();
    if (!item) return;
    ++m_index; // before the state's notification, which rebuilds with the same deck
    // The skipped card stays in `m_deck`; only the index moves past it.
    if (AppState *a = app()) a->skipForDeck(*item);
    placeCards();
    Q_EMIT changed();
}

void DeckHomeModel::save() {
    const MediaItemPtr item = topItem();
    if (!item) return;
    ++m_index;
    // Saving never removes a mark: an item already in the list is left as it is.
    if (AppState *a = app(); a && !a->isFavorite(*item)) a->toggleFavorite(*item);
    showMessage(item->name + QStringLiteral(" is in My List"));
    placeCards();
    Q_EMIT changed();
}

void DeckHomeModel::play() {
    const MediaItemPtr item = topItem();
    if (!item) return;
    // Only a movie with an address plays at once, from its resume point if it has one; series and
    // movies without an address open their page.
    if (item->kind == MediaKind::movie && !item->url.value_or(QString()).isEmpty()) {
        AppState *a = app();
        ItemRouter::instance().play(*item, a ? a->resumeFor(*item) : std::nullopt);
    } else {
        ItemRouter::instance().openItem(*item);
    }
}

void DeckHomeModel::details() {
    if (const MediaItemPtr item = topItem()) ItemRouter::instance().openItem(*item);
}

void DeckHomeModel::newDeck() {
    // Bumping the counter changes the key, so the rebuild deals a fresh deck even with the same
    // library and day.
    ++m_counter;
    rebuild();
}

void DeckHomeModel::forgetSkips() {
    ++m_counter;
    // The counter is bumped first, so whichever rebuild runs first deals the deck and the later
    // one finds the key unchanged.
    if (AppState *a = app()) a->clearDeckSkips(); // its notification deals the new deck
    rebuild();
}

bool DeckHomeModel::key(int key, bool onButton) {
    const deck::KeyAction action = deck::keyAction(key, hasTop(), onButton);
    switch (action.move) {
    case deck::Move::skip: skip(); break;
    case deck::Move::save: save(); break;
    case deck::Move::details: details(); break;
    case deck::Move::play: play(); break;
    case deck::Move::none: break;
    }
    // Tells the view whether the key was used or should go on to other items.
    return action.handled;
}

void DeckHomeModel::swipe(double velocity) {
    switch (deck::swipeMove(velocity)) {
    case deck::Move::skip: skip(); break;
    case deck::Move::save: save(); break;
    default: break;
    }
}

void DeckHomeModel::showMessage(const QString &text) {
    m_message = text;
    m_messageTimer.start(); // restarts a running one
    Q_EMIT messageChanged();
}

} // namespace kv
