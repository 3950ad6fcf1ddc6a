#pragma once
// The shell's destinations and the tab tables of the navigation bars: per home layout, the icon and
// label of each destination, the tabs of the top bar and the tabs of the phone bar with its "More"
// sheet. Labels are English keys of the translation table; views pass them through Tr.tr.
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kv {

namespace dest {
constexpr int home = 0, live = 1, guide = 2, films = 3, series = 4, search = 5, settings = 6, anime = 7,
              companion = 8, count = 9;
}

// Material icon names.
QString destIcon(const QString &layout, int i, bool selected = false);
QString destLabel(const QString &layout, int i);
QList<int> topTabs(const QString &layout, bool anime, bool companion);
struct PhoneTabs {
    QList<int> bar;
    QList<int> more;
};
PhoneTabs phoneTabs(const QString &layout, bool anime, bool companion);
// The entry of the phone bar shown selected for `tab`: its position in the bar, else the More
// entry (index bar.size()) when there is one, else 0.
int phoneSelected(const PhoneTabs &tabs, int tab);

// The same to QML.
class NavTables : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString icon(const QString &layout, int i, bool selected) const {
        return destIcon(layout, i, selected);
    }
    Q_INVOKABLE QString label(const QString &layout, int i) const { return destLabel(layout, i); }
    Q_INVOKABLE QVariantList topTabs(const QString &layout, bool anime, bool companion) const {
        return variants(kv::topTabs(layout, anime, companion));
    }
    Q_INVOKABLE QVariantList phoneBar(const QString &layout, bool anime, bool companion) const {
        return variants(phoneTabs(layout, anime, companion).bar);
    }
    Q_INVOKABLE QVariantList phoneMore(const QString &layout, bool anime, bool companion) const {
        return variants(phoneTabs(layout, anime, companion).more);
    }
    // The present local time as the bars show it.
    Q_INVOKABLE QString clockText(bool use24h) const;
    Q_INVOKABLE int phoneBarCount(const QString &layout, bool anime, bool companion) const {
        return int(phoneTabs(layout, anime, companion).bar.size());
    }
    Q_INVOKABLE int phoneMoreCount(const QString &layout, bool anime, bool companion) const {
        return int(phoneTabs(layout, anime, companion).more.size());
    }
    Q_INVOKABLE int phoneSelected(const QString &layout, bool anime, bool companion, int tab) const {
        return kv::phoneSelected(phoneTabs(layout, anime, companion), tab);
    }

private:
    // Tab lists go to QML as variant lists, which a Repeater takes as its model.
    static QVariantList variants(const QList<int> &tabs) {
        QVariantList out;
        out.reserve(tabs.size());
        for (int t : tabs)
            out << t;
        return out;
    }
};

} // namespace kv
