#include "archive_directory_check.h"

#include "check.h"
#include "roms/archive_directory.h"

#include <cstdio>
#include <string>

namespace zarn::fuzz {

namespace {

void checkReading(const ArchiveDirectory& dir, const std::string& path) {
    if (!dir.readable) {
        ZARN_CHECK(!dir.error.empty(), path + " unreadable without a reason");
        ZARN_CHECK(dir.entries.empty(), path + " unreadable but lists files");
        return;
    }
    for (const ArchiveEntry& entry : dir.entries) {
        ZARN_CHECK(entry.size >= 0, path + ": " + entry.name + " has a negative size");
        ZARN_CHECK(dir.holds(entry.name), path + ": " + entry.name + " listed but not held");
    }
}

} // namespace

void checkArchiveDirectory(std::string_view bytes) {
    // The same bytes under each name, since the name picks the reader.
    for (const char* name : {"damaged.zip", "damaged.7z"}) {
        const std::string path = scratchPath(name);
        writeFile(path, bytes);
        const ArchiveDirectory names = ReadArchiveDirectory(path, Hashing::NamesOnly);
        checkReading(names, path);
        const ArchiveDirectory hashed = ReadArchiveDirectory(path, Hashing::WithCrc);
        checkReading(hashed, path);
        // Hashing reads the data too, so it may find damage a listing does not; never the reverse.
        ZARN_CHECK(names.readable || !hashed.readable, path + " readable only when hashed");
        if (hashed.readable) {
            ZARN_CHECK(hashed.entries.size() == names.entries.size(), path + " lists other files when hashed");
            for (const ArchiveEntry& entry : hashed.entries)
                ZARN_CHECK(entry.crcKnown, path + ": no CRC32 for " + entry.name);
        }
        std::remove(path.c_str());
    }
}

} // namespace zarn::fuzz
