/*
 * Keeps every option of the table in one map of JSON values, seeded with the defaults and then
 * filled from the preferences store, the keychain and, for per-profile keys, an overlay that
 * belongs to the current profile. Each value from the store, a backup, QML or a profile overlay
 * goes through coerce before it is kept, so every held value matches the type of its key's
 * default. init must run first: it sets the store that the loaders and writers use, and the
 * keychain values arrive last and asynchronously. Writes go back to the store, the overlay's own
 * store entry or the keychain according to the key, and the shader lists are kept beside the
 * options in three store entries.
 */
#include "state/settings_state.h"
#include "system/app_info.h"
#include "store/prefs_store.h"
#include "store/secret_store.h"
#include "state/profiles_state.h"
#include "util/log.h"

#include <QRegularExpression>
#include <QSet>
#include <QVariantMap>
#include <cmath>
#include <limits>
#include <vector>

namespace kv {

namespace {

using S = SettingSpec;

const char kOsPass[] = "osPass";

// The keychain entry of a setting kept there, never in the store, a backup or sync; nullptr for
// the others.
const char *keychainEntryOf(const QString &key) {
    const SettingSpec *s = settingSpec(key);
    return s ? s->secretEntry : nullptr;
}

const char kShaderCustom[] = "shaderCustom";
const char kShaderOrder[] = "shaderOrder";
const char kShaderEnabled[] = "shaderEnabled";

// The store entry of one profile's overlay, e.g. profile id "p1" gives "profileSettings:p1".
QString overlayKey(const QString &profileId) { return QStringLiteral("profileSettings:") + profileId; }

// Maps a QML value to JSON: signed integer types become int64, unsigned ones uint64, and any other
// type becomes null, which coerce rejects for every key, so setOption then returns false.
Json fromVariant(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return std::int64_t(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return std::uint64_t(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString:
        return toStd(v.toString());
    default:
        return nullptr;
    }
}

// The integer test comes before the general number test so that integers reach QML as qint64, not
// double; arrays, objects and null give an invalid QVariant.
QVariant toVariant(const Json &v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return qint64(v.get<std::int64_t>());
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return fromStd(v.get_ref<const std::string &>());
    return {};
}

// Decodes one stored custom shader; nullopt for anything that is not a sound hook shader.
std::optional<ShaderDef> readCustomShader(const Json &j) {
    try {
        ShaderDef s = ShaderDef::fromJson(j);
        if (!looksLikeHookShader(s.src)) return std::nullopt;
        return s;
    } catch (const FormatError &) {
        return std::nullopt;
    }
}

// Drops repeats and keeps the first place of each id, e.g. ["a", "b", "a"] gives ["a", "b"].
QStringList uniqueIds(const QStringList &ids) {
    QStringList out;
    QSet<QString> seen;
    for (const QString &id : ids)
        if (!seen.contains(id)) {
            seen.insert(id);
            out.append(id);
        }
    return out;
}

} // namespace

QStringList SettingsState::deviceLocalKeys() {
    QStringList out;
    for (const SettingSpec &s : settingsTable())
        if (s.has(S::deviceOnly)) out.append(s.key);
    return out;
}

QStringList SettingsState::profileKeys() {
    QStringList out;
    for (const SettingSpec &s : settingsTable())
        if (s.has(S::perProfile)) out.append(s.key);
    return out;
}

// The key's default decides the type, e.g. for an integer key 2.5 gives 3 and -2.5 gives -3, an
// unsigned value above the int64 maximum is refused, and for a real key an integer 3 becomes 3.0.
std::optional<Json> SettingsState::coerce(const QString &key, const Json &value) {
    const SettingSpec *s = settingSpec(key);
    if (!s) return std::nullopt;
    const Json &def = s->defaultValue;
    if (def.is_number_float()) {
        if (!value.is_number()) return std::nullopt;
        const double d = value.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        return Json(d);
    }
    if (def.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
            return Json(std::int64_t(u));
        }
        if (value.is_number_integer()) return Json(value.get<std::int64_t>());
        if (value.is_number_float()) {
            const double d = value.get<double>();
            // Only what fits a 64-bit integer; std::round rounds halves away from zero.
            if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
            return Json(std::int64_t(std::round(d)));
        }
        return std::nullopt;
    }
    if (def.is_boolean()) return value.is_boolean() ? std::optional<Json>(value) : std::nullopt;
    if (def.is_string()) return value.is_string() ? std::optional<Json>(value) : std::nullopt;
    return std::nullopt;
}

SettingsState::SettingsState(QObject *parent) : QObject(parent) {
    // Filling the defaults here lets value() answer for every table key before init has run.
    for (const SettingSpec &s : settingsTable()) m_values.insert(s.key, s.defaultValue);
}

QCoro::Task<> SettingsState::init(PrefsStore *store, SecretStore *secrets) {
    // The store must be set before the loaders run, since loadShaders uses it without a null
    // check.
    m_store = store ? store : &PrefsStore::instance();
    m_secrets = secrets;
    loadGlobals();
    loadShaders();
    // Emitted after loadGlobals so the user agent sent is the stored one; the keychain settings
    // keep their defaults until the last step finishes.
    applyUserAgent();
    co_await loadKeychainSettings();
}

void SettingsState::loadGlobals() {
    for (const SettingSpec &s : settingsTable()) {
        // These keep the default from the constructor, or what the keychain gave, until
        // loadKeychainSetting replaces them.
        if (keychainEntryOf(s.key)) continue;  // the keychain's
        std::optional<Json> v;
        if (auto stored = m_store->value(s.key)) v = coerce(s.key, *stored);
        // An absent or unfitting stored value puts the default back, which is what makes
        // reloadFromPrefs revert a removed key.
        m_values.insert(s.key, v ? *v : s.defaultValue);
    }
}

QCoro::Task<> SettingsState::loadKeychainSettings() {
    // The keychain is asked for every setting at once; each one's failure is reported.
    std::vector<QCoro::Task<>> loading;
    for (const SettingSpec &s : settingsTable())
        if (s.secretEntry) loading.push_back(loadKeychainSetting(s.key, QString::fromLatin1(s.secretEntry)));
    // Awaiting in order only collects the tasks; each one catches its own failure, so one failing
    // entry does not keep the others from loading.
    for (QCoro::Task<> &task : loading) co_await task;
}

QCoro::Task<> SettingsState::loadKeychainSetting(QString key, QString entry) {
    const std::optional<QString> legacy = m_store->getString(key);
    if (!m_secrets) {
        // Without a keychain the value is not kept at all; an older copy in the store is left
        // where it is for a run that has one.
        m_values.insert(key, toStd(legacy.value_or(QString())));
        co_return;
    }
    try {
        // An empty older copy carries nothing to move, so it is just removed and the keychain is
        // read instead.
        if (legacy && !legacy->isEmpty()) {
            // An older version kept it in the store: move it to the keychain, and take it out of
            // the store only once the keychain holds it.
            m_values.insert(key, toStd(*legacy));
            QCoro::Task<> writing = m_scope.guard(m_secrets->write(entry, *legacy));
            co_await writing;
            // If the write threw, this line is never reached and the store copy stays for the next
            // run to move.
            m_store->remove(key);
        } else {
            if (legacy) m_store->remove(key);
            QCoro::Task<std::optional<QString>> reading = m_scope.guard(m_secrets->read(entry));
            const std::optional<QString> value = co_await reading;
            m_values.insert(key, toStd(value.value_or(QString())));
        }
    } catch (const std::exception &e) {
        // Only the error text is kept; the setting keeps whatever value was put in force before
        // the failure.
        reportSecretError(errorText(e));
    }
}

void SettingsState::bindProfiles(ProfilesState *profiles) {
    // Dropping the old connection keeps a rebind from running syncProfile once per profiles object
    // ever bound.
    if (m_profiles) disconnect(m_profiles, nullptr, this, nullptr);
    m_profiles = profiles;
    if (!profiles) return;
    // The first sync does not emit, as nothing was bound before; later profile changes emit
    // through syncProfile(true).
    syncProfile(false);
    connect(profiles, &ProfilesState::changed, this, [this] { syncProfile(true); });
}

const Json &SettingsState::value(const QString &key) const {
    // The overlay only ever holds per-profile keys, so for any other key this falls through to the
    // global map.
    if (m_overlay) {
        auto it = m_overlay->values.constFind(key);
        if (it != m_overlay->values.constEnd()) return *it;
    }
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd()) throw InvalidSettingError(QStringLiteral("Bad setting ") + key);
    return *it;
}

