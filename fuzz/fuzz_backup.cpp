// libFuzzer entry for backup import.
#include "backup_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return kvFuzzBackup(data, size);
}
