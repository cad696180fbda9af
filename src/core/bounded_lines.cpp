/*
 * Reads lines with bounded memory, plus two small text helpers. ReadBoundedLines reads 64 KiB
 * blocks and builds each line across block boundaries in kept, capped at maxKept, and in line,
 * which holds the total length and last byte. It hands the line to the callback at each LF, then
 * resets both. SkipByteOrderMark belongs before the first read of a file.
 */
#include "core/bounded_lines.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zarn {

bool ReadBoundedLines(std::FILE* file, size_t maxKept, const std::function<void(const BoundedLine&)>& each) {
    std::vector<char> block(size_t(1) << 16);
    std::string kept;
    BoundedLine line;
    // line.kept views kept, which is cleared right after the callback, so a callback that needs
    // the text must copy it.
    const auto handOn = [&](bool ended) {
        line.kept = kept;
        line.ended = ended;
        each(line);
        kept.clear();
        line = BoundedLine();
    };
    size_t n;
    while ((n = std::fread(block.data(), 1, block.size(), file)) > 0) {
        const char* at = block.data();
        const char* const end = at + n;
        while (at < end) {
            const char* lf = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
            const char* stop = lf ? lf : end;
            const size_t length = static_cast<size_t>(stop - at);
            // An empty piece (an LF at the start of a block) changes nothing, so last keeps the
            // byte from the previous block, or 0 for an empty line.
            if (length > 0) {
                // With maxKept 4, a line "abcdef" split "abc"|"def" across blocks keeps "abcd": 3
                // bytes, then 1 more. Its length becomes 6, so cut() is true.
                if (kept.size() < maxKept)
                    kept.append(at, std::min(length, maxKept - kept.size()));
                line.length += length;
                line.last = stop[-1];
            }
            if (!lf)
                break;
            handOn(true);
            at = lf + 1;
        }
    }
    if (std::ferror(file))
        return false;
    // A file ending in LF yields no extra empty line here.
    if (line.length > 0)
        handOn(false);
    return true;
}

bool SkipByteOrderMark(std::FILE* file) {
    char start[3];
    const size_t got = std::fread(start, 1, sizeof start, file);
    if (got == sizeof start && std::string_view(start, got) == kUtf8ByteOrderMark)
        return true;
    // Data files are regular files, so going back is always possible.
    if (got > 0)
        std::fseek(file, -static_cast<long>(got), SEEK_CUR);
    return false;
}

std::string CountText(unsigned long long count) {
    const std::string digits = std::to_string(count);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before digit i when the digits left are a multiple of three: for "39446",
        // i=2 leaves 3, giving "39,446".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

} // namespace zarn
