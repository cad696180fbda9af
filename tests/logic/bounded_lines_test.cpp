/*
 * Tests ReadBoundedLines, which reads an open FILE and calls back once per line. Each call reports
 * a prefix of at most maxKept bytes, the line's full length without its LF, its last byte and
 * whether an LF ended it. linesOf writes the bytes to a temporary file, reads them back with a
 * limit and records every callback as a Seen value for comparison.
 */
#include "core/bounded_lines.h"
#include "logic/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zarn;

namespace {

// One callback's view of a line. last is 0 for an empty line, and ended is false for a final line
// without LF.
struct Seen {
    std::string kept;
    size_t length;
    char last;
    bool ended;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> linesOf(const std::string& bytes, size_t maxKept) {
    test::TempDir dir;
    const std::string path = dir.write("text", bytes);
    // The fclose deleter closes the file when linesOf returns, even after a failed expectation.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    std::vector<Seen> seen;
    EXPECT_TRUE(ReadBoundedLines(file.get(), maxKept, [&](const BoundedLine& line) {
        seen.push_back({std::string(line.kept), line.length, line.last, line.ended});
    }));
    return seen;
}

} // namespace

TEST(BoundedLines, LinesAreCutAtTheLimitButCountedWhole) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Seen> expected;
    } cases[] = {
        {"nothing", "", {}},
        {"a last line without LF", "ab\ncd", {{"ab", 2, 'b', true}, {"cd", 2, 'd', false}}},
        {"empty lines and CR LF", "\r\n\n", {{"\r", 1, '\r', true}, {"", 0, 0, true}}},
        {"a long line cut, the next whole", "abcdefgh\r\nxy\n", {{"abcd", 9, '\r', true}, {"xy", 2, 'y', true}}},
    };
    // With a limit of 4, "abcdefgh\r" is kept as "abcd" but counted as 9. The CR is part of the
    // line and is its last byte; only the LF is dropped.
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.bytes, 4), c.expected) << c.what;

    // A line longer than the reader's block is kept to its limit and counted whole.
    const std::vector<Seen> huge = linesOf(std::string(200000, 'x') + "\nend", 8);
    ASSERT_EQ(huge.size(), 2u);
    EXPECT_EQ(huge[0], (Seen{"xxxxxxxx", 200000, 'x', true}));
    EXPECT_EQ(huge[1], (Seen{"end", 3, 'd', false}));
}
