#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarn {

// A Windows-style profile file: "[section]" lines and "key=value" lines. Section and key names are
// compared without regard to case, blanks around key and value are dropped on reading, and lines
// the program does not know (other sections, keys, comments) are kept as they are.
// The file is read when the object is made and written back by save().
//
// A file that exists but cannot be read (no permission, a folder or FIFO of its name, an I/O
// error) reads as empty, and from then on nothing is written over it while the program runs:
// the settings in it would be lost for the few the program writes.
class IniFile {
public:
    static constexpr size_t kMaxValueLength = 2047;
    // A longer line keeps only its start, also when the file is saved again: no setting comes near
    // it, and a damaged file must not cost its size in memory.
    static constexpr size_t kMaxLineLength = 65536;

    explicit IniFile(std::string path);

    const std::string& path() const { return path_; }
    // Why the file, which exists, could not be read, naming it; empty when it was read or is
    // missing.
    const std::string& problem() const { return problem_; }

    // Value of the first matching key in the first matching section, cut to 2047 characters.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback = {}) const;
    // Every key of the first matching section with its value, in file order, by read()'s rules
    // (a key given twice appears twice; read() would give the first).
    std::vector<std::pair<std::string, std::string>> readSection(std::string_view section) const;
    // The integer rule: decimal (optional sign), or hexadecimal after "0x"/"0X"; an empty or
    // non-numeric value gives the fallback.
    long long readInteger(std::string_view section, std::string_view key, long long fallback) const;
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;

    // Replaces the key's value, or adds the key at the end of its section; a missing section is
    // added at the end of the file.
    void write(std::string_view section, std::string_view key, std::string_view value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void writeInteger(std::string_view section, std::string_view key, long long value);

    // Writes the file through a temporary file renamed over it (with the byte-order mark it was
    // read with) and returns true. Throws Error("Unable to write to " + path) when the system
    // refuses; the old file then stays as it was. A file found unreadable in this run is never
    // written: the first save refused throws Error(WriteRefusal(path)); the user then knows, and
    // later ones only return false.
    bool save() const;

    // The text of the file as save() would write it, without a byte-order mark.
    std::string text() const;

    // Why nothing is written to the file at path in this run (it was found unreadable), naming
    // it; empty when it may be written.
    static std::string WriteRefusal(const std::string& path);
    // Notes that the user has been told WriteRefusal(path) (at start, say), so that saves are
    // refused without telling it again.
    static void RefusalTold(const std::string& path);

private:
    // Index of the section's header line, or npos.
    size_t findSection(std::string_view section) const;
    // Index of the key's line within the section starting after header, or npos.
    size_t findKey(size_t header, std::string_view key) const;
    // One past the last line belonging to the section whose header is at index header.
    size_t sectionEnd(size_t header) const;

    std::string path_;
    std::string problem_;
    std::vector<std::string> lines_;
    std::string newline_ = "\n";
    bool byteOrderMark_ = false;
};

// The integer rule of the settings file applied to a text; nullopt when it is no integer.
std::optional<long long> ParseIniInteger(std::string_view text);

} // namespace zarn
