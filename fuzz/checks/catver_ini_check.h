#pragma once

#include <string_view>

namespace zarn::fuzz {

// The catver.ini import on arbitrary bytes.
void checkCatverIni(std::string_view data);

} // namespace zarn::fuzz
