// libFuzzer entry for the XMLTV reader.
#include "xmltv_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) { return kvFuzzXmltv(data, size); }
