/*
 * Tests refreshing the game list from MAME's -listxml output: the confirmation, the progress
 * window, the capture file in the temporary folder, parsing into the table, saving, and what each
 * failure leaves untouched. A fake MAME is steered by FAKE_MAME_* environment variables held in an
 * Env, which removes them when the fixture ends, and the fake's log file shows whether it ran at
 * all. keepOldTable sets up a one-game table and data file before an import, so expectOldTableKept
 * can check that a failure changed neither. Refreshes that carry play counts, ROM check results
 * and texts over to the new list are checked against the MAME version remembered in zarn.ini.
 */
#include "windows/window_fixture.h"

#include "console/console_window.h"
#include "mame/extract_window.h"
#include "mame/list_import_command.h"
#include "mame/list_refresh.h"
#include "settings/paths_dialog.h"
#include "table/game_table_model.h"
#include "table/table_file.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace zarn;

namespace {

// The confirmation each refresh asks first; the tests compare the shown dialog texts against it.
const char* kQuestion =
    "Clear all table data and refresh the list of the emulated games from the mame executalbe (5-15 seconds) ?";

// Remembers every name it sets and unsets each one in its destructor, so a variable set in one
// test cannot reach the next; a name set twice is recorded twice, and unsetting it again is
// harmless.
class Env {
public:
    void set(const char* name, const std::string& value) {
        names_.push_back(name);
        ::setenv(name, value.c_str(), 1);
    }
    ~Env() {
        for (const char* name : names_)
            ::unsetenv(name);
    }

private:
    // Holds the callers' pointers, so each name must outlive the Env; every call here passes a
    // string literal.
    std::vector<const char*> names_;
};

class ListImportTest : public WindowTest {
protected:
    // Every test gets a log path, and the fake MAME writes there only when it runs.
    ListImportTest() { env.set("FAKE_MAME_LOG", dir.folder() + "mame.log"); }

    void useMame(const std::string& path) { part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(path)); }

    // A table and a data file from before the import, to show what a failed import leaves alone.
    void keepOldTable() {
        // Done inside bulkChange so the model resets with the new cells; expectOldTableKept later
        // looks for this "old" row with 7 plays in a two-row table.
        form->model().bulkChange([&] {
            form->table().setCell(ColumnIndex("ROM"), 1, "old");
            form->table().setCell(ColumnIndex("Played"), 1, "7");
        });
        WriteTableDataFile(form->table(), ctx.tableDataPath());
        // These are the exact bytes written, so a later comparison catches any rewrite of the
        // file.
        oldData = dir.read("program/zarn_data.dat");
    }
    void expectOldTableKept() {
        EXPECT_EQ(form->table().rowCount(), 2);
        EXPECT_EQ(form->table().cell(ColumnIndex("ROM"), 1), "old");
        EXPECT_EQ(dir.read("program/zarn_data.dat"), oldData);
        EXPECT_FALSE(form->TableReady);
        expectWindowsBack();
    }
    void expectWindowsBack() {
        EXPECT_FALSE(w.ExtractForm->isVisible());
        EXPECT_TRUE(form->menuBar()->isEnabled());
        EXPECT_TRUE(form->centralWidget()->isEnabled());
        EXPECT_EQ(form->cursorKind(), CursorKind::Normal);
    }
    // The import captures MAME's output here; after a good import the file is gone.
    std::string capture() const { return ctx.tempDir + "zarn_gamelist.txt"; }
    bool captureExists() const { return std::filesystem::exists(capture()); }
    QStringList console() const { return w.ConsoleFrm->lines(); }
    bool mameWasCalled() const { return std::filesystem::exists(dir.folder() + "mame.log"); }
    std::string rom(int row) const { return form->table().cell(ColumnIndex("ROM"), row); }

    Env env;
    std::string oldData;
};

bool processExists(const std::string& pidFile) {
    std::ifstream in(pidFile);
    int pid = 0;
    in >> pid;
    // Signal 0 only probes the process, and EPERM still means it exists, so only ESRCH counts as
    // gone; a missing or empty file leaves pid at 0 and reports no process.
    return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH);
}

} // namespace

