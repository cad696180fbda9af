#pragma once

#include <string_view>

namespace zarn::fuzz {

// The settings file reader and writer on arbitrary bytes: reads never fail, and a written value
// reads back as written.
void checkIniFile(std::string_view data);

} // namespace zarn::fuzz
