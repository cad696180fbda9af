/*
 * Reads a profile file into a vector of raw lines and answers lookups by scanning them.
 * findSection finds a header, sectionEnd finds the next header, and findKey finds a key line
 * between the two. Writes edit that vector in place, so unknown lines survive, and save joins the
 * lines with the file's line end and writes them atomically. A process-wide map guarded by a mutex
 * records paths found unreadable. The constructor fills it; save, WriteRefusal and RefusalTold
 * read and update it, so a refusal holds for every IniFile made for that path.
 */
#include "settings/ini_file.h"

#include "core/bounded_lines.h"

#include "core/error.h"
#include "core/paths.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace zarn {

namespace {

constexpr size_t npos = std::string::npos;

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimBlanks(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const size_t close = line.find(']');
    if (close == npos)
        return std::nullopt;
    // The name ends at the first ']' and is trimmed: "  [ Paths ] ; x" gives "Paths", "[]" gives
    // an empty name, and "[Paths" is no header.
    return trimBlanks(line.substr(1, close - 1));
}

bool isKeyLine(std::string_view line, std::string_view key, std::string_view* value) {
    const size_t eq = line.find('=');
    // The key is everything before the first '=', so "Key = a=b" matches key "key" with the value
    // "a=b".
    if (eq == npos || !equalsNoCase(trimBlanks(line.substr(0, eq)), key))
        return false;
    if (value)
        *value = trimBlanks(line.substr(eq + 1));
    return true;
}

// The settings files found unreadable in this run, each with why and whether the user was told.
struct Refusal {
    std::string why;
    bool told = false;
};
std::mutex refusalsMutex;
// Shared by every IniFile object and keyed by path; each access happens under refusalsMutex.
std::map<std::string, Refusal, std::less<>> refusals;

void refuseWrites(const std::string& path, const std::string& problem) {
    const std::lock_guard lock(refusalsMutex);
    // try_emplace keeps the first entry, so reading the file again in this run changes neither the
    // reason nor told.
    refusals.try_emplace(path, Refusal{problem + ". The settings in it are not used, and nothing is written to it until "
                                                 "the program is started again, so that none of them is lost."});
}

} // namespace

std::string IniFile::WriteRefusal(const std::string& path) {
    const std::lock_guard lock(refusalsMutex);
    const auto it = refusals.find(path);
    return it == refusals.end() ? std::string() : it->second.why;
}

void IniFile::RefusalTold(const std::string& path) {
    const std::lock_guard lock(refusalsMutex);
    if (const auto it = refusals.find(path); it != refusals.end())
        it->second.told = true;
}

std::optional<long long> ParseIniInteger(std::string_view text) {
    text = trimBlanks(text);
    int base = 10;
    bool negative = false;
    // A sign and "0x" are never combined: "-0x10" reaches from_chars as "0x10" in base 10 and
    // fails at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // A lone "+" or "-" becomes empty here and is rejected; "0x" alone is too short for the hex
    // branch and then fails at its 'x'.
    if (text.empty())
        return std::nullopt;
    unsigned long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    // Hexadecimal values are 32-bit patterns, as the system's reader takes them.
    if (base == 16 && value <= 0xffffffffULL)
        return static_cast<long long>(static_cast<int32_t>(static_cast<uint32_t>(value)));
    if (value > static_cast<unsigned long long>(INT64_MAX))
        return std::nullopt;
    const auto signedValue = static_cast<long long>(value);
    return negative ? -signedValue : signedValue;
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openRegularFile(path_), &std::fclose);
    if (!file) {
        const int error = errno;
        // A missing file or folder is not a problem: the object starts empty and save writes the
        // file anew.
        if (error != ENOENT && error != ENOTDIR) {
            problem_ = openFailureText(path_, error);
            refuseWrites(path_, problem_);
        }
        return;
    }
    // The byte-order mark is only remembered and never put in lines_, so lookups never see it and
    // save writes it back.
    byteOrderMark_ = SkipByteOrderMark(file.get());
    // A line keeps at most kMaxLineLength bytes, so a damaged file costs its lines, not one
    // endless line.
    const bool read = ReadBoundedLines(file.get(), kMaxLineLength, [this](const BoundedLine& line) {
        // One CR LF anywhere makes the file's line end CR LF.
        if (line.ended && line.last == '\r')
            newline_ = "\r\n";
        std::string_view text = line.kept;
        if (line.last == '\r' && !line.cut())
            text.remove_suffix(1);
        lines_.emplace_back(text);
    });
    if (!read) {
        // Half a file must not be taken for the whole one.
        lines_.clear();
        problem_ = openFailureText(path_, EIO);
        refuseWrites(path_, problem_);
    }
}

