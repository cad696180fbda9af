#pragma once

#include <cstdio>
#include <string>

namespace zarn {

// The "RomSize" text of an archive of the given size: kilobytes of 1000 bytes, "%.2fKb".
inline std::string RomSizeText(long long bytes) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2fKb", static_cast<double>(bytes) * 0.001);
    return text;
}

} // namespace zarn
