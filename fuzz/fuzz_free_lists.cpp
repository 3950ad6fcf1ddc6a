// libFuzzer entry for the free playlists' country directory.
#include "free_lists_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return kvFuzzFreeLists(data, size);
}
