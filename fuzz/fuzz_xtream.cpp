// libFuzzer entry for the Xtream catalogue and detail parsers.
#include "xtream_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) { return kvFuzzXtream(data, size); }
