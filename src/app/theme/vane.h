#pragma once
// The application theme: the palette of the chosen layout with the user's accent and background,
// and the colours and sizes the controls take from it, in and outside TV mode.
#include "theme/layout_palette.h"

#include <optional>

namespace kv {

struct VaneTheme {
    LayoutPalette palette;
    bool tv = false;

    quint32 background() const { return palette.bg; }
    // Focus and hover fills. The pointer's hover is a neutral wash of the text colour, so that it
    // never reads as a second focus (focus is drawn in the accent).
    quint32 focusColor() const { return withOpacity(palette.accent, 0.28); }
    quint32 hoverColor() const { return withOpacity(palette.text, 0.07); }
    // Bottom navigation bar: translucent text over the content when frosted, else the surface.
    quint32 navBarColor() const {
        return palette.frosted ? withOpacity(palette.text, 0.12) : palette.surface;
    }
    bool navBarElevated() const { return !palette.frosted; }
    quint32 navIndicator() const { return withOpacity(palette.accent, 0.25); }
    // Side navigation rail.
    quint32 railColor() const { return tv ? 0u : palette.surface; }
    quint32 railIconColor() const { return tv ? withOpacity(palette.text, 0.8) : palette.muted; }
    int railIconSize() const { return tv ? 30 : 24; }
    int railMinWidth() const { return tv ? 96 : 72; }
    // Text fields: filled, rounded, no outline.
    quint32 fieldFill() const { return palette.surfaceHi; }
    static constexpr int fieldRadius = 12;
    // Buttons: a focus border in TV mode only.
    int focusBorder() const { return tv ? 3 : 0; }
    quint32 outlineColor() const { return withOpacity(palette.text, 0.38); }
    quint32 chipOutline() const { return withOpacity(palette.text, 0.24); }

    // The focus ring of a control: transparent when not focused, the accent outside TV mode, the
    // palette's ring colour in TV mode.
    quint32 focusRing(bool focused, bool tvMode) const {
        if (!focused) return 0u;
        return tvMode ? palette.ring() : palette.accent;
    }
};

class Vane {
public:
    // The theme of a layout with the accent override (none: the layout's own), the background
    // setting and TV mode. glass and mosaic keep their own backgrounds whatever the setting.
    static VaneTheme theme(std::optional<quint32> accent, const QString &background, UiLayout layout,
                           bool tv);
    static bool keepsBackground(UiLayout layout);
};

} // namespace kv
