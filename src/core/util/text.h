#pragma once
// Text helpers shared by the parsers and services.
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kv {

// White space as the trimming of user-visible texts understands it: Unicode white space and the
// byte-order mark.
constexpr bool isTrimSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

// Removes Unicode white space and byte-order marks at both ends.
QString trimmed(QStringView s);
QStringView trimmedView(QStringView s);

// The same on UTF-8 bytes, without decoding: gives the trimmed sub-range.
QByteArrayView trimmedUtf8(QByteArrayView s);

// True when the text holds a control character (C0, DEL or C1).
bool hasControlChar(QStringView s);

} // namespace kv