void SettingsState::set(const QString &key, const Json &value, bool notify) {
    const std::optional<Json> v = coerce(key, value);
    if (!v) throw InvalidSettingError(QStringLiteral("Bad setting ") + key + QLatin1Char('=') + jsonText(value));
    const SettingSpec *s = settingSpec(key);
    // s is never null here, since coerce only succeeds for keys in the table.
    if (m_overlay && s->has(S::perProfile)) {
        // With an overlay in force a per-profile key changes only that profile's copy; the global
        // value and its store entry stay as they were.
        m_overlay->values.insert(key, *v);
        writeOverlay();
    } else {
        m_values.insert(key, *v);
        // The value is in force at once, before the keychain write ends; without a keychain it is
        // held only in memory for this run.
        if (const char *entry = keychainEntryOf(key)) {
            // Kept in the keychain; a failure is reported through secretError.
            if (m_secrets)
                QCoro::connect(keepSecret(QString::fromLatin1(entry), fromStd(v->get<std::string>())), this, [] {});
        } else {
            writeGlobal(key, *v);
        }
    }
    // Compared after the store write so listeners of userAgentApplied read the new value through
    // text().
    if (key == QLatin1String("userAgent")) applyUserAgent();
    if (notify) Q_EMIT changed();
}

QCoro::Task<> SettingsState::keepSecret(QString key, QString password) {
    try {
        QCoro::Task<> keeping =
            m_scope.guard(password.isEmpty() ? m_secrets->remove(key) : m_secrets->write(key, password));
        co_await keeping;
        // A successful write clears an earlier keychain failure, so secretError reflects only the
        // latest attempt.
        if (!m_secretError.isEmpty()) {
            m_secretError.clear();
            Q_EMIT secretErrorChanged();
        }
    } catch (const std::exception &e) {
        reportSecretError(errorText(e));
    }
}

