#pragma once
// Every user option of the application: a fixed table of typed keys with defaults, kept in the
// preferences store, with a per-profile overlay for the keys a profile with its own settings keeps
// apart. Also holds the player's shader lists. Every change emits `changed`.
//
// Values read from the store, from a backup or from sync are outside input: a value that does
// not fit its key is skipped and the default (or the value in force) stands.
//
// The subtitle service's password, key and user ("osPass", "osKey", "osUser") and the film-data
// key ("tmdbKey") live in the keychain, never in the store; they stay on this device.
#include "models/ui_layout.h"
#include "playback/shaders.h"
#include "models/settings_table.h"
#include "util/error.h"
#include "util/json.h"
#include "util/task_scope.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QCoro/QCoroTask>
#include <optional>

namespace kv {

class PrefsStore;
class ProfilesState;
class SecretStore;

// A setting key outside the table, or a value its key cannot take.
class InvalidSettingError : public AppError {
public:
    using AppError::AppError;
};

class SettingsState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString decoder READ decoder NOTIFY changed)
    Q_PROPERTY(int reminderLead READ reminderLead NOTIFY changed)
    Q_PROPERTY(bool fastStart READ fastStart NOTIFY changed)
    Q_PROPERTY(int bufferSecs READ bufferSecs NOTIFY changed)
    Q_PROPERTY(double speed READ speed NOTIFY changed)
    Q_PROPERTY(bool autoResume READ autoResume NOTIFY changed)
    Q_PROPERTY(bool pauseOnLeave READ pauseOnLeave NOTIFY changed)
    Q_PROPERTY(bool pellixTab READ pellixTab NOTIFY changed)
    Q_PROPERTY(QString pellixUrl READ pellixUrl NOTIFY changed)
    Q_PROPERTY(bool watchPage READ watchPage NOTIFY changed)
    Q_PROPERTY(bool autoplayNext READ autoplayNext NOTIFY changed)
    Q_PROPERTY(bool creditsNext READ creditsNext NOTIFY changed)
    Q_PROPERTY(QString aspect READ aspect NOTIFY changed)
    Q_PROPERTY(int seekSecs READ seekSecs NOTIFY changed)
    Q_PROPERTY(int skipSecs READ skipSecs NOTIFY changed)
    Q_PROPERTY(int controlsHideSecs READ controlsHideSecs NOTIFY changed)
    Q_PROPERTY(QString audioLang READ audioLang NOTIFY changed)
    Q_PROPERTY(QString subLang READ subLang NOTIFY changed)
    Q_PROPERTY(bool subsOn READ subsOn NOTIFY changed)
    Q_PROPERTY(double subSize READ subSize NOTIFY changed)
    Q_PROPERTY(qint64 subColor READ subColor NOTIFY changed)
    Q_PROPERTY(bool subBackground READ subBackground NOTIFY changed)
    Q_PROPERTY(bool subBold READ subBold NOTIFY changed)
    Q_PROPERTY(double subBottom READ subBottom NOTIFY changed)
    Q_PROPERTY(double uiScale READ uiScale NOTIFY changed)
    Q_PROPERTY(double posterSize READ posterSize NOTIFY changed)
    Q_PROPERTY(double posterScale READ posterScale NOTIFY changed)
    Q_PROPERTY(int startTab READ startTab NOTIFY changed)
    Q_PROPERTY(int lastTab READ lastTab NOTIFY changed)
    Q_PROPERTY(QString lastLive READ lastLive NOTIFY changed)
    Q_PROPERTY(bool lastLiveOpen READ lastLiveOpen NOTIFY changed)
    Q_PROPERTY(QString language READ language NOTIFY changed)
    Q_PROPERTY(bool watchNextRow READ watchNextRow NOTIFY changed)
    Q_PROPERTY(QString animePage READ animePage NOTIFY changed)
    Q_PROPERTY(QString tvMode READ tvMode NOTIFY changed)
    Q_PROPERTY(int tvWidth READ tvWidth NOTIFY changed)
    Q_PROPERTY(bool onboarded READ onboarded NOTIFY changed)
    Q_PROPERTY(QString layout READ layoutKey NOTIFY changed)
    Q_PROPERTY(QString bedtime READ bedtime NOTIFY changed)
    Q_PROPERTY(QString screensaver READ screensaver NOTIFY changed)
    Q_PROPERTY(QVariant accent READ accentValue NOTIFY changed)
    Q_PROPERTY(QString background READ background NOTIFY changed)
    Q_PROPERTY(QString appIcon READ appIcon NOTIFY changed)
    Q_PROPERTY(bool hideAdult READ hideAdult NOTIFY changed)
    Q_PROPERTY(bool sortAz READ sortAz NOTIFY changed)
    Q_PROPERTY(bool mergeDuplicates READ mergeDuplicates NOTIFY changed)
    Q_PROPERTY(bool hideDead READ hideDead NOTIFY changed)
    Q_PROPERTY(bool livePreview READ livePreview NOTIFY changed)
    Q_PROPERTY(bool use24h READ use24h NOTIFY changed)
    Q_PROPERTY(QString userAgent READ userAgent NOTIFY changed)
    Q_PROPERTY(QString tmdbKey READ tmdbKey NOTIFY changed)
    Q_PROPERTY(QString osKey READ osKey NOTIFY changed)
    Q_PROPERTY(QString osUser READ osUser NOTIFY changed)
    Q_PROPERTY(QString osPass READ osPass NOTIFY changed)
    Q_PROPERTY(bool realPosters READ realPosters NOTIFY changed)
    Q_PROPERTY(bool isTv READ isTv NOTIFY changed)
    Q_PROPERTY(int screensaverMinutes READ screensaverMinutes NOTIFY changed)
    Q_PROPERTY(bool hasActiveShaders READ hasActiveShaders NOTIFY changed)
    Q_PROPERTY(QString secretError READ secretError NOTIFY secretErrorChanged)

