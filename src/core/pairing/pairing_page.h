#pragma once
// The page a phone opens to send a provider to the player: the HTML documents the pairing server
// answers with, and what a posted form becomes. Pure functions: the server (pairing_server.h)
// does the sockets, the PIN lock and the stream of sources.
#include "models/media.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace kv {

// Wrong PINs after which every form is refused until the pairing starts again.
inline constexpr int kPairingMaxTries = 5;

// "&", "<", ">" and the double quote as HTML entities, in this order.
QString escapeHtml(const QString &text);

// One answer of the pairing server: status, page title and the page content (HTML).
struct PairingAnswer {
    int status = 200;
    QString title;
    QString content;
};

// The whole document: "Kestrovane: " and the title as the document title, the heading, the page
// title and the content in one centred column.
QByteArray renderPairingPage(const PairingAnswer &answer);

// The form (empty but for the name), with the error paragraph before it when `error` is not empty.
QString pairingForm(const QString &error = QString());

PairingAnswer pairingFormPage();                  // GET "/": 200 with the form
PairingAnswer pairingLockedPage();                // 429
PairingAnswer pairingTooLargePage();              // 413
PairingAnswer pairingNotFoundPage(int status = 404);

// "Wrong PIN. 3 tries left." while tries are left after `wrongPins` wrong ones, else "Too many wrong
// PINs.".
QString wrongPinText(int wrongPins);

// The fields of a URL-encoded form body ("+" is a blank, then percent escapes; UTF-8 with malformed
// bytes replaced). The first occurrence of a name counts; a missing field is a null text.
struct PairingFields {
    QString pin, type, name, url, user, pass;
    static PairingFields parse(const QByteArray &body);
};

// What one posted form (already read whole) gives: the answer, and the source when it was accepted.
// `wrongPins` is the count of wrong PINs so far; a wrong PIN raises it.
struct PairingFormResult {
    PairingAnswer answer;
    std::optional<Source> source;
};
PairingFormResult handlePairingForm(const QByteArray &body, const QString &pin, int &wrongPins);

} // namespace kv
