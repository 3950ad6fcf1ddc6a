#pragma once
// The model of a live channel's page: the hero's chips, the programme on now and the next one, the
// buttons' states, the day's programmes with their marks, the facts, the other copies and the
// similar channels. Everything is worked out again from the application state whenever it
// notifies (and each minute, so that "now" moves on); only the selected tab is the page's own.
#include "channel_rules.h"
#include "page_stack.h"
#include "models/media.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;

class ChannelPageModel : public kv::PageModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the channel route")
    Q_PROPERTY(QString channelKey READ channelKey CONSTANT FINAL)
    Q_PROPERTY(QString name READ name NOTIFY changed FINAL)
    Q_PROPERTY(QString logo READ logo NOTIFY changed FINAL)
    Q_PROPERTY(QStringList chips READ chips NOTIFY changed FINAL)
    Q_PROPERTY(bool hasNow READ hasNow NOTIFY changed FINAL)
    Q_PROPERTY(QString nowTitle READ nowTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString nowLine READ nowLine NOTIFY changed FINAL)
    Q_PROPERTY(QString nowDescription READ nowDescription NOTIFY changed FINAL)
    Q_PROPERTY(bool canStartOver READ canStartOver NOTIFY changed FINAL)
    Q_PROPERTY(bool favourite READ favourite NOTIFY changed FINAL)
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged FINAL)
    Q_PROPERTY(QVariantList programmes READ programmes NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList facts READ facts NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList copies READ copies NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList similar READ similar NOTIFY changed FINAL)

public:
    // Similar channels listed at most.
    static constexpr int kSimilarMax = 18;

    ChannelPageModel(AppState *app, MediaItemPtr channel, QObject *parent = nullptr);

    // The page's file.
    static const QUrl &page();
    // Pushes the page of this channel onto the navigation stack; gives its model.
    static ChannelPageModel *open(AppState *app, MediaItemPtr channel);

    QString channelKey() const { return m_channel->key(); }
    const MediaItem &channel() const { return *m_channel; }
    QString name() const { return m_channel->name; }
    QString logo() const { return m_channel->poster.value_or(QString()); }
    QStringList chips() const { return m_chips; }
    bool hasNow() const { return m_current >= 0; }
    QString nowTitle() const { return hasNow() ? m_day[m_current].title : QString(); }
    QString nowLine() const { return m_nowLine; }
    QString nowDescription() const;
    bool canStartOver() const { return m_startOver; }
    bool favourite() const { return m_favourite; }
    int tab() const { return m_tab; }
    void setTab(int tab);
    const ProgrammeList &day() const { return m_day; }
    QVariantList programmes() const { return m_programmes; }
    QVariantList facts() const { return m_facts; }
    QVariantList copies() const { return m_copies; }
    QVariantList similar() const { return m_similar; }

    // The buttons and rows.
    Q_INVOKABLE void watchLive();
    Q_INVOKABLE void startOver();
    Q_INVOKABLE void toggleFavourite();
    // A programme of the day: on now plays the channel, with catch-up replays it, a future one asks
    // the view for the programme sheet (programmeSheetRequested); a past one without catch-up does
    // nothing. Gives what it did: "live", "catchUp", "sheet" or "".
    Q_INVOKABLE QString activateProgramme(int index);
    // A channel of Other copies or Similar channels.
    Q_INVOKABLE void openChannel(const QString &key);
    // The live channels of the library shown, by key (the programme sheet's queue).
    Q_INVOKABLE QStringList queueKeys() const;

Q_SIGNALS:
    void changed();
    void tabChanged();
    void programmeSheetRequested(const QVariantMap &programme);

private:
    void rebuild();
    ItemList liveQueue() const;

    QPointer<AppState> m_app;
    MediaItemPtr m_channel;
    QTimer m_minute;
    int m_tab = 0;
    ProgrammeList m_day;
    qint64 m_now = 0;
    int m_current = -1;
    QStringList m_chips;
    QString m_nowLine;
    bool m_startOver = false;
    bool m_favourite = false;
    QVariantList m_programmes;
    QVariantList m_facts;
    QVariantList m_copies;
    QVariantList m_similar;
};

// Opens the page of a channel whenever the item router is asked for one (the channel sheet's
// "Channel details"). Lives as long as the application's routes.
class ChannelRoute : public QObject {
    Q_OBJECT
public:
    explicit ChannelRoute(AppState *app, QObject *parent = nullptr);

private:
    QPointer<AppState> m_app;
};

} // namespace kv
