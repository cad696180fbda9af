#pragma once

#include <string_view>

namespace zarn::fuzz {

// The archive directory readers over the bytes of a damaged zip or 7z: each reading either lists
// the files or says why it cannot, with nothing listed; nothing crashes or hangs.
void checkArchiveDirectory(std::string_view bytes);

} // namespace zarn::fuzz
