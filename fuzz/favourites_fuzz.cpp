// The favourites file on arbitrary bytes: the names kept are valid, and save and read back the same.
#include "favourites_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zarn::fuzz::checkFavourites({reinterpret_cast<const char*>(data), size});
    return 0;
}
