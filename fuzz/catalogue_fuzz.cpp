// The catalogue reader over damaged database files.
#include "catalogue_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zarn::fuzz::checkCatalogueFile({reinterpret_cast<const char*>(data), size});
    return 0;
}
