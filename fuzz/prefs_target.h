#pragma once
// The preferences file under hostile input: the bytes read as one JSON object or as damage (never
// a crash); every member reads as each type or as absent; a document that reads prints and reads
// back to the same. Shared by the libFuzzer target and the test that replays the corpus.
#include "store/prefs_file.h"
#include "util/error.h"

#include <cstddef>
#include <cstdint>

inline int kvFuzzPrefs(const uint8_t *data, size_t size) {
    using namespace kv;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<Json> doc = prefsfile::readDocument(bytes);
    if (!doc) return 0;
    if (!doc->is_object()) __builtin_trap();
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const QString key = fromStd(it.key());
        const bool isString = prefsfile::getString(*doc, key).has_value();
        const bool isList = prefsfile::getStringList(*doc, key).has_value();
        const bool isInt = prefsfile::getInt(*doc, key).has_value();
        const bool isReal = prefsfile::getDouble(*doc, key).has_value();
        const bool isBool = prefsfile::getBool(*doc, key).has_value();
        if (isString + isList + isReal + isBool > 1 || (isInt && !isReal)) __builtin_trap();
        // Stored values that hold JSON text are read the same way.
        if (isString) (void)tryParseJson(it.value().get_ref<const std::string &>());
    }
    const QByteArray printed = dumpJson(*doc);
    const std::optional<Json> again = prefsfile::readDocument(printed);
    if (!again || dumpJson(*again) != printed) __builtin_trap();
    return 0;
}
