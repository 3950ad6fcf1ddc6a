/*
 * Runs the first-run walk-through as a step index that only next and back move, with the title and
 * forward label read from that index. Each choice key maps to a fixed table of options. options
 * turns a table into maps for QML, chosen finds the entry that matches the setting's current
 * value, and choose writes an entry's value back to the settings state. Every change the settings
 * state reports bumps a revision counter and re-emits settingsChanged, so bindings that read
 * revision call chosen again.
 */
#include "onboarding_flow.h"
#include "util/json.h"

#include <cmath>
#include <variant>

namespace kv {

namespace {

using Value = std::variant<QString, double, int>;

// An option's value, in the form its setting stores, paired with its English label; the label
// points at a string literal, so it outlives every list built from it.
struct Option {
    Value value;
    const char *label;
};

// The tables are function-local statics, built once on the first call. An unknown key gets the
// shared empty list, so options returns an empty list and chosen returns -1 for it.
const QList<Option> &optionsOf(const QString &key) {
    static const QList<Option> tvMode{{QStringLiteral("auto"), "Automatic"},
                                      {QStringLiteral("on"), "TV"},
                                      {QStringLiteral("off"), "Phone or computer"}};
    static const QList<Option> uiScale{
        {0.85, "Small"}, {1.0, "Normal"}, {1.15, "Large"}, {1.3, "Extra large"}};
    static const QList<Option> tvWidth{
        {1120, "Larger"}, {1280, "Standard"}, {1440, "Smaller"}, {1600, "Smallest"}};
    static const QList<Option> audioLang{{QString(), "Automatic"},
                                         {QStringLiteral("en,eng"), "English"},
                                         {QStringLiteral("es,spa"), "Spanish"},
                                         {QStringLiteral("fr,fre,fra"), "French"},
                                         {QStringLiteral("de,ger,deu"), "German"},
                                         {QStringLiteral("pt,por"), "Portuguese"}};
    static const QList<Option> none;
    if (key == QLatin1String("tvMode")) return tvMode;
    if (key == QLatin1String("uiScale")) return uiScale;
    if (key == QLatin1String("tvWidth")) return tvWidth;
    if (key == QLatin1String("audioLang")) return audioLang;
    return none;
}

// std::visit wraps whichever alternative the option holds, so QML receives a string, a double or
// an int as it is.
QVariant toVariant(const Value &v) {
    return std::visit([](const auto &x) { return QVariant::fromValue(x); }, v);
}

// Strings go through toStd, doubles pass unchanged, and ints are widened to a 64-bit integer for
// the JSON value.
Json toJsonValue(const Value &v) {
    if (const auto *s = std::get_if<QString>(&v)) return toStd(*s);
    if (const auto *d = std::get_if<double>(&v)) return *d;
    return std::int64_t(std::get<int>(v));
}

} // namespace

// stepChanged is emitted as well because forwardLabel, which is notified by stepChanged, depends
// on m_fromSettings on the last step.
void OnboardingFlow::setFromSettings(bool on) {
    if (m_fromSettings == on) return;
    m_fromSettings = on;
    Q_EMIT fromSettingsChanged();
    Q_EMIT stepChanged();
}

void OnboardingFlow::setSettings(SettingsState *settings) {
    if (m_settings == settings) return;
    // The old connection is dropped first, so changes of a previously set settings object no
    // longer bump the revision.
    disconnect(m_connection);
    m_settings = settings;
    if (settings)
        m_connection = connect(settings, &SettingsState::changed, this, [this] {
            ++m_revision;
            Q_EMIT settingsChanged();
        });
    // Emitted on every switch, including to null, so bindings reread the object and chosen.
    Q_EMIT settingsChanged();
}

QString OnboardingFlow::title() const {
    static const char *titles[kSteps] = {"Welcome", "Your screen", "Pick a look", "Playback",
                                         "Connect your provider"};
    // next and back stop at the ends, so m_step stays within 0 to kSteps-1 and the index is always
    // in range.
    return QString::fromLatin1(titles[m_step]);
}

QString OnboardingFlow::forwardLabel() const {
    // Steps 0 to 3 show "Next"; only the last step's label depends on fromSettings.
    if (m_step < kSteps - 1) return QStringLiteral("Next");
    return m_fromSettings ? QStringLiteral("Done") : QStringLiteral("Connect my provider");
}

void OnboardingFlow::next() {
    // On the last step next never advances: it emits done and m_step stays at kSteps-1, so a
    // repeated press emits done again.
    if (m_step >= kSteps - 1) {
        Q_EMIT done();
        return;
    }
    ++m_step;
    Q_EMIT stepChanged();
}

void OnboardingFlow::back() {
    if (m_step == 0) return;
    --m_step;
    Q_EMIT stepChanged();
}

QVariantList OnboardingFlow::options(const QString &key) {
    QVariantList out;
    for (const Option &o : optionsOf(key))
        out.append(QVariantMap{{QStringLiteral("value"), toVariant(o.value)},
                               {QStringLiteral("label"), QString::fromLatin1(o.label)}});
    return out;
}

int OnboardingFlow::chosen(const QString &key) const {
    if (!m_settings) return -1;
    const QList<Option> &opts = optionsOf(key);
    for (int i = 0; i < opts.size(); ++i) {
        const Value &v = opts[i].value;
        if (const auto *s = std::get_if<QString>(&v)) {
            // A string option matches when the setting's value, converted to a string, is equal to
            // it.
            if (m_settings->option(key).toString() == *s) return i;
        } else if (const auto *d = std::get_if<double>(&v)) {
            // Doubles match within 1e-9, so a stored 1.15 finds "Large" despite rounding; a stored
            // 1.0 returns index 1.
            if (std::abs(m_settings->option(key).toDouble() - *d) < 1e-9) return i;
        } else if (m_settings->option(key).toLongLong() == std::get<int>(v)) {
            return i;
        }
    }
    return -1;
}

void OnboardingFlow::choose(const QString &key, int index) {
    const QList<Option> &opts = optionsOf(key);
    // With no settings object, or an index outside the key's table (including any index for an
    // unknown key), nothing is stored.
    if (!m_settings || index < 0 || index >= opts.size()) return;
    m_settings->set(key, toJsonValue(opts[index].value));
}

void OnboardingFlow::setSubtitles(bool on) {
    // Stored as a JSON boolean under "subsOn"; without a settings object the call does nothing.
    if (m_settings) m_settings->set(QStringLiteral("subsOn"), Json(on));
}

} // namespace kv
