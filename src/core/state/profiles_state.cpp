/*
 * Keeps the profiles, the current profile and the PIN guard in memory, mirrored into a PrefsStore
 * under "profiles", "profileCurrent", "pinHash" and "pinSalt". The values are read through
 * readFromStore on init or reload, and most changing calls write everything back with save before
 * emitting changed. The list is never empty: the constructor seeds a main profile, readProfiles
 * rejects an empty stored list, and remove refuses to drop the last profile. The PIN exists only
 * as a salted SHA-256 hex digest. Wrong tries are counted toward a lock-out, and both the lock-out
 * and the kids-settings window are timed on the monotonic clock.
 */
#include "state/profiles_state.h"
#include "store/prefs_store.h"
#include "util/clock.h"
#include "util/error.h"
#include "util/text.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QVariantMap>

namespace kv {

namespace {

// After five wrong tries the check is refused for 30 seconds; opening settings unlocks a kids
// profile's settings for 5 minutes.
constexpr int kMaxWrongPins = 5;
constexpr qint64 kLockOutMs = 30'000;
constexpr qint64 kSettingsWindowMs = 300'000;

Profile mainProfile() {
    Profile p;
    p.id = QStringLiteral("main");
    p.name = QStringLiteral("Main");
    return p;
}

// A stored list of profiles; nullopt when it is not a non-empty list of readable profiles.
std::optional<QList<Profile>> readProfiles(const QString &text) {
    try {
        const Json doc = parseJson(text.toUtf8());
        // A stored list that is not an array or is empty counts as unreadable, and so does one
        // whose parsing or Profile::fromJson throws FormatError. The caller then keeps its current
        // list.
        if (!doc.is_array() || doc.empty()) return std::nullopt;
        QList<Profile> out;
        for (const Json &e : doc) out.append(Profile::fromJson(e));
        return out;
    } catch (const FormatError &) {
        return std::nullopt;
    }
}

bool isDigest(const QString &s) {
    // Exactly 64 lowercase hex characters, which is the shape hashPin produces.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(s).hasMatch();
}

qint64 monotonicNow() { return clock().monotonicMs(); }

} // namespace

ProfilesState::ProfilesState(QObject *parent) : QObject(parent) { m_profiles.append(mainProfile()); }

QCoro::Task<> ProfilesState::init(PrefsStore *store) {
    m_store = store ? store : &PrefsStore::instance();
    readFromStore(false);
    co_return;
}

void ProfilesState::reload() {
    if (!m_store) return;
    readFromStore(true);
    Q_EMIT changed();
}

void ProfilesState::readFromStore(bool keepCurrent) {
    if (auto text = m_store->getString(QStringLiteral("profiles"))) {
        if (auto list = readProfiles(*text)) m_profiles = *list;
    }
    // On reload the current id survives only if it still exists, else the first profile is used.
    // On init the stored id is taken only if it exists; otherwise the default "main" stays, and
    // current() falls back to the first profile if no profile has that id.
    if (keepCurrent) {
        if (!find(m_currentId)) m_currentId = m_profiles.first().id;
    } else if (auto cur = m_store->getString(QStringLiteral("profileCurrent")); cur && find(*cur)) {
        m_currentId = *cur;
    }
    // A hash of any other shape could never match: it counts as no PIN rather than as a PIN
    // that locks everyone out.
    const auto hash = m_store->getString(QStringLiteral("pinHash"));
    if (hash && isDigest(*hash)) {
        m_pinHash = hash;
        // A missing salt is read as an empty string, which hashPin still accepts.
        m_pinSalt = m_store->getString(QStringLiteral("pinSalt")).value_or(QString());
    } else {
        m_pinHash.reset();
        m_pinSalt.reset();
    }
}

const Profile *ProfilesState::find(const QString &id) const {
    for (const Profile &p : m_profiles)
        if (p.id == id) return &p;
    return nullptr;
}

Profile ProfilesState::current() const {
    if (const Profile *p = find(m_currentId)) return *p;
    return m_profiles.first();
}

void ProfilesState::save() {
    if (!m_store) return;
    Json list = Json::array();
    for (const Profile &p : m_profiles) list.push_back(p.toJson());
    m_store->setString(QStringLiteral("profiles"), QString::fromUtf8(dumpJson(list)));
    m_store->setString(QStringLiteral("profileCurrent"), m_currentId);
    if (m_pinHash) {
        m_store->setString(QStringLiteral("pinHash"), *m_pinHash);
        m_store->setString(QStringLiteral("pinSalt"), m_pinSalt.value_or(QString()));
    } else {
        m_store->remove(QStringLiteral("pinHash"));
        m_store->remove(QStringLiteral("pinSalt"));
    }
}

void ProfilesState::select(const QString &id) {
    if (!find(id)) return;
    m_currentId = id;
    m_picked = true;
    // Switching profiles closes any open settings window, so a kids profile's settings need the
    // PIN again.
    m_settingsUntil.reset();
    save();
    Q_EMIT changed();
}

Profile ProfilesState::add(const QString &name, bool kids) {
    // Microseconds of the current time in base 36; a profile added within the same instant gets
    // the next free number, so two profiles never share an id.
    qint64 micros = clock().nowUs();
    QString id;
    do {
        id = QLatin1Char('p') + QString::number(micros++, 36);
    } while (find(id));

    Profile p;
    p.id = id;
    p.name = trimmed(name);
    // A blank name gets a numbered default: with two profiles already present, the new one is
    // called "Profile 3".
    if (p.name.isEmpty()) p.name = QStringLiteral("Profile ") + QString::number(m_profiles.size() + 1);
    p.kids = kids;
    m_profiles.append(p);
    save();
    Q_EMIT changed();
    return p;
}

bool ProfilesState::remove(const QString &id) {
    if (m_profiles.size() < 2) return false;
    QList<Profile> rest;
    for (const Profile &p : m_profiles)
        if (p.id != id) rest.append(p);
    // Never remove the last profile, even when every profile carries the same id.
    if (rest.isEmpty()) return false;
    // Checked before the list is replaced, because current() falls back to the first profile once
    // the id is gone.
    const bool wasCurrent = current().id == id;
    m_profiles = rest;
    if (wasCurrent) m_currentId = m_profiles.first().id;
    save();
    Q_EMIT changed();
    return true;
}

void ProfilesState::update(const Profile &profile) {
    for (Profile &p : m_profiles)
        if (p.id == profile.id) p = profile;
    save();
    Q_EMIT changed();
}

QString ProfilesState::hashPin(const QString &pin, const QString &salt) {
    // The hash input is the UTF-8 salt, a colon and the UTF-8 PIN; the SHA-256 digest is returned
    // as lowercase hex.
    const QByteArray data = salt.toUtf8() + ':' + pin.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

void ProfilesState::setPin(const QString &pin) {
    // Twelve random bytes encode to 16 base64url characters without padding.
    QByteArray salt(12, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    m_pinSalt = QString::fromLatin1(salt.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    m_pinHash = hashPin(pin, *m_pinSalt);
    m_wrongPins = 0;
    m_lockedUntil.reset();
    save();
    Q_EMIT changed();
}

void ProfilesState::clearPin() {
    m_pinHash.reset();
    m_pinSalt.reset();
    for (Profile &p : m_profiles) p.locked = false;
    m_settingsUntil.reset();
    m_wrongPins = 0;
    m_lockedUntil.reset();
    save();
    Q_EMIT changed();
}

PinResult ProfilesState::checkPin(const QString &pin) {
    if (!m_pinHash) return PinResult::ok;
    // During a lock-out the PIN is not compared and the wrong-try counter is left alone.
    if (lockedSeconds() >= 1) return PinResult::lockedOut;
    if (hashPin(pin, m_pinSalt.value_or(QString())) == *m_pinHash) {
        m_wrongPins = 0;
        m_lockedUntil.reset();
        return PinResult::ok;
    }
    // The fifth wrong try brings the counter to 5, so the counter resets and a 30-second lock-out
    // starts. After it ends, the count begins again from zero.
    if (++m_wrongPins < kMaxWrongPins) return PinResult::wrong;
    m_wrongPins = 0;
    m_lockedUntil = monotonicNow() + kLockOutMs;
    Q_EMIT changed();
    return PinResult::lockedOut;
}

int ProfilesState::lockedSeconds() const {
    if (!m_lockedUntil) return 0;
    const qint64 left = *m_lockedUntil - monotonicNow();
    // Whole seconds left, rounded up: a fresh lock-out reads 30 and the lock-out ends exactly
    // 30 seconds after it began.
    return left > 0 ? int((left + 999) / 1000) : 0;
}

bool ProfilesState::needsPick() const { return m_profiles.size() >= 2 && !m_picked; }

bool ProfilesState::needsPinToEnter(const Profile &profile) const {
    if (!m_pinHash) return false;
    const Profile cur = current();
    if (profile.id == cur.id) return false;
    // Entering a different profile needs the PIN when that profile is locked, or when the move
    // leaves a kids profile for a non-kids one. Moving from one kids profile to another is free.
    return profile.locked || (cur.kids && !profile.kids);
}

bool ProfilesState::settingsLocked() const {
    if (!m_pinHash || !current().kids) return false;
    // Settings stay locked unless a window opened by openSettings is still running.
    return !(m_settingsUntil && *m_settingsUntil > monotonicNow());
}

void ProfilesState::openSettings() {
    m_settingsUntil = monotonicNow() + kSettingsWindowMs;
    Q_EMIT changed();
}

QVariantList ProfilesState::profileList() const {
    QVariantList out;
    for (const Profile &p : m_profiles) {
        out.append(QVariantMap{{QStringLiteral("id"), p.id},
                               {QStringLiteral("name"), p.name},
                               {QStringLiteral("kids"), p.kids},
                               {QStringLiteral("locked"), p.locked},
                               {QStringLiteral("ownSettings"), p.ownSettings}});
    }
    return out;
}

QVariantMap ProfilesState::addProfile(const QString &name, bool kids) {
    const Profile p = add(name, kids);
    return QVariantMap{{QStringLiteral("id"), p.id}, {QStringLiteral("name"), p.name}};
}

void ProfilesState::updateProfile(const QString &id, const QString &name, bool kids, bool locked, bool ownSettings) {
    const Profile *p = find(id);
    if (!p) return;
    update(p->copyWith({name, kids, locked, ownSettings}));
}

bool ProfilesState::needsPinFor(const QString &id) const {
    const Profile *p = find(id);
    // An unknown id never needs a PIN.
    return p && needsPinToEnter(*p);
}

} // namespace kv
