#pragma once
// The colours of one home layout, which colour the whole application, and the rules derived from
// them: background presets, the user's accent, the focus ring and the colour drawn on the accent.
#include "models/ui_layout.h"

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

struct LayoutPalette {
    Q_GADGET
    QML_VALUE_TYPE(layoutPalette)
    Q_PROPERTY(QColor bg READ bgColor)
    Q_PROPERTY(QColor surface READ surfaceColor)
    Q_PROPERTY(QColor surfaceHi READ surfaceHiColor)
    Q_PROPERTY(QColor accent READ accentColor)
    Q_PROPERTY(QColor accent2 READ accent2Color)
    Q_PROPERTY(QColor text READ textColor)
    Q_PROPERTY(QColor muted READ mutedColor)
    Q_PROPERTY(QColor line READ lineColor)
    Q_PROPERTY(bool dark READ isDark)
    Q_PROPERTY(bool frosted MEMBER frosted)
    Q_PROPERTY(QColor onAccent READ onAccentColor)
    Q_PROPERTY(QColor ring READ ringColor)

public:
    enum class Brightness { dark, light };

    // Colours are ARGB, 0xAARRGGBB.
    quint32 bg = 0;
    quint32 surface = 0;
    quint32 surfaceHi = 0;
    quint32 accent = 0;
    quint32 accent2 = 0;
    quint32 text = 0;
    quint32 muted = 0;
    quint32 line = 0;
    Brightness brightness = Brightness::dark;
    bool frosted = false;

    // The palette of a layout.
    static LayoutPalette forLayout(UiLayout layout);
    // The palette of a view's theme, or the marquee palette when it has none.
    static LayoutPalette of(const LayoutPalette *themePalette);

    // A copy with the given fields replaced; accent2 and frosted cannot be replaced.
    LayoutPalette copyWith(std::optional<quint32> bg = {}, std::optional<quint32> surface = {},
                           std::optional<quint32> surfaceHi = {}, std::optional<quint32> accent = {},
                           std::optional<quint32> text = {}, std::optional<quint32> muted = {},
                           std::optional<quint32> line = {}, std::optional<Brightness> brightness = {}) const;
    // The blend while the theme animates: colours per channel, brightness and frosted switch at 0.5.
    LayoutPalette lerp(const LayoutPalette &other, double t) const;
    // The palette with a background preset (unless keepBackground) and an accent override.
    static LayoutPalette customized(const LayoutPalette &base, std::optional<quint32> accent,
                                    const QString &background, bool keepBackground);

    // text with its alpha set to the opacity, for faint fills.
    quint32 wash(double opacity = 0.1) const;
    // Black when the accent's relative luminance is above 0.5, else white.
    quint32 onAccent() const;
    // The focus-ring colour: text on a light palette, white on a dark one.
    quint32 ring() const;
    // The inner stroke of a focus ring of colour `ringColour` drawn around a face filled with
    // `fill` (over bg): 0 (none) when the face has no fill or the ring stands out from it by
    // itself; else, so that the ring still shows on a fill of its own colour (a selected chip
    // in the accent), the colour among bg, text, black and white that stands out most from both
    // the ring and the fill.
    quint32 ringInner(quint32 ringColour, quint32 fill) const;

    bool isDark() const { return brightness == Brightness::dark; }
    QColor bgColor() const { return QColor::fromRgba(bg); }
    QColor surfaceColor() const { return QColor::fromRgba(surface); }
    QColor surfaceHiColor() const { return QColor::fromRgba(surfaceHi); }
    QColor accentColor() const { return QColor::fromRgba(accent); }
    QColor accent2Color() const { return QColor::fromRgba(accent2); }
    QColor textColor() const { return QColor::fromRgba(text); }
    QColor mutedColor() const { return QColor::fromRgba(muted); }
    QColor lineColor() const { return QColor::fromRgba(line); }
    QColor onAccentColor() const { return QColor::fromRgba(onAccent()); }
    QColor ringColor() const { return QColor::fromRgba(ring()); }

    bool operator==(const LayoutPalette &) const = default;
};

// A background preset of the setting "background".
struct BackgroundPreset {
    QString key;   // "black", ...
    QString label; // "Black", ... (English, translated when shown)
    quint32 bg, surface, surfaceHi, text, muted, line;
    LayoutPalette::Brightness brightness;

    // The presets in their order.
    static const QList<BackgroundPreset> &all();
    // The preset of a key; nullptr for "layout" and any other text.
    static const BackgroundPreset *find(const QString &key);
};

// WCAG relative luminance of a colour (alpha ignored), 0 to 1.
double relativeLuminance(quint32 argb);
// The colour with its alpha replaced by round(opacity × 255).
quint32 withOpacity(quint32 argb, double opacity);
// `top` drawn over the opaque colour `below`: the opaque colour seen.
quint32 composite(quint32 top, quint32 below);
// WCAG contrast ratio of two colours (alpha ignored), 1 to 21.
double contrastRatio(quint32 a, quint32 b);
// The contrast under which a focus ring does not stand out from what it borders (the WCAG
// minimum for the parts of a control).
inline constexpr double ringContrast = 3.0;

} // namespace kv

Q_DECLARE_METATYPE(kv::LayoutPalette)
