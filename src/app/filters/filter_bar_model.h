#pragma once
// The rules of the filter bars above the channel lists and the film and series lists, and of
// their sheets: the search field kept in step with the stored filter, the 200 ms debounce of
// typing, the "Filters" button's label, the clear button, and the sheet's sections of choice chips
// (at most 24 countries and 24 languages). Every choice stores a changed copy of the filter in the
// application state at once: the channel filter for the view key "live" (the default), else the
// film and series filter of that view key.
#include "library/channel_filter.h"
#include "library/vod_filter.h"
#include "state/app_state.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class FilterBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The application state whose filters it reads and stores; by default the application's.
    Q_PROPERTY(kv::AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged FINAL)
    // "live" for the channel filter; "movie", "series", "anime" or a browse page's own key for the
    // film and series filter of that list.
    Q_PROPERTY(QString viewKey READ viewKey WRITE setViewKey NOTIFY changed FINAL)
    // The English plural naming a film or series list ("movies", "series", "anime").
    Q_PROPERTY(QString noun READ noun WRITE setNoun NOTIFY changed FINAL)
    // How many items the list shows after filtering, given by the host.
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY changed FINAL)

    // The search field's hint and the sheet's title, translated.
    Q_PROPERTY(QString hint READ hint NOTIFY changed FINAL)
    // The stored filter's words.
    Q_PROPERTY(QString filterText READ filterText NOTIFY changed FINAL)
    // The number of criteria in force (the order does not count).
    Q_PROPERTY(int criteria READ criteria NOTIFY changed FINAL)
    // The filter narrows or reorders the list: the count shows, the button takes the accent and
    // the clear buttons are on.
    Q_PROPERTY(bool active READ active NOTIFY changed FINAL)
    // "Filters · n" with criteria in force, else "Filters" (translated), and its spoken form.
    Q_PROPERTY(QString buttonLabel READ buttonLabel NOTIFY changed FINAL)
    Q_PROPERTY(QString buttonSemantics READ buttonSemantics NOTIFY changed FINAL)
    // A typed text waits for its debounce.
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged FINAL)
    // The sheet's sections in order: [{id, title, chips: [{label, selected}]}]; titles and the
    // labels to translate are translated.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed FINAL)

public:
    static constexpr int debounceMs = 200;
    static constexpr int maxChoices = 24;

    explicit FilterBarModel(QObject *parent = nullptr);

    AppState *appState() const { return m_app; }
    void setAppState(AppState *app);
    QString viewKey() const { return m_viewKey; }
    void setViewKey(const QString &key);
    QString noun() const { return m_noun; }
    void setNoun(const QString &noun);
    int count() const { return m_count; }
    void setCount(int count);

    QString hint() const;
    QString filterText() const;
    int criteria() const;
    bool active() const;
    QString buttonLabel() const;
    QString buttonSemantics() const;
    bool pending() const { return m_debounce.isActive(); }
    QVariantList sections() const;
    bool isChannels() const { return m_viewKey == u"live"; }

    // The text the field should show: the filter's text when it differs from the field's and no
    // typing waits, else the field's own (a filter cleared elsewhere empties the field; typing is
    // never overwritten).
    Q_INVOKABLE QString synced(const QString &fieldText) const;
    // A change of the field's text: (re)starts the debounce; when it runs out, the text is stored
    // in the filter of that moment.
    Q_INVOKABLE void typed(const QString &text);
    // Recognised words become the filter's text at once.
    Q_INVOKABLE void voice(const QString &words);
    // Stores the default filter ("Clear filters", "Clear all").
    Q_INVOKABLE void clear();
    // Chooses the chip at the index of a section of the sheet.
    Q_INVOKABLE void choose(const QString &section, int index);

    // The debounce timer (tests make it run out).
    QTimer &debounceTimer() { return m_debounce; }

Q_SIGNALS:
    void appStateChanged();
    void changed();
    void pendingChanged();

private:
    ChannelFilter channelFilter() const;
    VodFilter vodFilter() const;
    void store(const ChannelFilter &f);
    void store(const VodFilter &f);
    void storeText(const QString &text);
    QList<std::pair<QString, QString>> countryChoices() const;  // code, "Name  n"
    QList<std::pair<QString, QString>> languageChoices() const; // code, "Name  n"

    QPointer<AppState> m_app;
    QMetaObject::Connection m_connection;
    QMetaObject::Connection m_languageConnection;
    QString m_viewKey = QStringLiteral("live");
    QString m_noun;
    int m_count = 0;
    QString m_typed;
    QTimer m_debounce;
};

} // namespace kv