TEST_F(ListImportTest, ImportBuildsSavesAndReports) {
    startUp();
    useMame(test::fakeMamePath());
    env.set("FAKE_MAME_LISTXML_FILE", test::fixturePath("listxml_087.xml"));
    // "old" with its 7 plays is not in the new list, which the console reports as 1 game with
    // plays no longer in MAME's list.
    keepOldTable();
    run([&] { form->Readgames1Click(); });

    EXPECT_EQ(shownTexts(), QStringList{QString::fromLatin1(kQuestion)});
    // Header, three games, and the empty row added after the save.
    ASSERT_EQ(form->table().rowCount(), 5);
    EXPECT_EQ(rom(1), "abc");
    EXPECT_EQ(rom(2), "abd");
    EXPECT_EQ(rom(3), "zed");
    EXPECT_EQ(form->table().cell(ColumnIndex("CPU"), 1), "Z80 1.79 Mhz");
    EXPECT_EQ(form->table().cell(ColumnIndex("Info"), 1), "Recommended Games:\n- Beta & Gamma\n- Delta");
    // Every column of the last row is empty.
    for (int c = 0; c < kColumnCount; ++c)
        EXPECT_EQ(form->table().cell(c, 4), "");
    // The model leaves out the header, so five table rows give four model rows.
    EXPECT_EQ(form->model().rowCount(), 4);
    EXPECT_TRUE(form->TableReady);
    EXPECT_FALSE(captureExists());
    expectWindowsBack();
    EXPECT_TRUE(part<QProgressBar>(w.ExtractForm, "ProgressBar")->isVisibleTo(w.ExtractForm));
    // The bar ends at the number of games read, three.
    EXPECT_EQ(part<QProgressBar>(w.ExtractForm, "ProgressBar")->value(), 3);

    const std::string saved = "Data saved to " + ctx.tableDataPath();
    EXPECT_EQ(form->statusText(0).toStdString(), saved);
    // The console lines come in this order and end with the separator.
    EXPECT_EQ(console(), (QStringList{QString::fromStdString("Calling " + test::fakeMamePath() + " -sortname -listxml"),
                                      QStringLiteral("Parsing Game Info"),
                                      QStringLiteral("Kept the play counts of 0 games, the ROM check results of 0 games "
                                                     "and the Bio, Players or Category texts of 0 games; 1 game with "
                                                     "plays is no longer in MAME's list"),
                                      QString::fromStdString(saved),
                                      QStringLiteral("Parsing Completed"), QStringLiteral("-----------------")}));

    // The file holds the games without the trailing empty row, Info text included.
    GameTable loaded;
    LoadTableData(ctx.tableDataPath(), loaded);
    ASSERT_EQ(loaded.rowCount(), 4);
    EXPECT_EQ(loaded.cell(ColumnIndex("ROM"), 3), "zed");
    EXPECT_EQ(loaded.cell(ColumnIndex("Info"), 1), "Recommended Games:\n- Beta & Gamma\n- Delta");
    // The Played cells of new games are stored as 0.
    EXPECT_EQ(loaded.cell(ColumnIndex("Played"), 2), "0");
}

TEST_F(ListImportTest, WhileMameRunsTheProgressWindowShowsStepOne) {
    startUp();
    useMame(test::fakeMamePath());
    // The fake MAME waits 2 seconds before answering, so the check at 200 ms sees the window
    // mid-run.
    env.set("FAKE_MAME_HANG_SECONDS", "2");
    // Each field starts at the opposite of its expected value, so a callback that never ran, or
    // read nothing, fails the checks.
    struct Seen {
        bool ran = false, extractShown = false, exBold = false, parBold = true, menusEnabled = true,
             tableEnabled = true, tableReady = true, consoleEnabled = false;
        QString tmp;
        CursorKind cursor = CursorKind::Normal;
    } seen;
    // Set to true first, so the run can be seen clearing it.
    form->TableReady = true;
    // Fires from the event loop that keeps running while the import waits for MAME.
    QTimer::singleShot(200, form, [&] {
        seen.ran = true;
        seen.extractShown = w.ExtractForm->isVisible();
        seen.exBold = part<QLabel>(w.ExtractForm, "ExLbl")->font().bold();
        seen.parBold = part<QLabel>(w.ExtractForm, "ParLbl")->font().bold();
        seen.tmp = part<QLabel>(w.ExtractForm, "tmpLbl")->text();
        seen.menusEnabled = form->menuBar()->isEnabled();
        seen.tableEnabled = form->centralWidget()->isEnabled();
        seen.consoleEnabled = w.ConsoleFrm->isEnabled();
        seen.tableReady = form->TableReady;
        seen.cursor = form->cursorKind();
    });
    run([&] { form->Readgames1Click(); });
    ASSERT_TRUE(seen.ran);
    EXPECT_TRUE(seen.extractShown);
    EXPECT_TRUE(seen.exBold);
    EXPECT_FALSE(seen.parBold);
    EXPECT_EQ(seen.tmp.toStdString(), capture());
    EXPECT_FALSE(seen.menusEnabled);
    EXPECT_FALSE(seen.tableEnabled);
    // The console stays usable while the rest of the window is disabled.
    EXPECT_TRUE(seen.consoleEnabled);
    EXPECT_FALSE(seen.tableReady);
    EXPECT_EQ(seen.cursor, CursorKind::Busy);
    // After it: the parsing step is the bold one, and the import completed.
    EXPECT_FALSE(part<QLabel>(w.ExtractForm, "ExLbl")->font().bold());
    EXPECT_TRUE(part<QLabel>(w.ExtractForm, "ParLbl")->font().bold());
    EXPECT_TRUE(form->TableReady);
    EXPECT_EQ(rom(3), "g00003");
    EXPECT_EQ(w.ExtractForm->windowTitle(), QStringLiteral("ZARN - Refreshing Gamelist Info"));
}

