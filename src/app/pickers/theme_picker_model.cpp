/*
 * Turns the accent, background and layout stored in a SettingsState into what the theme picker
 * shows: the selected swatch, the hue slider's position and the preview colours. It also writes
 * the user's choices back through SettingsState::set. No value is cached, so every getter reads
 * the settings again. Each settings change is re-emitted as `changed`, which makes QML reread
 * every property. Swatch indices are 1-based into swatchColors, and 0 stands for the swatch
 * without a colour.
 */
#include "theme_picker_model.h"

#include "qml_states.h"
#include "theme/layout_palette.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
// Unpacks a 0xAARRGGBB value, with alpha in the top byte, into a QColor.
QColor col(quint32 argb) {
    return QColor::fromRgba(argb);
}
} // namespace

// Starts attached to the application's shared settings object; QML can later point the model at
// another one through the `settings` property.
ThemePickerModel::ThemePickerModel(QObject *parent) : QObject(parent) {
    setSettings(QmlStates::objects().settings);
}

void ThemePickerModel::setSettings(SettingsState *settings) {
    // Setting the same object again would add a second forwarding connection and emit signals for
    // nothing.
    if (m_settings == settings) return;
    // The old object's connection must go first, or its changes would keep firing `changed` after
    // the switch. A default Connection (no settings yet) disconnects harmlessly.
    QObject::disconnect(m_connection);
    m_settings = settings;
    if (settings) m_connection = connect(settings, &SettingsState::changed, this, &ThemePickerModel::changed);
    // Both signals fire because every derived property depends on which settings object is used.
    // This includes a switch to null, where the getters fall back to their defaults.
    Q_EMIT settingsChanged();
    Q_EMIT changed();
}

const QList<quint32> &ThemePickerModel::swatchColors() {
    static const QList<quint32> colors{0xFFFF3D71, 0xFFFF6A3D, 0xFFFFB02E, 0xFF2FBF8F,
                                       0xFF14B8A6, 0xFF4C8DFF, 0xFF7D6DFF, 0xFFD946EF};
    return colors;
}

