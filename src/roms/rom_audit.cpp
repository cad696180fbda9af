#include "roms/rom_audit.h"

#include "catalogue/catalogue.h"
#include "roms/chd_header.h"
#include "roms/rom_size.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <set>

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
    bool notFound() const {
        return found == sharedFound && required > 0 && (required != sharedRequired || sharedFound == 0);
    }
};

} // namespace

const ArchiveDirectory* RomAudit::directory(const SetLocation& location) {
    auto& slot = read_[location.path];
    if (!slot) {
        const bool folder = location.kind == SetLocation::Kind::Folder;
        FileStamp stamp;
        if (memory_) {
            if (const FileStamp* taken = takenStamp(location.path))
                stamp = *taken;
            else
                stamp = folder ? StampOfFolder(location.path) : StampOfFile(location.path);
            if (auto remembered = memory_->recall(location.path, stamp))
                slot = std::make_unique<ArchiveDirectory>(std::move(*remembered));
        }
        if (!slot) {
            slot = std::make_unique<ArchiveDirectory>(folder ? ReadFolderDirectory(location.path, Hashing::WithCrc)
                                                             : ReadArchiveDirectory(location.path, Hashing::WithCrc));
            ++reads_;
            if (memory_)
                memory_->remember(location.path, stamp, *slot);
        }
        if (!slot->readable)
            unreadable_.push_back(location.path + " cannot be read: " + slot->error);
    }
    return slot->readable ? slot.get() : nullptr;
}

// Where a set is found and readable, looked up once for all the sets that take files from it.
const RomAudit::Place* RomAudit::placeOf(const std::string& set) {
    const auto known = placeOf_.find(set);
    if (known != placeOf_.end())
        return known->second ? &*known->second : nullptr;
    std::optional<Place> place;
    if (const SetLocation* location = rompath_.find(set))
        if (const ArchiveDirectory* dir = directory(*location))
            place = Place{location, dir};
    const auto added = placeOf_.emplace(set, place).first;
    return added->second ? &*added->second : nullptr;
}

std::vector<RomAudit::Place> RomAudit::places(const std::vector<std::string>& sets) {
    std::vector<Place> found;
    for (const std::string& set : sets)
        if (const Place* place = placeOf(set))
            found.push_back(*place);
    return found;
}

const FileStamp* RomAudit::takenStamp(const std::string& path) const {
    if (!stamps_)
        return nullptr;
    const auto found = stamps_->find(path);
    return found == stamps_->end() ? nullptr : &found->second;
}

void RomAudit::useFiles(std::vector<MachineFiles> machines) {
    machines_ = std::move(machines);
    byName_.clear();
    for (size_t i = 0; i < machines_.size(); ++i)
        byName_.emplace(machines_[i].name, i); // the first of a name, as a query finds it
    loaded_ = true;
}

const MachineFiles* RomAudit::files(const std::string& name) {
    if (!loaded_)
        useFiles(catalogue_.allFiles());
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : &machines_[found->second];
}

// The sets a machine takes ROMs from, nearest first; a loop in the list ends the chain.
std::vector<std::string> RomAudit::parentChain(const std::string& set) {
    std::vector<std::string> chain;
    std::set<std::string> seen{set};
    for (const MachineFiles* m = files(set); m && !m->parent.empty() && seen.insert(m->parent).second;
         m = files(m->parent))
        chain.push_back(m->parent);
    return chain;
}

// Every device a machine holds, devices' own devices included, each once.
std::vector<std::string> RomAudit::devicesOf(const std::string& set) {
    std::vector<std::string> devices;
    std::set<std::string> seen{set};
    std::vector<std::string> pending{set};
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        const MachineFiles* facts = files(name);
        if (!facts)
            continue;
        for (const std::string& device : facts->deviceRefs)
            if (seen.insert(device).second) {
                devices.push_back(device);
                pending.push_back(device);
            }
    }
    return devices;
}

