/*
 * Holds a fixed palette table per home layout and the colour arithmetic built on it. forLayout
 * picks a row, customized lays a background preset and an accent over it, lerp blends two palettes
 * for theme animation, and the luminance, composite and contrast helpers decide the colour drawn
 * on the accent and the focus ring's inner stroke. All colours are 0xAARRGGBB integers, and the
 * functions return new values without changing their inputs.
 */
#include "theme/layout_palette.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cmath>

namespace kv {

namespace {

using B = LayoutPalette::Brightness;

// One table entry, with the fields in LayoutPalette's order, so forLayout can copy it straight
// across.
struct Row {
    quint32 bg, surface, surfaceHi, accent, accent2, text, muted, line;
    B brightness;
    bool frosted;
};

// In the order of UiLayout.
constexpr std::array<Row, 21> kPalettes{{
    {0xFF0B0B12, 0xFF15151F, 0xFF1F1F2E, 0xFFFF3D71, 0xFFFFB02E, 0xFFF2F2F7, 0xFF8C8CA1, 0x14FFFFFF, B::dark,
     false}, // marquee
    {0xFF090D13, 0xFF0C121A, 0xFF1B2A3A, 0xFFFFB02E, 0xFFFF3D71, 0xFFEAF0F7, 0xFF8EA0B4, 0xFF1D2733, B::dark,
     false}, // control
    {0xFF140C1D, 0xFF1E1430, 0xFF2C1F42, 0xFFFF3D71, 0xFF7D6DFF, 0xFFF4EEFB, 0xFFB3A6C8, 0x1FFFFFFF, B::dark,
     false}, // spotlight
    {0xFF0A1020, 0xFF101A33, 0xFF1A2A52, 0xFF4C8DFF, 0xFFFFD166, 0xFFEEF2FB, 0xFF93A3C8, 0xFF1B2748, B::dark,
     false}, // prime
    {0xFF12131A, 0xFF1B1C26, 0xFF262836, 0xFF35D0BA, 0xFFFF5D8F, 0xFFF2F2F7, 0xFF9A9BB2, 0x14FFFFFF, B::dark,
     false}, // hub
    {0xFFECEFF3, 0xFFFFFFFF, 0xFFE2E7EE, 0xFF0E9F6E, 0xFF0B7A55, 0xFF111827, 0xFF566070, 0xFFDDE2EA, B::light,
     false}, // daylight
    {0xFF05070A, 0xFF0B1116, 0xFF16222B, 0xFFFFB000, 0xFF3DFF8A, 0xFFFFE0A3, 0xFFC99A3C, 0x66FFB000, B::dark,
     false}, // cable
    {0xFF1D33F0, 0xFF142BD0, 0xFF0B0F3A, 0xFFF7E733, 0xFFF7E733, 0xFFFFFFFF, 0xFFCBD2FF, 0x61FFFFFF, B::dark,
     false}, // indexList
    {0xFF0D2F4A, 0xFF16405F, 0xFF225778, 0xFFBFE9FF, 0xFFFFAA78, 0xFFFFFFFF, 0xFFB5D2E6, 0x52FFFFFF, B::dark,
     true}, // glass
    {0xFF17141F, 0xFF2A2535, 0xFF3A3447, 0xFFFF5A3C, 0xFFFFD23F, 0xFFF6F4F1, 0xFFA8A2B5, 0xFF3A3447, B::dark,
     false}, // bento
    {0xFF0F5B30, 0xFF0B3A20, 0xFF14693A, 0xFFFFD400, 0xFFF2F6EE, 0xFFF2F6EE, 0xFFCFE0C8, 0x4DF2F6EE, B::dark,
     false}, // mosaic
    {0xFFF1E8D4, 0xFFFFFAF0, 0xFFE9DCC0, 0xFFA83A20, 0xFF5B6B3A, 0xFF241D14, 0xFF7A6A4E, 0xFFD9CCB0, B::light,
     false}, // tonight
    {0xFF070B1D, 0xFF10163A, 0xFF1B2358, 0xFFFF6F61, 0xFF8FA4FF, 0xFFE8ECFF, 0xFF8F9BD6, 0xFF2B3570, B::dark,
     false}, // globe
    {0xFFFFF4DC, 0xFFFFFFFF, 0xFFFFE4A3, 0xFF7C5CFF, 0xFFFF5A5F, 0xFF2B2350, 0xFF6D6590, 0x1F2B2350, B::light,
     false}, // playground
    {0xFF110C04, 0xFF1D1507, 0xFF2B2008, 0xFFFFB000, 0xFFC9A24D, 0xFFFFF0CC, 0xFF8F7231, 0xFF3B2F12, B::dark,
     false}, // console
    {0xFF1735D6, 0xFF2A4BFF, 0xFF0F2299, 0xFFFF7A1A, 0xFFFFB266, 0xFFFFF4E0, 0xFFCFD8FF, 0x66FFF4E0, B::dark,
     false}, // deck
    {0xFF17161A, 0xFF232228, 0xFF302F37, 0xFF2DD4BF, 0xFF99F0E4, 0xFFF2F1F4, 0xFF9C9AA6, 0xFF3A3942, B::dark,
     false}, // lounge
    {0xFFF4EEFB, 0xFFFFFFFF, 0xFFE2D6F7, 0xFF7A3CFF, 0xFF5A22D6, 0xFF2A2340, 0xFF6F6296, 0xFFD9CCEF, B::light,
     false}, // madlib
    {0xFF0D1114, 0xFF161D21, 0xFF1F2A1A, 0xFFC6FF3A, 0xFFFF4D3D, 0xFFF1F5F2, 0xFF8D9A94, 0xFF232D33, B::dark,
     false}, // matchday
    {0xFF000000, 0xFF1A1A1A, 0xFF2B2B2B, 0xFFFFE14D, 0xFF4DD2FF, 0xFFFFFFFF, 0xFFD0D0D0, 0xFFFFFFFF, B::dark,
     false}, // easy
    {0xFF16110F, 0xFF241B16, 0xFF33261E, 0xFFFF9646, 0xFFFFB070, 0xFFF6EEE6, 0xFFA89684, 0xFF4A3A2E, B::dark,
     false}, // wall
}};

// Blends each of the four bytes, alpha included, rounding and clamping to 0–255. For example,
// 0xFF000000 and 0xFFFFFFFF at t = 0.5 give lround(127.5) = 128 per colour channel and 255 for
// alpha, which is 0xFF808080.
quint32 lerpColor(quint32 a, quint32 b, double t) {
    quint32 out = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        const int c = qBound(0, int(std::lround(ca + (cb - ca) * t)), 255);
        out |= quint32(c) << shift;
    }
    return out;
}

// Converts an 8-bit sRGB channel to linear light with the WCAG formula: the linear part up to
// 0.03928, and the 2.4 power above it.
double linearChannel(int c) {
    const double s = c / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

} // namespace

LayoutPalette LayoutPalette::forLayout(UiLayout layout) {
    // An index outside the table is clamped to the first or last row instead of reading past the
    // array.
    const Row &r = kPalettes[size_t(qBound(0, layout.index(), int(kPalettes.size()) - 1))];
    return {r.bg,   r.surface, r.surfaceHi, r.accent,     r.accent2,
            r.text, r.muted,   r.line,      r.brightness, r.frosted};
}

LayoutPalette LayoutPalette::of(const LayoutPalette *themePalette) {
    return themePalette ? *themePalette : forLayout(UiLayout::marquee);
}

LayoutPalette LayoutPalette::copyWith(std::optional<quint32> bg_, std::optional<quint32> surface_,
                                      std::optional<quint32> surfaceHi_, std::optional<quint32> accent_,
                                      std::optional<quint32> text_, std::optional<quint32> muted_,
                                      std::optional<quint32> line_,
                                      std::optional<Brightness> brightness_) const {
    // Starting from a copy is what keeps accent2 and frosted, since no parameter sets them.
    LayoutPalette p = *this;
    p.bg = bg_.value_or(bg);
    p.surface = surface_.value_or(surface);
    p.surfaceHi = surfaceHi_.value_or(surfaceHi);
    p.accent = accent_.value_or(accent);
    p.text = text_.value_or(text);
    p.muted = muted_.value_or(muted);
    p.line = line_.value_or(line);
    p.brightness = brightness_.value_or(brightness);
    return p;
}

LayoutPalette LayoutPalette::lerp(const LayoutPalette &o, double t) const {
    LayoutPalette p;
    p.bg = lerpColor(bg, o.bg, t);
    p.surface = lerpColor(surface, o.surface, t);
    p.surfaceHi = lerpColor(surfaceHi, o.surfaceHi, t);
    p.accent = lerpColor(accent, o.accent, t);
    p.accent2 = lerpColor(accent2, o.accent2, t);
    p.text = lerpColor(text, o.text, t);
    p.muted = lerpColor(muted, o.muted, t);
    p.line = lerpColor(line, o.line, t);
    // At t = 0.5 exactly, the other palette's brightness and frosted are already used.
    p.brightness = t < 0.5 ? brightness : o.brightness;
    p.frosted = t < 0.5 ? frosted : o.frosted;
    return p;
}

LayoutPalette LayoutPalette::customized(const LayoutPalette &base, std::optional<quint32> accent,
                                        const QString &background, bool keepBackground) {
    LayoutPalette p = base;
    // With keepBackground set, the preset key is not looked up at all.
    if (!keepBackground) {
        // An unknown key, including "layout", finds nothing and leaves the layout's own
        // background. The preset passes no accent, so the layout's accent survives.
        if (const BackgroundPreset *preset = BackgroundPreset::find(background))
            p = p.copyWith(preset->bg, preset->surface, preset->surfaceHi, std::nullopt, preset->text,
                           preset->muted, preset->line, preset->brightness);
    }
    // Applied after the preset, so the user's accent wins over both layout and preset. Only the
    // fourth argument, accent, is set.
    if (accent) p = p.copyWith({}, {}, {}, *accent);
    return p;
}

quint32 LayoutPalette::wash(double opacity) const {
    return withOpacity(text, opacity);
}

quint32 LayoutPalette::onAccent() const {
    // Luminance runs from 0 to 1 with alpha ignored. A bright accent such as pure yellow (about
    // 0.93) gets black, and a dark blue gets white.
    return relativeLuminance(accent) > 0.5 ? 0xFF000000u : 0xFFFFFFFFu;
}

quint32 LayoutPalette::ring() const {
    return brightness == Brightness::light ? text : 0xFFFFFFFFu;
}

quint32 LayoutPalette::ringInner(quint32 ringColour, quint32 fill) const {
    // A fully transparent fill adds nothing to look at, so no inner stroke is drawn.
    if ((fill >> 24) == 0) return 0;
    // bg is laid over black first, so a translucent background still gives an opaque colour to
    // measure against.
    const quint32 ground = composite(bg, 0xFF000000u);
    const quint32 seen = composite(fill, ground);
    const quint32 ringSeen = composite(ringColour, ground);
    if (contrastRatio(ringSeen, seen) >= ringContrast) return 0;
    // The screen's own colour first (the ring reads as set off from the face by a gap), then the
    // text colour, then black or white, whichever stands out most.
    quint32 best = 0;
    double bestContrast = -1;
    for (quint32 c : {ground, composite(text, ground), 0xFF000000u, 0xFFFFFFFFu}) {
        // A candidate is scored by its weaker contrast, against the ring or against the fill,
        // since it has to separate the stroke from both. For example, with a white ring on a white
        // fill over a black ground, the ground scores 21 against both and is returned at once.
        const double worst = std::min(contrastRatio(c, ringSeen), contrastRatio(c, seen));
        if (worst >= ringContrast) return c;
        if (worst > bestContrast) {
            bestContrast = worst;
            best = c;
        }
    }
    // When no candidate reaches ringContrast, the one with the highest worst-case contrast is
    // used.
    return best;
}

const QList<BackgroundPreset> &BackgroundPreset::all() {
    // Built once on first use and never changed, so pointers from find stay valid for the life of
    // the process.
    static const QList<BackgroundPreset> presets{
        {QStringLiteral("black"), QStringLiteral("Black"), 0xFF000000, 0xFF0B0B0B, 0xFF181818, 0xFFF2F2F2,
         0xFF8A8A8A, 0x1FFFFFFF, B::dark},
        {QStringLiteral("charcoal"), QStringLiteral("Charcoal"), 0xFF121212, 0xFF1C1C1E, 0xFF2A2A2D,
         0xFFF2F2F2, 0xFF9A9AA0, 0x1FFFFFFF, B::dark},
        {QStringLiteral("midnight"), QStringLiteral("Midnight"), 0xFF0A0F1F, 0xFF111A33, 0xFF1B2850,
         0xFFEEF2FB, 0xFF93A3C8, 0x1FFFFFFF, B::dark},
        {QStringLiteral("forest"), QStringLiteral("Forest"), 0xFF08120D, 0xFF0F1F17, 0xFF18362A, 0xFFEAF5EE,
         0xFF8DAA9A, 0x1FFFFFFF, B::dark},
        {QStringLiteral("plum"), QStringLiteral("Plum"), 0xFF140A18, 0xFF21122A, 0xFF341C42, 0xFFF6EEFA,
         0xFFB6A3C4, 0x1FFFFFFF, B::dark},
        {QStringLiteral("paper"), QStringLiteral("Paper"), 0xFFF7F5F0, 0xFFFFFFFF, 0xFFECE8DF, 0xFF1B1B1F,
         0xFF6B6B76, 0x1A000000, B::light},
    };
    return presets;
}

const BackgroundPreset *BackgroundPreset::find(const QString &key) {
    for (const BackgroundPreset &p : all())
        if (p.key == key) return &p;
    return nullptr;
}

double relativeLuminance(quint32 argb) {
    const double r = linearChannel(int((argb >> 16) & 0xFF));
    const double g = linearChannel(int((argb >> 8) & 0xFF));
    const double b = linearChannel(int(argb & 0xFF));
    // Only the three colour channels are weighted. Alpha plays no part.
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

quint32 composite(quint32 top, quint32 below) {
    const double a = double(top >> 24) / 255.0;
    auto channel = [&](int shift) {
        const double t = double((top >> shift) & 0xFF), b = double((below >> shift) & 0xFF);
        // Each channel is top × a + below × (1 − a), rounded. For example, 0x80FFFFFF over black
        // gives 255 × 128/255 = 128, so 0xFF808080.
        return quint32(std::lround(t * a + b * (1.0 - a))) << shift;
    };
    // The result is always opaque, and below's own alpha is never read.
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

double contrastRatio(quint32 a, quint32 b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // Order does not matter: the lighter colour is always on top. Black against white gives 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

quint32 withOpacity(quint32 argb, double opacity) {
    // The opacity is rounded and clamped. For example, 0.1 gives lround(25.5) = 26 = 0x1A, so
    // wash() yields text at 0x1A alpha.
    const int a = qBound(0, int(std::lround(opacity * 255.0)), 255);
    return (argb & 0x00FFFFFFu) | (quint32(a) << 24);
}

} // namespace kv