public:
    // The keychain entry of the subtitle-service password.
    static constexpr const char *osPassSecretKey = kOsPassSecretEntry;

    explicit SettingsState(QObject *parent = nullptr);

    // The keys that stay on this device, in the order of the table (settings_table.h).
    static QStringList deviceLocalKeys();
    // The keys of the profile overlay, in the order of the table.
    static QStringList profileKeys();
    // The value coerced to the key's type, or nullopt when the key is not in the table or the
    // value does not fit: a real key takes any number, an integer key any number (rounded, halves
    // away from zero), a boolean key only a boolean, a text key only a text.
    static std::optional<Json> coerce(const QString &key, const Json &value);

    // Loads every setting and the shader lists from the store (the process-wide one when none is
    // given), and the settings kept in the keychain from the keychain (when one is given).
    QCoro::Task<> init(PrefsStore *store = nullptr, SecretStore *secrets = nullptr);
    // Ties the overlay to the current profile and follows the profiles' changes.
    void bindProfiles(ProfilesState *profiles);

    // The value in force: the overlay's when it holds the key, else the global one. Throws
    // InvalidSettingError for a key outside the table.
    const Json &value(const QString &key) const;
    // Stores one option. Throws InvalidSettingError ("Bad setting key=value") for a key outside
    // the table or a value that does not fit, and then changes nothing.
    void set(const QString &key, const Json &value, bool notify = true);
    // Keeps the subtitle-service password in the keychain (an empty one removes the entry) and,
    // once that worked, in force. Throws SecretStoreError in plain words when the keychain fails;
    // then nothing changes.
    QCoro::Task<> setOsPass(QString password);

    Json toMap() const;
    void applyMap(const Json &map);
    void resetAll();
    void reloadFromPrefs();

    // Shader lists.
    QList<ShaderDef> shaders() const;
    QList<ShaderDef> activeShaders() const;
    const QList<ShaderDef> &customShaders() const { return m_customShaders; }
    const QStringList &shaderOrder() const { return m_shaderOrder; }
    const QStringList &enabledShaders() const { return m_shaderEnabled; }
    void setShaders(std::optional<QStringList> order, std::optional<QStringList> enabled,
                    std::optional<QList<ShaderDef>> custom);
    // A backup's shader lists replace the present ones as a whole (a missing list counts as
    // empty); of its enabled shaders only built-in ones stay on, the custom ones start disabled.
    void applyShaderMap(const Json &map);
    bool hasActiveShaders() const { return !activeShaders().isEmpty(); }

    // Typed getters.
    QString decoder() const;
    int reminderLead() const;
    bool fastStart() const;
    int bufferSecs() const;
    double speed() const;
    bool autoResume() const;
    bool pauseOnLeave() const;
    bool pellixTab() const;
    QString pellixUrl() const;
    bool watchPage() const;
    bool autoplayNext() const;
    bool creditsNext() const;
    QString aspect() const;
    int seekSecs() const;
    int skipSecs() const;
    int controlsHideSecs() const;
    QString audioLang() const;
    QString subLang() const;
    bool subsOn() const;
    double subSize() const;
    qint64 subColor() const;
    bool subBackground() const;
    bool subBold() const;
    double subBottom() const;
    double uiScale() const;
    double posterSize() const;
    double posterScale() const { return posterSize(); }
    int startTab() const;
    int lastTab() const;
    QString lastLive() const;
    bool lastLiveOpen() const;
    QString language() const;
    bool watchNextRow() const;
    QString animePage() const;
    QString tvMode() const;
    int tvWidth() const;
    bool onboarded() const;
    UiLayout layout() const;
    QString layoutKey() const { return layout().key(); }
    QString bedtime() const;
    QString screensaver() const;
    QString background() const;
    QString appIcon() const;
    bool hideAdult() const;
    bool sortAz() const;
    bool mergeDuplicates() const;
    bool hideDead() const;
    bool livePreview() const;
    bool use24h() const;
    QString userAgent() const;
    QString tmdbKey() const;
    QString osKey() const;
    QString osUser() const;
    QString osPass() const;
    bool realPosters() const;

    // Derived getters.
    bool isTv() const;
    int screensaverMinutes() const;
    // The accent override as ARGB; nullopt when the layout's own accent applies.
    std::optional<quint32> accent() const;
    // For QML: "#aarrggbb", or undefined.
    QVariant accentValue() const;

    // The last keychain failure in plain words; empty when there was none.
    const QString &secretError() const { return m_secretError; }

    // For QML: the value of a key, and a change that reports a bad value instead of throwing.
    Q_INVOKABLE QVariant option(const QString &key) const;
    Q_INVOKABLE bool setOption(const QString &key, const QVariant &value);
    Q_INVOKABLE QVariantList shaderList() const;

    // The id of the profile whose overlay is in force; empty when the shared settings are.
    QString overlayProfile() const { return m_overlay ? m_overlay->profileId : QString(); }

