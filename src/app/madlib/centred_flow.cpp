/*
 * Lays out pieces like words. centredFlow splits the sizes into groups, each a piece plus the
 * glued pieces after it, and fills each line with as many groups as fit. It centres every line
 * across the width and every piece on its line's height, returning the positions and the total
 * height. CentredFlow collects its children's sizes and `keepWithPrevious` flags, runs centredFlow
 * in updatePolish and moves the children. A polish is scheduled whenever a child is added or
 * removed, a child's size changes, the width changes or a spacing changes.
 */
#include "centred_flow.h"

#include <algorithm>

namespace kv {

FlowPlaces centredFlow(const QList<QSizeF> &sizes, const QList<bool> &glued, qreal width, qreal spacing,
                       qreal lineSpacing) {
    FlowPlaces out;
    // One position per size; `glued` may be shorter, since value() gives false for missing
    // entries.
    out.positions.resize(sizes.size());
    // The end of the group that starts at `first`: a piece and those glued after it.
    const auto groupEnd = [&](qsizetype first) {
        // A group always takes its first piece, so a glued flag on the first piece of the flow has
        // no effect.
        qsizetype end = first + 1;
        while (end < sizes.size() && glued.value(end)) ++end;
        return end;
    };
    const auto widthOf = [&](qsizetype first, qsizetype end) {
        qreal w = 0;
        for (qsizetype i = first; i < end; ++i)
            w += (i > first ? spacing : 0) + sizes.at(i).width();
        return w;
    };
    qsizetype first = 0;
    qreal y = 0;
    while (first < sizes.size()) {
        // The groups of this line: as many as fit, at least one.
        qsizetype end = groupEnd(first);
        qreal lineWidth = widthOf(first, end);
        while (end < sizes.size()) {
            const qsizetype next = groupEnd(end);
            const qreal w = widthOf(end, next);
            // The first group is placed even when it is wider than the width.
            if (lineWidth + spacing + w > width) break;
            lineWidth += spacing + w;
            end = next;
        }
        qreal lineHeight = 0;
        for (qsizetype i = first; i < end; ++i)
            lineHeight = std::max(lineHeight, sizes.at(i).height());
        // Width 100 and a line of 60 give x = 20; a line wider than the width starts at 0.
        qreal x = std::max<qreal>(0, (width - lineWidth) / 2);
        for (qsizetype i = first; i < end; ++i) {
            out.positions[i] = QPointF(x, y + (lineHeight - sizes.at(i).height()) / 2);
            x += sizes.at(i).width() + spacing;
        }
        y += lineHeight;
        first = end;
        // Line spacing goes only between lines, never after the last.
        if (first < sizes.size()) y += lineSpacing;
    }
    out.height = y;
    return out;
}

CentredFlow::CentredFlow(QQuickItem *parent) : QQuickItem(parent) {}

void CentredFlow::setSpacing(qreal spacing) {
    if (spacing == m_spacing) return;
    m_spacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

void CentredFlow::setLineSpacing(qreal spacing) {
    if (spacing == m_lineSpacing) return;
    m_lineSpacing = spacing;
    Q_EMIT spacingChanged();
    polish();
}

void CentredFlow::watch(QQuickItem *child) {
    // A child's size change lays the flow out again.
    connect(child, &QQuickItem::widthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::heightChanged, this, &QQuickItem::polish);
}

void CentredFlow::itemChange(ItemChange change, const ItemChangeData &data) {
    if (change == ItemChildAddedChange && data.item) {
        watch(data.item);
        polish();
    } else if (change == ItemChildRemovedChange && data.item) {
        // Drops every connection from the removed child to the flow.
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void CentredFlow::geometryChange(const QRectF &now, const QRectF &before) {
    QQuickItem::geometryChange(now, before);
    // Only a width change can move pieces to other lines.
    if (now.width() != before.width()) polish();
}

void CentredFlow::componentComplete() {
    QQuickItem::componentComplete();
    updatePolish(); // placed before the first frame, so that the height is known at once
}

void CentredFlow::updatePolish() {
    QList<QQuickItem *> pieces;
    QList<QSizeF> sizes;
    QList<bool> glued;
    for (QQuickItem *child : childItems()) {
        pieces << child;
        sizes << child->size();
        // A child without the property counts as not glued.
        glued << child->property("keepWithPrevious").toBool();
    }
    const FlowPlaces places = centredFlow(sizes, glued, width(), m_spacing, m_lineSpacing);
    for (qsizetype i = 0; i < pieces.size(); ++i)
        pieces.at(i)->setPosition(places.positions.at(i));
    // Only the height is set here; the width comes from outside.
    setImplicitHeight(places.height);
}

} // namespace kv
