/*
 * Turns MAME-style snapshot names into numbers, finds the highest one in a folder, and keeps one
 * name index per picture zip, so that looking up an entry or a set's newest numbered snapshot is a
 * hash lookup. The methods prepare, contains, newestNumbered and read each take the mutex and then
 * call archive(). That method stats the path and forgets the archive when the path is gone or is
 * not a regular file. It rebuilds the index when the device, inode, size or modification time
 * differ from the stored stamp. An Archive owns its zip handle and is freed when it is replaced or
 * erased, so a pointer from archive() is good only while the lock is held.
 */
#include "media/picture_archive.h"

#include "core/zip_reading.h"

#include <filesystem>
#include <sys/stat.h>
#include <unordered_map>

namespace zarn {

// Example: "0012.png" with ".png" leaves "0012", which reads as 12. A bare ".png" fails the size
// test, and "12a.png" returns -1 at the 'a'. The extension match is case-sensitive, so "0012.PNG"
// gives -1.
long long SnapshotNumber(std::string_view fileName, std::string_view ext) {
    if (fileName.size() <= ext.size() || fileName.substr(fileName.size() - ext.size()) != ext)
        return -1;
    const std::string_view digits = fileName.substr(0, fileName.size() - ext.size());
    // More digits than a long long holds is not a snapshot MAME wrote.
    if (digits.size() > 18)
        return -1;
    // At most 18 digits reach this loop, so number stays below 10^18 and fits a long long.
    // "0000.png" yields 0, which still beats a caller's starting value of -1.
    long long number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

// Scans only the folder's direct entries. An iteration error stops the scan but keeps the best
// path found so far. A number must be strictly higher to win, so of "0003.png" and "003.png" the
// one met first in directory order is kept. is_regular_file is asked only of a higher number, so a
// folder named "0009.png" is passed over.
std::string NewestNumberedPicture(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(fs::path(folder), error);
    if (error)
        return {};
    long long best = -1;
    std::string bestPath;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        const long long number = SnapshotNumber(it->path().filename().native(), ".png");
        if (number > best && it->is_regular_file(error)) {
            best = number;
            bestPath = it->path().native();
        }
    }
    return bestPath;
}

namespace {

// What tells that an archive changed: replaced (inode), rewritten (time, size).
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    long long mtimeNs = 0;
    // Defaulted equality compares all four fields. A file replaced by rename (new inode) or
    // rewritten in place (new size or time) therefore counts as changed.
    bool operator==(const FileStamp&) const = default;
};

// Returns false when stat fails or the path names anything other than a regular file. stat follows
// symbolic links, so a link to a zip is stamped as its target.
bool stampOf(const std::string& path, FileStamp& stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    // Example: 5 s and 20 ns combine into 5000000020.
    stamp.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

// A number of -1 means no numbered snapshot yet, so the first real one, even 0, replaces it.
struct Numbered {
    long long number = -1;
    std::string entry;
};

} // namespace

struct PictureArchives::Archive {
    FileStamp stamp;
    zip_t* zip = nullptr; // null when the file is no readable zip
    std::unordered_map<std::string, zip_uint64_t> entries;
    std::unordered_map<std::string, Numbered> newest; // set name -> its newest numbered snapshot

    ~Archive() {
        if (zip)
            zip_discard(zip);
    }

    // Entries are keyed by their raw stored names, so a lookup must match byte for byte, including
    // case. Only names with exactly one slash feed newest: "pacman/0003.png" counts for "pacman",
    // while "a/b/0001.png" is ignored. A set folder with no snapshot name still gets a slot with
    // number -1, which newestNumbered reports as none.
    void index() {
        const zip_int64_t count = zip_get_num_entries(zip, 0);
        // A negative count, from a failed call, reserves nothing and the loop does not run.
        entries.reserve(static_cast<size_t>(count > 0 ? count : 0));
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* raw = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            if (!raw)
                continue;
            std::string name(raw);
            if (name.empty() || name.back() == '/')
                continue; // a folder
            const size_t slash = name.find('/');
            if (slash != std::string::npos && name.find('/', slash + 1) == std::string::npos) {
                const long long number = SnapshotNumber(std::string_view(name).substr(slash + 1), ".png");
                Numbered& best = newest[name.substr(0, slash)];
                if (number > best.number)
                    best = {number, name};
            }
            // When two entries share a name, emplace keeps the first entry's index.
            entries.emplace(std::move(name), static_cast<zip_uint64_t>(i));
        }
    }
};

PictureArchives::PictureArchives() = default;
PictureArchives::~PictureArchives() = default;

PictureArchives::Archive* PictureArchives::archive(const std::string& zipPath) {
    FileStamp stamp;
    if (!stampOf(zipPath, stamp)) {
        archives_.erase(zipPath);
        return nullptr;
    }
    // The slot is replaced whole when the stamp differs, so the stale index and its zip handle are
    // freed before the file is opened again.
    std::unique_ptr<Archive>& slot = archives_[zipPath];
    if (!slot || !(slot->stamp == stamp)) {
        slot = std::make_unique<Archive>();
        slot->stamp = stamp;
        // Swapped for a FIFO since the look above, it is refused rather than waited on.
        slot->zip = OpenZipForReading(zipPath);
        // A file that is not a readable zip keeps its slot with a null zip. It is not opened again
        // until its stamp changes, and indexBuilds_ counts that attempt too.
        if (slot->zip)
            slot->index();
        ++indexBuilds_;
    }
    return slot->zip ? slot.get() : nullptr;
}

void PictureArchives::prepare(const std::string& zipPath) {
    std::lock_guard lock(mutex_);
    archive(zipPath);
}

bool PictureArchives::contains(const std::string& zipPath, const std::string& entry) {
    std::lock_guard lock(mutex_);
    Archive* a = archive(zipPath);
    return a && a->entries.count(entry) > 0;
}

std::string PictureArchives::newestNumbered(const std::string& zipPath, const std::string& set) {
    std::lock_guard lock(mutex_);
    Archive* a = archive(zipPath);
    if (!a)
        return {};
    const auto it = a->newest.find(set);
    return it == a->newest.end() || it->second.number < 0 ? std::string() : it->second.entry;
}

// bytes is cleared first, and again after a short read, so every false return leaves it empty. The
// size is checked before anything is allocated, so an entry that claims more than 64 MiB is
// refused.
bool PictureArchives::read(const std::string& zipPath, const std::string& entry, std::string& bytes) {
    bytes.clear();
    std::lock_guard lock(mutex_);
    Archive* a = archive(zipPath);
    if (!a)
        return false;
    const auto it = a->entries.find(entry);
    if (it == a->entries.end())
        return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(a->zip, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > kMaxPictureBytes)
        return false;
    zip_file_t* file = zip_fopen_index(a->zip, it->second, 0);
    if (!file)
        return false;
    bytes.resize(static_cast<size_t>(st.size));
    // A zero-size entry skips the read: got is 0, which equals the size, so it succeeds with empty
    // bytes.
    const zip_int64_t got = st.size == 0 ? 0 : zip_fread(file, bytes.data(), st.size);
    zip_fclose(file);
    if (got != static_cast<zip_int64_t>(st.size)) {
        bytes.clear();
        return false;
    }
    return true;
}

} // namespace zarn
