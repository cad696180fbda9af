// The table data file loader on arbitrary bytes: it must refuse or load, never crash or hang.
#include "table_file_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zarn::fuzz::checkTableFile({reinterpret_cast<const char*>(data), size});
    return 0;
}
