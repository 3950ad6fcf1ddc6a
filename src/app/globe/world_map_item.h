#pragma once
// The world map of the globe home, painted with QPainter into a texture of its own: the grid and
// the dots (kept as an image per size and palette, so that a new selection paints only the pins
// and the labels over it), then one pin per country of the model's groups, the shown country's
// pin highlighted and labelled with its name and count. It paints again only when the model's
// groups or shown country change, when the palette changes, or when its size or `compact` do.
// It takes no pointer input (the home's tap area asks the model).
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kv {

class GlobeHomeModel;

class WorldMap : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::GlobeHomeModel *model READ model WRITE setModel NOTIFY modelChanged FINAL)
    // A narrow window: fewer pins carry their number.
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged FINAL)

public:
    explicit WorldMap(QQuickItem *parent = nullptr);

    GlobeHomeModel *model() const { return m_model; }
    void setModel(GlobeHomeModel *model);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void modelChanged();
    void compactChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    const QImage &base(qreal dpr);

    QPointer<GlobeHomeModel> m_model;
    QMetaObject::Connection m_link;
    bool m_compact = false;
    QImage m_base;       // the grid and the dots
    QString m_baseKey;   // the size, scale and colours it was drawn for
};

} // namespace kv
