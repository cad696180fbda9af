/*
 * Runs the catalogue-based availability check. RompathIndex maps each set name to a single place
 * (folder, zip or 7z) across the rompath folders. ApplySetAvailability gives every named row a
 * code: 0 when the set needs no file or its files are found, 1 when a place it depends on cannot
 * be read and nothing was found, 4 otherwise. A set with its own place is judged by that place
 * alone; a set without one is looked for file by file in its parents' places. Directories caches
 * each place for a single run, so clones sharing a parent read it once.
 */
#include "roms/set_availability.h"

#include "core/ui.h"
#include "catalogue/catalogue.h"
#include "roms/named_rows.h"
#include "roms/rom_size.h"
#include "table/game_table.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>

namespace zarn {

namespace {

// Twenty dashes framing the console block of missing sets.
const std::string kRule(20, '-');

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Whether a machine needs any file: its own, its parents' or its devices', followed as far as
// they go (a loop in the list counts as nothing more).
class FileNeeds {
public:
    // If a name appears twice, emplace keeps the first machine's index.
    explicit FileNeeds(std::vector<MachineNeeds> machines) : machines_(std::move(machines)) {
        for (size_t i = 0; i < machines_.size(); ++i)
            index_.emplace(machines_[i].name, i);
        state_.assign(machines_.size(), State::Unknown);
    }
    bool known(const std::string& name) const { return index_.contains(name); }
    const MachineNeeds* find(const std::string& name) const {
        const auto it = index_.find(name);
        return it == index_.end() ? nullptr : &machines_[it->second];
    }
    // The sets a machine takes ROMs from, nearest first (romof, or cloneof without one), as far as
    // the list goes and never one twice.
    std::vector<std::string> chainOf(const std::string& name) const {
        // For example, clone "a" has cloneof "b" and "b" has romof "c": the chain is ["b","c"]. A
        // parent missing from the list is still added, and the walk ends there because find
        // returns null.
        std::vector<std::string> chain;
        const MachineNeeds* m = find(name);
        while (m) {
            const std::string& next = m->romOf.empty() ? m->cloneOf : m->romOf;
            if (next.empty() || next == name || std::find(chain.begin(), chain.end(), next) != chain.end())
                break;
            chain.push_back(next);
            m = find(next);
        }
        return chain;
    }
    // A name the catalogue does not know counts as needing files, so it is never given code 0 for
    // free.
    bool needsFiles(const std::string& name) {
        const auto it = index_.find(name);
        return it == index_.end() || needs(it->second);
    }

private:
    enum class State { Unknown, Visiting, Yes, No };

    // A depth-first walk that caches each answer. A machine reached again while Visiting answers
    // false, which is how a loop adds nothing.
    bool needs(size_t i) {
        if (state_[i] == State::Yes || state_[i] == State::No)
            return state_[i] == State::Yes;
        if (state_[i] == State::Visiting)
            return false;
        state_[i] = State::Visiting;
        const MachineNeeds& m = machines_[i];
        // Once result is true, follow returns early, so no further parents or devices are walked.
        bool result = m.neededRoms > 0 || m.neededDisks > 0;
        auto follow = [&](const std::string& other) {
            if (result || other.empty())
                return;
            if (const auto it = index_.find(other); it != index_.end())
                result = needs(it->second);
        };
        // Follows the same parent as chainOf: romOf, or cloneOf when romOf is empty.
        follow(m.romOf.empty() ? m.cloneOf : m.romOf);
        for (const std::string& device : m.deviceRefs)
            follow(device);
        state_[i] = result ? State::Yes : State::No;
        return result;
    }

