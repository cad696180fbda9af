// The archive directory readers over damaged zip and 7z files.
#include "archive_directory_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zarn::fuzz::checkArchiveDirectory({reinterpret_cast<const char*>(data), size});
    return 0;
}
