#pragma once
// The small text services around providers and failures: reading a pasted provider link, turning
// network and player failures into sentences a viewer can act on, and masking secrets and
// addresses before a text is shown or logged (util/redact.h).
#include "util/redact.h"

#include <QString>
#include <exception>
#include <optional>

namespace kv {

struct ProviderLogin {
    QString server;   // scheme://host[:port]
    QString username; // never empty
    QString password; // never empty
};

// Splits a pasted get.php-style link into server, user and password; nullopt when it is not one.
std::optional<ProviderLogin> parseProviderLink(const QString &text);

// A sentence for the viewer from a failure. An HttpError is told by its kind (its text only
// gives the host or address to name); any other error, and a bare text (the player's messages,
// texts kept from earlier), by the patterns of its text.
QString friendlyError(const QString &errorText);
QString friendlyError(const std::exception &error);

struct PlayerErrorText {
    bool suggestDecoder = false;
    QString text;
};
PlayerErrorText friendlyPlayerError(const QString &playerError);

} // namespace kv
