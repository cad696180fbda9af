// The ROM set audit over a generated rompath: 20,000 sets of 4 ROMs each, one archive per set,
// every tenth a 7z (whose CRCs must be hashed from the data), clones split from their parents;
// against the availability check, which reads the same directories without CRCs.
#include "bench_support.h"
#include "logic/catalogue_support.h"
#include "logic/test_support.h"

#include "catalogue/catalogue.h"
#include "roms/audit_run.h"
#include "roms/set_availability.h"
#include "table/game_table.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

using namespace zarn;

namespace {

constexpr int kSets = 20000;
constexpr int kRomsPerSet = 4;
constexpr int kRomSize = 512;

std::string setName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "a%05d", i);
    return name;
}
std::string romName(int i, int r) { return setName(i) + "." + std::to_string(r); }
// Each ROM is 512 copies of one letter, chosen by (i * 7 + r) % 26, followed by its own name, so
// no two ROMs share bytes or CRC. For example, i = 1 and r = 2 give 'j' (index 9) and then
// "a00001.2", which makes 520 bytes.
std::string romBytes(int i, int r) { return std::string(kRomSize, static_cast<char>('a' + (i * 7 + r) % 26)) + romName(i, r); }
// The CRC is taken with zlib seeded at 0, so the crc written into the list matches what the audit
// computes from archive data.
unsigned long crcOf(const std::string& bytes) {
    return crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

void writeList(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fprintf(f, "<?xml version=\"1.0\"?>\n<mame build=\"bench\">\n");
    for (int i = 0; i < kSets; ++i) {
        std::fprintf(f, "\t<machine name=\"%s\" sourcefile=\"bench.cpp\"", setName(i).c_str());
        // Odd sets are clones of the set before them, yet each lists only its own four ROMs with
        // no merge attribute, so every archive must hold all of its set's ROMs.
        if (i % 2)
            std::fprintf(f, " cloneof=\"%s\" romof=\"%s\"", setName(i - 1).c_str(), setName(i - 1).c_str());
        std::fprintf(f, ">\n\t\t<description>Set %d</description>\n", i);
        for (int r = 0; r < kRomsPerSet; ++r)
            std::fprintf(f, "\t\t<rom name=\"%s\" size=\"%zu\" crc=\"%08lx\"/>\n", romName(i, r).c_str(),
                         romBytes(i, r).size(), crcOf(romBytes(i, r)));
        std::fprintf(f, "\t</machine>\n");
    }
    std::fprintf(f, "</mame>\n");
    std::fclose(f);
}

void writeSet(const std::string& folder, int i) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int r = 0; r < kRomsPerSet; ++r)
        files.emplace_back(romName(i, r), romBytes(i, r));
    // Sets 9, 19, 29 and so on are stored as 7z, and the other nine in ten as zip.
    if (i % 10 == 9)
        test::write7z(folder + setName(i) + ".7z", files);
    else
        test::writeZip(folder + setName(i) + ".zip", files, true);
}

} // namespace

int main() {
    const std::string folder = bench::scratchFolder("rom_audit");
    const std::string list = folder + "list.xml";
    writeList(list);
    const std::string cataloguePath = folder + "zarn_catalog.sqlite";
    if (const std::string error = test::BuildCatalogue(list, cataloguePath); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string roms = folder + "roms/";
    std::filesystem::create_directories(roms);
    for (int i = 0; i < kSets; ++i)
        writeSet(roms, i);
    std::vector<std::string> sets;
    GameTable table;
    // Row 0 holds no set, so the names fill rows 1 to kSets.
    table.setRowCount(kSets + 1);
    for (int i = 0; i < kSets; ++i) {
        sets.push_back(setName(i));
        table.setCell(ColumnIndex("ROM"), i + 1, sets.back());
    }
    RompathIndex rompath;
    // The folder is listed once, outside the timed runs, so each audit reuses that listing.
    rompath.addFolder(roms, nullptr);
    int good = 0;
    const double audit = bench::bestSeconds(3, [&] {
        const AuditResults results = AuditSets(cataloguePath, rompath, sets, nullptr, nullptr);
        // The count is reset in every run, so the check below sees only the last run.
        good = 0;
        for (const SetVerdict& v : results.verdicts)
            good += v.code == 0;
    });
    // Every verdict must have code 0, or no ratio is reported.
    if (good != kSets) {
        std::fprintf(stderr, "only %d of %d sets audited good\n", good, kSets);
        return 1;
    }
    Catalogue catalogue(cataloguePath);
    bench::QuietUi ui;
    const double availability = bench::bestSeconds(3, [&] { ApplySetAvailability(table, rompath, catalogue, ui); });
    bench::reportRatio("rom_audit_20000_sets", audit, availability);
    bench::reportValue("rom_audit_resident", bench::residentMegabytes(), "MB");
    std::filesystem::remove_all(folder);
    return 0;
}
