// libFuzzer entry for the M3U reader.
#include "m3u_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return kvFuzzM3u(data, size);
}