QCoro::Task<> SettingsState::setOsPass(QString password) {
    // Unlike set, nothing here catches: a keychain failure leaves the await and reaches the caller
    // before the value or secretError change.
    if (!m_secrets) throw SecretStoreError(QStringLiteral("No keychain is available to keep the password."));
    const QString key = QString::fromLatin1(osPassSecretKey);
    QCoro::Task<> keeping =
        m_scope.guard(password.isEmpty() ? m_secrets->remove(key) : m_secrets->write(key, password));
    co_await keeping;
    m_values.insert(QString::fromLatin1(kOsPass), toStd(password));
    if (!m_secretError.isEmpty()) {
        m_secretError.clear();
        Q_EMIT secretErrorChanged();
    }
    Q_EMIT changed();
}

void SettingsState::reportSecretError(const QString &text) {
    m_secretError = text;
    Q_EMIT secretErrorChanged();
}

void SettingsState::writeGlobal(const QString &key, const Json &v) {
    if (!m_store) return;
    // The integer test comes first so integers are stored as integers; null, arrays and objects
    // are not written at all.
    if (v.is_boolean())
        m_store->setBool(key, v.get<bool>());
    else if (v.is_number_integer())
        m_store->setInt(key, v.get<std::int64_t>());
    else if (v.is_number())
        m_store->setDouble(key, v.get<double>());
    else if (v.is_string())
        m_store->setString(key, fromStd(v.get_ref<const std::string &>()));
}

void SettingsState::writeOverlay() {
    if (!m_store || !m_overlay) return;
    Json obj = Json::object();
    // Walking the table keeps the stored object's keys in table order and limited to table keys;
    // the whole overlay is rewritten as one text each time.
    for (const SettingSpec &s : settingsTable()) {
        auto it = m_overlay->values.constFind(s.key);
        if (it != m_overlay->values.constEnd()) obj[toStd(s.key)] = *it;
    }
    m_store->setString(overlayKey(m_overlay->profileId), QString::fromUtf8(dumpJson(obj)));
}

