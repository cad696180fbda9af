#include "mame/list_import_handlers.h"

#include "core/error.h"
#include "app/long_work.h"
#include "app/main_window.h"
#include "core/paths.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_writer.h"
#include "mame/extract_window.h"
#include "mame/list_import.h"
#include "mame/list_refresh.h"
#include "mame/mame_capabilities.h"
#include "mame/run_captured.h"
#include "table/carry_over.h"
#include "table/game_table_model.h"
#include "table/table_file.h"

#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableView>
#include <QToolBar>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// Disables what takes the main window's input (menus, tool bar, table) rather than the window
// itself, because disabling a window also disables the windows it owns, and the console and the
// progress window must stay usable meanwhile.
void setMainWindowEnabled(TForm1& form, bool enabled) {
    form.menuBar()->setEnabled(enabled);
    form.ToolBar1->setEnabled(enabled);
    form.centralWidget()->setEnabled(enabled);
}

// Undoes the progress window and the disabled main window on every way out, errors included.
class ImportScreen {
public:
    explicit ImportScreen(TForm1& form) : form_(form) {
        form_.ExtractForm->showCentred();
        setMainWindowEnabled(form_, false);
    }
    ~ImportScreen() { close(); }
    void close() {
        if (closed_)
            return;
        closed_ = true;
        form_.ExtractForm->hide();
        setMainWindowEnabled(form_, true);
    }

private:
    TForm1& form_;
    bool closed_ = false;
};

} // namespace

void TForm1::Readgames1Click() {
    readGameList(*this);
    loadViewFlags();
}

namespace {

// The table whose user data a refresh keeps: the one on screen, or, before any was loaded (the
// start-up refresh), the one in zarn_data.dat, read into saved.
const zarn::GameTable& userDataSource(TForm1& form, zarn::GameTable& saved) {
    using namespace zarn;
    const int rom = ColumnIndex("ROM");
    for (int row = 1; row < form.table().rowCount(); ++row) {
        if (!form.table().cell(rom, row).empty())
            return form.table();
    }
    const std::string path = form.context().tableDataPath();
    if (entryKind(path) != EntryKind::File)
        return saved;
    try {
        LoadTableData(path, saved);
    } catch (const std::exception& e) {
        form.appendConsoleLine(std::string(e.what()) + " - no play counts kept");
        saved = GameTable();
    }
    return saved;
}

// Puts the new list in place of the old table, with what the user's table knew about each game.
// Returns the status text asking for a new ROM check when old results were not kept, or empty.
std::string takeNewList(TForm1& form, zarn::GameTable& fresh, const std::string& newVersion) {
    using namespace zarn;
    const std::string oldVersion = LoadTableMameVersion(form.context());
    const bool sameMame = !newVersion.empty() && newVersion == oldVersion;
    GameTable saved;
    const CarryOverReport kept = CarryOverUserData(userDataSource(form, saved), fresh, sameMame);
    form.model().bulkChange([&] { form.table().rows() = std::move(fresh.rows()); });
    // Whole rows moved in: the table now differs from its file until the save below.
    form.table().setModified(true);
    if (const std::string line = CarryOverLine(kept); !line.empty())
        form.appendConsoleLine(line);
    if (kept.romResultsDropped == 0)
        return {};
    const std::string again = RomCheckAgainText(oldVersion, newVersion);
    form.appendConsoleLine(again);
    return again;
}

// The refresh's last steps once the list proved whole: the table, its layout and its file.
void useNewList(TForm1& form, zarn::GameTable& fresh, const std::string& version) {
    using namespace zarn;
    const std::string checkAgain = takeNewList(form, fresh, version);
    form.ApplyColumnLayout();
    form.TableReady = true;
    form.setStatus(0, "");
    // The version belongs to the table in the file; a read-only file keeps its old table.
    const bool saving = !isReadOnlyFile(form.context().tableDataPath());
    form.SaveTableData();
    if (saving) {
        try {
            SaveTableMameVersion(form.context(), version);
        } catch (const Error& e) {
            form.appendConsoleLine(e.what());
        }
    }
    if (!checkAgain.empty())
        form.setStatus(0, checkAgain);
    form.appendConsoleLine("Parsing Completed");
    form.appendConsoleLine(std::string(17, '-'));
    // Not in the file just written; a later save writes it as a row without cells. It holds nothing
    // to save, so it leaves the table as saved as it was.
    const bool modified = form.table().modified();
    form.model().bulkChange([&] { form.table().appendRow(); });
    form.table().setModified(modified);
}

// MAME's own words about what went wrong, where the user looks when told to check the console.
void showErrorOutput(TForm1& form, const zarn::RunEnd& end) {
    if (!end.errorOutput.empty())
        form.appendConsoleLines(zarn::ErrorOutputLines(end));
}

} // namespace

