// The whole list refresh with Debian's MAME (its run through RunCaptured, the import, the save)
// against `mame -listxml > file` alone, taken in turns in the same run so that both see the same
// machine. Prints nothing but a note when /usr/games/mame is missing.
#include "bench_support.h"

#include "core/context.h"
#include "core/ui.h"
#include "mame/list_import.h"
#include "mame/mame_capabilities.h"
#include "mame/list_refresh.h"
#include "mame/run_captured.h"
#include "table/carry_over.h"
#include "table/table_file.h"

#include <QCoreApplication>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace zarn;

namespace {

const std::string kMame = "/usr/games/mame";
// MAME's own run varies by half a second from run to run; the best of three of each side.
constexpr int kRounds = 3;

// What "Read GameInfo from mame" does once the user said Yes.
// importSeconds gets the time from MAME's end to the saved table.
int refresh(const AppContext& ctx, GameTable& table, Ui& ui, double& importSeconds) {
    const MameCapabilities& mame = ProbeMame(kMame);
    CapturedRun run;
    run.executable = kMame;
    run.arguments = ListArgumentsFor(mame);
    run.captureFileName = kGameListCapture;
    run.limitSeconds = ListLimitSecondsFor(mame);
    RunEnd end;
    run.end = &end;
    if (RunCaptured(run, ctx, ui) != RunOutcome::Finished)
        return -1;
    const auto importStart = std::chrono::steady_clock::now();
    const std::string capture = CapturePath(run, ctx);
    // Read beside the table, taken only when whole, with the user's data of the table before.
    GameTable fresh;
    fresh.clearGameRows();
    GameListParser parser(fresh);
    if (!ParseCaptureFile(capture, parser))
        return -1;
    if (!IncompleteListMessage(end, parser.listClosed(), parser.rowsWritten(), ctx.tableDataPath(), capture).empty())
        return -1;
    std::remove(capture.c_str());
    CarryOverUserData(table, fresh, true);
    table.rows() = std::move(fresh.rows());
    SaveTableData(table, ctx, ui);
    table.appendRow();
    importSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - importStart).count();
    return parser.rowsWritten();
}

} // namespace

int main(int argc, char** argv) {
    if (!std::filesystem::exists(kMame)) {
        std::fprintf(stderr, "real_mame_refresh_bench: %s is missing, nothing measured\n", kMame.c_str());
        return 0;
    }
    QCoreApplication app(argc, argv);
    const std::string folder = bench::scratchFolder("real_mame_refresh");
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
    double baseline = 1e30, whole = 1e30, import = 1e30;
    ProbeMame(kMame); // asked once per run of the program, before its first refresh
    for (int round = 0; round < kRounds; ++round) {
        baseline = std::min(baseline, bench::bestSeconds(1, [&] {
            if (std::system(plain.c_str()) != 0)
                std::fprintf(stderr, "mame -listxml failed\n");
        }));
        double importSeconds = 0;
        whole = std::min(whole, bench::bestSeconds(1, [&] { rows = refresh(ctx, table, ui, importSeconds); }));
        import = std::min(import, importSeconds);
        std::filesystem::current_path(cwd);
    }
    if (rows < 1) {
        std::fprintf(stderr, "the refresh failed\n");
        return 1;
    }
    bench::reportRatio("real-mame-refresh", whole, baseline);
    bench::reportValue("real-mame-refresh-import", import * 1000, "ms");
    bench::reportValue("real-mame-refresh-rows", rows, "rows");
    bench::reportValue("real-mame-refresh-memory", bench::residentMegabytes(), "MB");
    std::filesystem::remove_all(folder);
    return 0;
}