void SettingsState::syncProfile(bool notify) {
    if (!m_profiles) return;
    const Profile profile = m_profiles->current();
    if (profile.ownSettings) {
        // Same profile, overlay already loaded: nothing to do and no change to announce.
        if (m_overlay && m_overlay->profileId == profile.id) return;
        std::optional<Overlay> loaded;
        if (m_store) {
            if (auto text = m_store->getString(overlayKey(profile.id))) {
                try {
                    const Json doc = parseJson(text->toUtf8());
                    if (doc.is_object()) {
                        Overlay o{profile.id, {}};
                        for (auto it = doc.begin(); it != doc.end(); ++it) {
                            const QString key = fromStd(it.key());
                            const SettingSpec *s = settingSpec(key);
                            // Unknown keys and keys that are not per-profile are dropped; a value
                            // that fails coerce is dropped too, so value() falls back to the
                            // global one for that key.
                            if (!s || !s->has(S::perProfile)) continue;
                            if (auto v = coerce(key, it.value())) o.values.insert(key, *v);
                        }
                        loaded = std::move(o);
                    }
                } catch (const FormatError &) {
                    logFailure(lcState(), QStringLiteral("The settings of a profile could not be read"));
                }
            }
        }
        // A missing entry, damaged text or a document that is not an object all lead to a fresh
        // overlay seeded from the current global values and written out, replacing what was
        // stored.
        if (loaded) {
            m_overlay = std::move(loaded);
        } else {
            Overlay o{profile.id, {}};
            for (const SettingSpec &s : settingsTable())
                if (s.has(S::perProfile)) o.values.insert(s.key, m_values.value(s.key));
            m_overlay = std::move(o);
            writeOverlay();
        }
        if (notify) Q_EMIT changed();
        return;
    }
    const bool had = m_overlay.has_value();
    // The stored overlay is deleted only when the current profile itself stopped keeping its own
    // settings; moving to another profile leaves the old one's entry in the store.
    if (m_overlay && m_overlay->profileId == profile.id && m_store) m_store->remove(overlayKey(profile.id));
    m_overlay.reset();
    // Emits only when an overlay was in force, since otherwise the values in force did not change.
    if (notify && had) Q_EMIT changed();
}

void SettingsState::reloadFromPrefs() {
    if (!m_store) return;
    loadGlobals();
    loadShaders();
    applyUserAgent();
    // Resetting first defeats syncProfile's same-profile early return, so the overlay is read
    // again from the store; the keychain settings are not read again.
    m_overlay.reset();
    if (m_profiles) syncProfile(false);
    Q_EMIT changed();
}

void SettingsState::resetAll() {
    // Only table keys are removed; the custom shader list is left in the store and in memory.
    if (m_store)
        for (const SettingSpec &s : settingsTable()) m_store->remove(s.key);
    if (m_overlay) {
        for (const SettingSpec &s : settingsTable())
            if (s.has(S::perProfile)) m_overlay->values.insert(s.key, s.defaultValue);
        // The overlay is set to defaults and rewritten rather than deleted, so the profile keeps
        // its own settings.
        writeOverlay();
    }
    // Collected before the values are reset below, since afterwards value() would only give
    // defaults; each entry found is then removed from the keychain in the background.
    QStringList held;
    for (const SettingSpec &s : settingsTable())
        if (s.secretEntry && !jsonText(value(s.key)).isEmpty())
            held.append(QString::fromLatin1(s.secretEntry));
    for (const SettingSpec &s : settingsTable()) m_values.insert(s.key, s.defaultValue);
    if (m_secrets)
        for (const QString &entry : held) QCoro::connect(keepSecret(entry, QString()), this, [] {});
    applyUserAgent();
    m_shaderEnabled.clear();
    m_shaderOrder.clear();
    if (m_store) {
        m_store->remove(QString::fromLatin1(kShaderEnabled));
        m_store->remove(QString::fromLatin1(kShaderOrder));
    }
    Q_EMIT changed();
}