SetVerdict RomAudit::audit(const std::string& set) {
    SetVerdict verdict;
    // A row MAME's list does not know needs something the audit cannot judge: never "best available".
    const MachineFiles* machine = files(set);
    if (!machine) {
        verdict.why = {"not in the machine list; refresh the game list"};
        return verdict;
    }
    std::vector<std::string> own{set};
    for (const std::string& parent : parentChain(set))
        own.push_back(parent);
    const std::vector<Place> ownPlaces = places(own);
    Counts counts;

    auto checkRom = [&](const RomFacts& rom, const std::vector<Place>& where, const std::vector<std::string>& names,
                        bool shared) {
        const bool noDump = rom.status == "nodump";
        const bool needed = !noDump && !rom.optional;
        const ArchiveEntry* byName = nullptr;
        const ArchiveEntry* byCrc = nullptr;
        const Place* nameWhere = nullptr;
        const std::optional<std::uint32_t> crc = noDump ? std::nullopt : crcValue(rom.crc);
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
        if (byCrc) {
            state = rom.status == "baddump" ? FileState::BestAvailable : FileState::Good;
            counts.bytes += byCrc->size;
            if (state == FileState::BestAvailable)
                verdict.why.push_back(rom.name + ": a bad dump, the best there is");
        } else if (byName && !noDump) {
            state = FileState::Wrong;
            const std::string in = " (in " + nameWhere->location->path + ")";
            if (rom.size >= 0 && byName->size != rom.size)
                verdict.why.push_back(rom.name + ": wrong size, expected " + std::to_string(rom.size) + ", found " +
                                      std::to_string(byName->size) + in);
            else
                verdict.why.push_back(rom.name + ": wrong CRC, expected " + lower(rom.crc) + ", found " +
                                      (byName->crcKnown ? crcText(byName->crc) : std::string("none")) + in);
        } else if (noDump) {
            state = byName ? FileState::BestAvailable : FileState::NoDumpAbsent;
            verdict.why.push_back(rom.name + ": never dumped, not needed");
        } else if (needed) {
            verdict.why.push_back(rom.name + ": missing (looked in " + whereText(names) + ")");
        }
        counts.add(state, needed, shared);
    };

    for (const RomFacts& rom : machine->roms)
        checkRom(rom, ownPlaces, own, !rom.merge.empty());
    for (const std::string& device : devicesOf(set)) {
        const MachineFiles* deviceFiles = files(device);
        if (!deviceFiles || deviceFiles->roms.empty())
            continue;
        std::vector<std::string> names{device};
        names.insert(names.end(), own.begin(), own.end());
        std::vector<Place> where;
        if (const Place* devicePlace = placeOf(device))
            where.push_back(*devicePlace);
        where.insert(where.end(), ownPlaces.begin(), ownPlaces.end());
        for (const RomFacts& rom : deviceFiles->roms)
            checkRom(rom, where, names, true);
    }
    for (const DiskFacts& disk : machine->disks) {
        const bool noDump = disk.status == "nodump";
        const bool needed = !noDump && !disk.optional;
        FileState state = FileState::Missing;
        std::string looked;
        for (const Place& place : ownPlaces) {
            if (place.location->kind != SetLocation::Kind::Folder)
                continue;
            looked += (looked.empty() ? "" : ", ") + place.location->path;
            for (const std::string& name : {disk.name, disk.merge}) {
                const std::string path = place.location->path + "/" + name + ".chd";
                if (name.empty() || state != FileState::Missing || !std::filesystem::exists(path))
                    continue;
                const auto sha1 = ReadChdSha1(path);
                if (noDump) {
                    state = FileState::BestAvailable;
                } else if (sha1 && *sha1 == lower(disk.sha1)) {
                    state = disk.status == "baddump" ? FileState::BestAvailable : FileState::Good;
                } else {
                    state = FileState::Wrong;
                    verdict.why.push_back(disk.name + ".chd: wrong SHA1, expected " + lower(disk.sha1) + ", found " +
                                          (sha1 ? *sha1 : std::string("no CHD header")));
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

    if (counts.notFound()) {
        verdict.code = 4;
        verdict.why = {"none of its own files found (looked for " + whereText(own) + ")"};
        return verdict;
    }
    verdict.code = counts.wrong ? 1 : (counts.best || counts.required == 0) ? 3 : 0;
    if (verdict.code == 0)
        verdict.why.clear();
    else if (verdict.code == 3 && verdict.why.empty())
        verdict.why.push_back("needs no ROM file");
    if (const SetLocation* location = rompath_.find(set); location && location->kind != SetLocation::Kind::Folder) {
        const FileStamp* taken = takenStamp(location->path);
        std::error_code ec;
        const auto bytes = taken && taken->known() ? static_cast<std::uintmax_t>(taken->size)
                                                   : std::filesystem::file_size(location->path, ec);
        verdict.size = ec ? RomSizeText(counts.bytes) : RomSizeText(static_cast<long long>(bytes));
    } else {
        verdict.size = RomSizeText(counts.bytes);
    }
    return verdict;
}

std::string AuditSummary(int good, int bestAvailable, int bad, int notFound) {
    return "Audit: " + std::to_string(good) + " good, " + std::to_string(bestAvailable) + " best available, " +
           std::to_string(bad) + " bad, " + std::to_string(notFound) + " not found";
}

} // namespace zarn