Q_SIGNALS:
    void changed();
    // The user agent that every own request must send (empty = the default one); emitted
    // whenever the settings are loaded, reloaded, reset or the setting changes.
    void userAgentApplied(const QString &userAgent);
    void secretErrorChanged();

private:
    struct Overlay {
        QString profileId;
        QHash<QString, Json> values;
    };

    void loadGlobals();
    void loadShaders();
    void writeGlobal(const QString &key, const Json &v);
    void writeOverlay();
    void syncProfile(bool notify);
    void applyUserAgent();
    void storeShaders();
    void reportSecretError(const QString &text);
    QCoro::Task<> loadKeychainSettings();
    QCoro::Task<> loadKeychainSetting(QString key, QString entry);
    QCoro::Task<> keepSecret(QString entry, QString value);

    QString text(const char *key) const;
    qint64 integer(const char *key) const;
    int smallInt(const char *key) const;
    double real(const char *key) const;
    bool flag(const char *key) const;

    QHash<QString, Json> m_values;
    std::optional<Overlay> m_overlay;
    QList<ShaderDef> m_customShaders;
    QStringList m_shaderOrder;
    QStringList m_shaderEnabled;
    PrefsStore *m_store = nullptr;
    SecretStore *m_secrets = nullptr;
    QPointer<ProfilesState> m_profiles;
    QString m_secretError;
    // Last, so it goes first: no keychain reply resumes into a half-destroyed object.
    TaskScope m_scope;
};

} // namespace kv
