#pragma once

#include "catalogue/sqlite_db.h"
#include "roms/archive_directory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zarn {

// What the audit remembers between runs lives beside the table, in a file of its own: the
// directories it read and the last audit's reasons. A refresh puts a new catalogue in place, so
// keeping them apart means a refresh never loses them, and a damaged memory never touches the
// catalogue.
inline constexpr const char* kAuditMemoryFileName = "zarn_audit.sqlite";
// Raised whenever a table changes; a file of another version is started again.
inline constexpr int kAuditMemoryVersion = 1;

// How a file or set folder stood when its directory was read. For a folder the size and time
// stand for all the files in it, so that rewriting one of them changes the stamp.
struct FileStamp {
    std::int64_t size = -1; // -1: could not be looked at
    std::int64_t time = 0;
    bool known() const { return size >= 0; }
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOfFile(const std::string& path);
FileStamp StampOfFolder(const std::string& path);

// The last audit's word on one set.
struct AuditNote {
    std::string set;
    int code = 0;
    std::string size;
    std::vector<std::string> why;
};

// A whole audit as it was kept: a note per set in the order asked for, and the unreadable places.
struct KeptAudit {
    std::vector<AuditNote> notes;
    std::vector<std::string> unreadable;
};

// The remembered directories and notes. Nothing here stops an audit: a file that cannot be opened
// or is damaged is started again, and when even that fails the memory remembers nothing and the
// audit reads every archive.
class AuditMemory {
public:
    AuditMemory() = default;
    explicit AuditMemory(const std::string& path) { open(path); }

    // Opens (or makes) the memory at path for reading and writing.
    bool open(const std::string& path);
    bool isOpen() const { return db_.isOpen(); }
    // Why the memory could not be used, naming the file; empty when all went well.
    const std::string& problem() const { return problem_; }

    // The directory read when the file stood as stamp, if it is remembered and intact.
    std::optional<ArchiveDirectory> recall(const std::string& path, const FileStamp& stamp);
    // Keeps a directory just read, written on save().
    void remember(const std::string& path, const FileStamp& stamp, const ArchiveDirectory& dir);
    // Replaces the kept audit on save() by this one, made when things stood as signature says.
    void keepAudit(std::string signature, std::vector<AuditNote> notes, std::vector<std::string> unreadable);
    // The kept audit of these sets, if it was made when things stood as signature says.
    std::optional<KeptAudit> keptAudit(const std::string& signature, const std::vector<std::string>& sets);
    // Writes what was remembered since the last save in one transaction.
    bool save();

private:
    bool start();
    bool prepare();
    void broken(const std::string& what);

    bool load();

    // A remembered directory as the file holds it, decoded only when asked for.
    struct Row {
        FileStamp stamp;
        bool readable = false;
        std::string error;
        std::string entries;
    };
    struct Pending {
        std::string path;
        FileStamp stamp;
        ArchiveDirectory dir;
    };
    sql::Db db_;
    sql::Statement insert_;
    bool loaded_ = false;
    std::unordered_map<std::string, Row> rows_;
    std::string path_;
    std::string problem_;
    bool damaged_ = false;
    std::vector<Pending> pending_;
    struct Kept {
        std::string signature;
        std::vector<AuditNote> notes;
        std::vector<std::string> unreadable;
    };
    std::optional<Kept> kept_;

    bool writeKept(const Kept& kept);
};

// The last audit's reasons for a set, read from the memory at memoryPath, for the information box:
// "" when the set was good or never audited. Opens the file for each call and only reads it.
std::string AuditWhyFor(const std::string& memoryPath, const std::string& rom);

} // namespace zarn
