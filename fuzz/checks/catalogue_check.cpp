/*
 * Writes the fuzz input to a scratch database file, opens a Catalogue on it, and checks that it
 * either fails cleanly or answers every query consistently. A catalogue that is not ready must
 * give a problem naming the path and no flags, facts or ROMs. A ready one must give equal counts
 * of needs and flags, and consistent lookups for up to 40 listed machines plus two fixed names.
 * The catalogue lives in its own block so it is closed before the file is removed.
 */
#include "catalogue_check.h"

#include "catalogue/catalogue.h"
#include "catalogue/machine_summary.h"
#include "check.h"

#include <cstdio>
#include <string>

namespace zarn::fuzz {

namespace {

// Not ready means a message that names the file, and no facts at all.
void checkNotReady(Catalogue& catalogue, const std::string& path) {
    ZARN_CHECK(catalogue.problem().find(path) != std::string::npos, catalogue.problem());
    ZARN_CHECK(!catalogue.machine("pacman"), "facts from a catalogue that is not ready");
    ZARN_CHECK(catalogue.roms("pacman").empty(), "ROMs from a catalogue that is not ready");
    ZARN_CHECK(catalogue.allFlags().empty(), "flags from a catalogue that is not ready");
}

} // namespace

void checkCatalogueFile(std::string_view bytes) {
    const std::string path = scratchPath("catalog.sqlite");
    writeFile(path, bytes);
    {
        Catalogue catalogue(path);
        if (!catalogue.ready()) {
            // The file was written just above, so only a state other than Missing may explain the
            // failure.
            ZARN_CHECK(catalogue.state() != CatalogueState::Missing, "a file that is there reads as missing");
            checkNotReady(catalogue, path);
        } else {
            ZARN_CHECK(catalogue.problem().empty(), catalogue.problem());
            const std::vector<MachineFlags> flags = catalogue.allFlags();
            const std::vector<MachineNeeds> needs = catalogue.allNeeds();
            // Readiness is asked again because the two full reads above may have turned the
            // catalogue not ready, and then the counts need not match.
            ZARN_CHECK(!catalogue.ready() || needs.size() == flags.size(),
                       std::to_string(needs.size()) + " needs, " + std::to_string(flags.size()) + " flags");
            // A few machines from the list, and one that is surely not in it.
            std::vector<std::string> names = {"no such machine", "pacman"};
            for (size_t i = 0; i < flags.size() && i < 40; ++i)
                names.push_back(flags[i].name);
            for (const std::string& name : names) {
                // A failing query may end readiness partway through the list; the remaining
                // lookups are skipped and the not-ready rules are checked after the loop.
                if (!catalogue.ready())
                    break;
                const std::optional<MachineFacts> facts = catalogue.machine(name);
                const std::vector<RomFacts> roms = catalogue.roms(name);
                const std::vector<DiskFacts> disks = catalogue.disks(name);
                const std::vector<std::string> chain = catalogue.parentChain(name);
                // A chain longer than every machine plus the starting name must repeat a machine:
                // with 3 machines, 4 entries at most, so a loop in parent links fails here.
                ZARN_CHECK(chain.size() <= flags.size() + 1, "the parent chain runs round");
                if (facts) {
                    ZARN_CHECK(facts->name == name, facts->name);
                    ZARN_CHECK(!MachineSummary(*facts).empty() || facts->isDevice, name);
                }
            }
            if (!catalogue.ready())
                checkNotReady(catalogue, path);
        }
    }
    // Runs after the block has destroyed the catalogue, so the file is no longer held open.
    std::remove(path.c_str());
}

} // namespace zarn::fuzz
