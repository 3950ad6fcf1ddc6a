// libFuzzer entry for the preferences file.
#include "prefs_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return kvFuzzPrefs(data, size);
}