Json SettingsState::toMap() const {
    Json map = Json::object();
    for (const SettingSpec &s : settingsTable())
        if (!s.has(S::privateKey)) map[toStd(s.key)] = m_values.value(s.key);
    Json order = Json::array();
    for (const QString &id : m_shaderOrder) order.push_back(toStd(id));
    Json enabled = Json::array();
    for (const QString &id : m_shaderEnabled) enabled.push_back(toStd(id));
    Json custom = Json::array();
    for (const ShaderDef &d : m_customShaders) custom.push_back(d.toJson());
    map[kShaderOrder] = std::move(order);
    map[kShaderEnabled] = std::move(enabled);
    map[kShaderCustom] = std::move(custom);
    return map;
}

void SettingsState::applyMap(const Json &map) {
    if (!map.is_object()) return;
    for (auto it = map.begin(); it != map.end(); ++it) {
        // A null in the map means "no value" and leaves the setting alone.
        if (it->is_null()) continue;
        const QString key = fromStd(it.key());
        const SettingSpec *s = settingSpec(key);
        if (!s || s->has(S::privateKey) || s->has(S::noImport)) continue;
        // Values that fail coerce are skipped in silence, so set never throws here; one changed is
        // emitted at the end even when nothing was applied.
        if (const auto v = coerce(key, it.value())) set(key, *v, false);
    }
    Q_EMIT changed();
}

void SettingsState::applyUserAgent() { Q_EMIT userAgentApplied(text("userAgent")); }

// Shader lists.

void SettingsState::loadShaders() {
    m_customShaders.clear();
    // Each entry is parsed on its own, so one damaged text drops only that shader; entries that
    // parse but are not hook shaders are dropped without a log.
    if (auto list = m_store->getStringList(QString::fromLatin1(kShaderCustom))) {
        for (const QString &t : *list) {
            try {
                if (auto s = readCustomShader(parseJson(t.toUtf8()))) m_customShaders.append(*s);
            } catch (const FormatError &) {
                logFailure(lcState(), QStringLiteral("A damaged custom shader was skipped"));
            }
        }
    }
    // The order list is taken as stored; only the enabled list has its repeats removed.
    m_shaderOrder = m_store->getStringList(QString::fromLatin1(kShaderOrder)).value_or(QStringList());
    m_shaderEnabled = uniqueIds(m_store->getStringList(QString::fromLatin1(kShaderEnabled)).value_or(QStringList()));
}

QList<ShaderDef> SettingsState::shaders() const {
    // Built-ins come first and custom shaders after, so a custom shader sharing an id with a
    // built-in replaces it in byId.
    QList<ShaderDef> all = builtInShaders();
    all.append(m_customShaders);
    QHash<QString, ShaderDef> byId;
    for (const ShaderDef &s : all) byId.insert(s.id, s);
    QList<ShaderDef> out;
    for (const QString &id : reconcileOrder(m_shaderOrder, all)) out.append(byId.value(id));
    return out;
}

QList<ShaderDef> SettingsState::activeShaders() const {
    // The result follows the order of shaders(), not the order of the enabled list.
    const QSet<QString> on(m_shaderEnabled.cbegin(), m_shaderEnabled.cend());
    QList<ShaderDef> out;
    for (const ShaderDef &s : shaders())
        if (on.contains(s.id)) out.append(s);
    return out;
}

void SettingsState::setShaders(std::optional<QStringList> order, std::optional<QStringList> enabled,
                               std::optional<QList<ShaderDef>> custom) {
    // A nullopt list stays as it is; all three lists are stored and changed is emitted even when
    // every argument is nullopt.
    if (order) m_shaderOrder = *order;
    if (enabled) m_shaderEnabled = uniqueIds(*enabled);
    if (custom) {
        m_customShaders = *custom;
        // A custom shader can never present itself as built-in, whatever the caller set.
        for (ShaderDef &s : m_customShaders) s.builtIn = false;
    }
    storeShaders();
    Q_EMIT changed();
}

