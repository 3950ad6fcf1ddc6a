#pragma once
// The rules of the theme picker: the accent swatches, the hue slider (its position derived from
// the stored accent, its moves stored as accentFromHue colours), the background chips and the
// note for the layouts that paint their own backdrop. It keeps nothing: every value is derived
// from the settings "accentColor", "background" and "layout".
#include "state/settings_state.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class ThemePickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(kv::SettingsState *settings READ settings WRITE setSettings NOTIFY settingsChanged FINAL)
    // The swatch that is selected: 0 the one without a colour (no accent stored), 1 to 8 the
    // colour swatches in order, -1 when the stored accent is none of them.
    Q_PROPERTY(int selectedSwatch READ selectedSwatch NOTIFY changed FINAL)
    // The number of swatches, the one without a colour included (9).
    Q_PROPERTY(int swatchCount READ swatchCount CONSTANT FINAL)
    // The slider's position in degrees: the hue of the stored accent, or 330 with none.
    Q_PROPERTY(double hue READ hue NOTIFY changed FINAL)
    // The keys of the background chips in order ("layout" first) and the chosen one.
    Q_PROPERTY(QStringList backgroundKeys READ backgroundKeys CONSTANT FINAL)
    Q_PROPERTY(QString background READ background NOTIFY changed FINAL)
    // The current layout's own background, surface and text: the preview of the chip "layout".
    Q_PROPERTY(QColor layoutBg READ layoutBg NOTIFY changed FINAL)
    Q_PROPERTY(QColor layoutSurface READ layoutSurface NOTIFY changed FINAL)
    Q_PROPERTY(QColor layoutText READ layoutText NOTIFY changed FINAL)
    // Whether the current layout paints its own backdrop (glass, mosaic): the note shows.
    Q_PROPERTY(bool ownBackdrop READ ownBackdrop NOTIFY changed FINAL)
    // The English label of the current layout (for the note).
    Q_PROPERTY(QString layoutLabel READ layoutLabel NOTIFY changed FINAL)

public:
    explicit ThemePickerModel(QObject *parent = nullptr);

    // The swatch colours, ARGB, in order.
    static const QList<quint32> &swatchColors();
    // The HSV colour of the hue (clamped to 0..360 degrees), saturation 0.78, value 1, opaque;
    // each channel rounded to 8 bits.
    static quint32 accentFromHue(double hue);
    // The hue of a colour in degrees, 0 for a grey.
    static double hueOf(quint32 argb);

    SettingsState *settings() const { return m_settings; }
    void setSettings(SettingsState *settings);

    int selectedSwatch() const;
    static int swatchCount() { return int(swatchColors().size()) + 1; }
    double hue() const;
    static QStringList backgroundKeys();
    QString background() const;
    QColor layoutBg() const;
    QColor layoutSurface() const;
    QColor layoutText() const;
    bool ownBackdrop() const;
    QString layoutLabel() const;

    // The swatches, 0 the one without a colour: its colour (transparent for 0), its label ("The
    // layout's own accent", translated when shown; "Accent color ffrrggbb", never translated) and
    // the colour of its check mark (black on a light colour, else white).
    Q_INVOKABLE static QColor swatchColor(int index);
    Q_INVOKABLE static QString swatchLabel(int index);
    Q_INVOKABLE static QColor checkColor(int index);
    // A background preset's English label and preview colours (background, surface, text).
    Q_INVOKABLE static QString backgroundLabel(const QString &key);
    Q_INVOKABLE static QColor presetBg(const QString &key);
    Q_INVOKABLE static QColor presetSurface(const QString &key);
    Q_INVOKABLE static QColor presetText(const QString &key);

    // Chooses the swatch at the index (0: the layout's own accent).
    Q_INVOKABLE void chooseSwatch(int index);
    // Stores accentFromHue(hue) as the accent.
    Q_INVOKABLE void setHue(double hue);
    Q_INVOKABLE void chooseBackground(const QString &key);
    // The colour as QML's accentFromHue.
    Q_INVOKABLE static QColor colorFromHue(double hue) { return QColor::fromRgba(accentFromHue(hue)); }

Q_SIGNALS:
    void settingsChanged();
    void changed();

private:
    UiLayout layout() const;
    void storeAccent(quint32 argb);

    QPointer<SettingsState> m_settings;
    QMetaObject::Connection m_connection;
};

} // namespace kv
