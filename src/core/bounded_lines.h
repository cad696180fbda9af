#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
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

} // namespace zarn
