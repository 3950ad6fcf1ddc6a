#pragma once
// The one place that tells which home view draws a layout (the marquee home for `marquee`, the
// dense home for `control`, the spotlight view with the home's sections for `spotlight`, and each
// other layout's own view) and which view its browse tabs show.
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kv {

// The view that draws the layout of this key ("marquee", "dense", "spotlight", "PrimeHome", ...);
// an unknown key is the marquee layout's.
QString homeViewFor(const QString &layoutKey);
// Whether this build has the view.
bool homeViewBuilt(const QString &view);
// The view to show for the layout: its own.
QString homeViewShown(const QString &layoutKey);
// The file of the view shown.
QUrl homeViewFile(const QString &layoutKey);

// The view a browse tab of the layout shows for a kind ("live", "movie", "series"): "control" on
// the three tabs of `control` and on the Live tab of the layouts whose Live tab is the control
// room, "spotlight" on the three tabs of `spotlight`, else "marquee".
QString browseViewFor(const QString &layoutKey, const QString &kind);
// The browse view to show: the layout's when built, else the marquee browse.
QString browseViewShown(const QString &layoutKey, const QString &kind);
QUrl browseViewFile(const QString &layoutKey, const QString &kind);

class HomeRoutes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString viewFor(const QString &layoutKey) const { return homeViewFor(layoutKey); }
    Q_INVOKABLE QString viewShown(const QString &layoutKey) const { return homeViewShown(layoutKey); }
    Q_INVOKABLE QUrl viewFile(const QString &layoutKey) const { return homeViewFile(layoutKey); }
    Q_INVOKABLE QUrl browseViewFile(const QString &layoutKey, const QString &kind) const {
        return kv::browseViewFile(layoutKey, kind);
    }
    Q_INVOKABLE QString browseViewShown(const QString &layoutKey, const QString &kind) const {
        return kv::browseViewShown(layoutKey, kind);
    }
};

} // namespace kv
