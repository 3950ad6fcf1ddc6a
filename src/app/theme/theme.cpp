/*
 * Provides one process-wide Theme object to QML. It stores the inputs of the look (layout, accent,
 * background and TV mode, read from SettingsState or set directly), and each change calls rebuild,
 * which computes the target VaneTheme. Whenever the palette differs, a 200 ms animation blends the
 * shown palette from where it is toward the target. follow should be called once settings exist,
 * and it applies their first reading at once without animating.
 */
#include "theme/theme.h"
#include "l10n/l10n.h"
#include "state/settings_state.h"

#include <QFile>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcTheme, "kv.theme")

namespace kv {

namespace {
// Empty until loadFonts succeeds. After that it holds the family name the font database reported.
QString g_iconFamily;
} // namespace

Theme &Theme::instance() {
    static Theme *theme = new Theme; // lives as long as the process, like the state objects
    return *theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *) {
    Theme *t = &instance();
    // C++ ownership stops the QML engine from deleting the shared singleton.
    QQmlEngine::setObjectOwnership(t, QQmlEngine::CppOwnership);
    return t;
}

Theme::Theme(QObject *parent) : QObject(parent) {
    // The first target comes from the fields' initial values, and the shown palette is set equal
    // to it, so nothing animates at start.
    m_target = Vane::theme(m_accent, m_background, m_layout, m_tv);
    m_shown = m_target.palette;
    m_animation.setDuration(200);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // Each frame blends from the palette that was showing when the animation started, m_from,
        // toward the current target.
        m_shown = m_from.lerp(m_target.palette, v.toDouble());
        Q_EMIT paletteChanged();
    });
}

QString Theme::iconFontPath() {
    return QStringLiteral(
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");
}

bool Theme::loadFonts() {
    // Repeated calls succeed without adding the font a second time.
    if (!g_iconFamily.isEmpty()) return true;
    const QString path = iconFontPath();
    if (!QFile::exists(path)) {
        qCWarning(lcTheme) << "icon font missing (package fonts-material-design-icons-iconfont):" << path;
        return false;
    }
    const int id = QFontDatabase::addApplicationFont(path);
    // A negative id means the database rejected the file, which is treated the same as a file that
    // has no families.
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty()) {
        qCWarning(lcTheme) << "icon font could not be loaded:" << path;
        return false;
    }
    g_iconFamily = families.constFirst();
    return true;
}

void Theme::followLanguageLocale() {
    static bool following = false;
    QLocale::setDefault(L10n::locale());
    // The locale is set on every call, but the static flag makes sure the language connection is
    // added only once.
    if (following) return;
    following = true;
    connect(&L10n::instance(), &L10n::languageChanged, &L10n::instance(),
            [] { QLocale::setDefault(L10n::locale()); });
}

QString Theme::iconFont() const {
    // Until the font is loaded, the family name is guessed, so text still uses that family if the
    // system already has it.
    return g_iconFamily.isEmpty() ? QStringLiteral("Material Icons") : g_iconFamily;
}

QString Theme::textFont() const {
    return QStringLiteral("DejaVu Sans");
}

QString Theme::monoFont() const {
    return QStringLiteral("DejaVu Sans Mono");
}

void Theme::follow(SettingsState *settings) {
    // The previous settings object's connection is dropped so that it no longer drives the theme.
    if (m_follow) disconnect(m_follow);
    m_settings = settings;
    if (!settings) return;
    m_follow = connect(settings, &SettingsState::changed, this, &Theme::readSettings);
    const bool wasAnimated = m_animated;
    // Animation is turned off only for this first read and then put back as it was.
    m_animated = false; // the first look applies at once
    readSettings();
    m_animated = wasAnimated;
}

SettingsState *Theme::settings() const {
    return m_settings.data();
}

