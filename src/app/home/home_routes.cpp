#include "home_routes.h"

#include "models/ui_layout.h"

#include <QHash>

namespace kv {

namespace {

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
    return table;
}

} // namespace

QString homeViewFor(const QString &layoutKey) {
    return viewTable().value(UiLayout::fromKey(layoutKey).index());
}

bool homeViewBuilt(const QString &view) {
    return view == u"marquee" || view == u"dense";
}

QString homeViewShown(const QString &layoutKey) {
    const QString view = homeViewFor(layoutKey);
    return homeViewBuilt(view) ? view : QStringLiteral("marquee");
}

} // namespace kv
