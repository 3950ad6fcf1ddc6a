#pragma once
// What a probe of a stream address saw: the status, the MIME type and the first chunk of the body.
#include <QByteArray>
#include <QString>

namespace kv {

struct UrlPeek {
    int status = 0;
    QString type;      // "type/subtype" of Content-Type, without parameters; empty when absent
    QByteArray bytes;  // the first chunk of the body as received; may be empty
};

} // namespace kv
