#include "centred_flow.h"

#include <algorithm>

namespace kv {

FlowPlaces centredFlow(const QList<QSizeF> &sizes, qreal width, qreal spacing, qreal lineSpacing) {
    FlowPlaces out;
    out.positions.resize(sizes.size());
    qsizetype first = 0;
    qreal y = 0;
    while (first < sizes.size()) {
        // The pieces of this line: as many as fit, at least one.
        qsizetype end = first + 1;
        qreal lineWidth = sizes.at(first).width();
        while (end < sizes.size() && lineWidth + spacing + sizes.at(end).width() <= width) {
            lineWidth += spacing + sizes.at(end).width();
            ++end;
        }
        qreal lineHeight = 0;
        for (qsizetype i = first; i < end; ++i)
            lineHeight = std::max(lineHeight, sizes.at(i).height());
        qreal x = std::max<qreal>(0, (width - lineWidth) / 2);
        for (qsizetype i = first; i < end; ++i) {
            out.positions[i] = QPointF(x, y + (lineHeight - sizes.at(i).height()) / 2);
            x += sizes.at(i).width() + spacing;
        }
        y += lineHeight;
        first = end;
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
    connect(child, &QQuickItem::widthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::heightChanged, this, &QQuickItem::polish);
}

void CentredFlow::itemChange(ItemChange change, const ItemChangeData &data) {
    if (change == ItemChildAddedChange && data.item) {
        watch(data.item);
        polish();
    } else if (change == ItemChildRemovedChange && data.item) {
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void CentredFlow::geometryChange(const QRectF &now, const QRectF &before) {
    QQuickItem::geometryChange(now, before);
    if (now.width() != before.width()) polish();
}

void CentredFlow::componentComplete() {
    QQuickItem::componentComplete();
    updatePolish(); // placed before the first frame, so that the height is known at once
}

void CentredFlow::updatePolish() {
    QList<QQuickItem *> pieces;
    QList<QSizeF> sizes;
    for (QQuickItem *child : childItems()) {
        pieces << child;
        sizes << child->size();
    }
    const FlowPlaces places = centredFlow(sizes, width(), m_spacing, m_lineSpacing);
    for (qsizetype i = 0; i < pieces.size(); ++i)
        pieces.at(i)->setPosition(places.positions.at(i));
    setImplicitHeight(places.height);
}

} // namespace kv
