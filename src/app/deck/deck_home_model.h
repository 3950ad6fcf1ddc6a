#pragma once
// The deck home's view-model: films and series dealt one at a time as a fanned stack of cards.
//
//   the deal:   the deck (at most 12 cards from buildDeck) is dealt again only when its key
//               changes: the shown library object, the new-deck counter or the day of the month
//               (read through kv::Clock) at a rebuild; notifications of the state keep the deck
//               and the index, so skipping and saving move through the same deck
//   the moves:  skip (the title stays out for 30 days), save (a favourite, never taken off here),
//               play (a film with an address in the player at its saved position, else its page),
//               details (its page); each does nothing without a top card
//   the keys:   Left skips, Up saves, Down opens the details (only over a top card), Enter, Select
//               and keypad Enter play; with no top card the keys the table takes do nothing, except
//               that OK on one of the end card's buttons is left to that button
//   swipes:     faster than 250 px/s to the left skips, to the right saves
//   a message:  shown for 2 s, a newer one replacing it
//
// The cards reach the view as DeckCards: one row per card of the deck, keyed by the item, with
// its place in the card area worked out by deck::cardPlace, so that a card's delegate stays and
// glides to its next place when the index moves.
#include "models/media.h"
#include "picks/deck.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;

namespace deck {

// Where the card at offset d from the top card lies in a card area W by H: its left and top edge,
// size, rotation (degrees, clockwise), opacity and stacking order (higher is drawn above). Offsets
// 3, 2, 1, 0 fan to the right, -1 (the card just passed) lies to the left above the others; any
// other offset is not drawn.
struct CardPlace {
    bool drawn = false;
    double x = 0, y = 0, w = 0, h = 0;
    double rotation = 0;
    double opacity = 0;
    int z = 0;
};
CardPlace cardPlace(double width, double height, int offset);

// What a key does over the deck.
enum class Move { none, skip, save, details, play };
struct KeyAction {
    Move move = Move::none;
    bool handled = false; // false: the key goes on (to the traversal or the focused button)
};
// `top`: there is a top card; `onButton`: one of the view's buttons has the focus.
KeyAction keyAction(int key, bool top, bool onButton);

// A title's rating as the cards show it: empty when it has none or it is "0".
QString shownRating(const MediaItem &item);
// The info panel's line: "Series" or "Movie", then " · ★ " and the rating when it has one.
QString infoLine(const MediaItem &item);

// A horizontal swipe ending at `velocity` pixels per second (negative: to the left).
Move swipeMove(double velocity);

} // namespace deck

// The cards of the deck, one row per card in dealing order. Roles: `key`, `name`, `poster`,
// `rating` (empty when none or "0"), `favorite`, `topCard`, `drawn`, `cardX`, `cardY`, `cardWidth`,
// `cardHeight`, `cardRotation`, `cardOpacity`, `cardZ`.
class DeckCards : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by DeckHomeModel")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        NameRole,
        PosterRole,
        RatingRole,
        FavoriteRole,
        TopRole,
        DrawnRole,
        XRole,
        YRole,
        WidthRole,
        HeightRole,
        RotationRole,
        OpacityRole,
        ZRole,
    };
    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_cards.size()); }
    // A new deck: the rows made again.
    void deal(const QList<DeckCard> &cards);
    // The same cards at another index, in another area or with other favourites: the rows change
    // in place.
    void place(int index, double width, double height, const QSet<QString> &favorites);
    // The place of the card at `row` as last worked out.
    deck::CardPlace placeOf(int row) const { return m_places.value(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<DeckCard> m_cards;
    QList<deck::CardPlace> m_places;
    QList<bool> m_favorite;
    int m_index = 0;
};

class DeckHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::DeckCards *cards READ cards CONSTANT FINAL)
    // The card area's size, set by the view.
    Q_PROPERTY(double areaWidth READ areaWidth WRITE setAreaWidth NOTIFY areaChanged FINAL)
    Q_PROPERTY(double areaHeight READ areaHeight WRITE setAreaHeight NOTIFY areaChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    Q_PROPERTY(int index READ index NOTIFY changed FINAL)
    Q_PROPERTY(bool hasTop READ hasTop NOTIFY changed FINAL)
    // The top card's name, reason, plot and the info panel's line ("Movie · ★ 8.4").
    Q_PROPERTY(QString name READ name NOTIFY changed FINAL)
    Q_PROPERTY(QString reason READ reason NOTIFY changed FINAL)
    Q_PROPERTY(QString plot READ plot NOTIFY changed FINAL)
    Q_PROPERTY(QString infoLine READ infoLine NOTIFY changed FINAL)
    // "3 of 12"; empty without a top card.
    Q_PROPERTY(QString position READ position NOTIFY changed FINAL)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged FINAL)
    // The end card's title and text (empty deck or used up).
    Q_PROPERTY(QString endTitle READ endTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString endText READ endText NOTIFY changed FINAL)
    // Skips are stored (also only old ones): "Forget my skips" is offered.
    Q_PROPERTY(bool canForget READ canForget NOTIFY changed FINAL)

public:
    explicit DeckHomeModel(QObject *parent = nullptr);
    ~DeckHomeModel() override;

    // The state it reads (by default the application's).
    void setState(AppState *app);

    DeckCards *cards() const { return m_cards; }
    double areaWidth() const { return m_width; }
    double areaHeight() const { return m_height; }
    void setAreaWidth(double w);
    void setAreaHeight(double h);
    int count() const { return int(m_deck.size()); }
    int index() const { return m_index; }
    bool hasTop() const { return m_index < m_deck.size(); }
    MediaItemPtr topItem() const { return hasTop() ? m_deck.at(m_index).item : MediaItemPtr(); }
    const QList<DeckCard> &deck() const { return m_deck; }
    QString name() const;
    QString reason() const;
    QString plot() const;
    QString infoLine() const;
    QString position() const;
    QString message() const { return m_message; }
    QString endTitle() const;
    QString endText() const;
    bool canForget() const;

    // Reads the state again; deals a new deck only when the deck's key changed.
    Q_INVOKABLE void rebuild();
    Q_INVOKABLE void skip();
    Q_INVOKABLE void save();
    Q_INVOKABLE void play();
    Q_INVOKABLE void details();
    Q_INVOKABLE void newDeck();
    Q_INVOKABLE void forgetSkips();
    // A key pressed over the view (onButton: one of its buttons has the focus); true when taken.
    Q_INVOKABLE bool key(int key, bool onButton = false);
    Q_INVOKABLE void swipe(double velocity);
    // Shows a short notice for 2 seconds.
    void showMessage(const QString &text);

Q_SIGNALS:
    void changed();
    void areaChanged();
    void messageChanged();

private:
    AppState *app() const;
    void follow();
    void placeCards();

    QPointer<AppState> m_app;
    bool m_stateSet = false;
    QMetaObject::Connection m_connection;

    DeckCards *m_cards;
    double m_width = 0;
    double m_height = 0;

    QList<DeckCard> m_deck;
    // The key of the deck dealt last: the shown library, the counter and the day of the month.
    struct DeckKey {
        CatalogPtr shown;
        int counter = 0;
        int day = 0;
        bool operator==(const DeckKey &o) const = default;
    };
    std::optional<DeckKey> m_key;
    int m_counter = 0;
    int m_index = 0;
    QString m_message;
    QTimer m_messageTimer;
};

} // namespace kv