void SettingsState::storeShaders() {
    if (!m_store) return;
    QStringList custom;
    // Each custom shader is stored as its own JSON text, matching the per-entry parse in
    // loadShaders.
    for (const ShaderDef &s : m_customShaders) custom.append(QString::fromUtf8(dumpJson(s.toJson())));
    m_store->setStringList(QString::fromLatin1(kShaderCustom), custom);
    m_store->setStringList(QString::fromLatin1(kShaderOrder), m_shaderOrder);
    m_store->setStringList(QString::fromLatin1(kShaderEnabled), m_shaderEnabled);
}

void SettingsState::applyShaderMap(const Json &map) {
    if (!map.is_object()) return;
    auto texts = [&map](const char *key) {
        QStringList out;
        auto it = map.find(key);
        if (it == map.end() || !it->is_array()) return out;
        for (const Json &e : *it)
            if (e.is_string() || e.is_number()) out.append(jsonText(e));
        return out;
    };
    QList<ShaderDef> custom;
    auto it = map.find(kShaderCustom);
    if (it != map.end() && it->is_array()) {
        for (const Json &e : *it)
            if (auto s = readCustomShader(e)) custom.append(*s);
    }
    // Only shaders that come with the application are switched on by a backup: code of the user's
    // own shaders from elsewhere starts disabled until it is switched on here.
    QSet<QString> builtIn;
    for (const ShaderDef &s : builtInShaders()) builtIn.insert(s.id);
    QStringList enabled;
    for (const QString &id : texts(kShaderEnabled))
        if (builtIn.contains(id)) enabled.append(id);
    setShaders(texts(kShaderOrder), enabled, custom);
}

// Getters.

QString SettingsState::text(const char *key) const {
    const Json &v = value(QString::fromLatin1(key));
    // Every held value passed coerce or is a default, so its JSON type matches the key's default;
    // get then succeeds only when the key is a text key.
    return fromStd(v.get_ref<const std::string &>());
}

qint64 SettingsState::integer(const char *key) const { return value(QString::fromLatin1(key)).get<std::int64_t>(); }

