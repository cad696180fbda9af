// The catver.ini import on arbitrary bytes: every category a row gets is one of the file's, whole.
#include "catver_ini_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zarn::fuzz::checkCatverIni({reinterpret_cast<const char*>(data), size});
    return 0;
}
