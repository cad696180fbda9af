/*
 * Judges ROM sets against the machine list. RomAudit keeps one slot per rompath entry and fills
 * each slot's directory once, on first need: from the memory when its stamp matches, or else from
 * disk with CRCs. Machine files come from the catalogue once, unless useFiles gave them. audit
 * searches the places of a set and its parents for each ROM, checks devices' places before those,
 * and looks in set folders for CHDs. It then tallies a code, reasons and a size.
 */
#include "roms/rom_audit.h"

#include "catalogue/catalogue.h"
#include "core/paths.h"
#include "roms/chd_header.h"
#include "roms/rom_size.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace zarn {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string crcText(std::uint32_t crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", crc);
    return text;
}

// The listed CRC32 as a number; nullopt when the list gives none or it does not read.
std::optional<std::uint32_t> crcValue(const std::string& crc) {
    // Base 16 with no prefix: "1234abcd" gives 0x1234abcd, while "12g4" fails the end check and
    // anything above ffffffff fails on ec.
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(crc.data(), crc.data() + crc.size(), value, 16);
    if (crc.empty() || ec != std::errc() || end != crc.data() + crc.size())
        return std::nullopt;
    return value;
}

std::string whereText(const std::vector<std::string>& sets) {
    std::string text;
    for (const std::string& s : sets)
        text += (text.empty() ? "" : ", ") + s;
    return text;
}

// What the audit learnt about one file.
// A file never dumped counts as best available whether it is there or not, but as found only when
// it is there.
enum class FileState { Good, BestAvailable, NoDumpAbsent, Missing, Wrong };

// The counts MAME's audit keeps: files needed and found, and how many of those belong to a parent,
// BIOS or device rather than to the set itself.
struct Counts {
    int required = 0, found = 0, sharedRequired = 0, sharedFound = 0;
    bool wrong = false, best = false;
    std::int64_t bytes = 0;

    // A Wrong file is still there, so it counts as found. A needed Missing file marks the set
    // wrong just as a Wrong one does; a missing optional file touches neither required nor wrong.
    void add(FileState state, bool needed, bool shared) {
        if (needed) {
            ++required;
            sharedRequired += shared;
        }
        if (state == FileState::Good || state == FileState::BestAvailable || state == FileState::Wrong) {
            ++found;
            sharedFound += shared;
        }
        wrong = wrong || state == FileState::Wrong || (state == FileState::Missing && needed);
        best = best || state == FileState::BestAvailable || state == FileState::NoDumpAbsent;
    }
    // True when every file found is shared, something is required, and either some required file
    // is the set's own or nothing shared was found. Required 3 (2 shared) with found 2 (both
    // shared) gives true; required 2 and found 2, all shared, gives false.
    bool notFound() const {
        return found == sharedFound && required > 0 && (required != sharedRequired || sharedFound == 0);
    }
};

} // namespace

// Slots follow forEach order and slotOf_ maps each name to its index; slots keep pointers to the
// locations forEach passes, which must outlive the audit.
RomAudit::RomAudit(Catalogue& catalogue, const RompathIndex& rompath, AuditMemory* memory)
    : catalogue_(catalogue), rompath_(rompath), memory_(memory), slots_(rompath.size()) {
    slotOf_.reserve(rompath.size());
    size_t i = 0;
    rompath.forEach([&](const std::string& name, const SetLocation& location) {
        slots_[i].location = &location;
        slotOf_.emplace(name, i++);
    });
}

