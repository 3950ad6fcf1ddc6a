#pragma once
// Masking secrets and addresses before a text is shown or logged. Pure text functions, so that any
// layer (the log helpers of util included) can use them.
#include <QString>

namespace kv {

// Masks the values of username= and password= parameters.
QString redactSecrets(const QString &text);

// Cuts every address down to its scheme and host (user information, path and query removed).
QString redactUrls(const QString &text);

} // namespace kv
