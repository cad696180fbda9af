#pragma once

#include <string_view>

namespace zarn::fuzz {

// The table data file loader on arbitrary bytes: it refuses or loads, and what loads saves and
// loads back to the same bytes.
void checkTableFile(std::string_view data);

} // namespace zarn::fuzz