size_t IniFile::findSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (name && equalsNoCase(*name, section))
            return i;
    }
    return npos;
}

size_t IniFile::sectionEnd(size_t header) const {
    size_t i = header + 1;
    // Any header line ends a section, including one with a different name; with no header after
    // it, a section runs to the last line.
    while (i < lines_.size() && !sectionName(lines_[i]))
        ++i;
    return i;
}

size_t IniFile::findKey(size_t header, std::string_view key) const {
    const size_t end = sectionEnd(header);
    // Only the first matching key counts; a later duplicate in the same section is never read or
    // rewritten.
    for (size_t i = header + 1; i < end; ++i) {
        if (isKeyLine(lines_[i], key, nullptr))
            return i;
    }
    return npos;
}

std::optional<std::string> IniFile::read(std::string_view section, std::string_view key) const {
    const size_t header = findSection(section);
    if (header == npos)
        return std::nullopt;
    const size_t line = findKey(header, key);
    if (line == npos)
        return std::nullopt;
    std::string_view value;
    isKeyLine(lines_[line], key, &value);
    // Only the returned copy is cut, and the stored line stays whole, so a long value survives a
    // save.
    return std::string(value.substr(0, kMaxValueLength));
}

std::vector<std::pair<std::string, std::string>>
IniFile::readSection(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> entries;
    const size_t header = findSection(section);
    if (header == npos)
        return entries;
    const size_t end = sectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        const std::string_view line = lines_[i];
        const size_t eq = line.find('=');
        // Lines without '=' (comments, blanks) are skipped, and "=x" gives an entry with an empty
        // key.
        if (eq == npos)
            continue;
        entries.emplace_back(std::string(trimBlanks(line.substr(0, eq))),
                             std::string(trimBlanks(line.substr(eq + 1)).substr(0, kMaxValueLength)));
    }
    return entries;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    auto value = read(section, key);
    return value ? *value : std::string(fallback);
}

long long IniFile::readInteger(std::string_view section, std::string_view key,
                               long long fallback) const {
    const auto value = read(section, key);
    if (!value)
        return fallback;
    return ParseIniInteger(*value).value_or(fallback);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
    // The fallback becomes 1 or 0, so a missing or non-numeric value gives it back, and any
    // nonzero number, "0x10" included, reads as true.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value);
    size_t header = findSection(section);
    if (header == npos) {
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::move(line));
        return;
    }
    const size_t existing = findKey(header, key);
    if (existing != npos) {
        // Keep the key's spelling as the file has it; only the value changes.
        const std::string& old = lines_[existing];
        // Blanks around the '=' are dropped from the rewritten line: "Key = 1" becomes "Key=2".
        lines_[existing] = std::string(trimBlanks(old.substr(0, old.find('=')))) + "=" +
                           std::string(value);
        return;
    }
    // After the section's last non-blank line, so a blank line before the next section stays.
    size_t insertAt = sectionEnd(header);
    // With lines "[A]", "x=1", "", "[B]", adding y=2 to A gives "[A]", "x=1", "y=2", "", "[B]"; a
    // header with nothing after it takes the key directly below it.
    while (insertAt > header + 1 && trimBlanks(lines_[insertAt - 1]).empty())
        --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    write(section, key, value ? "1" : "0");
}

void IniFile::writeInteger(std::string_view section, std::string_view key, long long value) {
    write(section, key, std::to_string(value));
}

std::string IniFile::text() const {
    std::string out;
    for (const std::string& line : lines_) {
        out += line;
        // Every line gets newline_, the last one included, and newline_ is CR LF for the whole
        // file once any line ended with it.
        out += newline_;
    }
    return out;
}

bool IniFile::save() const {
    {
        const std::lock_guard lock(refusalsMutex);
        // Once nothing stands at the path any more, there is nothing left to lose by writing.
        if (const auto it = refusals.find(path_); it != refusals.end() && entryKind(path_) == EntryKind::Missing) {
            refusals.erase(it);
        } else if (it != refusals.end()) {
            // Once a refusal has been told, either by RefusalTold at start or by an earlier throw,
            // every later save returns false without a message.
            if (it->second.told)
                return false;
            it->second.told = true;
            throw Error(it->second.why);
        }
    }
    const std::string body = text();
    if (!writeFileAtomically(path_, byteOrderMark_ ? std::string(kUtf8ByteOrderMark) + body : body))
        throw Error("Unable to write to " + path_);
    return true;
}

} // namespace zarn
