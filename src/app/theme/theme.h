#pragma once
// The one theme object of the interface: the palette of the current layout with the user's accent
// and background, TV mode and the derived colours the controls draw with. It follows the settings
// once told to (the application does so at start); a change animates from the old palette to the
// new one over 200 ms. QML reads it as the singleton Theme of Kestrovane.Theme.
#include "theme/vane.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kv {

class SettingsState;

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Inputs: the layout key, the accent override ("#aarrggbb", a colour, or undefined for the
    // layout's own), the background setting, TV mode, the TV canvas width and the text scale.
    Q_PROPERTY(QString layout READ layout WRITE setLayout NOTIFY changed)
    Q_PROPERTY(QVariant accentOverride READ accentOverride WRITE setAccentOverride NOTIFY changed)
    Q_PROPERTY(QString background READ background WRITE setBackground NOTIFY changed)
    Q_PROPERTY(bool tv READ tv WRITE setTv NOTIFY changed)
    Q_PROPERTY(int tvWidth READ tvWidth WRITE setTvWidth NOTIFY changed)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY changed)
    // Off: palette changes apply at once (tests, pictures).
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY changed)

    // The palette in force (blending while it animates) and its parts.
    Q_PROPERTY(kv::LayoutPalette palette READ palette NOTIFY paletteChanged)
    Q_PROPERTY(QColor bg READ bg NOTIFY paletteChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY paletteChanged)
    Q_PROPERTY(QColor surfaceHi READ surfaceHi NOTIFY paletteChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY paletteChanged)
    Q_PROPERTY(QColor accent2 READ accent2 NOTIFY paletteChanged)
    Q_PROPERTY(QColor text READ text NOTIFY paletteChanged)
    Q_PROPERTY(QColor muted READ muted NOTIFY paletteChanged)
    Q_PROPERTY(QColor line READ line NOTIFY paletteChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY paletteChanged)
    Q_PROPERTY(bool frosted READ frosted NOTIFY paletteChanged)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY paletteChanged)
    Q_PROPERTY(QColor ring READ ring NOTIFY paletteChanged)
    // text at 10 %, for faint fills (wash()).
    Q_PROPERTY(QColor washColor READ washColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor focusColor READ focusColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor hoverColor READ hoverColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor navBarColor READ navBarColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor navIndicator READ navIndicator NOTIFY paletteChanged)
    Q_PROPERTY(QColor railColor READ railColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor railIconColor READ railIconColor NOTIFY paletteChanged)
    Q_PROPERTY(int railIconSize READ railIconSize NOTIFY paletteChanged)
    Q_PROPERTY(int railMinWidth READ railMinWidth NOTIFY paletteChanged)
    Q_PROPERTY(QColor fieldFill READ fieldFill NOTIFY paletteChanged)
    Q_PROPERTY(int fieldRadius READ fieldRadius CONSTANT)
    Q_PROPERTY(QColor outlineColor READ outlineColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor chipOutline READ chipOutline NOTIFY paletteChanged)

    // Font families: the Material icon font (icons by ligature name), the text and monospace faces.
    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
    Q_PROPERTY(QString textFont READ textFont CONSTANT)
    Q_PROPERTY(QString monoFont READ monoFont CONSTANT)

