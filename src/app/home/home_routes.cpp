/*
 * Maps a layout key to the name of the home view that draws it and to that view's QML file, and
 * does the same for the view a browse tab shows for a kind. Each lookup goes from the key through
 * UiLayout::fromKey to a layout, then through a fixed table to a view name, and only then to a
 * file, so the name and the file stay two separate steps. The tables are function-local statics
 * built once on first use and only read afterwards. HomeRoutes in the header forwards to these
 * functions for QML.
 */
#include "home_routes.h"

#include "models/ui_layout.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUrl>

namespace kv {

namespace {

// Keyed by the layout's index(), not by its key string, so the lookup needs the layout that
// fromKey gives back. A layout missing here makes value() return an empty view name.
const QHash<int, QString> &viewTable() {
    static const QHash<int, QString> table{
        {UiLayout::marquee, QStringLiteral("marquee")},
        {UiLayout::control, QStringLiteral("dense")},
        {UiLayout::spotlight, QStringLiteral("spotlight")},
        {UiLayout::prime, QStringLiteral("PrimeHome")},
        {UiLayout::hub, QStringLiteral("HubHome")},
        {UiLayout::daylight, QStringLiteral("DaylightHome")},
        {UiLayout::cable, QStringLiteral("CableHome")},
        {UiLayout::indexList, QStringLiteral("IndexHome")},
        {UiLayout::glass, QStringLiteral("GlassHome")},
        {UiLayout::bento, QStringLiteral("BentoHome")},
        {UiLayout::mosaic, QStringLiteral("MosaicHome")},
        {UiLayout::tonight, QStringLiteral("TonightHome")},
        {UiLayout::globe, QStringLiteral("GlobeHome")},
        {UiLayout::playground, QStringLiteral("PlaygroundHome")},
        {UiLayout::console, QStringLiteral("ConsoleHome")},
        {UiLayout::deck, QStringLiteral("DeckHome")},
        {UiLayout::lounge, QStringLiteral("LoungeHome")},
        {UiLayout::madlib, QStringLiteral("MadlibHome")},
        {UiLayout::matchday, QStringLiteral("MatchdayHome")},
        {UiLayout::easy, QStringLiteral("EasyHome")},
        {UiLayout::wall, QStringLiteral("WallHome")},
    };
    // Built on the first call; C++ guarantees that this initialisation runs once even with
    // concurrent callers.
    return table;
}

// The file of every view that this build has.
const QHash<QString, QString> &viewFiles() {
    // Keyed by view name: "marquee" and "dense" share one file and tell themselves apart through
    // the model's home property.
    static const QHash<QString, QString> files{
        {QStringLiteral("marquee"), QStringLiteral("qrc:/qt/qml/Kestrovane/Home/ShelfHome.qml")},
        {QStringLiteral("dense"), QStringLiteral("qrc:/qt/qml/Kestrovane/Home/ShelfHome.qml")},
        {QStringLiteral("spotlight"), QStringLiteral("qrc:/qt/qml/Kestrovane/Spotlight/SpotlightHome.qml")},
        {QStringLiteral("CableHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Cable/CableHome.qml")},
        {QStringLiteral("PrimeHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Prime/PrimeHome.qml")},
        {QStringLiteral("HubHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Hub/HubHome.qml")},
        {QStringLiteral("EasyHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Easy/EasyHome.qml")},
        {QStringLiteral("IndexHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Index/IndexHome.qml")},
        {QStringLiteral("DaylightHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Daylight/DaylightHome.qml")},
        {QStringLiteral("GlassHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Glass/GlassHome.qml")},
        {QStringLiteral("BentoHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Bento/BentoHome.qml")},
        {QStringLiteral("LoungeHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Lounge/LoungeHome.qml")},
        {QStringLiteral("WallHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Wall/WallHome.qml")},
        {QStringLiteral("MosaicHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Mosaic/MosaicHome.qml")},
        {QStringLiteral("MatchdayHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Matchday/MatchdayHome.qml")},
        {QStringLiteral("MadlibHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Madlib/MadlibHome.qml")},
        {QStringLiteral("PlaygroundHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Playground/PlaygroundHome.qml")},
        {QStringLiteral("TonightHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Tonight/TonightHome.qml")},
        {QStringLiteral("ConsoleHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Console/ConsoleHome.qml")},
        {QStringLiteral("DeckHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Deck/DeckHome.qml")},
        {QStringLiteral("GlobeHome"), QStringLiteral("qrc:/qt/qml/Kestrovane/Globe/GlobeHome.qml")},
    };
    return files;
}

// The file of every browse view that this build has.
const QHash<QString, QString> &browseFiles() {
    // Only three browse views have files; every value browseViewFor returns is one of these keys.
    static const QHash<QString, QString> files{
        {QStringLiteral("marquee"), QStringLiteral("qrc:/qt/qml/Kestrovane/Shell/MarqueeBrowse.qml")},
        {QStringLiteral("spotlight"), QStringLiteral("qrc:/qt/qml/Kestrovane/Spotlight/SpotlightBrowse.qml")},
        {QStringLiteral("control"), QStringLiteral("qrc:/qt/qml/Kestrovane/Control/ControlView.qml")},
    };
    return files;
}

} // namespace

QString homeViewFor(const QString &layoutKey) {
    // An index that is absent from viewTable gives an empty QString rather than a default view.
    return viewTable().value(UiLayout::fromKey(layoutKey).index());
}

bool homeViewBuilt(const QString &view) {
    return viewFiles().contains(view);
}

QUrl homeViewFile(const QString &layoutKey) {
    // A view name with no entry in viewFiles gives an empty string and so an empty, invalid QUrl.
    return QUrl(viewFiles().value(homeViewShown(layoutKey)));
}

QString homeViewShown(const QString &layoutKey) {
    return homeViewFor(layoutKey);
}

QString browseViewFor(const QString &layoutKey, const QString &kind) {
    const UiLayout layout = UiLayout::fromKey(layoutKey);
    // The control and spotlight layouts use their own browse view on every tab, whatever the kind;
    // these checks come before the kind is looked at.
    if (layout == UiLayout::control) return QStringLiteral("control");
    if (layout == UiLayout::spotlight) return QStringLiteral("spotlight");
    // The layouts whose Live tab shows the control room; on their film and series tabs they fall
    // through to the marquee browse. For example, the cable layout gives "control" for "live" and
    // "marquee" for "movie".
    static const QList<int> controlLive{UiLayout::prime,  UiLayout::cable,   UiLayout::indexList, UiLayout::bento,
                                        UiLayout::mosaic, UiLayout::tonight, UiLayout::globe,     UiLayout::console,
                                        UiLayout::lounge, UiLayout::matchday};
    // The kind must be exactly "live" (case-sensitive); any other string, the empty one included,
    // is treated as a film or series tab.
    if (kind == u"live" && controlLive.contains(layout.index())) return QStringLiteral("control");
    return QStringLiteral("marquee");
}

QString browseViewShown(const QString &layoutKey, const QString &kind) {
    const QString view = browseViewFor(layoutKey, kind);
    // Falls back to the marquee browse for a view without a file, so browseViewFile always gets a
    // key that browseFiles holds.
    return browseFiles().contains(view) ? view : QStringLiteral("marquee");
}

QUrl browseViewFile(const QString &layoutKey, const QString &kind) {
    return QUrl(browseFiles().value(browseViewShown(layoutKey, kind)));
}

} // namespace kv
