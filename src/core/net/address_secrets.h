#pragma once
// Passwords inside source addresses, in one place: provider passwords never travel (sync, backups)
// and are kept in the keychain, so addresses are stored with their password places blanked and
// filled again on this device.
//
// One address: a password place is a password parameter (one named password, passwd, pass, pwd,
// token, key, auth, apikey or sig after "?", "&" or ";"; letter case ignored) or the password
// after the user name ("scheme://user:secret@host").
// An address field: one address a line, handled line by line, split exactly as loading splits it.
#include "util/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kv {

// One line of an address field as loading reads it: the field is split at CR LF, CR or LF, and the
// address is the line without the white space around it (kept apart, so that the field can be put
// back together exactly).
struct AddressLine {
    QString before;    // white space before the address
    QString address;   // trimmed; empty for a blank line
    QString after;     // white space after it
    QString lineBreak; // what ended the line ("" for the last)
};
QList<AddressLine> addressLines(const QString &field);
QString joinAddressLines(const QList<AddressLine> &lines);
// The field with each non-empty line's address replaced by f(address); white space and line breaks
// stay as they were.
QString mapAddressLines(const QString &field, const std::function<QString(const QString &)> &f);

// True when the address has a place for a password that is empty: a password parameter whose "="
// is followed by "&" or the end, or a user name followed directly by "@" or by ":@". Any line of a
// field counts.
bool urlPasswordBlank(const QString &address);

// Puts the password into the first empty password parameter (encoded as a query component, a
// blank as "+"); when there is none, after the user name of an address whose user part has no or
// an empty password (encoded as a URI component, a blank as "%20"). Otherwise the address comes
// back unchanged.
QString fillUrlPassword(const QString &address, const QString &password);

// The address without passwords: every password parameter keeps its name and "=" but loses its
// value, and a password after the user name goes with its ":". A field of several lines is taken
// line by line, as addressLines() splits it.
QString stripUrlPassword(const QString &address);

// Encoders of the two password places (exposed for the callers that must undo them exactly).
QString encodeQueryComponent(const QString &text);
QString encodeUriComponent(const QString &text);

// The passwords an address field carries, line by line: the values of its password parameters in
// order (empty ones too, so that places line up) and the password after its user name.
struct LineSecrets {
    QStringList params;
    std::optional<QString> user;
    bool any() const;
};
using AddressSecrets = QList<LineSecrets>;

AddressSecrets addressSecrets(const QString &field);
// The field with every password taken out, line by line (stripUrlPassword on each line).
QString blankAddress(const QString &field);
// Puts the secrets back into the empty places of a blanked field; places that already hold a
// value, and lines without secrets, stay as they are.
QString fillAddressSecrets(const QString &field, const AddressSecrets &secrets);
// True when any line has an empty place for a password.
bool addressNeedsPassword(const QString &field);

// The secrets as kept in the keychain, and back. None when the value does not have the shape
// secretsToJson gives.
Json secretsToJson(const AddressSecrets &secrets);
std::optional<AddressSecrets> secretsFromJson(const Json &value);

} // namespace kv
