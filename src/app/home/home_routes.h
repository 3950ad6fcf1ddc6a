#pragma once
// The one place that tells which home view draws a layout: the marquee home for `marquee`, the
// dense home for `control`, the spotlight view with the home's sections for `spotlight`, and each
// other layout's own view. A view that this build does not have yet is drawn by the marquee home.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kv {

// The view that draws the layout of this key ("marquee", "dense", "spotlight", "PrimeHome", ...);
// an unknown key is the marquee layout's.
QString homeViewFor(const QString &layoutKey);
// Whether this build has the view.
bool homeViewBuilt(const QString &view);
// The view to show for the layout: its own when built, else the marquee home.
QString homeViewShown(const QString &layoutKey);

class HomeRoutes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString viewFor(const QString &layoutKey) const { return homeViewFor(layoutKey); }
    Q_INVOKABLE QString viewShown(const QString &layoutKey) const { return homeViewShown(layoutKey); }
};

} // namespace kv