void readGameList(TForm1& form, std::optional<int> limitSeconds) {
    using namespace zarn;
    if (!form.askYesNo("Clear all table data and refresh the list of the emulated games from the mame "
                       "executalbe (5-15 seconds) ?"))
        return;
    const std::string executable = form.paths().executable;
    if (entryKind(executable) != EntryKind::File) {
        form.setStatus(0, "Please select the mame executable (Settings Menu)");
        return;
    }

    const MameCapabilities& mame = ProbeMame(executable);
    const int mameLimit = ListLimitSecondsFor(mame);
    const int limit = limitSeconds.value_or(mameLimit);
    const std::string limitText = std::to_string(mameLimit) + " second timeout";

    TExtractForm& window = *form.ExtractForm;
    // Every way out short of a new table leaves TableReady as it was.
    const bool wasReady = form.TableReady;
    form.TableReady = false;
    struct ReadyBack {
        TForm1& form;
        bool ready;
        bool keep = true;
        ~ReadyBack() {
            if (keep)
                form.TableReady = ready;
        }
    } readyBack{form, wasReady};
    LongWorkScope work(form, LongWork::Refresh);
    ImportScreen screen(form);
    window.ExLbl->setText(QString::fromStdString("1. Extracting Game Info  (" + limitText + ") in"));
    window.setStepBold(window.ExLbl);
    window.tmpLbl->setText(QString::fromStdString(form.context().tempDir + kGameListCapture));
    window.repaint();

    RunEnd end;
    CapturedRun run;
    run.executable = executable;
    run.arguments = ListArgumentsFor(mame);
    run.captureFileName = kGameListCapture;
    run.consoleTitle = "MAME";
    run.limitSeconds = limit;
    run.end = &end;
    const std::string capture = CapturePath(run, form.context());
    const bool startable = LooksStartable(executable);
    const RunOutcome outcome = RunCaptured(run, form.context(), form);
    showErrorOutput(form, end);
    // Otherwise the empty capture below would be all the user learns.
    if (!startable)
        form.appendConsoleLine("MAME could not be started: " + executable);
    if (outcome == RunOutcome::Stopped) {
        form.appendConsoleLine("Refresh stopped; the table was left as it was");
        form.appendConsoleLine(std::string(26, '-'));
        return;
    }
    if (outcome == RunOutcome::TimedOut) {
        // The capture stays for a look at what MAME printed before it hung.
        form.setStatus(0, limitText + " occured while executing \"" + executable + " -listxml");
        form.appendConsoleLine(limitText + " occured");
        form.appendConsoleLine(std::string(26, '-'));
        return;
    }

    std::error_code sizeError;
    if (entryKind(capture) != EntryKind::File) {
        form.showMessage(capture + " doesn't exist - operation failed - check console.");
        return;
    }
    if (std::filesystem::file_size(capture, sizeError) == 0 && !sizeError) {
        if (end.started && !end.clean())
            form.appendConsoleLine("MAME ended with " + RunEndText(end));
        form.showMessage(capture + " is empty - operation failed - check console.");
        std::remove(capture.c_str());
        return;
    }

    form.appendConsoleLine("Parsing Game Info");
    window.setStepBold(window.ParLbl);
    window.ProgressBar->setMaximum(5000);
    window.ProgressBar->show();
    window.repaint();

    CaptureReader reader;
    int error = 0;
    if (!reader.open(capture, &error)) {
        form.showMessage(systemErrorText(error));
        return;
    }

    // The list is read beside the table, which stays as it is until the list proves whole.
    GameTable fresh;
    fresh.setColumnCount(form.table().columnCount());
    fresh.clearGameRows();
    QProgressBar* bar = window.ProgressBar;
    // The bar stays full once the count passes its maximum.
    GameListParser parser(fresh, [bar](int games) { bar->setValue(std::min(games, bar->maximum())); });
    bar->setValue(0);
    // The machine catalogue is filled in the same pass, into a file of its own that replaces the
    // old catalogue only when the list proves whole.
    CatalogueWriter catalogue;
    if (catalogue.begin(form.context().dataFilePath(kCatalogueFileName)))
        parser.setLineSink(&catalogue);
    parser.parseAll(reader);
    reader.close();

    const std::string incomplete = IncompleteListMessage(end, parser.listClosed(), parser.rowsWritten(),
                                                         form.context().tableDataPath(), capture);
    if (!incomplete.empty()) {
        catalogue.discard();
        screen.close();
        form.appendConsoleLine(incomplete);
        form.appendConsoleLine(std::string(26, '-'));
        form.showMessage(incomplete);
        return;
    }
    if (!catalogue.commit())
        form.appendConsoleLine("The machine catalogue was not written: " + catalogue.error());
    if (const int leftOut = parser.gamesLeftOut(); leftOut > 0)
        form.appendConsoleLine(std::to_string(leftOut) + (leftOut == 1 ? " game" : " games") +
                               " left out: the table holds at most " + std::to_string(kMaxTableRows) + " rows");
    std::remove(capture.c_str());

    std::string version = MameVersionOfBuild(parser.build());
    if (version.empty())
        version = mame.version;
    readyBack.keep = false;
    screen.close();
    useNewList(form, fresh, version);
}

