#include "roms/chd_header.h"

#include "core/paths.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zarn {

std::optional<std::string> ReadChdSha1(const std::string& path) {
    // Never a FIFO or device of that name: reading one would wait for ever.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(openRegularFile(path), &std::fclose);
    if (!in)
        return std::nullopt;
    const auto read = [&](unsigned char* into, size_t bytes) { return std::fread(into, 1, bytes, in.get()) == bytes; };
    std::array<unsigned char, 124> header{};
    if (!read(header.data(), 16) || std::memcmp(header.data(), "MComprHD", 8) != 0)
        return std::nullopt;
    const std::uint32_t version = (std::uint32_t(header[12]) << 24) | (std::uint32_t(header[13]) << 16) |
                                  (std::uint32_t(header[14]) << 8) | header[15];
    // Where each version keeps the SHA1 of data and metadata together, and its header's length.
    size_t offset = 0, length = 0;
    if (version == 3)
        offset = 80, length = 120;
    else if (version == 4)
        offset = 48, length = 108;
    else if (version == 5)
        offset = 84, length = 124;
    else
        return std::nullopt;
    if (!read(header.data() + 16, length - 16))
        return std::nullopt;
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (size_t i = offset; i < offset + 20; ++i) {
        hex += digits[header[i] >> 4];
        hex += digits[header[i] & 15];
    }
    return hex;
}

} // namespace zarn