// Runs only inside placeIn's call_once. The stamp comes from stamps_ when given, and is otherwise
// taken only when a memory exists. A directory recalled for that stamp skips the disk; otherwise
// the read is marked fromDisk for reads and rememberWhatWasRead.
void RomAudit::read(Slot& slot) {
    const SetLocation& location = *slot.location;
    const bool folder = location.kind == SetLocation::Kind::Folder;
    if (stamps_)
        slot.stamp = (*stamps_)[static_cast<size_t>(&slot - slots_.data())];
    else if (memory_)
        slot.stamp = folder ? StampOfFolder(location.path) : StampOfFile(location.path);
    if (memory_) {
        if (auto remembered = memory_->recall(location.path, slot.stamp))
            slot.dir = std::make_shared<const ArchiveDirectory>(std::move(*remembered));
    }
    if (!slot.dir) {
        slot.dir = std::make_shared<const ArchiveDirectory>(folder ? ReadFolderDirectory(location.path, Hashing::WithCrc)
                                                                   : ReadArchiveDirectory(location.path, Hashing::WithCrc));
        slot.fromDisk = true;
    }
}

RomAudit::Slot* RomAudit::slotOf(const std::string& set) {
    const auto found = slotOf_.find(set);
    return found == slotOf_.end() ? nullptr : &slots_[found->second];
}

// Where a set is found and readable; its directory is read by whichever thread first asks.
std::optional<RomAudit::Place> RomAudit::placeOf(const std::string& set) {
    Slot* found = slotOf(set);
    return found ? placeIn(*found) : std::nullopt;
}

std::optional<RomAudit::Place> RomAudit::placeIn(Slot& slot) {
    // Threads asking for the same slot at once wait for one read. An unreadable directory is kept,
    // so unreadable() can report it, but it gives no place.
    std::call_once(slot.once, [&] { read(slot); });
    if (!slot.dir->readable)
        return std::nullopt;
    return Place{slot.location, slot.dir.get()};
}

void RomAudit::readAhead(const std::string& set) { placeOf(set); }

// The readable places of these sets; those that are there but cannot be read go to unreadable.
std::vector<RomAudit::Place> RomAudit::places(const std::vector<std::string>& sets,
                                              std::vector<const Slot*>* unreadable) {
    // Sets absent from the rompath are skipped without note; unreadable must be non-null whenever
    // a listed set cannot be read.
    std::vector<Place> found;
    for (const std::string& set : sets) {
        Slot* slot = slotOf(set);
        if (!slot)
            continue;
        if (const auto place = placeIn(*slot))
            found.push_back(*place);
        else
            unreadable->push_back(slot);
    }
    return found;
}

void RomAudit::rememberWhatWasRead() {
    // handedOver keeps a second call from storing a slot twice; recalled directories are never
    // fromDisk, so they are not stored back.
    if (!memory_)
        return;
    for (Slot& slot : slots_)
        if (slot.fromDisk && !slot.handedOver) {
            memory_->remember(slot.location->path, slot.stamp, slot.dir);
            slot.handedOver = true;
        }
}

namespace {

std::string cannotBeRead(const SetLocation& location, const ArchiveDirectory& dir) {
    return location.path + " cannot be read: " + dir.error;
}

} // namespace

// Only slots already read appear, so the list grows as audits go on.
std::vector<std::string> RomAudit::unreadable() const {
    std::vector<std::string> lines;
    for (const Slot& slot : slots_)
        if (slot.dir && !slot.dir->readable)
            lines.push_back(cannotBeRead(*slot.location, *slot.dir));
    return lines;
}


int RomAudit::reads() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.fromDisk; }));
}

void RomAudit::useFiles(std::vector<MachineFiles> machines) {
    // Pointers from files() into the previous machines no longer hold once this runs.
    machines_ = std::move(machines);
    byName_.clear();
    byName_.reserve(machines_.size());
    slotOfMachine_.assign(machines_.size(), kNoSlot);
    for (size_t i = 0; i < machines_.size(); ++i) {
        byName_.emplace(machines_[i].name, i); // the first of a name, as a query finds it
        if (const auto slot = slotOf_.find(machines_[i].name); slot != slotOf_.end())
            slotOfMachine_[i] = slot->second;
    }
    // Every machine's devices by number, those the list knows, so that no set looks them up by name.
    deviceStart_.assign(machines_.size() + 1, 0);
    // Machine i's devices are deviceList_[deviceStart_[i]] up to deviceStart_[i + 1]: a machine
    // with two known device names followed by one with none gives deviceStart_ {0, 2, 2}. Unknown
    // names are dropped.
    deviceList_.clear();
    for (size_t i = 0; i < machines_.size(); ++i) {
        deviceStart_[i] = deviceList_.size();
        for (const std::string& device : machines_[i].deviceRefs)
            if (const auto found = byName_.find(device); found != byName_.end())
                deviceList_.push_back(found->second);
    }
    deviceStart_[machines_.size()] = deviceList_.size();
    loaded_ = true;
}