public:
    static Theme &instance();
    static Theme *create(QQmlEngine *, QJSEngine *);

    // Loads the fonts the interface draws with from the system's font folders (Debian packages),
    // once; never fetched. Returns false when the icon font is missing.
    static bool loadFonts();
    // Where the icon font is installed.
    static QString iconFontPath();
    // Makes the locale of the interface language the default one (numbers, dates and times in
    // C++ and QML's Qt.locale()), now and on every change of language.
    static void followLanguageLocale();

    // Takes the layout, accent, background, TV mode, canvas width and text scale from the
    // settings now and on every change.
    void follow(SettingsState *settings);
    // The settings it follows; nullptr when none.
    SettingsState *settings() const;

    QString layout() const { return m_layout.key(); }
    void setLayout(const QString &key);
    QVariant accentOverride() const;
    void setAccentOverride(const QVariant &value);
    QString background() const { return m_background; }
    void setBackground(const QString &key);
    bool tv() const { return m_tv; }
    void setTv(bool on);
    int tvWidth() const { return m_tvWidth; }
    void setTvWidth(int width);
    double textScale() const { return m_textScale; }
    void setTextScale(double scale);
    bool animated() const { return m_animated; }
    void setAnimated(bool on);

    // The theme the inputs call for (the target of a running animation).
    VaneTheme target() const { return m_target; }
    const LayoutPalette &palette() const { return m_shown; }

    QColor bg() const { return col(m_shown.bg); }
    QColor surface() const { return col(m_shown.surface); }
    QColor surfaceHi() const { return col(m_shown.surfaceHi); }
    QColor accent() const { return col(m_shown.accent); }
    QColor accent2() const { return col(m_shown.accent2); }
    QColor text() const { return col(m_shown.text); }
    QColor muted() const { return col(m_shown.muted); }
    QColor line() const { return col(m_shown.line); }
    bool dark() const { return m_shown.isDark(); }
    bool frosted() const { return m_shown.frosted; }
    QColor onAccent() const { return col(m_shown.onAccent()); }
    QColor ring() const { return col(m_shown.ring()); }
    QColor focusColor() const { return col(shownTheme().focusColor()); }
    QColor hoverColor() const { return col(shownTheme().hoverColor()); }
    QColor navBarColor() const { return col(shownTheme().navBarColor()); }
    QColor navIndicator() const { return col(shownTheme().navIndicator()); }
    QColor railColor() const { return col(shownTheme().railColor()); }
    QColor railIconColor() const { return col(shownTheme().railIconColor()); }
    int railIconSize() const { return shownTheme().railIconSize(); }
    int railMinWidth() const { return shownTheme().railMinWidth(); }
    QColor fieldFill() const { return col(shownTheme().fieldFill()); }
    int fieldRadius() const { return VaneTheme::fieldRadius; }
    QColor outlineColor() const { return col(shownTheme().outlineColor()); }
    QColor chipOutline() const { return col(shownTheme().chipOutline()); }
    QString iconFont() const;
    QString textFont() const;
    QString monoFont() const;

    QColor washColor() const { return col(m_shown.wash()); }
    // The focus ring of a control: transparent unless focused; accent outside TV mode; in TV mode
    // the palette's text on a light palette, white on a dark one. (QML writes the same rule with
    // the properties accent and ring, so that its bindings follow palette changes.)
    QColor ringFor(bool focused, bool tvMode) const;
    // The inner stroke of a focus ring in `ring` around a face filled with `fill`, for the
    // palette (pass Theme.palette, so that the binding follows it): transparent when the ring
    // shows by itself (LayoutPalette::ringInner).
    Q_INVOKABLE QColor ringInner(const QColor &ring, const QColor &fill, const kv::LayoutPalette &palette) const;
    // A colour at the opacity (QML: pass a palette property, e.g. Theme.alpha(Theme.text, 0.2)).
    Q_INVOKABLE QColor alpha(const QColor &color, double opacity) const;
    // The choices of the background setting as options [{value, label}], "layout" first (labels
    // English, translated when shown).
    Q_INVOKABLE QVariantList backgrounds() const;
    // The palette of a layout key, unchanged by the settings (for miniatures).
    Q_INVOKABLE kv::LayoutPalette paletteOf(const QString &layoutKey) const;

Q_SIGNALS:
    void changed();
    void paletteChanged();

private:
    explicit Theme(QObject *parent = nullptr);
    static QColor col(quint32 argb) { return QColor::fromRgba(argb); }
    VaneTheme shownTheme() const { return {m_shown, m_tv}; }
    void rebuild();
    void readSettings();

    UiLayout m_layout = UiLayout::marquee;
    std::optional<quint32> m_accent;
    QString m_background = QStringLiteral("layout");
    bool m_tv = false;
    int m_tvWidth = 1280;
    double m_textScale = 1.0;
    bool m_animated = true;
    VaneTheme m_target;
    LayoutPalette m_from;
    LayoutPalette m_shown;
    QVariantAnimation m_animation;
    QPointer<SettingsState> m_settings;
    QMetaObject::Connection m_follow;
};

} // namespace kv