TEST_F(ListImportTest, AnswerNoOrNoExecutableChangesNothing) {
    startUp();
    keepOldTable();
    useMame(test::fakeMamePath());
    // The first refresh is answered No and only sets the status.
    Dialogs::queueAnswer(false);
    run([&] { form->Readgames1Click(); });
    EXPECT_EQ(form->statusText(0), QStringLiteral("Please refresh the gamelist (Game Data menu)"));

    // An empty path, a folder and a path that does not exist are each refused before MAME is
    // called.
    for (const std::string& path : {std::string(), ctx.programDir, dir.folder() + "no/mame"}) {
        SCOPED_TRACE(path);
        useMame(path);
        run([&] { form->Readgames1Click(); });
        EXPECT_EQ(form->statusText(0), QStringLiteral("Please select the mame executable (Settings Menu)"));
    }
    // Neither the No nor the refusals ran MAME or wrote to the console.
    EXPECT_FALSE(mameWasCalled());
    EXPECT_TRUE(console().isEmpty());
    expectOldTableKept();
}

TEST_F(ListImportTest, TimeOutLeavesTableAndCaptureAndEndsMame) {
    startUp();
    keepOldTable();
    useMame(test::fakeMamePath());
    // The fake hangs for 60 seconds, past the 55-second limit.
    env.set("FAKE_MAME_HANG_SECONDS", "60");
    env.set("FAKE_MAME_PID_FILE", dir.folder() + "pid");
    run([&] { form->listImport().readGameList(1); });

    EXPECT_EQ(form->statusText(0).toStdString(),
              "55 second timeout occured while executing \"" + test::fakeMamePath() + " -listxml");
    // The first console line, the call itself, is skipped.
    EXPECT_EQ(console().mid(1), (QStringList{QStringLiteral("55 second timeout occured"),
                                             QStringLiteral("--------------------------")}));
    // The pid file written by the fake names a process that must be gone after the timeout.
    EXPECT_FALSE(processExists(dir.folder() + "pid"));
    EXPECT_TRUE(captureExists());
    // The capture keeps the output printed before the hang, which names g00003.
    EXPECT_NE(dir.read("temp/zarn_gamelist.txt").find("g00003"), std::string::npos);
    expectOldTableKept();
}