int SettingsState::smallInt(const char *key) const {
    const qint64 v = integer(key);
    // Out-of-range values saturate, e.g. 5000000000 gives 2147483647.
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double SettingsState::real(const char *key) const { return value(QString::fromLatin1(key)).get<double>(); }

bool SettingsState::flag(const char *key) const { return value(QString::fromLatin1(key)).get<bool>(); }

QString SettingsState::decoder() const { return text("decoder"); }
int SettingsState::reminderLead() const { return smallInt("reminderLead"); }
bool SettingsState::fastStart() const { return flag("fastStart"); }
int SettingsState::bufferSecs() const { return smallInt("bufferSecs"); }
double SettingsState::speed() const { return real("speed"); }
bool SettingsState::autoResume() const { return flag("autoResume"); }
bool SettingsState::pauseOnLeave() const { return flag("pauseOnLeave"); }
bool SettingsState::pellixTab() const { return flag("pellixTab"); }
QString SettingsState::pellixUrl() const { return text("pellixUrl"); }
bool SettingsState::watchPage() const { return flag("watchPage"); }
bool SettingsState::autoplayNext() const { return flag("autoplayNext"); }
bool SettingsState::creditsNext() const { return flag("creditsNext"); }
QString SettingsState::aspect() const { return text("aspect"); }
int SettingsState::seekSecs() const { return smallInt("seekSecs"); }
int SettingsState::skipSecs() const { return smallInt("skipSecs"); }
int SettingsState::controlsHideSecs() const { return smallInt("controlsHideSecs"); }
QString SettingsState::audioLang() const { return text("audioLang"); }
QString SettingsState::subLang() const { return text("subLang"); }
bool SettingsState::subsOn() const { return flag("subsOn"); }
double SettingsState::subSize() const { return real("subSize"); }
qint64 SettingsState::subColor() const { return integer("subColor"); }
bool SettingsState::subBackground() const { return flag("subBg"); }
bool SettingsState::subBold() const { return flag("subBold"); }
double SettingsState::subBottom() const { return real("subBottom"); }
double SettingsState::uiScale() const { return real("uiScale"); }
double SettingsState::posterSize() const { return real("posterSize"); }
int SettingsState::startTab() const { return smallInt("startTab"); }
int SettingsState::lastTab() const { return smallInt("lastTab"); }
QString SettingsState::lastLive() const { return text("lastLive"); }
bool SettingsState::lastLiveOpen() const { return flag("lastLiveOpen"); }
QString SettingsState::language() const { return text("language"); }
bool SettingsState::watchNextRow() const { return flag("watchNextRow"); }
QString SettingsState::animePage() const { return text("animePage"); }
QString SettingsState::tvMode() const { return text("tvMode"); }
int SettingsState::tvWidth() const { return smallInt("tvWidth"); }
bool SettingsState::onboarded() const { return flag("onboarded"); }
UiLayout SettingsState::layout() const { return UiLayout::fromKey(text("layout")); }
QString SettingsState::bedtime() const { return text("bedtime"); }
QString SettingsState::screensaver() const { return text("screensaver"); }
QString SettingsState::background() const { return text("background"); }
QString SettingsState::appIcon() const { return text("appIcon"); }
bool SettingsState::hideAdult() const { return flag("hideAdult"); }
bool SettingsState::sortAz() const { return flag("sortAz"); }
bool SettingsState::mergeDuplicates() const { return flag("mergeDuplicates"); }
bool SettingsState::hideDead() const { return flag("hideDead"); }
bool SettingsState::livePreview() const { return flag("livePreview"); }
bool SettingsState::use24h() const { return flag("use24h"); }
QString SettingsState::userAgent() const { return text("userAgent"); }
QString SettingsState::tmdbKey() const { return text("tmdbKey"); }
QString SettingsState::osKey() const { return text("osKey"); }
QString SettingsState::osUser() const { return text("osUser"); }
QString SettingsState::osPass() const { return text("osPass"); }
bool SettingsState::realPosters() const { return flag("realPosters"); }

bool SettingsState::isTv() const {
    const QString mode = tvMode();
    if (mode == QLatin1String("on")) return true;
    if (mode == QLatin1String("auto")) return DeviceInfo::isTv();
    // Any tvMode other than "on" or "auto" means not a TV.
    return false;
}

int SettingsState::screensaverMinutes() const {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString s = screensaver();
    if (s == QLatin1String("auto")) return isTv() ? 10 : 0;
    // Only plain digits count, so "-5", " 5" or "5m" give 0; a digit run too long for int fails
    // toInt and also gives 0, while "15" gives 15.
    if (!digits.match(s).hasMatch()) return 0;
    bool ok = false;
    const int n = s.toInt(&ok);
    return ok ? n : 0;
}

std::optional<quint32> SettingsState::accent() const {
    const qint64 v = integer("accentColor");
    // Zero means no override; otherwise the low 32 bits are kept, so -1 gives 0xFFFFFFFF.
    if (v == 0) return std::nullopt;
    return quint32(quint64(v) & 0xFFFFFFFFu);
}

QVariant SettingsState::accentValue() const {
    const auto a = accent();
    if (!a) return {};
    // Eight lowercase hex digits, zero-padded, e.g. 0xFF00 gives "#0000ff00".
    return QStringLiteral("#%1").arg(*a, 8, 16, QLatin1Char('0'));
}

QVariant SettingsState::option(const QString &key) const {
    // A key outside the table gives an invalid QVariant instead of the throw value() would raise.
    if (!settingSpec(key)) return {};
    return toVariant(value(key));
}

bool SettingsState::setOption(const QString &key, const QVariant &v) {
    try {
        set(key, fromVariant(v));
        return true;
    } catch (const InvalidSettingError &) {
        return false;
    }
}

QVariantList SettingsState::shaderList() const {
    const QSet<QString> on(m_shaderEnabled.cbegin(), m_shaderEnabled.cend());
    QVariantList out;
    for (const ShaderDef &s : shaders()) {
        // One map per shader in the order of shaders(), with its enabled state read from the
        // enabled list.
        out.append(QVariantMap{{QStringLiteral("id"), s.id},
                               {QStringLiteral("name"), s.name},
                               {QStringLiteral("desc"), s.desc},
                               {QStringLiteral("builtIn"), s.builtIn},
                               {QStringLiteral("enabled"), on.contains(s.id)}});
    }
    return out;
}

} // namespace kv
