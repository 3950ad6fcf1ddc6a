/*
 * Stateless helpers for drawing a profile, exposed to QML as a singleton that create builds, with
 * the engine taking the new object. Each helper works from its arguments alone.
 */
#include "profile_look.h"
#include "l10n/l10n.h"
#include "state/profiles_state.h"

#include <QTextBoundaryFinder>

namespace kv {

const QColor ProfileLook::palette[6] = {QColor(0xFF3D71), QColor(0xFFB02E), QColor(0x2FBF8F),
                                        QColor(0x5B8CFF), QColor(0x9D4EDD), QColor(0xFF7B00)};

ProfileLook *ProfileLook::create(QQmlEngine *, QJSEngine *) {
    return new ProfileLook;
}

QColor ProfileLook::avatarColor(const QString &profileId) {
    quint64 sum = 0;
    // The sum is kept in a 64-bit integer. For example, the id "ab" sums to 97 + 98 = 195, and 195
    // % 6 = 3 picks the fourth colour.
    for (QChar c : profileId)
        sum += c.unicode();
    return palette[sum % 6];
}

QString ProfileLook::initial(const QString &name) {
    const QString t = name.trimmed();
    if (t.isEmpty()) return QStringLiteral("?");
    // Grapheme boundaries keep a base letter with its combining marks, or a multi-unit emoji,
    // together as one initial.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, t);
    const qsizetype end = graphemes.toNextBoundary();
    // If no boundary is found, the first code unit is used instead.
    return t.left(end > 0 ? end : 1).toUpper();
}

QString ProfileLook::pinHint(ProfilesState *profiles, const QString &profileId) {
    // A null state, an unknown id or an unlocked profile all fall through to the translated Kids
    // hint.
    if (profiles)
        for (const Profile &p : profiles->profiles())
            if (p.id == profileId && p.locked) return p.name + QStringLiteral(" is locked.");
    return L10n::instance().t(QStringLiteral("Leaving a Kids profile needs the PIN."));
}

} // namespace kv
