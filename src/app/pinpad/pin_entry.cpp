/*
 * Runs the PIN pad's entry. type and back edit the digits until the fourth digit triggers check
 * for the current mode. On success the entry locks and `accepted` carries the PIN. On an error the
 * message is kept and the digits are cleared.
 */
#include "pin_entry.h"

#include "l10n/l10n.h"
#include "state/profiles_state.h"
#include "state/qml_states.h"

namespace kv {

// Uses the application's profiles store unless setProfiles replaces it.
PinEntry::PinEntry(QObject *parent) : QObject(parent), m_profiles(QmlStates::objects().profiles) {}

void PinEntry::setMode(Mode m) {
    if (m == m_mode) return;
    m_mode = m;
    Q_EMIT modeChanged();
}

// Emits modeChanged because the `first` property declares that signal as its notifier.
void PinEntry::setFirst(const QString &pin) {
    if (pin == m_first) return;
    m_first = pin;
    Q_EMIT modeChanged();
}

QString PinEntry::check(const QString &pin) {
    const L10n &l = L10n::instance();
    switch (m_mode) {
    case Choose:
        return {};
    case Repeat:
        return pin == m_first ? QString() : l.t(QStringLiteral("The two PINs do not match"));
    case Check:
        break;
    }
    // Without a profiles store, Check mode rejects every PIN.
    if (!m_profiles) return l.t(QStringLiteral("Wrong PIN"));
    switch (m_profiles->checkPin(pin)) {
    case PinResult::ok:
        return {};
    case PinResult::wrong:
        return l.t(QStringLiteral("Wrong PIN"));
    case PinResult::lockedOut:
        // The lock-out text has no row in the string table: it reads the same in every language.
        return QStringLiteral("Too many tries. Wait ") + QString::number(m_profiles->lockedSeconds()) +
               QStringLiteral(" seconds.");
    }
    return {};
}

void PinEntry::type(const QString &digit) {
    // QChar::isDigit also accepts non-ASCII digits; the comparison with '9' keeps only ASCII 0 to
    // 9. Once m_done is set, nothing here clears it.
    if (m_done || digit.size() != 1 || !digit[0].isDigit() || digit[0].unicode() > '9') return;
    if (m_entered.size() >= kLength) return;
    m_entered += digit;
    m_error.clear();
    if (m_entered.size() == kLength) {
        const QString pin = m_entered;
        const QString error = check(pin);
        if (error.isEmpty()) {
            m_done = true; // a fifth digit before the dialog closed changes nothing
            Q_EMIT changed();
            Q_EMIT accepted(pin);
            return;
        }
        m_error = error;
        // The entry is emptied, but m_error stays until the next typed digit clears it.
        m_entered.clear();
    }
    Q_EMIT changed();
}

void PinEntry::back() {
    if (m_done || m_entered.isEmpty()) return;
    m_entered.chop(1);
    Q_EMIT changed();
}

bool PinEntry::key(int key, const QString &text) {
    // Digit text takes priority over the key code, so a digit key is never treated as Backspace.
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9') {
        type(text);
        return true;
    }
    if (key == Qt::Key_Backspace) {
        back();
        return true;
    }
    return false;
}

} // namespace kv
