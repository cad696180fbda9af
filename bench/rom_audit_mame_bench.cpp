// The ROM set audit over a rompath generated from Debian's MAME's own list: one archive for every
// machine that is not a device, holding the set's own ROM names (the split layout) with a few
// bytes of generated content each, every tenth set a 7z. The full audit (the middle of three runs)
// against `mame -verifyroms` on the same folder in the same run; then the audit again with nothing
// changed, and once more with a new catalogue, from the remembered directories. MAME verifies every set (about half a minute); with
// ZARN_BENCH_MAME_SAMPLE=N it verifies a fixed random sample of N sets and its time is scaled to
// all of them, which overstates it: MAME's start-up is scaled too.
// The list is cached beside this program. Prints a note and nothing else without MAME.
#include "bench_support.h"
#include "logic/catalogue_support.h"
#include "logic/test_support.h"

#include "catalogue/catalogue.h"
#include "core/local_time.h"
#include "core/local_time.h"
#include "roms/audit_memory.h"
#include "roms/audit_run.h"
#include "roms/set_availability.h"

#include <zip.h>

#include <unistd.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

using namespace zarn;
namespace fs = std::filesystem;

namespace {

const std::string kMame = "/usr/games/mame";
constexpr size_t kContentBytes = 16; // of each ROM; its listed size would make the folder huge

double secondsOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string listPath() {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string list = (self.parent_path() / "mame_list.xml").string();
    if (!fs::exists(list)) {
        const std::string command = kMame + " -listxml > '" + list + ".part' && mv '" + list + ".part' '" + list + "'";
        if (std::system(command.c_str()) != 0)
            return {};
    }
    return list;
}

std::string contentOf(const RomFacts& rom) {
    std::string bytes = rom.name + "/" + std::to_string(rom.size);
    bytes.resize(std::min<size_t>(kContentBytes, static_cast<size_t>(std::max<std::int64_t>(rom.size, 1))), '.');
    return bytes;
}

using Files = std::vector<std::pair<std::string, std::string>>;

void writeZip(const std::string& path, const Files& files) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : files) {
        void* copy = std::malloc(bytes.size());
        std::memcpy(copy, bytes.data(), bytes.size());
        zip_file_add(zip, name.c_str(), zip_source_buffer(zip, copy, bytes.size(), 1), ZIP_FL_OVERWRITE);
    }
    zip_close(zip);
}

// One archive per set holding its own dumped ROMs; returns the sets written.
int writeRompath(Catalogue& catalogue, const std::vector<std::string>& sets, const std::string& roms) {
    int written = 0;
    for (size_t i = 0; i < sets.size(); ++i) {
        Files files;
        for (const RomFacts& rom : catalogue.roms(sets[i]))
            if (rom.merge.empty() && rom.status != "nodump" &&
                std::none_of(files.begin(), files.end(), [&](const auto& f) { return f.first == rom.name; }))
                files.emplace_back(rom.name, contentOf(rom));
        if (files.empty())
            continue;
        if (i % 10 == 9)
            test::write7z(roms + sets[i] + ".7z", files);
        else
            writeZip(roms + sets[i] + ".zip", files);
        ++written;
    }
    return written;
}

// MAME's -verifyroms over the given sets, in batches that keep the command line short.
double mameVerify(const std::string& roms, const std::vector<std::string>& sets) {
    return secondsOf([&] {
        for (size_t start = 0; start < sets.size(); start += 2000) {
            std::string command = kMame + " -rompath '" + roms + "' -verifyroms";
            for (size_t i = start; i < std::min(sets.size(), start + 2000); ++i)
                command += " " + sets[i];
            command += " > /dev/null 2>&1";
            // MAME answers 2 when some set is bad or missing, as all are here.
            const int status = std::system(command.c_str());
            if (status == -1)
                std::fprintf(stderr, "MAME could not be run\n");
        }
    });
}

} // namespace

