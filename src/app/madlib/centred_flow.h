#pragma once
// Pieces laid out as words are: side by side with a gap, wrapped onto as many lines as the width
// needs, each line centred; the pieces of a line are centred on the line's height. A piece whose
// `keepWithPrevious` property is true (punctuation) never starts a line: it moves with the piece
// before it.
//
//   CentredFlow { width: 600; spacing: 8; lineSpacing: 4; Text {...} Chip {...} ... }
//
// The flow's implicit height is the height of its lines.
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace kv {

struct FlowPlaces {
    QList<QPointF> positions; // of each piece, in order
    qreal height = 0;
};

// Where pieces of these sizes go in a flow of this width; `glued` tells which pieces stay on the
// line of the piece before them (missing entries: none). A piece, or a glued run, wider than the
// width takes a line of its own, starting at the left.
FlowPlaces centredFlow(const QList<QSizeF> &sizes, const QList<bool> &glued, qreal width, qreal spacing,
                       qreal lineSpacing);

class CentredFlow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged FINAL)
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY spacingChanged FINAL)

public:
    explicit CentredFlow(QQuickItem *parent = nullptr);

    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);

Q_SIGNALS:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &now, const QRectF &before) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    void watch(QQuickItem *child);

    qreal m_spacing = 8;
    qreal m_lineSpacing = 0;
};

} // namespace kv
