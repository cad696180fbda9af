#pragma once

#include <string_view>

namespace zarn::fuzz {

// The catalogue reader over the bytes of a database file, damaged or not: every query either
// answers or turns the catalogue to Damaged with a message naming the file; nothing crashes.
void checkCatalogueFile(std::string_view bytes);

} // namespace zarn::fuzz