int main() {
    SettleLocalTimeZone(); // as the program does at start
    SettleLocalTimeZone(); // as the program does at start
    if (!fs::exists(kMame)) {
        std::printf("bench rom_audit_mame: skipped, %s is not installed\n", kMame.c_str());
        return 0;
    }
    const std::string list = listPath();
    if (list.empty()) {
        std::fprintf(stderr, "%s -listxml failed\n", kMame.c_str());
        return 1;
    }
    const std::string folder = bench::scratchFolder("rom_audit_mame");
    const std::string cataloguePath = folder + "zarn_catalog.sqlite";
    if (const std::string error = test::BuildCatalogue(list, cataloguePath); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Catalogue catalogue(cataloguePath);
    std::vector<std::string> sets;
    for (const MachineFlags& m : catalogue.allFlags())
        if (!m.isDevice)
            sets.push_back(m.name);
    const std::string roms = folder + "roms/";
    fs::create_directories(roms);
    const int archives = writeRompath(catalogue, sets, roms);
    // The rompath reaches the disk before anything is timed, as a collection has long since.
    ::sync();
    bench::reportValue("rom_audit_mame_sets", static_cast<double>(sets.size()), "sets");
    bench::reportValue("rom_audit_mame_archives", archives, "archives");

    const std::string memory = folder + kAuditMemoryFileName;
    // As the command does it: the rompath folder listed, then every set audited.
    const auto audit = [&] {
        RompathIndex rompath;
        rompath.addFolder(roms, nullptr);
        return AuditSets(cataloguePath, rompath, sets, nullptr, nullptr, memory);
    };
    // The full audit three times, each with nothing remembered, and the middle time kept: a single
    // run on a shared machine can be off by a quarter either way.
    AuditResults first;
    std::vector<double> fullTimes;
    for (int run = 0; run < 3; ++run) {
        fs::remove(memory);
        fullTimes.push_back(
            secondsOf([&] { first = audit(); }));
    }
    std::sort(fullTimes.begin(), fullTimes.end());
    const double full = fullTimes[1];
    std::printf("bench note: full audits took %.3f, %.3f and %.3f s\n", fullTimes[0], fullTimes[1], fullTimes[2]);
    AuditResults again;
    const double repeated = secondsOf([&] { again = audit(); });
    if (!first.complete || first.reads < archives || again.reads != 0) {
        std::fprintf(stderr, "audit read %d then %d of %d archives\n", first.reads, again.reads, archives);
        return 1;
    }
    // As after a refresh: the catalogue is new, every directory is remembered.
    fs::last_write_time(cataloguePath, fs::last_write_time(cataloguePath) + std::chrono::seconds(1));
    AuditResults recalled;
    const double fromMemory = secondsOf([&] { recalled = audit(); });
    if (recalled.reads != 0) {
        std::fprintf(stderr, "the audit after a new catalogue read %d archives\n", recalled.reads);
        return 1;
    }
    const double resident = bench::residentMegabytes();

    // MAME over a fixed random sample (or all), scaled to every set.
    const char* sampleEnv = std::getenv("ZARN_BENCH_MAME_SAMPLE");
    const size_t sample = sampleEnv ? std::strtoul(sampleEnv, nullptr, 10) : 0;
    std::vector<std::string> verified = sets;
    if (sample > 0 && sample < sets.size()) {
        std::shuffle(verified.begin(), verified.end(), std::mt19937(251));
        verified.resize(sample);
    }
    const double mame = mameVerify(roms, verified) * static_cast<double>(sets.size()) /
                        static_cast<double>(verified.size());
    if (verified.size() < sets.size())
        std::printf("bench note: MAME verified %zu random sets; its time is scaled to %zu\n", verified.size(),
                    sets.size());
    bench::reportRatio("rom_audit_mame_full_vs_verifyroms", full, mame);
    bench::reportValue("rom_audit_mame_speedup", full > 0 ? mame / full : 0, "x");
    bench::reportRatio("rom_audit_mame_unchanged", repeated, full);
    bench::reportRatio("rom_audit_mame_new_catalogue", fromMemory, full);
    bench::reportValue("rom_audit_mame_resident", resident, "MB");
    fs::remove_all(folder);
    return 0;
}
