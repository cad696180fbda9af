#pragma once

// Helpers for the readers' tests on hostile input of a gigabyte: files written piece by piece, and
// readers run in a child process whose peak resident memory is measured.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zarn::test {

inline constexpr std::uint64_t kGigabyte = std::uint64_t(1) << 30;

// The most a reader may grow the resident memory of its process on any input, above a child that
// reads nothing. Every reader keeps at most a few megabytes of one line or entry, so a reader that
// held a whole line of the gigabyte inputs would pass it many times over.
inline constexpr long kMemoryBoundKb = 64 * 1024;

// A file written in pieces, so a test never holds a large input in memory.
class StreamedFile {
public:
    explicit StreamedFile(const std::string& path);
    ~StreamedFile();
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;

    StreamedFile& operator<<(std::string_view text);
    // count copies of c, a megabyte at a time.
    StreamedFile& fill(char c, std::uint64_t count);
    // False when any write failed.
    bool close();

private:
    std::FILE* file_;
    bool ok_;
};

// Why a test writing bytes into folder cannot run (too little free space), or empty when it can.
std::string lackOfSpace(const std::filesystem::path& folder, std::uint64_t bytes);

struct ChildRun {
    std::string output; // what work returned
    std::string failure; // how the child ended when it did not return normally
    long peakKb = 0;    // its peak resident memory
};

// Runs work in a forked child and reports what it returned and the child's peak resident memory.
// The child starts with this process's memory, so compare with a child that does nothing.
ChildRun runInChild(const std::function<std::string()>& work);

// A text short enough for a test message: long texts show their start, size and end.
std::string brief(std::string_view text);

} // namespace zarn::test