quint32 ThemePickerModel::accentFromHue(double hue) {
    // A NaN would pass through std::clamp, because every comparison with it is false, so it is
    // mapped to 0 first.
    const double h = std::isnan(hue) ? 0.0 : std::clamp(hue, 0.0, 360.0);
    const double s = 0.78, v = 1.0;
    const double c = v * s;
    // hp is the 60-degree sector, from 0 to 6; 360 gives exactly 6 and falls to the final branch.
    const double hp = h / 60.0;
    const double x = c * (1.0 - std::fabs(std::fmod(hp, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x; // 300 to 360 (360 gives x = 0: red)
    // m lifts every channel so that the strongest one reaches v.
    const double m = v - c;
    // Rounded half up; the tiny bias keeps a half that binary fractions put just below it (0.61 ×
    // 255 = 155.5 for 330 degrees) from rounding down.
    auto byte = [m](double channel) {
        return quint32(std::clamp(std::lround((channel + m) * 255.0 + 1e-9), 0L, 255L));
    };
    // The alpha byte is always 0xFF, so slider colours are opaque.
    return 0xFF000000u | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// Inverse of the conversion above, though not exact after 8-bit rounding. 0xFFFF389C has r as its
// maximum and g as its minimum, which gives (g − b)/d ≈ −0.503. That makes h ≈ −30.2 and then ≈
// 329.8, not 330.
double ThemePickerModel::hueOf(quint32 argb) {
    const double r = ((argb >> 16) & 0xFF) / 255.0, g = ((argb >> 8) & 0xFF) / 255.0,
                 b = (argb & 0xFF) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double d = mx - mn;
    // A grey (max equals min) has no hue; 0 also avoids dividing by zero.
    if (d <= 0) return 0;
    double h;
    // When red ties for the maximum with another channel, this first branch wins.
    if (mx == r)
        h = 60.0 * std::fmod((g - b) / d, 6.0);
    else if (mx == g)
        h = 60.0 * ((b - r) / d + 2.0);
    else
        h = 60.0 * ((r - g) / d + 4.0);
    // std::fmod keeps the sign of its argument, so a reddish magenta comes out negative and is
    // wrapped into 0..360.
    if (h < 0) h += 360.0;
    return std::clamp(h, 0.0, 360.0);
}

// Uses an exact ARGB match against the swatch list. Any other stored colour, such as one from the
// hue slider, yields −1, so no swatch shows as chosen. With no settings or no stored accent, the
// result is 0.
int ThemePickerModel::selectedSwatch() const {
    const std::optional<quint32> stored = m_settings ? m_settings->accent() : std::nullopt;
    if (!stored) return 0;
    const qsizetype at = swatchColors().indexOf(*stored);
    return at < 0 ? -1 : int(at) + 1;
}

// Without a stored accent the slider rests at 330 degrees.
double ThemePickerModel::hue() const {
    const std::optional<quint32> stored = m_settings ? m_settings->accent() : std::nullopt;
    return stored ? hueOf(*stored) : 330.0;
}

// The order here is the chips' order: "layout" first, then each preset as BackgroundPreset::all
// lists it.
QStringList ThemePickerModel::backgroundKeys() {
    QStringList keys{QStringLiteral("layout")};
    for (const BackgroundPreset &p : BackgroundPreset::all())
        keys.append(p.key);
    return keys;
}

QString ThemePickerModel::background() const {
    return m_settings ? m_settings->background() : QStringLiteral("layout");
}

// The "layout" chip previews the current layout's palette; with no settings this is the palette of
// a default-constructed UiLayout.
QColor ThemePickerModel::layoutBg() const {
    return col(LayoutPalette::forLayout(layout()).bg);
}
QColor ThemePickerModel::layoutSurface() const {
    return col(LayoutPalette::forLayout(layout()).surface);
}
QColor ThemePickerModel::layoutText() const {
    return col(LayoutPalette::forLayout(layout()).text);
}

// Index 0 and any out-of-range index return transparent; valid indices are 1 to
// swatchColors().size().
QColor ThemePickerModel::swatchColor(int index) {
    if (index < 1 || index > swatchColors().size()) return QColor(Qt::transparent);
    return col(swatchColors().at(index - 1));
}

QString ThemePickerModel::swatchLabel(int index) {
    if (index < 1 || index > swatchColors().size()) return QStringLiteral("The layout's own accent");
    // Formats the value as eight zero-padded base-16 digits, so 0xFFFF3D71 reads "Accent color
    // ffff3d71".
    return QStringLiteral("Accent color %1").arg(swatchColors().at(index - 1), 8, 16, QLatin1Char('0'));
}

QColor ThemePickerModel::checkColor(int index) {
    if (index < 1 || index > swatchColors().size()) return QColor(Qt::white);
    // Picks black on light swatches and white otherwise, using a relative luminance threshold of
    // 0.5.
    return relativeLuminance(swatchColors().at(index - 1)) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

QString ThemePickerModel::backgroundLabel(const QString &key) {
    // A key that find does not know falls back to the label "Layout".
    const BackgroundPreset *p = BackgroundPreset::find(key);
    return p ? p->label : QStringLiteral("Layout");
}

QColor ThemePickerModel::presetBg(const QString &key) {
    const BackgroundPreset *p = BackgroundPreset::find(key);
    // An unknown key gives an invalid QColor, and the same holds for the surface and text below.
    return p ? col(p->bg) : QColor();
}

QColor ThemePickerModel::presetSurface(const QString &key) {
    const BackgroundPreset *p = BackgroundPreset::find(key);
    return p ? col(p->surface) : QColor();
}

QColor ThemePickerModel::presetText(const QString &key) {
    const BackgroundPreset *p = BackgroundPreset::find(key);
    return p ? col(p->text) : QColor();
}

UiLayout ThemePickerModel::layout() const {
    return m_settings ? m_settings->layout() : UiLayout();
}

// Only these two layouts report a backdrop of their own, which shows the note.
bool ThemePickerModel::ownBackdrop() const {
    const UiLayout l = layout();
    return l == UiLayout::glass || l == UiLayout::mosaic;
}

QString ThemePickerModel::layoutLabel() const {
    return layout().label();
}

// The written value returns to the picker only through SettingsState::changed. Without settings
// the write is dropped.
void ThemePickerModel::storeAccent(quint32 argb) {
    if (m_settings) m_settings->set(QStringLiteral("accentColor"), Json(qint64(argb)));
}

// Index 0 stores 0. Negative or too-large indices store nothing.
void ThemePickerModel::chooseSwatch(int index) {
    if (index == 0)
        storeAccent(0);
    else if (index > 0 && index <= swatchColors().size())
        storeAccent(swatchColors().at(index - 1));
}

// The stored colour is re-read through hueOf, so the slider may settle slightly off the value
// dragged (330 reads back as about 329.8).
void ThemePickerModel::setHue(double hue) {
    storeAccent(accentFromHue(hue));
}

// The key is stored as given; it is not checked against backgroundKeys.
void ThemePickerModel::chooseBackground(const QString &key) {
    if (m_settings) m_settings->set(QStringLiteral("background"), Json(key.toStdString()));
}

} // namespace kv
