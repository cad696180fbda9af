#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarn {

// One file in a ROM archive or folder: its name within it and its size when unpacked.
struct ArchiveEntry {
    std::string name;
    std::int64_t size = 0;
    // The CRC32 of the unpacked file, when the archive keeps one or the file was hashed.
    bool crcKnown = false;
    std::uint32_t crc = 0;
};

// The directory of an archive, or why it could not be read.
struct ArchiveDirectory {
    bool readable = false;
    std::string error; // the library's reason when not readable
    std::vector<ArchiveEntry> entries;

    // True when the directory holds a file of this name.
    bool holds(const std::string& name) const;
    // The size of that file, or -1.
    std::int64_t sizeOf(const std::string& name) const;
};

// Whether a directory reading also finds each file's CRC32 where the directory does not keep it
// (a 7z entry, a loose file): then the data is read and hashed with zlib.
enum class Hashing { NamesOnly, WithCrc };

// Reads the names and sizes of the files in an archive without unpacking any: a ".zip" with
// libzip (its CRC32s come free), anything else (".7z") with libarchive.
ArchiveDirectory ReadArchiveDirectory(const std::string& path, Hashing hashing = Hashing::NamesOnly);

// The regular files directly inside a folder, as a ROM set folder holds them.
ArchiveDirectory ReadFolderDirectory(const std::string& path, Hashing hashing = Hashing::NamesOnly);

} // namespace zarn
