#pragma once

#include <optional>
#include <string>

namespace zarn {

// The SHA1 a CHD file's header gives for its whole content (data and metadata), as lower-case hex,
// read from the header alone (versions 3 to 5); nothing when the file is no CHD or cannot be read.
std::optional<std::string> ReadChdSha1(const std::string& path);

} // namespace zarn
