/*
 * Lists the regular files of a zip, a 7z or a folder as names and sizes with an optional CRC32,
 * choosing the reader by the path's ".zip" ending. Zips are read through libzip, which takes each
 * CRC from the zip's own records, so Hashing is not consulted for them. Other archives go through
 * libarchive and folders through std::filesystem, and both hash the data only when WithCrc is
 * asked for. A result is marked readable only when the whole listing succeeded; otherwise it
 * carries the error field and no entries.
 */
#include "roms/archive_directory.h"

#include "core/paths.h"
#include "core/zip_reading.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace zarn {

namespace {

// The match is case-sensitive, so "SET.ZIP" goes to the libarchive reader, which also supports
// zip.
bool endsWith(const std::string& text, const char* suffix) {
    const std::string_view s(suffix);
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

// An entry whose stat fails or has no name is skipped rather than failing the listing. A missing
// size reads as 0 and a missing CRC leaves crcKnown false. Entry names are not filtered by type
// here.
ArchiveDirectory readZip(const std::string& path) {
    ArchiveDirectory dir;
    zip_t* archive = OpenZipForReading(path, &dir.error);
    if (!archive)
        return dir;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // A negative count, from a failed call, reserves nothing and the loop below does not run.
    dir.entries.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        ArchiveEntry entry{st.name, (st.valid & ZIP_STAT_SIZE) ? static_cast<std::int64_t>(st.size) : 0};
        entry.crcKnown = (st.valid & ZIP_STAT_CRC) != 0;
        entry.crc = entry.crcKnown ? st.crc : 0;
        dir.entries.push_back(std::move(entry));
    }
    zip_discard(archive);
    dir.readable = true;
    return dir;
}

// The CRC32 of the current entry's data, read in blocks.
bool hashEntry(archive* a, std::uint32_t* crc) {
    // The CRC starts at zlib's initial value, and each block extends it, so blocks of 3 and 5
    // bytes give the same CRC as all 8 bytes in one call. Only ARCHIVE_EOF counts as a complete
    // read; a warning or an error in the middle of an entry returns false.
    uLong value = crc32(0L, Z_NULL, 0);
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    int status;
    while ((status = archive_read_data_block(a, &block, &size, &offset)) == ARCHIVE_OK)
        value = crc32(value, static_cast<const Bytef*>(block), static_cast<uInt>(size));
    *crc = static_cast<std::uint32_t>(value);
    return status == ARCHIVE_EOF;
}

ArchiveDirectory readOther(const std::string& path, Hashing hashing) {
    ArchiveDirectory dir;
    // Opened here rather than by the library, which would wait for ever on a FIFO of that name.
    // The file outlives the reader, which does not close it.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openRegularFile(path), &std::fclose);
    if (!file) {
        dir.error = openFailureReason(errno);
        return dir;
    }
    // Declared after file, so it is destroyed first: the reader is freed while its descriptor is
    // still open.
    const std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(), archive_read_free);
    archive_read_support_format_7zip(a.get());
    archive_read_support_format_zip(a.get());
    if (archive_read_open_fd(a.get(), ::fileno(file.get()), 1 << 16) != ARCHIVE_OK) {
        dir.error = archive_error_string(a.get()) ? archive_error_string(a.get()) : "cannot be opened";
        return dir;
    }
    archive_entry* entry = nullptr;
    int status;
    // Going to the next header skips the data; a 7z listing skips without unpacking.
    while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        // Only regular files are listed; folders, links and devices inside the archive are
        // skipped.
        if (archive_entry_filetype(entry) != AE_IFREG)
            continue;
        const char* name = archive_entry_pathname(entry);
        ArchiveEntry file{name ? name : "", archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0};
        if (hashing == Hashing::WithCrc) {
            // A failed hash turns status into a fatal one, so the check below drops every entry
            // gathered so far.
            if (!hashEntry(a.get(), &file.crc)) {
                status = ARCHIVE_FATAL;
                break;
            }
            file.crcKnown = true;
        }
        dir.entries.push_back(std::move(file));
    }
    // Any end other than EOF, whether a fatal header or a failed hash, clears the list, so a
    // partial listing is never taken for the whole archive.
    if (status != ARCHIVE_EOF) {
        dir.error = archive_error_string(a.get()) ? archive_error_string(a.get()) : "its directory is damaged";
        dir.entries.clear();
        return dir;
    }
    dir.readable = true;
    return dir;
}

} // namespace

// A zero-size entry is still held, since only -1 means absent.
bool ArchiveDirectory::holds(const std::string& name) const { return sizeOf(name) >= 0; }

// A linear search by exact name. With duplicate names the first entry's size answers.
std::int64_t ArchiveDirectory::sizeOf(const std::string& name) const {
    for (const ArchiveEntry& e : entries)
        if (e.name == name)
            return e.size;
    return -1;
}

ArchiveDirectory ReadArchiveDirectory(const std::string& path, Hashing hashing) {
    return endsWith(path, ".zip") ? readZip(path) : readOther(path, hashing);
}

namespace {

// Reads through a 64 KiB stack buffer. fread returning 0 ends the loop at end of file or on error,
// and ferror tells the two apart, so a read error leaves the caller's crcKnown false.
bool hashFile(const std::string& path, std::uint32_t* crc) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(openRegularFile(path), &std::fclose);
    if (!in)
        return false;
    uLong value = crc32(0L, Z_NULL, 0);
    char block[1 << 16];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, in.get())) > 0)
        value = crc32(value, reinterpret_cast<const Bytef*>(block), static_cast<uInt>(got));
    *crc = static_cast<std::uint32_t>(value);
    return std::ferror(in.get()) == 0;
}

} // namespace

// Lists only the folder's direct entries. status follows symbolic links, so a link to a ROM file
// is listed under the link's name. An entry whose size cannot be read is still listed, with size
// 0.
ArchiveDirectory ReadFolderDirectory(const std::string& path, Hashing hashing) {
    namespace fs = std::filesystem;
    ArchiveDirectory dir;
    std::error_code ec;
    fs::directory_iterator it(fs::path(path), ec);
    std::string special;
    // An error from opening the folder stops the loop before it starts. A failed increment stops
    // it too, and the check below then fails the whole listing.
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code statError;
        const fs::file_type type = it->status(statError).type();
        if (type != fs::file_type::regular) {
            // Sub-folders and broken links hold no ROM; a FIFO or device could never be read
            // without waiting for ever, so the set cannot be judged and it is named.
            const bool harmless = type == fs::file_type::directory || type == fs::file_type::not_found;
            // Only the first special file is named, and it alone fails the folder. An entry whose
            // status could not be read is skipped silently, since the note is set only when the
            // stat succeeded.
            if (!harmless && !statError && special.empty())
                special = it->path().filename().string() + " is not a regular file";
            continue;
        }
        const auto size = it->file_size(statError);
        ArchiveEntry file{it->path().filename().string(), statError ? 0 : static_cast<std::int64_t>(size)};
        if (hashing == Hashing::WithCrc)
            file.crcKnown = hashFile(it->path().string(), &file.crc);
        dir.entries.push_back(std::move(file));
    }
    // A read error's message takes precedence over the special-file note.
    if (ec || !special.empty()) {
        dir.error = ec ? ec.message() : special;
        dir.entries.clear();
        return dir;
    }
    dir.readable = true;
    return dir;
}

} // namespace zarn
