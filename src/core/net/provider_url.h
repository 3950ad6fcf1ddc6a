#pragma once
// The small text services around providers and failures: reading a pasted provider link, turning
// network and player failures into sentences a viewer can act on, and masking secrets and
// addresses before a text is shown or logged.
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

// A sentence for the viewer from an error's text.
QString friendlyError(const QString &errorText);
QString friendlyError(const std::exception &error);

struct PlayerErrorText {
    bool suggestDecoder = false;
    QString text;
};
PlayerErrorText friendlyPlayerError(const QString &playerError);

// Masks the values of username= and password= parameters.
QString redactSecrets(const QString &text);

// Cuts every address down to its scheme and host (user information, path and query removed).
QString redactUrls(const QString &text);

} // namespace kv
