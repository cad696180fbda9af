#pragma once

#include <zip.h>

#include <string>

namespace zarn {

// Opens a zip archive read-only only when path is a regular file, so that a FIFO or device of
// that name never blocks the caller. Null otherwise, with *reason saying why: "not a regular
// file", the system's wording, or libzip's.
zip_t* OpenZipForReading(const std::string& path, std::string* reason = nullptr);

} // namespace zarn
