/*
 * Helpers shared by the fuzz checks: a failed property becomes a CheckFailed exception carrying
 * file and line, readers get per-process scratch paths and files written with checked errors, and
 * keysOf picks ini-style keys so that table rows meet names the input really holds.
 */
#include "check.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace zarn::fuzz {

void fail(const char* file, int line, const std::string& what) {
    // Thrown rather than aborted, so the test suite can catch it and report the text.
    throw CheckFailed(std::string(file) + ":" + std::to_string(line) + ": " + what);
}

std::string scratchPath(std::string_view name) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        folder = "/tmp";
    // The process id keeps parallel fuzz processes apart, for example zarn_fuzz_1234_catver.
    return (folder / ("zarn_fuzz_" + std::to_string(::getpid()) + "_" + std::string(name))).string();
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close result is checked too, since buffered bytes may fail to reach the file only then.
    if (std::fclose(f) != 0 || !ok)
        throw std::runtime_error("cannot write " + path);
}

std::vector<std::string> keysOf(std::string_view data) {
    std::vector<std::string> keys;
    size_t pos = 0;
    while (keys.size() < 12 && pos < data.size()) {
        size_t end = data.find('\n', pos);
        if (end == std::string_view::npos)
            end = data.size();
        const std::string_view line = data.substr(pos, end - pos);
        const size_t eq = line.find('=');
        // Lines with no '=', an empty key, or a key of 64 characters or more are skipped.
        if (eq != std::string_view::npos && eq > 0 && eq < 64) {
            std::string key(line.substr(0, eq));
            // Keys at odd positions (second, fourth, ...) are upper-cased.
            if (keys.size() % 2)
                for (char& c : key)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            keys.push_back(std::move(key));
        }
        // Past the last newline this exceeds the size and ends the loop; a final line without a
        // newline is still read.
        pos = end + 1;
    }
    return keys;
}

} // namespace zarn::fuzz
