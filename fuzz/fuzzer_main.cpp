// The libFuzzer entry of one target, chosen when the program is built
// (ZEM_FUZZ_TARGET names a function of targets.h).

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zem::fuzz::ZEM_FUZZ_TARGET(data, size);
}
