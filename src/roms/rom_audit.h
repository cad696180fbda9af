#pragma once

#include "roms/archive_directory.h"
#include "roms/audit_memory.h"
#include "catalogue/machine_facts.h"
#include "roms/set_availability.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zarn {

class Catalogue;

// The verdict on one set, in the table's status codes: 0 all good; 3 best available (every dumped
// file is good and some are bad dumps or not dumped, or nothing is needed); 1 present but a file is
// missing or wrong; 4 none of the set's own files is present.
struct SetVerdict {
    int code = 4;
    std::string size;             // the RomSize text; empty when nothing was found
    std::vector<std::string> why; // one line per missing or wrong file, for a set that is not good
};

// Audits ROM sets from the catalogue's ROM lists and the directories of the rompath's archives
// and folders, the way MAME searches them: the set's own place, then those of the sets it takes
// ROMs from (parent, BIOS), and for a device's ROMs the device's own set first. A ROM is found by
// its name or, as MAME does, by its CRC32; it must have the listed size and CRC32. A disk is
// "<name>.chd" in a set folder with the listed SHA1 in its header. Each directory is read once, and
// with a memory, not at all when it is remembered from an earlier audit and the file is unchanged.
class RomAudit {
public:
    RomAudit(Catalogue& catalogue, const RompathIndex& rompath, AuditMemory* memory = nullptr)
        : catalogue_(catalogue), rompath_(rompath), memory_(memory) {}

    SetVerdict audit(const std::string& set);

    // The whole list's files, when they were read beforehand (on another thread, say); otherwise
    // the first audit reads them from the catalogue.
    void useFiles(std::vector<MachineFiles> machines);
    // Stamps already taken of the rompath's places, by path, so that each is looked at once.
    void useStamps(const std::unordered_map<std::string, FileStamp>* stamps) { stamps_ = stamps; }
    // One line for each archive or folder that could not be read, naming it and the reason.
    const std::vector<std::string>& unreadable() const { return unreadable_; }
    // How many archives and folders were read rather than recalled.
    int reads() const { return reads_; }

private:
    struct Place {
        const SetLocation* location;
        const ArchiveDirectory* dir;
    };
    const ArchiveDirectory* directory(const SetLocation& location);
    const Place* placeOf(const std::string& set);
    std::vector<Place> places(const std::vector<std::string>& sets);
    std::vector<std::string> devicesOf(const std::string& set);
    std::vector<std::string> parentChain(const std::string& set);
    const MachineFiles* files(const std::string& name);
    const FileStamp* takenStamp(const std::string& path) const;

    Catalogue& catalogue_;
    // The whole list's files, read on the first audit: one pass instead of queries for every set.
    bool loaded_ = false;
    std::vector<MachineFiles> machines_;
    std::unordered_map<std::string, size_t> byName_;
    const RompathIndex& rompath_;
    AuditMemory* memory_;
    int reads_ = 0;
    const std::unordered_map<std::string, FileStamp>* stamps_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<ArchiveDirectory>> read_;
    std::unordered_map<std::string, std::optional<Place>> placeOf_; // nullopt: nowhere readable
    std::vector<std::string> unreadable_;
};

// The summary line of an audit: how many sets got each verdict.
std::string AuditSummary(int good, int bestAvailable, int bad, int notFound);

} // namespace zarn
