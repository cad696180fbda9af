#include "mame/list_import_command.h"

#include "core/context.h"
#include "core/error.h"
#include "core/game_grid.h"
#include "core/paths.h"
#include "core/work_scope.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/list_stamp.h"
#include "mame/extract_window.h"
#include "mame/list_import.h"
#include "mame/list_refresh.h"
#include "mame/mame_capabilities.h"
#include "mame/run_captured.h"
#include "settings/path_settings.h"
#include "table/carry_over.h"
#include "table/game_table_model.h"
#include "table/table_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace zarn {

namespace {

// The table whose user data a refresh keeps: the one on screen, or, before any was loaded (the
// start-up refresh), the one in zarn_data.dat, read into saved.
const GameTable& userDataSource(GameGrid& grid, const AppContext& ctx, Ui& ui, GameTable& saved) {
    const int rom = ColumnIndex("ROM");
    for (int row = 1; row < grid.table().rowCount(); ++row) {
        if (!grid.table().cell(rom, row).empty())
            return grid.table();
    }
    const std::string path = ctx.tableDataPath();
    if (entryKind(path) != EntryKind::File)
        return saved;
    try {
        LoadTableData(path, saved);
    } catch (const std::exception& e) {
        ui.appendConsoleLine(std::string(e.what()) + " - no play counts kept");
        saved = GameTable();
    }
    return saved;
}

// Puts the new list in place of the old table, with what the user's table knew about each game.
// Returns the status text asking for a new ROM check when old results were not kept, or empty.
std::string takeNewList(GameGrid& grid, const AppContext& ctx, Ui& ui, GameTable& fresh,
                        const std::string& newVersion) {
    const std::string oldVersion = LoadTableMameVersion(ctx);
    const bool sameMame = !newVersion.empty() && newVersion == oldVersion;
    GameTable saved;
    const CarryOverReport kept = CarryOverUserData(userDataSource(grid, ctx, ui, saved), fresh, sameMame);
    grid.model().bulkChange([&] { grid.table().rows() = std::move(fresh.rows()); });
    // Whole rows moved in: the table now differs from its file until the save below.
    grid.table().setModified(true);
    if (const std::string line = CarryOverLine(kept); !line.empty())
        ui.appendConsoleLine(line);
    if (kept.romResultsDropped == 0)
        return {};
    const std::string again = RomCheckAgainText(oldVersion, newVersion);
    ui.appendConsoleLine(again);
    return again;
}

// The refresh's last steps once the list proved whole: the table, its layout and its file.
void useNewList(GameGrid& grid, const AppContext& ctx, Ui& ui, GameTable& fresh, const std::string& version) {
    const std::string checkAgain = takeNewList(grid, ctx, ui, fresh, version);
    grid.applyColumnLayout();
    grid.setTableReady(true);
    ui.setStatus(0, "");
    // The version belongs to the table in the file; a read-only file keeps its old table.
    const bool saving = !isReadOnlyFile(ctx.tableDataPath());
    grid.saveTable();
    if (saving) {
        try {
            SaveTableMameVersion(ctx, version);
        } catch (const Error& e) {
            ui.appendConsoleLine(e.what());
        }
    }
    if (!checkAgain.empty())
        ui.setStatus(0, checkAgain);
    ui.appendConsoleLine("Parsing Completed");
    ui.appendConsoleLine(std::string(17, '-'));
    // Not in the file just written; a later save writes it as a row without cells. It holds nothing
    // to save, so it leaves the table as saved as it was.
    const bool modified = grid.table().modified();
    grid.model().bulkChange([&] { grid.table().appendRow(); });
    grid.table().setModified(modified);
}

// MAME's own words about what went wrong, where the user looks when told to check the console.
void showErrorOutput(Ui& ui, const RunEnd& end) {
    if (!end.errorOutput.empty())
        ui.appendConsoleLines(ErrorOutputLines(end));
}

// Every way out short of a new table leaves TableReady as it was.
class ReadyBack {
public:
    explicit ReadyBack(GameGrid& grid) : grid_(grid), ready_(grid.tableReady()) { grid_.setTableReady(false); }
    ~ReadyBack() {
        if (keep_)
            grid_.setTableReady(ready_);
    }
    void release() { keep_ = false; }

private:
    GameGrid& grid_;
    bool ready_;
    bool keep_ = true;
};

} // namespace

