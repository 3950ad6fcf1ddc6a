// libFuzzer entry for OpenSubtitles' search answers.
#include "subtitles_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return kvFuzzSubtitles(data, size);
}
