// The settings file reader and writer on arbitrary bytes.
#include "ini_file_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zarn::fuzz::checkIniFile({reinterpret_cast<const char*>(data), size});
    return 0;
}
