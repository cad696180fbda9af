// MAME's answers to -help, -showusage and -showconfig, its path lists and the option text cut down
// for today's MAME, on arbitrary bytes.
#include "mame_answers_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zarn::fuzz::checkMameAnswers({reinterpret_cast<const char*>(data), size});
    return 0;
}
