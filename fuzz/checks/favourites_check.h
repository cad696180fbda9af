#pragma once

#include <string_view>

namespace zarn::fuzz {

// The favourites file read from arbitrary bytes, saved and read back.
void checkFavourites(std::string_view data);

} // namespace zarn::fuzz