TEST_F(ListImportTest, EmptyMissingOrUnstartableCaptureIsReported) {
    startUp();
    keepOldTable();
    // A file with text but no program in it, so starting it fails.
    const std::string notExecutable = dir.write("mame/mame", "not a program\n");
    struct Case {
        const char* name;
        std::string mame;
        const char* mode;
        std::string tempDir;
        const char* message;
    };
    const Case cases[] = {
        {"prints nothing", test::fakeMamePath(), "nothing", ctx.tempDir, " is empty - operation failed - check console."},
        {"cannot start", notExecutable, "", ctx.tempDir, " is empty - operation failed - check console."},
        {"no temporary folder", test::fakeMamePath(), "", dir.folder() + "gone/", " doesn't exist - operation failed - check console."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared every round, so the two texts shown are this case's question and its failure
        // message.
        Dialogs::shownTexts().clear();
        // The window test's context is a copy; a missing temporary folder is made by removing it.
        if (c.tempDir != ctx.tempDir)
            std::filesystem::remove_all(ctx.tempDir);
        else
            std::filesystem::create_directories(ctx.tempDir);
        env.set("FAKE_MAME_LISTXML_MODE", c.mode);
        useMame(c.mame);
        run([&] { form->Readgames1Click(); });
        // The question comes first, then the message naming the capture path.
        ASSERT_EQ(shownTexts().size(), 2);
        EXPECT_EQ(shownTexts()[1].toStdString(), capture() + c.message);
        EXPECT_FALSE(captureExists());
        expectOldTableKept();
    }
}

TEST_F(ListImportTest, IncompleteRunLeavesTableFileAndReadyAsTheyWere) {
    startUp();
    useMame(test::fakeMamePath());
    // Read as binary, so the doubled text keeps the file's bytes unchanged.
    std::ifstream in(test::fixturePath("listxml_087.xml"), std::ios::binary);
    const std::string once((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Counts closing game tags at a line start after one tab; each tag marks one whole game.
    auto wholeGames = [](const std::string& text) {
        int n = 0;
        for (size_t at = text.find("\n\t</game>"); at != std::string::npos; at = text.find("\n\t</game>", at + 1))
            ++n;
        return n;
    };
    // Twice the list, so that half of it holds whole games and ends inside one.
    const std::string fixture = once + once;
    // inHalf is what a run cut at the middle has read, and inWhole covers both copies.
    const int inHalf = wholeGames(fixture.substr(0, fixture.size() / 2));
    const int inWhole = wholeGames(fixture);
    ASSERT_GE(inHalf, 1);
    const std::string twice = dir.write("twice.xml", fixture);
    keepOldTable();

    // The shared end of every incomplete-list message.
    const std::string kept = " The table and " + ctx.tableDataPath() +
                             " are left as they were; what MAME printed is kept in " + capture() + " - check console.";
    // Builds the message for a list that was read but not taken, using the singular "game" only
    // when exactly one game was read.
    auto notTaken = [&](const std::string& why, int games) {
        return "The game list is incomplete and was not taken: " + why + "; " + std::to_string(games) +
               (games == 1 ? " game was read." : " games were read.") + kept;
    };
    const std::string unclosed = "MAME ended with exit code 0, but its list stops before the closing </mame> line";
    struct Case {
        const char* mode;
        std::string list;    // FAKE_MAME_LISTXML_FILE, empty for generated games
        const char* games;   // FAKE_MAME_LISTXML_GAMES
        bool readyBefore;
        std::string message;
        bool captureKept;
        std::string consoleLine = {}; // a line that must be in the console, or empty
    };
    // halfway and killed stop at the middle, garbage yields no game, unclosed and failing print
    // the whole doubled list, and the empty mode with 0 games holds none.
    const Case cases[] = {
        {"halfway", twice, "3", true, notTaken("MAME ended with exit code 1", inHalf), true},
        {"killed", twice, "3", false, notTaken("MAME was ended by signal 9 (" + std::string(::strsignal(SIGKILL)) + ")", inHalf), true},
        {"garbage", twice, "3", true, notTaken(unclosed, 0), true},
        {"unclosed", twice, "3", true, notTaken(unclosed, inWhole), true},
        {"failing", twice, "3", true, notTaken("MAME ended with exit code 2", inWhole), true},
        {"", "", "0", true, notTaken("MAME ended with exit code 0, but its list holds no game", 0), true},
        // MAME's words reach the console, where the box sends the user.
        {"error", twice, "3", true, capture() + " is empty - operation failed - check console.", false,
         "fake MAME: the list cannot be made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        env.set("FAKE_MAME_LISTXML_MODE", c.mode);
        env.set("FAKE_MAME_LISTXML_FILE", c.list);
        env.set("FAKE_MAME_LISTXML_GAMES", c.games);
        Dialogs::shownTexts().clear();
        w.ConsoleFrm->Clear1Click();
        // TableReady is set for each case, so the check below shows it was left as it was, whether
        // true or false.
        form->TableReady = c.readyBefore;
        run([&] { form->Readgames1Click(); });

        EXPECT_EQ(shownTexts(), (QStringList{QString::fromLatin1(kQuestion), QString::fromStdString(c.message)}));
        EXPECT_EQ(form->table().rowCount(), 2);
        EXPECT_EQ(rom(1), "old");
        EXPECT_EQ(form->table().cell(ColumnIndex("Played"), 1), "7");
        EXPECT_EQ(dir.read("program/zarn_data.dat"), oldData);
        EXPECT_EQ(form->TableReady, c.readyBefore);
        // Every case keeps the capture except error, whose capture is empty.
        EXPECT_EQ(captureExists(), c.captureKept);
        if (!c.consoleLine.empty()) {
            EXPECT_TRUE(console().contains(QString::fromStdString(c.consoleLine))) << console().join(QLatin1Char('\n')).toStdString();
        }
        expectWindowsBack();
    }
}

TEST_F(ListImportTest, MoreThan5000GamesKeepTheBarFull) {
    startUp();
    useMame(test::fakeMamePath());
    env.set("FAKE_MAME_LISTXML_GAMES", "5200");
    run([&] { form->Readgames1Click(); });
    // 5200 games, plus the header and the empty last row.
    ASSERT_EQ(form->table().rowCount(), 5202);
    EXPECT_EQ(rom(5200), "g05200");
    // Game 5199 is listed as a clone of g05198.
    EXPECT_EQ(form->table().cell(ColumnIndex("Clone Of"), 5199), "g05198");
    // The bar's maximum stops at 5000, so it reads full even though more games were read.
    EXPECT_EQ(part<QProgressBar>(w.ExtractForm, "ProgressBar")->maximum(), 5000);
    EXPECT_EQ(part<QProgressBar>(w.ExtractForm, "ProgressBar")->value(), 5000);
}

TEST_F(ListImportTest, StartUpRefreshRunsTheImport) {
    // AUTOEXTRACT=1 makes startUp ask the question and run the import itself.
    dir.write("program/zarn.ini", "[ZARN]\nEXECUTABLE=" + test::fakeMamePath() + "\nAUTOEXTRACT=1\n");
    startUp();
    EXPECT_EQ(shownTexts(), QStringList{QString::fromLatin1(kQuestion)});
    EXPECT_TRUE(form->TableReady);
    EXPECT_EQ(rom(1), "g00001");
    EXPECT_EQ(form->table().columnWidth(0), 18);
}

TEST_F(ListImportTest, StartUpRefreshAnsweredNoLeavesTheSavedTable) {
    GameTable saved;
    saved.setCell(ColumnIndex("ROM"), 1, "saved");
    WriteTableDataFile(saved, ctx.tableDataPath());
    const std::string data = dir.read("program/zarn_data.dat");
    dir.write("program/zarn.ini", "[ZARN]\nEXECUTABLE=" + test::fakeMamePath() + "\nAUTOEXTRACT=1\n");
    // No answers the start-up question, so the saved table is loaded and left unmodified.
    Dialogs::queueAnswer(false);
    startUp();

    EXPECT_EQ(shownTexts(), QStringList{QString::fromLatin1(kQuestion)});
    EXPECT_TRUE(form->TableReady);
    EXPECT_FALSE(mameWasCalled());
    EXPECT_EQ(rom(1), "saved");
    EXPECT_FALSE(form->table().modified());
    EXPECT_EQ(dir.read("program/zarn_data.dat"), data);
}

TEST_F(ListImportTest, TodaysMameIsAskedForItsListWithoutSortnameAndGetsLonger) {
    startUp();
    const std::string mame = test::writeModernMame(dir, "modern/mame");
    useMame(mame);
    env.set("FAKE_MAME_LISTXML_FILE", test::fixturePath("mame0251/listxml.xml"));
    run([&] { form->Readgames1Click(); });

    // For this MAME the call has no -sortname, unlike the 0.87 fake.
    EXPECT_TRUE(console().contains(QString::fromStdString("Calling " + mame + " -listxml")));
    // The longer timeout shows in the step label.
    EXPECT_EQ(part<QLabel>(w.ExtractForm, "ExLbl")->text(), QStringLiteral("1. Extracting Game Info  (300 second timeout) in"));
    // Four games, no devices, and the empty last row.
    ASSERT_EQ(form->table().rowCount(), 6);
    EXPECT_EQ(rom(1), "darius");
    EXPECT_EQ(rom(4), "puckman");
    EXPECT_TRUE(form->TableReady);
    EXPECT_TRUE(std::filesystem::exists(ctx.tableDataPath()));
}

TEST_F(ListImportTest, RefreshKeepsPlayCountsAndRomResultsOfTheSameMame) {
    startUp();
    useMame(test::fakeMamePath());
    struct Case {
        const char* remembered; // the MAME version that built the old table, as zarn.ini holds it
        bool sameMame;          // the stand-in's list says build "0.87 (fake)"
    };
    // The same version keeps the ROM check results, and a different or unknown remembered version
    // drops them, while plays and texts are kept either way.
    for (const Case& c : {Case{"0.87", true}, Case{"0.86", false}, Case{"", false}}) {
        SCOPED_TRACE(c.remembered);
        // Row 1, g00002, has plays, a status, a size and a Bio; row 2, "gone", has 2 plays and is
        // not in the new list.
        GameTable old = test::tableWithRoms({"g00002", "gone"});
        old.setCell(ColumnIndex("Played"), 1, "4");
        old.setCell(ColumnIndex("Status"), 1, "1");
        old.setCell(ColumnIndex("RomSize"), 1, "2048");
        old.setCell(ColumnIndex("Bio"), 1, "Its history.");
        old.setCell(ColumnIndex("Played"), 2, "2");
        // Replacing the whole table inside bulkChange keeps the model in step with it.
        form->model().bulkChange([&] { form->table() = old; });
        // An empty remembered version writes an empty ini, so no version is known.
        dir.write("program/zarn.ini", *c.remembered ? "[ZARN]\nTableMameVersion=" + std::string(c.remembered) + "\n" : "");
        w.ConsoleFrm->Clear1Click();
        run([&] { form->Readgames1Click(); });

        ASSERT_EQ(rom(2), "g00002");
        // The same checks run on the table in memory and on the file the import saved.
        for (const GameTable& t : {form->table(), [&] {
                 GameTable loaded;
                 LoadTableData(ctx.tableDataPath(), loaded);
                 return loaded;
             }()}) {
            EXPECT_EQ(t.cell(ColumnIndex("Played"), 2), "4");
            // The new row 1 holds a game that had no plays in the old table.
            EXPECT_EQ(t.cell(ColumnIndex("Played"), 1), "0");
            EXPECT_EQ(t.cell(ColumnIndex("Bio"), 2), "Its history.");
            EXPECT_EQ(t.cell(ColumnIndex("Status"), 2), c.sameMame ? "1" : "");
            EXPECT_EQ(t.cell(ColumnIndex("RomSize"), 2), c.sameMame ? "2048" : "");
        }
        // The icon follows the kept status, or there is none when the results were dropped.
        EXPECT_EQ(form->table().icon(2), c.sameMame ? 1 : kNoIcon);
        const std::string kept = std::string("Kept the play counts of 1 game, the ROM check results of ") +
                                 (c.sameMame ? "1 game" : "0 games") + " and the Bio, Players or Category texts of 1 game" +
                                 (c.sameMame ? "" : "; the ROM check results of 1 game were not kept, as another MAME "
                                                    "version made the list") +
                                 "; 1 game with plays is no longer in MAME's list";
        EXPECT_TRUE(console().contains(QString::fromStdString(kept))) << console().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(form->statusText(0).toStdString(),
                  c.sameMame ? "Data saved to " + ctx.tableDataPath()
                             : "Please run the ROM check again (ROMs menu): the list comes from MAME 0.87, the old "
                               "results from MAME " + std::string(*c.remembered ? c.remembered : "of an unknown version"));
        // The table now on disk was built by this MAME.
        EXPECT_EQ(LoadTableMameVersion(ctx), "0.87");
        EXPECT_TRUE(form->TableReady);
    }
}

TEST_F(ListImportTest, StartUpRefreshKeepsThePlayCountsOfTheSavedTable) {
    // The saved table holds only g00003, with 5 plays; after the import it sits at row 3.
    GameTable saved = test::tableWithRoms({"g00003"});
    saved.setCell(ColumnIndex("Played"), 1, "5");
    WriteTableDataFile(saved, ctx.tableDataPath());
    dir.write("program/zarn.ini", "[ZARN]\nEXECUTABLE=" + test::fakeMamePath() + "\nAUTOEXTRACT=1\n");
    startUp();
    ASSERT_EQ(rom(3), "g00003");
    EXPECT_EQ(form->table().cell(ColumnIndex("Played"), 3), "5");
    // g00001 was not in the saved table, so its count starts at 0.
    EXPECT_EQ(form->table().cell(ColumnIndex("Played"), 1), "0");
    EXPECT_TRUE(form->TableReady);
}
