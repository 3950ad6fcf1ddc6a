#pragma once
// A QR code of a text, drawn on a white square with rounded corners and a quiet zone around the
// code, dark modules in black, so that a phone's camera reads it on any theme.
#include <QQuickPaintedItem>
#include <QString>
#include <QVector>
#include <QtQml/qqmlregistration.h>

namespace kv {

class QrCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(QrCode)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged FINAL)
    // Modules per side, 0 while there is no code (no text, or too long to encode).
    Q_PROPERTY(int modules READ modules NOTIFY textChanged FINAL)

public:
    explicit QrCodeItem(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    int modules() const { return m_width; }
    // Whether the module at (x, y) is dark (tests read the code back).
    Q_INVOKABLE bool dark(int x, int y) const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();
    void radiusChanged();

private:
    QString m_text;
    qreal m_radius = 12;
    int m_width = 0;
    QVector<bool> m_modules;
};

} // namespace kv
