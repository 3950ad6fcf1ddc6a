// libFuzzer entry for the library cache reader.
#include "library_cache_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return kvFuzzLibraryCache(data, size);
}
