// The machine catalogue with Debian's MAME: the whole refresh with the catalogue against
// `mame -listxml > file` alone (taken in turns in the same run), the catalogue's own share of the
// import, its size, reading the flags of every machine, and looking one machine up. Prints nothing
// but a note when /usr/games/mame is missing.
#include "bench_support.h"

#include "core/context.h"
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/list_stamp.h"
#include "mame/list_import.h"
#include "mame/mame_capabilities.h"
#include "mame/run_captured.h"
#include "table/table_file.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

using namespace zarn;

namespace {

const std::string kMame = "/usr/games/mame";
constexpr int kRounds = 3;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The import of a capture as "Read GameInfo from mame" does it, with or without the catalogue.
int import(const std::string& capture, const AppContext& ctx, GameTable& table, Ui& ui, bool withCatalogue) {
    table.clearGameRows();
    GameListParser parser(table);
    CatalogueWriter catalogue;
    if (withCatalogue && catalogue.begin(ctx.programDir + kCatalogueFileName))
        parser.setLineSink(&catalogue);
    if (!ParseCaptureFile(capture, parser))
        return -1;
    if (withCatalogue)
        catalogue.setListStamp(ListStampOf(table));
    if (withCatalogue && !catalogue.commit()) {
        std::fprintf(stderr, "%s\n", catalogue.error().c_str());
        return -1;
    }
    SaveTableData(table, ctx, ui);
    table.appendRow();
    return parser.rowsWritten();
}

// The whole refresh: MAME's run through RunCaptured, then the import with the catalogue.
int refresh(const AppContext& ctx, GameTable& table, Ui& ui, bool keepCapture) {
    const MameCapabilities& mame = ProbeMame(kMame);
    CapturedRun run;
    run.executable = kMame;
    run.arguments = ListArgumentsFor(mame);
    run.captureFileName = kGameListCapture;
    run.limitSeconds = ListLimitSecondsFor(mame);
    if (RunCaptured(run, ctx, ui) != RunOutcome::Finished)
        return -1;
    const std::string capture = CapturePath(run, ctx);
    const int rows = import(capture, ctx, table, ui, true);
    if (!keepCapture)
        std::remove(capture.c_str());
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::filesystem::exists(kMame)) {
        std::fprintf(stderr, "catalogue_bench: %s is missing, nothing measured\n", kMame.c_str());
        return 0;
    }
    QCoreApplication app(argc, argv);
    const std::string folder = bench::scratchFolder("catalogue");
    AppContext ctx;
    ctx.programDir = folder + "program/";
    ctx.tempDir = folder + "temp/";
    ctx.programName = "zarn";
    std::filesystem::create_directories(ctx.programDir);
    std::filesystem::create_directories(ctx.tempDir);
    const std::string plain = "'" + kMame + "' -listxml > '" + folder + "plain.xml' 2>/dev/null";
    const std::filesystem::path cwd = std::filesystem::current_path();

    bench::QuietUi ui;
    GameTable table;
    int rows = 0;
    double baseline = 1e30, whole = 1e30;
    ProbeMame(kMame);
    for (int round = 0; round < kRounds; ++round) {
        baseline = std::min(baseline, bench::bestSeconds(1, [&] {
            if (std::system(plain.c_str()) != 0)
                std::fprintf(stderr, "mame -listxml failed\n");
        }));
        const bool last = round == kRounds - 1;
        whole = std::min(whole, bench::bestSeconds(1, [&] { rows = refresh(ctx, table, ui, last); }));
        std::filesystem::current_path(cwd);
    }
    if (rows < 1) {
        std::fprintf(stderr, "the refresh failed\n");
        return 1;
    }
    bench::reportRatio("catalogue-refresh", whole, baseline);

    // The catalogue's share of the import: the same capture read without it and with it.
    const std::string capture = ctx.tempDir + kGameListCapture;
    double without = 1e30, with = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        import(capture, ctx, table, ui, false);
        without = std::min(without, secondsSince(start));
        start = std::chrono::steady_clock::now();
        import(capture, ctx, table, ui, true);
        with = std::min(with, secondsSince(start));
    }
    bench::reportRatio("catalogue-import", with, without);
    const std::string path = ctx.programDir + kCatalogueFileName;
    bench::reportValue("catalogue-size", static_cast<double>(std::filesystem::file_size(path)) / 1e6, "MB");

    // Start-up: open the catalogue and read every machine's flags.
    size_t machines = 0;
    const double flags = bench::bestSeconds(5, [&] {
        Catalogue catalogue(path);
        machines = catalogue.allFlags().size();
    });
    bench::reportValue("catalogue-flags-" + std::to_string(machines), flags * 1000, "ms");

    // Selection: one machine's facts, ROMs and disks, for machines picked at random.
    Catalogue catalogue(path);
    const std::vector<MachineFlags> all = catalogue.allFlags();
    std::mt19937 rng(251);
    constexpr int kLookups = 2000;
    size_t found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLookups; ++i) {
        const std::string& name = all[rng() % all.size()].name;
        found += catalogue.machine(name).has_value();
        found += catalogue.roms(name).size() + catalogue.disks(name).size();
    }
    bench::reportValue("catalogue-lookup", secondsSince(start) * 1e6 / kLookups, "us");
    if (found < kLookups) {
        std::fprintf(stderr, "lookups found too little\n");
        return 1;
    }
    std::filesystem::remove_all(folder);
    return 0;
}