const MachineFiles* RomAudit::files(const std::string& name) {
    // The first query from any thread loads the catalogue's files unless useFiles already ran.
    std::call_once(filesOnce_, [this] {
        if (!loaded_)
            useFiles(catalogue_.allFiles());
    });
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : &machines_[found->second];
}

namespace {

bool seenBefore(const std::vector<const std::string*>& seen, const std::string& name) {
    return std::any_of(seen.begin(), seen.end(), [&](const std::string* s) { return *s == name; });
}

} // namespace

// The sets a machine takes ROMs from, nearest first; a loop in the list ends the chain.
std::vector<std::string> RomAudit::parentChain(const MachineFiles& machine) {
    // Stops at an empty parent or at a name already met, the machine's own included. A parent the
    // list lacks is still added but ends the walk, because files returns null. A whose parent B
    // has parent A gives {B}.
    std::vector<std::string> chain;
    std::vector<const std::string*> seen{&machine.name};
    for (const MachineFiles* m = &machine; m && !m->parent.empty() && !seenBefore(seen, m->parent);
         m = files(m->parent)) {
        seen.push_back(&m->parent);
        chain.push_back(m->parent);
    }
    return chain;
}

// Every device a machine holds that the list knows, devices' own devices included, each once.
std::vector<const MachineFiles*> RomAudit::devicesOf(const MachineFiles& machine) {
    // machine must be an element of machines_, as files() returns, because its index comes from
    // the pointer. The walk is depth-first with the machine marked seen first, so loops and
    // devices naming it back add nothing twice.
    const size_t self = static_cast<size_t>(&machine - machines_.data());
    std::vector<const MachineFiles*> devices;
    std::vector<size_t> seen{self};
    std::vector<size_t> pending{self};
    while (!pending.empty()) {
        const size_t holder = pending.back();
        pending.pop_back();
        for (size_t k = deviceStart_[holder]; k < deviceStart_[holder + 1]; ++k) {
            const size_t device = deviceList_[k];
            if (std::find(seen.begin(), seen.end(), device) != seen.end())
                continue;
            seen.push_back(device);
            devices.push_back(&machines_[device]);
            pending.push_back(device);
        }
    }
    return devices;
}

// The place of a machine of the list, found without looking its name up again.
std::optional<RomAudit::Place> RomAudit::placeOf(const MachineFiles& machine) {
    const size_t slot = slotOfMachine_[static_cast<size_t>(&machine - machines_.data())];
    return slot == kNoSlot ? std::nullopt : placeIn(slots_[slot]);
}

