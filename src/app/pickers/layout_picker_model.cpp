/*
 * Reads the current layout from a SettingsState and writes picks back under its "layout" key.
 * Before the first pick it stores the layout then in use in m_previous, so that goBack can restore
 * it once. Each changed signal from the settings is passed on as changed, so current, previous and
 * wayBack are read again. The group helpers look things up in LayoutGroup::all().
 */
#include "layout_picker_model.h"

#include "qml_states.h"

namespace kv {

LayoutPickerModel::LayoutPickerModel(QObject *parent) : QObject(parent) {
    // Follows the application's settings from the start; QML may set other settings later.
    setSettings(QmlStates::objects().settings);
}

void LayoutPickerModel::setSettings(SettingsState *settings) {
    if (m_settings == settings) return;
    // The old connection is cut before the new one is made, so only the settings in use can raise
    // changed.
    QObject::disconnect(m_connection);
    m_settings = settings;
    if (settings)
        m_connection = connect(settings, &SettingsState::changed, this, &LayoutPickerModel::changed);
    Q_EMIT settingsChanged();
    Q_EMIT changed();
}

UiLayout LayoutPickerModel::currentLayout() const {
    // Without settings the picker shows marquee as current.
    return m_settings ? m_settings->layout() : UiLayout(UiLayout::marquee);
}

QString LayoutPickerModel::current() const {
    return currentLayout().key();
}

QString LayoutPickerModel::previous() const {
    return m_previous ? m_previous->key() : QString();
}

QString LayoutPickerModel::previousLabel() const {
    return m_previous ? m_previous->label() : QString();
}

bool LayoutPickerModel::wayBack() const {
    // previous stays remembered after the user picks their way back to it by hand, but the bar
    // hides while that layout is current.
    return m_previous && !(*m_previous == currentLayout());
}

QStringList LayoutPickerModel::groups() const {
    QStringList out;
    for (const LayoutGroup &g : LayoutGroup::all())
        out.append(g.name());
    return out;
}

namespace {
std::optional<LayoutGroup> groupNamed(const QString &name) {
    // A linear search over the registry; an unknown name gives no group, so its label, blurb and
    // layout list are all empty.
    for (const LayoutGroup &g : LayoutGroup::all())
        if (g.name() == name) return g;
    return std::nullopt;
}
} // namespace

QString LayoutPickerModel::groupLabel(const QString &group) {
    const auto g = groupNamed(group);
    return g ? g->label() : QString();
}

QString LayoutPickerModel::groupBlurb(const QString &group) {
    const auto g = groupNamed(group);
    return g ? g->blurb() : QString();
}

QStringList LayoutPickerModel::layoutsOf(const QString &group) {
    QStringList keys;
    if (const auto g = groupNamed(group))
        for (const UiLayout &l : g->members())
            keys.append(l.key());
    return keys;
}

int LayoutPickerModel::columnsFor(double width) {
    if (width >= 840) return 3;
    if (width >= 640) return 2;
    return 1;
}

QVariantList LayoutPickerModel::cardsFor(const QString &group, double width) const {
    const QStringList keys = layoutsOf(group);
    const int columns = columnsFor(width);
    QVariantList rows;
    // Example: five keys at width 700 give two columns, so the rows are [a, b], [c, d] and [e,
    // ""].
    for (qsizetype i = 0; i < keys.size(); i += columns) {
        QStringList row = keys.mid(i, columns);
        while (row.size() < columns)
            row.append(QString());
        rows.append(row);
    }
    return rows;
}

void LayoutPickerModel::pick(const QString &key) {
    if (!m_settings) return;
    const UiLayout chosen = UiLayout::fromKey(key);
    const UiLayout now = currentLayout();
    // Choosing the current layout neither writes nor remembers anything.
    if (chosen == now) return;
    // Only the first change is remembered: with marquee in use, picking A and then B leaves
    // marquee as previous, so goBack returns to the layout the visit began with.
    if (!m_previous) m_previous = now;
    m_settings->set(QStringLiteral("layout"), Json(chosen.key().toStdString()));
    // changed is also emitted here, so the picker refreshes whether or not the write makes the
    // settings signal.
    Q_EMIT changed();
}

void LayoutPickerModel::goBack() {
    if (!m_settings || !m_previous) return;
    const UiLayout back = *m_previous;
    // previous is forgotten before the write, so a changed signal raised by the write already sees
    // no previous, and the bar hides.
    m_previous.reset();
    m_settings->set(QStringLiteral("layout"), Json(back.key().toStdString()));
    Q_EMIT changed();
}

} // namespace kv
