// The history.xml import on arbitrary bytes.
#include "history_xml_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zarn::fuzz::checkHistoryXml({reinterpret_cast<const char*>(data), size});
    return 0;
}
