#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace zarn {

// The number of a file named as MAME names its snapshots ("0000.png", "0012.png"): digits and
// the extension given; -1 for any other name.
long long SnapshotNumber(std::string_view fileName, std::string_view ext);

// The newest (highest-numbered) "NNNN.png" in a folder, as its full path; empty when there is
// none or the folder cannot be read.
std::string NewestNumberedPicture(const std::string& folder);

// Zip archives of pictures (one per picture kind, as packs are shipped). Each archive's names are
// read once into an index, and read again only when the file changes, so a lookup in an archive
// of tens of thousands of pictures is a hash lookup. Safe to use from several threads: an index
// can be prepared on a worker while the window waits for the user.
class PictureArchives {
public:
    PictureArchives();
    ~PictureArchives();
    PictureArchives(const PictureArchives&) = delete;
    PictureArchives& operator=(const PictureArchives&) = delete;

    // Reads the archive's names now, if it exists and they are not read yet.
    void prepare(const std::string& zipPath);
    // Whether the archive holds an entry of exactly this name.
    bool contains(const std::string& zipPath, const std::string& entry);
    // The newest "<set>/NNNN.png" of the archive; empty when there is none.
    std::string newestNumbered(const std::string& zipPath, const std::string& set);
    // An entry's bytes. False when the archive or the entry cannot be read, or the entry is larger
    // than a picture has any reason to be.
    bool read(const std::string& zipPath, const std::string& entry, std::string& bytes);

    // Times an archive's names were read (a changed archive is read again).
    int indexBuilds() const {
        std::lock_guard lock(mutex_);
        return indexBuilds_;
    }

    static constexpr uint64_t kMaxPictureBytes = 64u << 20;

private:
    struct Archive;
    // The archive's index, brought up to date; null when the path names no readable zip.
    Archive* archive(const std::string& zipPath);

    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Archive>> archives_;
    int indexBuilds_ = 0;
};

} // namespace zarn