SetVerdict RomAudit::audit(const std::string& set) {
    SetVerdict verdict;
    // A row MAME's list does not know needs something the audit cannot judge: never "best available".
    const MachineFiles* machine = files(set);
    if (!machine) {
        verdict.why = {"not in the machine list; refresh the game list"};
        return verdict;
    }
    // The set, then its parents nearest first: the order in which each ROM is searched.
    std::vector<std::string> own{set};
    for (std::string& parent : parentChain(*machine))
        own.push_back(std::move(parent));
    std::vector<const Slot*> ownUnreadable;
    const std::vector<Place> ownPlaces = places(own, &ownUnreadable);
    // A set found absent or bad because its archive (or its parent's) is damaged says so.
    const auto nameUnreadable = [&] {
        // Used only for the not-found and bad verdicts, so other verdicts never name a damaged
        // archive.
        for (const Slot* slot : ownUnreadable)
            verdict.why.push_back(cannotBeRead(*slot->location, *slot->dir));
    };
    Counts counts;

    // device: the device whose ROM it is, looked in before the set's own places; null for the set's own.
    auto checkRom = [&](const RomFacts& rom, const std::vector<Place>& where, const std::string* device,
                        bool shared) {
        // A never-dumped file is never needed and has no CRC to compare, so only its name is
        // sought.
        const bool noDump = rom.status == "nodump";
        const bool needed = !noDump && !rom.optional;
        const ArchiveEntry* byName = nullptr;
        const ArchiveEntry* byCrc = nullptr;
        const Place* nameWhere = nullptr;
        const std::optional<std::uint32_t> crc = noDump ? std::nullopt : crcValue(rom.crc);
        // Within a place, the first CRC match (of the listed size unless that is negative) and the
        // first entry named as the ROM or its merge name are kept. The first place giving either
        // ends the search, so a same-named file in the set's own archive decides even when a
        // parent holds the right CRC.
        for (const Place& place : where) {
            for (const ArchiveEntry& entry : place.dir->entries) {
                if (!byCrc && crc && entry.crcKnown && entry.crc == *crc && (rom.size < 0 || entry.size == rom.size))
                    byCrc = &entry;
                if (!byName && (entry.name == rom.name || (!rom.merge.empty() && entry.name == rom.merge))) {
                    byName = &entry;
                    nameWhere = &place;
                }
            }
            if (byCrc || byName)
                break;
        }
        FileState state = FileState::Missing;
        // A CRC match outranks a name match, and only CRC matches add to the bytes behind folder
        // sizes.
        if (byCrc) {
            state = rom.status == "baddump" ? FileState::BestAvailable : FileState::Good;
            counts.bytes += byCrc->size;
            if (state == FileState::BestAvailable)
                verdict.why.push_back(rom.name + ": a bad dump, the best there is");
        } else if (byName && !noDump) {
            state = FileState::Wrong;
            const std::string in = " (in " + nameWhere->location->path + ")";
            // A size difference is reported in preference to the CRC; an entry without a CRC shows
            // none.
            if (rom.size >= 0 && byName->size != rom.size)
                verdict.why.push_back(rom.name + ": wrong size, expected " + std::to_string(rom.size) + ", found " +
                                      std::to_string(byName->size) + in);
            else
                verdict.why.push_back(rom.name + ": wrong CRC, expected " + lower(rom.crc) + ", found " +
                                      (byName->crcKnown ? crcText(byName->crc) : std::string("none")) + in);
        } else if (noDump) {
            // Present or not, a never-dumped file makes the set best available unless something is
            // wrong.
            state = byName ? FileState::BestAvailable : FileState::NoDumpAbsent;
            verdict.why.push_back(rom.name + ": never dumped, not needed");
        } else if (needed) {
            verdict.why.push_back(rom.name + ": missing (looked in " + (device ? *device + ", " : std::string()) +
                                  whereText(own) + ")");
        }
        counts.add(state, needed, shared);
    };

    for (const RomFacts& rom : machine->roms)
        checkRom(rom, ownPlaces, nullptr, !rom.merge.empty());
    std::vector<Place> where;
    // Each device's ROMs are sought in the device's own place first, then in the set's places, and
    // all of them count as shared.
    for (const MachineFiles* device : devicesOf(*machine)) {
        if (device->roms.empty())
            continue;
        where.clear();
        if (const auto devicePlace = placeOf(*device))
            where.push_back(*devicePlace);
        where.insert(where.end(), ownPlaces.begin(), ownPlaces.end());
        for (const RomFacts& rom : device->roms)
            checkRom(rom, where, &device->name, true);
    }
    for (const DiskFacts& disk : machine->disks) {
        const bool noDump = disk.status == "nodump";
        const bool needed = !noDump && !disk.optional;
        FileState state = FileState::Missing;
        std::string looked;
        // Disks are sought only as CHD files in set folders, never inside archives. The name is
        // tried before the merge name and the first that exists decides; later names and places
        // are skipped once the state leaves Missing.
        for (const Place& place : ownPlaces) {
            if (place.location->kind != SetLocation::Kind::Folder)
                continue;
            looked += (looked.empty() ? "" : ", ") + place.location->path;
            for (const std::string& name : {disk.name, disk.merge}) {
                const std::string path = place.location->path + "/" + name + ".chd";
                if (name.empty() || state != FileState::Missing)
                    continue;
                const EntryKind kind = entryKind(path);
                if (kind == EntryKind::Missing)
                    continue;
                // Something other than a regular file is never opened and, unless never dumped, is
                // judged wrong.
                const auto sha1 = kind == EntryKind::File ? ReadChdSha1(path) : std::nullopt;
                if (noDump) {
                    state = FileState::BestAvailable;
                } else if (sha1 && *sha1 == lower(disk.sha1)) {
                    state = disk.status == "baddump" ? FileState::BestAvailable : FileState::Good;
                } else {
                    state = FileState::Wrong;
                    verdict.why.push_back(disk.name + ".chd: wrong SHA1, expected " + lower(disk.sha1) + ", found " +
                                          (sha1                       ? *sha1
                                           : kind == EntryKind::File ? std::string("no CHD header")
                                                                     : std::string("not a regular file")));
                }
            }
        }
        if (state == FileState::Missing && noDump)
            state = FileState::NoDumpAbsent;
        else if (state == FileState::Missing && needed)
            verdict.why.push_back(disk.name + ".chd: missing (looked in " +
                                  (looked.empty() ? std::string("no set folder") : looked) + ")");
        counts.add(state, needed, !disk.merge.empty());
    }

    // All reasons so far give way to one line, followed by any unreadable archives of the set or
    // its parents.
    if (counts.notFound()) {
        verdict.code = 4;
        verdict.why = {"none of its own files found (looked for " + whereText(own) + ")"};
        nameUnreadable();
        return verdict;
    }
    // 1 when a file is wrong or a needed one is missing; else 3 for a bad or never-dumped file or
    // a set needing nothing; else 0, with its reasons dropped.
    verdict.code = counts.wrong ? 1 : (counts.best || counts.required == 0) ? 3 : 0;
    if (verdict.code == 0)
        verdict.why.clear();
    else if (verdict.code == 1)
        nameUnreadable();
    else if (verdict.code == 3 && verdict.why.empty())
        verdict.why.push_back("needs no ROM file");
    // Its own place was read for the own files above, and its stamp taken with it.
    if (const Slot* slot = slotOf(set); slot && slot->location->kind != SetLocation::Kind::Folder) {
        // An archive set's size is the archive's own, taken from its stamp when known or else from
        // the file system. A folder set, or an archive whose size cannot be had, shows its
        // CRC-matched bytes, so matches of 1024 and 2048 give RomSizeText(3072).
        std::error_code ec;
        const auto bytes = slot->stamp.known() ? static_cast<std::uintmax_t>(slot->stamp.size)
                                               : std::filesystem::file_size(slot->location->path, ec);
        verdict.size = ec ? RomSizeText(counts.bytes) : RomSizeText(static_cast<long long>(bytes));
    } else {
        verdict.size = RomSizeText(counts.bytes);
    }
    return verdict;
}

// Counts 10, 2, 3 and 1 give "Audit: 10 good, 2 best available, 3 bad, 1 not found".
std::string AuditSummary(int good, int bestAvailable, int bad, int notFound) {
    return "Audit: " + std::to_string(good) + " good, " + std::to_string(bestAvailable) + " best available, " +
           std::to_string(bad) + " bad, " + std::to_string(notFound) + " not found";
}

} // namespace zarn
