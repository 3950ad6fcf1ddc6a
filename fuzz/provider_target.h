#pragma once
// Provider links, address fields and redaction under hostile input: a pasted link either reads
// with a non-empty user and password or does not; an address field splits and joins back to the
// same text; taking passwords out twice changes nothing more; redaction and the failure
// sentences never fail. Shared by the libFuzzer target and the test that replays the corpus.
#include "net/address_secrets.h"
#include "net/provider_url.h"
#include "sync/sync_policy.h"

#include <cstddef>
#include <cstdint>

inline int kvFuzzProvider(const uint8_t *data, size_t size) {
    using namespace kv;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto login = parseProviderLink(text)) {
        if (login->username.isEmpty() || login->password.isEmpty() || login->server.isEmpty())
            __builtin_trap();
    }
    (void)redactSecrets(text);
    (void)redactUrls(text);
    (void)friendlyError(text);
    (void)friendlyPlayerError(text);

    if (joinAddressLines(addressLines(text)) != text) __builtin_trap();
    const QString stripped = stripUrlPassword(text);
    if (stripUrlPassword(stripped) != stripped) __builtin_trap();
    if (addressLines(stripped).size() != addressLines(text).size()) __builtin_trap();
    (void)urlPasswordBlank(text);
    const QString filled = fillUrlPassword(stripped, QStringLiteral("p w&%"));
    (void)urlPasswordBlank(filled);
    (void)SyncPolicy::sanitizeSource(Json::object({{"url", text.toStdString()}, {"pass", "x"}}));
    return 0;
}
