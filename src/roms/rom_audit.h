#pragma once

#include "roms/archive_directory.h"
#include "roms/audit_memory.h"
#include "catalogue/machine_facts.h"
#include "roms/set_availability.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zarn {

class Catalogue;

// Audits ROM sets from the catalogue's ROM lists and the directories of the rompath's archives
// and folders, the way MAME searches them: the set's own place, then those of the sets it takes
// ROMs from (parent, BIOS), and for a device's ROMs the device's own set first. A ROM is found by
// its name or, as MAME does, by its CRC32; it must have the listed size and CRC32. A disk is
// "<name>.chd" in a set folder with the listed SHA1 in its header. Each directory is read once, and
// with a memory, not at all when it is remembered from an earlier audit and the file is unchanged.
class RomAudit {
public:
    // With a memory, directories are recalled from it once it is ready to recall, and handed to
    // it by rememberWhatWasRead().
    RomAudit(Catalogue& catalogue, const RompathIndex& rompath, AuditMemory* memory = nullptr);

    // Judges one set. Safe to call from several threads at once, once the list's files are in.
    SetVerdict audit(const std::string& set);
    // Reads the directory of a set's own place, if it has one, so that audit() finds it read.
    // Needs no list; safe to call from several threads at once.
    void readAhead(const std::string& set);

    // The whole list's files, when they were read beforehand (on another thread, say); otherwise
    // the first audit reads them from the catalogue. Call before any audit; readAhead() may run
    // meanwhile.
    void useFiles(std::vector<MachineFiles> machines);
    // Stamps already taken of the rompath's places, in its name order, so that each is looked at
    // once.
    void useStamps(const std::vector<FileStamp>* stamps) { stamps_ = stamps; }
    // Hands the memory every directory read rather than recalled and not handed over before, to
    // keep on its next save. Not while audits run.
    void rememberWhatWasRead();
    // One line for each archive or folder that could not be read, naming it and the reason, in
    // the order of their names.
    std::vector<std::string> unreadable() const;
    // How many archives and folders were read rather than recalled.
    int reads() const;

private:
    // One place of the rompath, read at most once whichever thread first needs it.
    struct Slot {
        const SetLocation* location = nullptr;
        std::once_flag once;
        std::shared_ptr<const ArchiveDirectory> dir;
        FileStamp stamp;
        bool fromDisk = false;
        bool handedOver = false; // to the memory
    };
    struct Place {
        const SetLocation* location;
        const ArchiveDirectory* dir;
    };
    void read(Slot& slot);
    std::optional<Place> placeOf(const std::string& set);
    std::optional<Place> placeOf(const MachineFiles& machine);
    std::optional<Place> placeIn(Slot& slot);
    std::vector<Place> places(const std::vector<std::string>& sets, std::vector<const Slot*>* unreadable);
    std::vector<const MachineFiles*> devicesOf(const MachineFiles& machine);
    std::vector<std::string> parentChain(const MachineFiles& machine);
    const MachineFiles* files(const std::string& name);
    Slot* slotOf(const std::string& set);

    Catalogue& catalogue_;
    // The whole list's files, read before the first audit: one pass instead of queries for every
    // set.
    std::once_flag filesOnce_;
    bool loaded_ = false;
    std::vector<MachineFiles> machines_;
    std::unordered_map<std::string, size_t> byName_;
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    std::vector<size_t> slotOfMachine_; // by machine, the slot of its own place or kNoSlot
    std::vector<size_t> deviceStart_;   // by machine, where its devices start in deviceList_
    std::vector<size_t> deviceList_;    // the machines' devices, as machine numbers
    const RompathIndex& rompath_;
    AuditMemory* memory_;
    const std::vector<FileStamp>* stamps_ = nullptr;
    std::vector<Slot> slots_; // in the rompath's name order
    std::unordered_map<std::string_view, size_t> slotOf_;
};

// The summary line of an audit: how many sets got each verdict.
std::string AuditSummary(int good, int bestAvailable, int bad, int notFound);

} // namespace zarn
