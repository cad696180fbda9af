#pragma once

#include "catalogue/sqlite_db.h"
#include "roms/archive_directory.h"

#include <cstdint>
#include <memory>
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
inline constexpr int kAuditMemoryVersion = 3;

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

// The verdict on one set, in the table's status codes: 0 all good; 3 best available (every dumped
// file is good and some are bad dumps or not dumped, or nothing is needed); 1 present but a file is
// missing or wrong; 4 none of the set's own files is present.
struct SetVerdict {
    int code = 4;
    std::string size;             // the RomSize text; empty when nothing was found
    std::vector<std::string> why; // one line per missing or wrong file, for a set that is not good
};

// A whole audit as it was kept: a verdict per set in the order asked for, and the unreadable
// places.
struct KeptAudit {
    std::vector<SetVerdict> verdicts;
    std::vector<std::string> unreadable;
};

// A complete audit to keep, made when things stood as signature says: a verdict for each set.
struct AuditToKeep {
    const std::string& signature;
    const std::vector<std::string>& sets;
    const std::vector<SetVerdict>& verdicts;
    const std::vector<std::string>& unreadable;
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

    // Reads every remembered directory at once; recall() then finds them, and may be called from
    // several threads at once.
    void readyToRecall();
    // The directory read when the file stood as stamp, if it is remembered and intact.
    std::optional<ArchiveDirectory> recall(const std::string& path, const FileStamp& stamp) const;
    // Keeps a directory just read, written on save().
    void remember(const std::string& path, const FileStamp& stamp, std::shared_ptr<const ArchiveDirectory> dir);
    // Whether the kept audit was made when things stood as signature says; cheap, and keptAudit
    // may still find it unusable.
    bool keptSignatureIs(const std::string& signature);
    // The kept audit of these sets, if it was made when things stood as signature says.
    std::optional<KeptAudit> keptAudit(const std::string& signature, const std::vector<std::string>& sets);
    // Writes what was remembered since the last save in one transaction, and with an audit,
    // replaces the kept audit by it. recall() may go on on other threads meanwhile.
    bool save(const AuditToKeep* audit = nullptr);

private:
    bool start();
    bool prepare();
    void broken(const std::string& what);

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
        std::shared_ptr<const ArchiveDirectory> dir;
    };
    sql::Db db_;
    sql::Statement insert_;
    bool loaded_ = false;
    std::unordered_map<std::string, Row> rows_;
    std::string path_;
    std::string problem_;
    bool damaged_ = false;
    std::vector<Pending> pending_;

    bool writeKept(const AuditToKeep& audit);
};

// The last audit's reasons for a set, read from the memory at memoryPath, for the information box:
// "" when the set was good or never audited. Opens the file for each call and only reads it.
std::string AuditWhyFor(const std::string& memoryPath, const std::string& rom);

} // namespace zarn