    std::vector<MachineNeeds> machines_;
    std::unordered_map<std::string, size_t> index_;
    std::vector<State> state_;
};

// Archive and folder directories, each read once.
class Directories {
public:
    // Keyed by path; an unreadable place is cached as well, so its failure is met only once per
    // run.
    const ArchiveDirectory& of(const SetLocation& location) {
        auto& slot = read_[location.path];
        if (!slot)
            slot = std::make_unique<ArchiveDirectory>(location.kind == SetLocation::Kind::Folder
                                                          ? ReadFolderDirectory(location.path)
                                                          : ReadArchiveDirectory(location.path));
        return *slot;
    }

private:
    std::unordered_map<std::string, std::unique_ptr<ArchiveDirectory>> read_;
};

struct Outcome {
    // Code 4 is the default, left for a set that has no place and that the catalogue does not
    // know.
    int code = 4;
    std::string size;
    std::string unreadable; // the console line for an archive that cannot be read
};

// The total size of a folder set is the sum of its directory entries' sizes.
std::int64_t totalSize(const ArchiveDirectory& dir) {
    std::int64_t total = 0;
    for (const ArchiveEntry& e : dir.entries)
        total += e.size;
    return total;
}

std::string unreadableLine(const SetLocation& location, const ArchiveDirectory& dir) {
    return location.path + " cannot be read: " + dir.error;
}

// Unreadable gives code 1 plus a console line. A readable archive is sized by its file on disk; if
// that fails the size stays empty and the row keeps its old size text.
Outcome ownPlace(const SetLocation& location, Directories& dirs) {
    const ArchiveDirectory& dir = dirs.of(location);
    if (!dir.readable)
        return {1, {}, unreadableLine(location, dir)};
    if (location.kind == SetLocation::Kind::Folder)
        return {0, RomSizeText(totalSize(dir)), {}};
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(location.path, ec);
    return {0, ec ? std::string() : RomSizeText(static_cast<long long>(bytes)), {}};
}

// A set without a place of its own: its files in the places of the sets it takes ROMs from.
Outcome borrowed(const std::string& set, const FileNeeds& needs, const RompathIndex& rompath, Catalogue& catalogue,
                 Directories& dirs) {
    // Places are kept nearest first, readable ones only; the first unreadable one is kept as the
    // console line.
    std::vector<std::pair<const SetLocation*, const ArchiveDirectory*>> places;
    Outcome outcome;
    for (const std::string& parent : needs.chainOf(set)) {
        const SetLocation* location = rompath.find(parent);
        if (!location)
            continue;
        const ArchiveDirectory& dir = dirs.of(*location);
        if (dir.readable)
            places.emplace_back(location, &dir);
        else if (outcome.unreadable.empty())
            outcome.unreadable = unreadableLine(*location, dir);
    }
    std::int64_t total = 0;
    // Tries each place nearest first, checking the name and then the merge name; the first size of
    // 0 or more counts as found and is added to total. foldersOnly limits disks to folder places.
    auto findFile = [&](const std::string& name, const std::string& merge, bool foldersOnly) {
        for (const auto& [location, dir] : places) {
            if (foldersOnly && location->kind != SetLocation::Kind::Folder)
                continue;
            for (const std::string& candidate : {name, merge}) {
                if (candidate.empty())
                    continue;
                if (const std::int64_t size = dir->sizeOf(candidate); size >= 0) {
                    total += size;
                    return true;
                }
            }
        }
        return false;
    };
    // With no readable place, all starts false and no lookup is made. Each later ROM is skipped
    // once one is missing; nodump and optional ROMs are never required.
    bool all = !places.empty();
    for (const RomFacts& rom : catalogue.roms(set))
        if (all && rom.status != "nodump" && !rom.optional)
            all = findFile(rom.name, rom.merge, false);
    // Disks are looked up only for a machine that needs some: most need none.
    const bool hasDisks = needs.find(set)->neededDisks > 0;
    for (const DiskFacts& disk : hasDisks ? catalogue.disks(set) : std::vector<DiskFacts>())
        if (all && disk.status != "nodump" && !disk.optional)
            all = findFile(disk.name + ".chd", disk.merge.empty() ? std::string() : disk.merge + ".chd", true);
    // Success clears the unreadable line, so a set found in full never reports a parent it could
    // not read. A failure gets code 1 only if some place was unreadable; otherwise it stays 4.
    if (all) {
        outcome.code = 0;
        outcome.size = RomSizeText(total);
        outcome.unreadable.clear();
    } else if (!outcome.unreadable.empty()) {
        outcome.code = 1;
    }
    return outcome;
}

} // namespace

bool RompathIndex::addFolder(const std::string& folder, std::string* errorText) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(fs::path(folder), ec);
    if (ec) {
        if (errorText)
            *errorText = ec.message();
        return false;
    }
    // Each folder's ranks start at three times its order of addition, and the place kind is added
    // on top. Lower ranks win, so an earlier folder always beats a later one, and within a folder
    // the kind's enum value decides.
    const int base = folders_++ * 3;
    // Stops at the first iteration error; sets already indexed stay, and the call returns false
    // with the error text.
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        std::error_code typeError;
        SetLocation location;
        std::string set;
        // If is_directory fails, the entry is treated as a file and judged by its extension.
        if (it->is_directory(typeError)) {
            location.kind = SetLocation::Kind::Folder;
            set = file;
        } else if (endsWith(file, ".zip")) {
            location.kind = SetLocation::Kind::Zip;
            // For example, "pacman.zip" is indexed as the set "pacman".
            set = file.substr(0, file.size() - 4);
        } else if (endsWith(file, ".7z")) {
            location.kind = SetLocation::Kind::SevenZip;
            set = file.substr(0, file.size() - 3);
        } else {
            continue;
        }
        location.path = it->path().string();
        const int rank = base + static_cast<int>(location.kind);
        auto [slot, added] = sets_.try_emplace(set, Found{location, rank});
        if (!added && rank < slot->second.rank)
            slot->second = Found{location, rank};
    }
    if (ec && errorText)
        *errorText = ec.message();
    return !ec;
}

