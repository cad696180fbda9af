#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace zarn {

// One line of a file as ReadBoundedLines hands it on.
struct BoundedLine {
    std::string_view kept; // its first bytes, at most the reader's limit, without the LF
    size_t length = 0;     // all its bytes, also those not kept
    char last = 0;         // its last byte (a CR before the LF, say), or 0 for an empty line
    bool ended = false;    // an LF ended it; false only for a last line without one

    bool cut() const { return length > kept.size(); }
};

// Reads a file a block at a time and hands on each line (split at LF), keeping at most maxKept
// bytes of each, so that a damaged file costs its lines, not one endless line in memory. A last
// line without an LF is handed on when it holds any byte. False when reading failed.
bool ReadBoundedLines(std::FILE* file, size_t maxKept, const std::function<void(const BoundedLine&)>& each);

// The mark some editors put at the start of a UTF-8 text file. It is no part of the text: left in,
// it glues itself to the first line, which then names nothing.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Reads past a byte-order mark at the start of a file just opened; anything else is left to be
// read. True when there was one.
bool SkipByteOrderMark(std::FILE* file);

// The text without a byte-order mark at its start.
inline std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with(kUtf8ByteOrderMark) ? text.substr(kUtf8ByteOrderMark.size()) : text;
}

// A count as people write it, its thousands separated by commas: "39,446".
std::string CountText(unsigned long long count);

} // namespace zarn
