#pragma once

#include "catalogue/machine_facts.h"
#include "catalogue/sqlite_db.h"

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// How a catalogue file stands when it is opened.
enum class CatalogueState {
    Ready,   // read as it should be
    Missing, // no file (no list read yet)
    Old,     // written by another version of the program
    Damaged, // not a catalogue, or broken
};

// The reader of the machine catalogue. Nothing here ever stops the program: a catalogue that is
// missing, old or damaged reads as no facts at all, and problem() says why. A query that finds
// the file damaged turns the state to Damaged.
class Catalogue {
public:
    Catalogue() = default;
    // Opens the catalogue at path for reading.
    explicit Catalogue(const std::string& path) { open(path); }

    CatalogueState open(const std::string& path);
    void close();
    CatalogueState state() const { return state_; }
    bool ready() const { return state_ == CatalogueState::Ready; }
    // Why the catalogue cannot be read, naming the file; empty when it is ready.
    const std::string& problem() const { return problem_; }
    const std::string& path() const { return path_; }
    // The MAME build whose list made it, e.g. "0.251 (unknown)", and whether the list was MAME
    // 0.87's shape.
    const std::string& build() const { return build_; }
    bool oldShape() const { return oldShape_; }
    // The identity of the game list it was made with (see ListStampOf).
    const std::string& listStamp() const { return listStamp_; }

    std::optional<MachineFacts> machine(std::string_view name);
    // The sets a machine takes ROMs from, nearest first: its romof (or, without one, its
    // cloneof), that set's, and so on. A loop in the list ends the chain.
    std::vector<std::string> parentChain(std::string_view name);
    std::vector<RomFacts> roms(std::string_view name);
    std::vector<DiskFacts> disks(std::string_view name);
    // Every machine in the list's order, devices included.
    std::vector<MachineFlags> allFlags();
    std::vector<MachineNeeds> allNeeds();
    // Every machine with its ROMs and disks in the list's order, read in one pass; the ROMs without
    // their SHA1 and BIOS names, which an audit of CRCs does not need. Nothing once *abandon is set.
    std::vector<MachineFiles> allFiles(const std::atomic<bool>* abandon = nullptr);

private:
    bool damaged(const std::string& what);
    bool prepare();

    sql::Db db_;
    sql::Statement byName_, romsOf_, disksOf_, parentOf_;
    CatalogueState state_ = CatalogueState::Missing;
    std::string path_;
    std::string problem_;
    std::string build_;
    bool oldShape_ = false;
    std::string listStamp_;
};

} // namespace zarn