// The pointer refers into sets_ and stays valid only until the index changes.
const SetLocation* RompathIndex::find(const std::string& set) const {
    const auto it = sets_.find(set);
    return it == sets_.end() ? nullptr : &it->second.location;
}

void ApplySetAvailability(GameTable& table, const RompathIndex& rompath, Catalogue& catalogue, Ui& ui) {
    const int sizeColumn = ColumnIndex("RomSize");
    const int romColumn = ColumnIndex("ROM");
    const int statusColumn = ColumnIndex("Status");
    // Every machine's needs are fetched from the catalogue once per call, not once per row.
    FileNeeds needs(catalogue.allNeeds());
    Directories dirs;
    std::vector<std::string> unreadable;
    std::vector<std::string> missing{kRule, "The following romfiles were not found:"};
    for (const int row : RowsWithRomName(table)) {
        const std::string set = table.cell(romColumn, row);
        Outcome outcome;
        // Checked in this order: no file needed gives 0 with "0.00Kb"; then the set's own place;
        // then the parents' places for a known set. An unknown set with no place keeps code 4.
        if (!needs.needsFiles(set))
            outcome = {0, RomSizeText(0), {}};
        else if (const SetLocation* own = rompath.find(set))
            outcome = ownPlace(*own, dirs);
        else if (needs.known(set))
            outcome = borrowed(set, needs, rompath, catalogue, dirs);
        table.setCell(statusColumn, row, std::to_string(outcome.code));
        table.setIcon(row, outcome.code);
        // An empty size leaves the row's earlier size text in place.
        if (!outcome.size.empty())
            table.setCell(sizeColumn, row, outcome.size);
        // Sets sharing a parent's place that cannot be read name it once.
        if (!outcome.unreadable.empty() &&
            std::find(unreadable.begin(), unreadable.end(), outcome.unreadable) == unreadable.end())
            unreadable.push_back(outcome.unreadable);
        if (outcome.code == 4)
            missing.push_back(set);
    }
    missing.push_back("Some of theese games may still reside in other zips, you should run a full verify to get more info.");
    missing.push_back(kRule);
    // The unreadable places are printed before the block of missing sets.
    if (!unreadable.empty())
        ui.appendConsoleLines(unreadable);
    ui.appendConsoleLines(missing);
}

} // namespace zarn
