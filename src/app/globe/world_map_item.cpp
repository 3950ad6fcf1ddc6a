/*
 * A Qt Quick painted item that draws the world map from world_map's geometry. A cached image holds
 * the grid lines and the dots; each paint copies that image, then lays out and draws pins and
 * labels for the model's country groups. Model, compact, size and palette changes all lead to
 * update(), which schedules paint. paint rebuilds the cached image only when base() sees a new key
 * made of size, device pixel ratio and the two colours the image uses. Every label box is computed
 * before anything is drawn, so that uncrowded can weigh them all against every pin. The selected
 * label is stroked and filled last, over everything.
 */
#include "world_map_item.h"

#include "globe/globe_home_model.h"
#include "globe/world_map.h"
#include "theme/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QStringList>

namespace kv {

namespace {

// The given alpha replaces the colour's own; it is expected in 0..1.
QColor withAlpha(quint32 argb, double alpha) {
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

WorldMap::WorldMap(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // A palette change repaints at once; base() then sees new colours in its key and redraws the
    // image.
    connect(&Theme::instance(), &Theme::paletteChanged, this, [this] { update(); });
}

void WorldMap::setModel(GlobeHomeModel *model) {
    if (model == m_model) return;
    // The previous model's connection goes first, so a model that has been replaced no longer
    // schedules repaints.
    disconnect(m_link);
    m_model = model;
    if (model) m_link = connect(model, &GlobeHomeModel::mapChanged, this, [this] { update(); });
    Q_EMIT modelChanged();
    update();
}

void WorldMap::setCompact(bool compact) {
    if (compact == m_compact) return;
    m_compact = compact;
    Q_EMIT compactChanged();
    update();
}

void WorldMap::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A move alone changes nothing drawn, because all drawing is relative to the item; only a new
    // size repaints.
    if (newGeometry.size() != oldGeometry.size()) update();
}

const QImage &WorldMap::base(qreal dpr) {
    const LayoutPalette &p = Theme::instance().palette();
    // Any change in width, height, device pixel ratio, or the line or dot colour (written in hex)
    // gives a new key and so a new image.
    const QString key = QStringLiteral("%1x%2@%3/%4/%5")
                            .arg(width())
                            .arg(height())
                            .arg(dpr)
                            .arg(p.line, 0, 16)
                            .arg(p.accent2, 0, 16);
    // The null check also covers the first call and a failed allocation.
    if (key == m_baseKey && !m_base.isNull()) return m_base;
    m_baseKey = key;
    // The image is sized in device pixels: 400 × 200 logical at ratio 2 gives 800 × 400. Setting
    // the ratio lets the drawing below work in logical units.
    m_base = QImage((QSizeF(width(), height()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_base.setDevicePixelRatio(dpr);
    m_base.fill(Qt::transparent);
    QPainter g(&m_base);
    g.setRenderHint(QPainter::Antialiasing);
    const worldmap::Fit f = worldmap::fit(QSizeF(width(), height()));
    // The grid: meridians every 30°, parallels every 30° up to 60°.
    g.setPen(QPen(withAlpha(p.line, 0.5), 0.6));
    // Eleven meridians, from −150 to 150; ±180 are the map's own edges. The loop below draws five
    // parallels, from −60 to 60.
    for (int lon = -150; lon <= 150; lon += 30) {
        const double x = f.map(worldmap::pos(lon, 0)).x();
        g.drawLine(QPointF(x, f.dy), QPointF(x, f.dy + worldmap::kHeight * f.s));
    }
    for (int lat = -60; lat <= 60; lat += 30) {
        const double y = f.map(worldmap::pos(0, lat)).y();
        g.drawLine(QPointF(f.dx, y), QPointF(f.dx + worldmap::kWidth * f.s, y));
    }
    // The dots, in one call, in map units (so the pen's 1.05 is 1.05 s across).
    QPen dot(withAlpha(p.accent2, 0.75), 1.05);
    dot.setCapStyle(Qt::RoundCap);
    g.setPen(dot);
    // Translate and then scale, so a point p in map units lands at (dx + p.x·s, dy + p.y·s), the
    // same as Fit::map. In the other order the offset would be scaled as well.
    g.translate(f.dx, f.dy);
    g.scale(f.s, f.s);
    g.drawPoints(worldmap::dotPoints().constData(), int(worldmap::dotPoints().size()));
    return m_base;
}

void WorldMap::paint(QPainter *painter) {
    // A zero or negative size has nothing to draw into, and base() would make an empty image.
    if (width() <= 0 || height() <= 0) return;
    // Before the item has a window, the ratio falls back to 1.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(QPointF(0, 0), base(dpr));
    if (!m_model) return;
    const LayoutPalette &p = Theme::instance().palette();
    const worldmap::Fit f = worldmap::fit(QSizeF(width(), height()));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QList<CountryGroup> &groups = m_model->groups();
    const int shown = m_model->shownIndex();
    QFont selectedFont;
    // Font sizes follow the map's scale, with at least 1 pixel so a tiny box still gives a valid
    // font. At s = 2 the sizes are 12 and 9 (8.8 rounded).
    selectedFont.setPixelSize(std::max(1, qRound(6 * f.s)));
    selectedFont.setWeight(QFont::ExtraBold);
    QFont countFont;
    countFont.setPixelSize(std::max(1, qRound(4.4 * f.s)));
    countFont.setWeight(QFont::DemiBold);
    const QFontMetricsF selectedMetrics(selectedFont);
    const QFontMetricsF countMetrics(countFont);
    // Where the labels go: the selected country's below and left of its pin, the numbers right of
    // theirs; a number that would run into a pin, the selected country's label or a number placed
    // before it is left out.
    QRectF selectedBox;
    // These lists are indexed like groups. A group without a number keeps an empty rectangle and
    // an empty string, which uncrowded never writes.
    QList<QRectF> pins(groups.size()); // the square around each pin
    QString selectedText;
    QList<QRectF> numberBoxes(groups.size());
    QStringList numbers(groups.size());
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const CountryGroup &g = groups.at(i);
        const QPointF c = f.map(worldmap::pos(*g.country));
        const bool selected = i == shown;
        const double r = worldmap::pinRadius(selected, g.channels.size(), f.s);
        // The square keeps both centre and radius, so the drawing loop reads them back without
        // calling pinRadius again.
        pins[i] = QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
        if (selected) {
            selectedText = g.country->name + u' ' + QString::number(g.channels.size());
            const double w = selectedMetrics.horizontalAdvance(selectedText);
            // The label's top sits 0.9 r below the pin's centre, just inside the lower edge of the
            // pin.
            selectedBox = QRectF(worldmap::selectedLabelX(c.x(), r, w, width()), c.y() + 0.9 * r, w,
                                 selectedMetrics.height());
        } else if (worldmap::labelled(int(i), m_compact)) {
            numbers[i] = QString::number(g.channels.size());
            // A number starts 1.6 r right of the centre, 0.6 r clear of its own pin, so its own
            // square never blocks it. It is centred vertically on the pin.
            numberBoxes[i] = QRectF(c.x() + 1.6 * r, c.y() - countMetrics.height() / 2,
                                    countMetrics.horizontalAdvance(numbers.at(i)), countMetrics.height());
        }
    }
    // When nothing is selected, selectedBox stays empty and uncrowded ignores it.
    const QList<bool> numbered = worldmap::uncrowded(numberBoxes, pins + QList<QRectF>{selectedBox});

    QPainterPath label; // the selected country's, drawn over every pin
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QPointF c = pins.at(i).center();
        const double r = pins.at(i).width() / 2;
        painter->setPen(Qt::NoPen);
        if (i == shown) {
            painter->setBrush(withAlpha(p.accent, 0.25));
            // The selected pin is a translucent halo 1.7 r across, a solid disc, and a centre dot
            // in the background colour.
            painter->drawEllipse(c, 1.7 * r, 1.7 * r);
            painter->setBrush(QColor::fromRgba(p.accent));
            painter->drawEllipse(c, r, r);
            painter->setBrush(QColor::fromRgba(p.bg));
            painter->drawEllipse(c, 0.38 * r, 0.38 * r);
            // addText takes a baseline, so the ascent is added to the box's top.
            label.addText(QPointF(selectedBox.x(), selectedBox.y() + selectedMetrics.ascent()), selectedFont,
                          selectedText);
        } else {
            painter->setBrush(withAlpha(p.text, 0.85));
            painter->drawEllipse(c, r, r);
        }
    }
    // The numbers over all the pins, so that a neighbour's pin never covers one.
    painter->setFont(countFont);
    painter->setPen(withAlpha(p.text, 0.85));
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (numbered.at(i))
            painter->drawText(QPointF(numberBoxes.at(i).x(), numberBoxes.at(i).y() + countMetrics.ascent()),
                              numbers.at(i));
    if (!label.isEmpty()) {
        // Over the pins and numbers of the crowded regions, edged in the background so that it
        // reads over them: white over the dark map, the palette's text on a light background.
        QPen edge(QColor::fromRgba(p.bg), std::max(2.0, 0.7 * f.s));
        edge.setJoinStyle(Qt::RoundJoin);
        painter->strokePath(label, edge);
        painter->fillPath(label, p.isDark() ? QColor(Qt::white) : QColor::fromRgba(p.text));
    }
}

} // namespace kv