void Theme::readSettings() {
    if (!m_settings) return;
    m_layout = m_settings->layout();
    m_accent = m_settings->accent();
    m_background = m_settings->background();
    m_tv = m_settings->isTv();
    m_tvWidth = m_settings->tvWidth();
    m_textScale = m_settings->uiScale();
    // tvWidth and textScale are stored, but rebuild passes only accent, background, layout and TV
    // to Vane::theme.
    rebuild();
}

void Theme::setLayout(const QString &key) {
    m_layout = UiLayout::fromKey(key);
    rebuild();
}

QVariant Theme::accentOverride() const {
    if (!m_accent) return {};
    return QColor::fromRgba(*m_accent);
}

void Theme::setAccentOverride(const QVariant &value) {
    std::optional<quint32> accent;
    // A null, invalid or unparseable value clears the override. A QColor is taken as it is, and
    // anything else is parsed from its string form.
    if (value.isValid() && !value.isNull()) {
        const QColor c = value.metaType() == QMetaType::fromType<QColor>() ? value.value<QColor>()
                                                                           : QColor(value.toString());
        if (c.isValid()) accent = c.rgba();
    }
    m_accent = accent;
    rebuild();
}

void Theme::setBackground(const QString &key) {
    m_background = key;
    rebuild();
}

void Theme::setTv(bool on) {
    m_tv = on;
    rebuild();
}

void Theme::setTvWidth(int width) {
    m_tvWidth = width;
    rebuild();
}

void Theme::setTextScale(double scale) {
    m_textScale = scale;
    rebuild();
}

void Theme::setAnimated(bool on) {
    if (m_animated == on) return;
    m_animated = on;
    // Turning animation off partway through a blend jumps straight to the target, so the palette
    // is not left part-way.
    if (!on && m_animation.state() == QAbstractAnimation::Running) {
        m_animation.stop();
        m_shown = m_target.palette;
        Q_EMIT paletteChanged();
    }
    Q_EMIT changed();
}

void Theme::rebuild() {
    const VaneTheme next = Vane::theme(m_accent, m_background, m_layout, m_tv);
    // Compares every palette field through the defaulted ==, so a change in accent alone also
    // animates.
    const bool paletteMoved = !(next.palette == m_target.palette);
    const bool tvMoved = next.tv != m_target.tv;
    m_target = next;
    if (paletteMoved) {
        m_animation.stop();
        if (m_animated) {
            // Starts from what is on screen now, which may be partway through a blend, so a change
            // made during an animation does not jump.
            m_from = m_shown;
            m_animation.start();
        } else {
            m_shown = m_target.palette;
        }
    }
    Q_EMIT changed();
    // changed is emitted every time. paletteChanged also fires on each animation frame, from the
    // constructor's handler.
    if (paletteMoved || tvMoved) Q_EMIT paletteChanged();
}

QColor Theme::ringFor(bool focused, bool tvMode) const {
    return col(shownTheme().focusRing(focused, tvMode));
}

QColor Theme::ringInner(const QColor &ring, const QColor &fill, const LayoutPalette &palette) const {
    return QColor::fromRgba(palette.ringInner(ring.rgba(), fill.rgba()));
}

QColor Theme::alpha(const QColor &color, double opacity) const {
    QColor c = color;
    // The opacity is clamped to 0..1 before it is applied.
    c.setAlphaF(float(qBound(0.0, opacity, 1.0)));
    return c;
}

QVariantList Theme::backgrounds() const {
    QVariantList out;
    // The "layout" entry comes first. find has no preset for it, so choosing it keeps the layout's
    // own background.
    out << QVariantMap{{QStringLiteral("value"), QStringLiteral("layout")},
                       {QStringLiteral("label"), QStringLiteral("Layout")}};
    for (const BackgroundPreset &p : BackgroundPreset::all())
        out << QVariantMap{{QStringLiteral("value"), p.key}, {QStringLiteral("label"), p.label}};
    return out;
}

LayoutPalette Theme::paletteOf(const QString &layoutKey) const {
    // The layout's base palette, without the user's accent or background.
    return LayoutPalette::forLayout(UiLayout::fromKey(layoutKey));
}

} // namespace kv