void ListImport::readGameList(std::optional<int> limitSeconds) {
    if (!ui_.askYesNo("Clear all table data and refresh the list of the emulated games from the mame "
                       "executalbe (5-15 seconds) ?"))
        return;
    const std::string executable = settings_.paths().executable;
    if (entryKind(executable) != EntryKind::File) {
        ui_.setStatus(0, "Please select the mame executable (Settings Menu)");
        return;
    }

    const MameCapabilities& mame = ProbeMame(executable);
    const int mameLimit = ListLimitSecondsFor(mame);
    const int limit = limitSeconds.value_or(mameLimit);
    const std::string limitText = std::to_string(mameLimit) + " second timeout";

    TExtractForm& window = window_;
    ReadyBack readyBack(grid_);
    WorkScope work(ui_, CursorKind::Normal);
    work.lock(host_, LongWork::Refresh).show(window);
    window.showListing("1. Extracting Game Info  (" + limitText + ") in", ctx_.tempDir + kGameListCapture);

    RunEnd end;
    CapturedRun run;
    run.executable = executable;
    run.arguments = ListArgumentsFor(mame);
    run.captureFileName = kGameListCapture;
    run.consoleTitle = "MAME";
    run.limitSeconds = limit;
    run.end = &end;
    const std::string capture = CapturePath(run, ctx_);
    const bool startable = LooksStartable(executable);
    const RunOutcome outcome = RunCaptured(run, ctx_, ui_);
    showErrorOutput(ui_, end);
    // Otherwise the empty capture below would be all the user learns.
    if (!startable)
        ui_.appendConsoleLine("MAME could not be started: " + executable);
    if (outcome == RunOutcome::Stopped) {
        ui_.appendConsoleLine("Refresh stopped; the table was left as it was");
        ui_.appendConsoleLine(std::string(26, '-'));
        return;
    }
    if (outcome == RunOutcome::TimedOut) {
        // The capture stays for a look at what MAME printed before it hung.
        ui_.setStatus(0, limitText + " occured while executing \"" + executable + " -listxml");
        ui_.appendConsoleLine(limitText + " occured");
        ui_.appendConsoleLine(std::string(26, '-'));
        return;
    }

    std::error_code sizeError;
    if (entryKind(capture) != EntryKind::File) {
        ui_.showMessage(capture + " doesn't exist - operation failed - check console.");
        return;
    }
    if (std::filesystem::file_size(capture, sizeError) == 0 && !sizeError) {
        if (end.started && !end.clean())
            ui_.appendConsoleLine("MAME ended with " + RunEndText(end));
        ui_.showMessage(capture + " is empty - operation failed - check console.");
        std::remove(capture.c_str());
        return;
    }

    ui_.appendConsoleLine("Parsing Game Info");
    window.showParsing(5000);

    CaptureReader reader;
    int error = 0;
    if (!reader.open(capture, &error)) {
        ui_.showMessage(systemErrorText(error));
        return;
    }

    // The list is read beside the table, which stays as it is until the list proves whole.
    GameTable fresh;
    fresh.setColumnCount(grid_.table().columnCount());
    fresh.clearGameRows();
    GameListParser parser(fresh, [&window](int games) { window.setGamesRead(games); });
    window.setGamesRead(0);
    // The machine catalogue is filled in the same pass, into a file of its own that replaces the
    // old catalogue only when the list proves whole. The table and its catalogue are one: a list
    // whose catalogue cannot be written is not taken.
    const std::string cataloguePath = ctx_.dataFilePath(kCatalogueFileName);
    const auto catalogueFailed = [&](const CatalogueWriter& writer) {
        work.closeScreen();
        ui_.showMessage(CatalogueNotWrittenMessage(std::filesystem::path(cataloguePath).parent_path().string(),
                                                   writer.error(), ctx_.tableDataPath()));
        std::remove(capture.c_str());
    };
    CatalogueWriter catalogue;
    if (!catalogue.begin(cataloguePath)) {
        reader.close();
        catalogueFailed(catalogue);
        return;
    }
    parser.setLineSink(&catalogue);
    parser.parseAll(reader);
    reader.close();

    const std::string incomplete = IncompleteListMessage(end, parser.listClosed(), parser.rowsWritten(),
                                                         ctx_.tableDataPath(), capture);
    if (!incomplete.empty()) {
        catalogue.discard();
        work.closeScreen();
        ui_.appendConsoleLine(incomplete);
        ui_.appendConsoleLine(std::string(26, '-'));
        ui_.showMessage(incomplete);
        return;
    }
    catalogue.setListStamp(ListStampOf(fresh));
    if (!catalogue.commit()) {
        catalogueFailed(catalogue);
        return;
    }
    if (const int leftOut = parser.gamesLeftOut(); leftOut > 0)
        ui_.appendConsoleLine(std::to_string(leftOut) + (leftOut == 1 ? " game" : " games") +
                               " left out: the table holds at most " + std::to_string(kMaxTableRows) + " rows");
    std::remove(capture.c_str());

    std::string version = MameVersionOfBuild(parser.build());
    if (version.empty())
        version = mame.version;
    readyBack.release();
    work.closeScreen();
    useNewList(grid_, ctx_, ui_, fresh, version);
}

} // namespace zarn

