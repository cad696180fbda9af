// The ROM availability check with today's MAME and the catalogue: a 45,000-row table against a
// rompath of 20,000 zip and 2,000 7z archives, each archive's directory read with libzip or
// libarchive, clones found in their parents' archives; against `ls -R` of the same folders.
#include "bench_support.h"
#include "logic/catalogue_support.h"
#include "logic/test_support.h"

#include "catalogue/catalogue.h"
#include "roms/set_availability.h"
#include "table/game_table.h"


#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace zarn;

namespace {

constexpr int kMachines = 45000;
constexpr int kZips = 20000;
constexpr int kSevenZips = 2000;
constexpr int kRomsPerSet = 4;

std::string setName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "s%05d", i);
    return name;
}
// Every other machine is a clone of the one before it; every 50th needs no file.
bool isClone(int i) { return i % 2 != 0; }
int parentOf(int i) { return i - i % 2; }
bool romless(int i) { return i % 50 == 49; }
std::string romName(int i, int r) { return setName(i) + "." + std::to_string(r); }

// Today's list shape: parents, clones whose ROMs merge into the parent's, machines without ROMs.
void writeList(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fprintf(f, "<?xml version=\"1.0\"?>\n<mame build=\"bench\">\n");
    for (int i = 0; i < kMachines; ++i) {
        std::fprintf(f, "\t<machine name=\"%s\" sourcefile=\"bench.cpp\"", setName(i).c_str());
        if (isClone(i))
            std::fprintf(f, " cloneof=\"%s\" romof=\"%s\"", setName(parentOf(i)).c_str(), setName(parentOf(i)).c_str());
        std::fprintf(f, ">\n\t\t<description>Set %d</description>\n", i);
        for (int r = 0; !romless(i) && r < kRomsPerSet; ++r) {
            std::fprintf(f, "\t\t<rom name=\"%s\"", romName(i, r).c_str());
            if (isClone(i) && r == 0) // one ROM shared with the parent
                std::fprintf(f, " merge=\"%s\"", romName(parentOf(i), 0).c_str());
            std::fprintf(f, " size=\"1024\" crc=\"%08x\"/>\n", i * 8 + r);
        }
        std::fprintf(f, "\t\t<driver status=\"good\" emulation=\"good\" savestate=\"supported\"/>\n\t</machine>\n");
    }
    std::fprintf(f, "</mame>\n");
    std::fclose(f);
}

// A parent's merged archive: its own ROMs and those of its clones.
std::vector<std::string> mergedFiles(int parent) {
    std::vector<std::string> files;
    for (int i = parent; i < parent + 2 && i < kMachines; ++i)
        for (int r = (i == parent ? 0 : 1); !romless(i) && r < kRomsPerSet; ++r)
            files.push_back(romName(i, r));
    return files;
}

// Every file of the set with the same bytes.
std::vector<std::pair<std::string, std::string>> filesWith(const std::vector<std::string>& names,
                                                           const std::string& bytes) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : names)
        files.emplace_back(name, bytes);
    return files;
}

} // namespace

int main() {
    const std::string folder = bench::scratchFolder("set_availability");
    const std::string list = folder + "list.xml";
    writeList(list);
    const std::string cataloguePath = folder + "zarn_catalog.sqlite";
    if (const std::string error = test::BuildCatalogue(list, cataloguePath); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Parents get archives, 20,000 zip then 2,000 7z; the parents after those have none.
    const std::string roms = folder + "roms/";
    const std::string sevenRoms = folder + "more roms/";
    std::filesystem::create_directories(roms);
    std::filesystem::create_directories(sevenRoms);
    const std::string bytes(1024, 'r');
    int parents = 0;
    for (int i = 0; i < kMachines && parents < kZips + kSevenZips; i += 2, ++parents) {
        if (parents < kZips)
            test::writeZip(roms + setName(i) + ".zip", filesWith(mergedFiles(i), bytes), true);
        else
            test::write7z(sevenRoms + setName(i) + ".7z", filesWith(mergedFiles(i), bytes));
    }

    GameTable table;
    table.setRowCount(kMachines + 1);
    for (int r = 1; r <= kMachines; ++r)
        table.setCell(ColumnIndex("ROM"), r, setName(r - 1));
    Catalogue catalogue(cataloguePath);
    bench::QuietUi ui;
    const std::string ls = "ls -R '" + roms + "' '" + sevenRoms + "' > /dev/null";
    // Warm the page cache so both sides read from memory.
    if (std::system(ls.c_str()) != 0)
        return 1;
    const double baseline = bench::bestSeconds(3, [&] {
        if (std::system(ls.c_str()) != 0)
            std::fprintf(stderr, "ls failed\n");
    });
    const double check = bench::bestSeconds(3, [&] {
        RompathIndex rompath;
        rompath.addFolder(roms, nullptr);
        rompath.addFolder(sevenRoms, nullptr);
        ApplySetAvailability(table, rompath, catalogue, ui);
    });
    int found = 0;
    for (int r = 1; r <= kMachines; ++r)
        found += table.cell(ColumnIndex("Status"), r) == "0";
    // Parents with archives and their clones, and every machine that needs no file.
    if (found < (kZips + kSevenZips) * 2 * 9 / 10) {
        std::fprintf(stderr, "only %d sets found\n", found);
        return 1;
    }
    bench::reportRatio("set-availability-22k-archives", check, baseline);
    bench::reportValue("set-availability-found", found, "sets");
    std::filesystem::remove_all(folder);
    return 0;
}
