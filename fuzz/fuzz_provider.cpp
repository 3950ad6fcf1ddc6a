// libFuzzer entry for provider links, address fields and redaction.
#include "provider_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return kvFuzzProvider(data, size);
}
