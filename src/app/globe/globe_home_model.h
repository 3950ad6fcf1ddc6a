#pragma once
// The globe home's view-model: the live channels of the shown library grouped by country (for the
// world map's pins), the country shown, its category chips and its channels as a list model over
// the shared catalogue.
//
//   groups:       made again only when the shown library's live list is another list (by identity)
//                 or has another length; most channels first
//   shown:        the selected country while it names a group; else the start country (the
//                 country of most live recents, the newer recent winning a tie; the largest
//                 group without any). The start country is only shown, never selected.
//   chips:        "All" with the country's count, then the five labels with most channels
//   moveOnMap(k): an arrow key moves to the nearest country in that direction; false without one
//   tapMap(...):  the pin nearest to a tap within 28 pixels is selected
//   fallback:     fewer than two countries: the view shows the live channel browser instead
//
// A new country brings the chip back to "All". The rows on screen are shown to the shared short
// guide queue (and hidden again when they leave or the model goes); a row reads "now: " and the
// programme on now, else its category label, or "Live".
#include "guide/short_guide_queue.h"
#include "library/country.h"
#include "tiles/item_rows_model.h"

#include <QHash>
#include <QPointer>
#include <QPointF>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;

class GlobeHomeModel : public kv::ItemRowsModel {
    Q_OBJECT
    QML_ELEMENT
    // TV mode, or a window at least 800 wide (the view tells).
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed FINAL)
    // The channels name fewer than two countries: no map.
    Q_PROPERTY(bool fallback READ fallback NOTIFY changed FINAL)
    Q_PROPERTY(int countryCount READ countryCount NOTIFY changed FINAL)
    Q_PROPERTY(QString selectedCode READ selectedCode NOTIFY changed FINAL)
    // The country shown: its code, name and "N channels".
    Q_PROPERTY(QString countryCode READ countryCode NOTIFY changed FINAL)
    Q_PROPERTY(QString countryName READ countryName NOTIFY changed FINAL)
    Q_PROPERTY(QString countText READ countText NOTIFY changed FINAL)
    // The chips: "All" (translated) and the chip labels, with their counts.
    Q_PROPERTY(QStringList chipLabels READ chipLabels NOTIFY changed FINAL)
    Q_PROPERTY(QList<int> chipCounts READ chipCounts NOTIFY changed FINAL)
    Q_PROPERTY(int chip READ chip NOTIFY changed FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)

public:
    enum Role { NumberRole = OwnRole, SubtitleRole };

    explicit GlobeHomeModel(QObject *parent = nullptr);
    ~GlobeHomeModel() override;

    // The state it reads (by default the application's).
    void setState(AppState *app);

    bool wide() const { return m_wide; }
    void setWide(bool wide);
    bool fallback() const { return m_groups.size() < 2; }
    int countryCount() const { return int(m_groups.size()); }
    QString selectedCode() const { return m_selected; }
    QString countryCode() const;
    QString countryName() const;
    QString countText() const;
    QStringList chipLabels() const;
    QList<int> chipCounts() const;
    int chip() const { return m_chip; }

    const QList<CountryGroup> &groups() const { return m_groups; }
    // The index of the shown country in groups(); -1 without groups.
    int shownIndex() const { return m_shown; }
    // The chip labels alone (without "All"), most channels first.
    const QStringList &labels() const { return m_labels; }
    // The label of a channel: its category's label, or "General".
    QString labelOf(const MediaItem &channel) const;
    // The subtitle of the channel list's row.
    QString subtitleAt(int row) const;
    // The queue the rows on screen are shown to (tests).
    ShortGuideQueue *queue() const { return m_queue; }
    // Where every group's pin is drawn in a box of that size.
    QList<QPointF> pinCentres(QSizeF box) const;

    // An arrow key (Qt::Key_Left ...) on the map: true when it moved to another country.
    Q_INVOKABLE bool moveOnMap(int key);
    // A tap at (x, y) in a map box of width × height: true when it picked a pin.
    Q_INVOKABLE bool tapMap(double x, double y, double width, double height);
    // Selects the country of that code (a new one brings the chip back to "All").
    Q_INVOKABLE void selectCountry(const QString &code);
    Q_INVOKABLE void pickChip(int chip);
    // Opens the row's channel with the channel list as the queue.
    Q_INVOKABLE void activate(int row);
    // The rows from first to last are on screen (none: last < first).
    Q_INVOKABLE void setRowsOnScreen(int first, int last);
    Q_INVOKABLE QString keyAt(int row) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void changed();
    // The groups or the shown country changed: the map paints again.
    void mapChanged();
    // Another channel list: the list shows it from its start.
    void replaced();

private:
    AppState *app() const;
    void follow();
    void rebuild();
    void updateList();
    int startIndex();
    void syncRowsOnScreen();
    void hideAll();
    void guideReady(const QString &key);

    QPointer<AppState> m_app;
    bool m_stateSet = false;
    QList<QMetaObject::Connection> m_links;
    bool m_wide = true;

    // What the groups were made from.
    ItemList m_groupsFrom;
    qsizetype m_groupsLength = -1;
    QList<CountryGroup> m_groups;
    QHash<const Country *, int> m_groupOf;
    CategoryList m_categories;
    QHash<QString, QString> m_catLabels; // live category id -> label
    QHash<QString, const Country *> m_catCountry;

    QString m_selected;
    int m_selectedChip = 0;
    int m_chip = 0;
    int m_shown = -1;
    // What the list was made from.
    const Country *m_listCountry = nullptr;
    int m_listChip = -1;
    bool m_listDirty = true;
    QStringList m_labels;
    QList<int> m_labelCounts;
    QString m_mapCode;

    QPointer<ShortGuideQueue> m_queue;
    int m_first = 0;
    int m_last = -1;
    QHash<QString, int> m_onScreen; // key -> row, of the rows shown to the queue
};

} // namespace kv
