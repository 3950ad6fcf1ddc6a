#pragma once
// The Discover page: what is trending, popular and top rated on the film-data service, as rows of
// cards that tell whether the library has each title. The six lists load together when the page
// opens with a film-data key (and again by "Try again"), never without one; a load that ends after
// the page closed is dropped. The rows are made again from the finished load when the library or
// the owned-only choice changes.
//
// QML: DiscoverModel is the list of rows (roles `title`, `cards`); each row's cards are a
// DiscoverCards list (roles `title`, `poster`, `owned`), which opens a card.
#include "discover_rows.h"
#include "followed_app.h"
#include "state/app_state.h"
#include "util/task_scope.h"

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace kv {

class DiscoverCards : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The cards of a row come from DiscoverModel")

public:
    enum Role { TitleRole = Qt::UserRole + 1, PosterRole, OwnedRole };

    DiscoverCards(QList<discover::Card> cards, QObject *parent);

    // A card the library has opens its film or series page (true); any other does nothing (false).
    Q_INVOKABLE bool open(int index) const;
    // The texts of a card's about sheet: heading, vote (may be empty), overview.
    Q_INVOKABLE QVariantMap about(int index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<discover::Card> m_cards;
};

class DiscoverModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    // The state it reads: by default the application's.
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY appChanged FINAL)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged FINAL)
    // Only the titles the library has.
    Q_PROPERTY(bool ownedOnly READ ownedOnly WRITE setOwnedOnly NOTIFY ownedOnlyChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY rowsChanged FINAL)

public:
    enum Status {
        NoKey,   // no film-data key: the note, nothing asked
        Loading, // the lists are on their way
        Failed,  // every list failed
        Shown,   // the rows (possibly none)
    };
    Q_ENUM(Status)

    enum Role { TitleRole = Qt::UserRole + 1, CardsRole };

    explicit DiscoverModel(QObject *parent = nullptr);
    ~DiscoverModel() override;

    AppState *app() const { return m_app.get(); }
    void setApp(AppState *app);
    Status status() const { return m_status; }
    bool ownedOnly() const { return m_ownedOnly; }
    void setOwnedOnly(bool on);
    int count() const { return int(m_rows.size()); }

    // "Try again": loads the six lists anew (only with a key).
    Q_INVOKABLE void retry();
    // The cards of a row (null outside the rows).
    Q_INVOKABLE kv::DiscoverCards *cardsAt(int row) const;
    // The rows shown, for tests.
    const QList<discover::Row> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void appChanged();
    void statusChanged();
    void ownedOnlyChanged();
    void rowsChanged();

private:
    // The state changed: a first load once a key is there, then the rows again.
    void follow();
    bool hasKey() const;
    void update();
    void startLoad();
    QCoro::Task<> load(quint64 ticket);
    void rebuild();
    void setStatus(Status s);
    const LibraryMatcher &matcher();

    FollowedApp m_app;
    TaskScope m_scope;
    Status m_status = NoKey;
    bool m_ownedOnly = false;
    bool m_started = false;                // a load was started (it may have ended)
    quint64 m_ticket = 0;                  // the load in progress
    std::optional<discover::Loaded> m_loaded; // the finished load
    CatalogPtr m_matchedView;
    std::unique_ptr<LibraryMatcher> m_matcher;
    QList<discover::Row> m_rows;
    QList<DiscoverCards *> m_cards; // the cards of each row, for QML
};

} // namespace kv
