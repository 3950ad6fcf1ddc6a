// libFuzzer entry for TMDB's details and discovery answers.
#include "tmdb_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return kvFuzzTmdb(data, size);
}
