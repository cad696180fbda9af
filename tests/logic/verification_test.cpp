/*
 * Tests ROM verification from the report's line parsing up to VerifyRoms as a whole, which fills
 * the Status column, writes the statistics and saves the table. VerifyFixture builds a temporary
 * tree with a stub executable and an empty roms folder. Each test first sets table rows with
 * rows() and archives with archive(), then calls verify(). Its runner() stands in for MAME: it
 * records the CapturedRun and writes the given report where VerifyRoms reads its capture. The test
 * then checks the Status cells, icons, LoadStatistics, the console lines, the messages and what
 * RecordingView was asked.
 */
#include "logic/test_support.h"

#include "roms/statistics.h"
#include "roms/verification.h"
#include "settings/ini_file.h"
#include "table/game_table.h"
#include "table/table_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace zarn;
using namespace zarn::test;

namespace {

// Column indexes are looked up once by header name; every test here reads and writes through these
// two.
const int kStatus = ColumnIndex("Status");
const int kRom = ColumnIndex("ROM");

// Records what the verification asks of its progress window.
struct RecordingView : VerifyView {
    std::vector<std::string> calls;
    std::vector<int> positions;
    int maximum = 0;
    int progressUpdates = 0;
    // Set by begin() and cleared by end(), so a test can check that the window is closed again
    // even when verification stops early.
    bool shown = false;

    void begin() override { calls.push_back("begin"); shown = true; }
    void setStage(int stage) override { calls.push_back("stage " + std::to_string(stage)); }
    void setProgressMaximum(int m) override { maximum = m; }
    void setProgress(int p) override { positions.push_back(p); }
    void UpdateVerifyProgress(const std::string&) override { ++progressUpdates; }
    void suspendTableRepaint() override { calls.push_back("suspend"); }
    void resumeTableRepaint() override { calls.push_back("resume"); }
    void end() override { calls.push_back("end"); shown = false; }
};

// Every member lives for the whole test. ctx depends on dir, so dir must stay declared before it.
struct VerifyFixture {
    TempDir dir;
    AppContext ctx = contextIn(dir);
    RecordingUi ui;
    RecordingView view;
    GameTable table;
    RomNameSet names;
    std::string exe;
    // Filled by the runner, one entry per run. An empty vector after verify() means VerifyRoms
    // stopped before running anything.
    std::vector<CapturedRun> runs;

    VerifyFixture() {
        // A shell script with execute rights passes as the executable. It is never run, because
        // the runner stands in for it.
        exe = dir.write("mame/mame", "#!/bin/sh\n");
        std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
        // An empty roms folder, so a ROM counts as present only when archive() puts its file
        // there.
        std::filesystem::create_directories(dir.path() / "mame/roms");
    }
    // The file name is the one VerifyRoms gives the run: test TurnsEachReportLine... checks it is
    // "zarn_romstatus.txt".
    std::string capturePath() const { return ctx.tempDir + kRomStatusCaptureName; }
    // Only the file's existence matters here; the contents "PK" are not checked by any assertion
    // in this file.
    void archive(const std::string& name) { dir.write("mame/roms/" + name, "PK"); }
    void rows(const std::vector<std::string>& roms) {
        // One more row than ROMs, because ROM names start at row 1. A list of 3 names gives a row
        // count of 4 and fills rows 1 to 3.
        table.setRowCount(static_cast<int>(roms.size()) + 1);
        for (size_t i = 0; i < roms.size(); ++i)
            table.setCell(kRom, static_cast<int>(i) + 1, roms[i]);
    }
    // A stand-in for the MAME run: writes report into the capture file and ends with outcome.
    MameRunner runner(std::string report, RunOutcome outcome = RunOutcome::Finished, int perSecondCalls = 0) {
        // report, outcome and perSecondCalls are captured by value, so the runner stays valid
        // after the call that built it returns. Only this fixture is captured by reference.
        return [this, report, outcome, perSecondCalls](const CapturedRun& run, const AppContext& c, Ui& u) {
            runs.push_back(run);
            u.appendConsoleLine("Calling " + CommandText(run.executable, run.arguments));
            // The report is written to the file name VerifyRoms put in the CapturedRun. A runner
            // that ignores that name leaves VerifyRoms with no capture.
            std::FILE* out = std::fopen((c.tempDir + run.captureFileName).c_str(), "wb");
            std::fwrite(report.data(), 1, report.size(), out);
            std::fclose(out);
            // Each call stands for one elapsed second of the run. A timeout test passes 3 to see
            // three progress updates.
            for (int i = 0; i < perSecondCalls; ++i)
                run.perSecond();
            return outcome;
        };
    }
    void verify(MameRunner run, int limit = kVerifyLimitSeconds) {
        VerifyOptions options;
        options.run = std::move(run);
        options.limitSeconds = limit;
        // names is passed by reference. Test TurnsEachReportLine... shows VerifyRoms leaves it
        // filled afterwards.
        VerifyRoms(table, exe, names, ctx, ui, view, options);
    }
    std::string status(int row) const { return table.cell(kStatus, row); }
    bool consoleHas(const std::string& line) const {
        return std::find(ui.console.begin(), ui.console.end(), line) != ui.console.end();
    }
};

} // namespace

TEST(ReportSetName, TakesTheFirstWordAfterRomset) {
    const std::pair<const char*, const char*> cases[] = {
        {"romset abc is good\n", "abc"},
        {"romset \t abc\tis bad", "abc"},
        {"romset abc [parent] is bad\n", "abc"},
        {"romsetabc is good", "abc"},
        {"romset\n", ""},
        {"romset", ""},
        {" romset abc is good", ""},
        {"RomSet abc is good", ""},
        {"romset abc\r\n", "abc"},
    };
    // Each case shows one rule: the line must begin with exactly "romset", in lower case. Any
    // whitespace after it is skipped and the name ends at the next whitespace. "romsetabc" still
    // yields "abc", and "\r\n" does not become part of the name.
    for (const auto& [line, name] : cases)
        EXPECT_EQ(ReportSetName(line), name) << line;
    // A 100-character name comes back whole, so the name has no length cap below that.
    const std::string longName(100, 'n');
    EXPECT_EQ(ReportSetName("romset " + longName + " is good"), longName);
}

// The phrases are tried in a fixed order. "is good" wins over "is bad", as "is good is bad" gives
// 0. "is bad" wins over "best available", as "is bad, best available" gives 1. A line with no
// known phrase gives 6.
TEST(VerdictFor, TestsThePhrasesInOrder) {
    const RomNameSet names = {"present.zip"};
    struct Case { const char* line; const char* name; int code; };
    const Case cases[] = {
        {"romset present is good", "present", 0},
        {"romset missing is good", "missing", 0},
        {"romset present is bad", "present", 1},
        {"romset missing is bad", "missing", 4},
        {"romset present is best available", "present", 3},
        {"romset present is bad, best available", "present", 1},
        {"romset present is good is bad", "present", 0},
        {"romset present not found", "present", 6},
        {"romset present", "present", 6},
    };
    // Only the bad verdict depends on names. "present" (present.zip is listed) gives 1, and
    // "missing" gives 4, while a good verdict is 0 either way.
    for (const Case& c : cases)
        EXPECT_EQ(VerdictFor(c.line, c.name, names), c.code) << c.line;
}

TEST(VerifyRoms, TurnsEachReportLineIntoACodeAndACounter) {
    VerifyFixture f;
    for (const char* a : {"good1.zip", "bad1.zip", "best1.zip", "odd1.zip", "kept.zip", "twin.zip"})
        f.archive(a);
    // The repeated "twin" and the empty last name test duplicates and blank rows. The report also
    // names a set with no row, a case-changed name and a bare "romset".
    f.rows({"good1", "bad1", "bad2", "best1", "odd1", "kept", "lost", "twin", "twin", ""});
    const std::string report =
        "romset good1 is good\n"
        "romset bad1 [parent] is bad\n"
        "romset bad2 is bad\n"
        "romset best1 is best available\n"
        "romset odd1 has an opinion of its own\n"
        "some other MAME output\n"
        "romset notintable is good\n"
        "romset GOOD1 is bad\n"
        "romset\n"
        "romset twin is bad\n";
    f.verify(f.runner(report));

    // Row by row: verdicts, then the rows the report does not name keep the first stage's code;
    // the row without a ROM name gets none.
    const char* expected[] = {"", "0", "1", "4", "3", "6", "0", "4", "1", "0", ""};
    // Traced: good1 0, bad1 1 (archive present), bad2 4 (none), best1 3, odd1 6, kept 0 and lost 4
    // (from the first stage, unnamed by the report). Only the first "twin" row takes the report's
    // 1; the second keeps the first stage's 0. Row 10 has no name and stays empty.
    for (int row = 1; row <= 10; ++row) {
        EXPECT_EQ(f.status(row), expected[row]) << row;
        EXPECT_EQ(f.table.icon(row), StatusIconFor(expected[row])) << row;
    }

    // All nine "romset" lines count in total, including the bare one. Sets with no row
    // (notintable, GOOD1, the nameless one) add only to total, so good is 1. notWorking is bad1
    // and twin, and notFound is bad2.
    const VerifyCounters expectedCounters{.total = 9, .good = 1, .notFound = 1, .notWorking = 2,
                                          .bestAvailable = 1, .unknown = 1};
    EXPECT_EQ(LoadStatistics(f.ctx), expectedCounters);

    ASSERT_EQ(f.runs.size(), 1u);
    EXPECT_EQ(f.runs[0].executable, f.exe);
    EXPECT_EQ(f.runs[0].arguments, (std::vector<std::string>{"*", "-verifysets"}));
    EXPECT_EQ(f.runs[0].captureFileName, "zarn_romstatus.txt");
    EXPECT_EQ(f.runs[0].consoleTitle, "");
    // The default limit passed by verify() reaches the run as 1000 seconds.
    EXPECT_EQ(f.runs[0].limitSeconds, 1000);
    EXPECT_EQ(f.view.maximum, 5000);

    // The console: the availability block, the run, every report line, the closing lines.
    const auto at = [&](const std::string& line) {
        // Gives a line's position in the console, or its size when the line is absent. The
        // EXPECT_LT checks below therefore fail if a line is missing.
        return std::find(f.ui.console.begin(), f.ui.console.end(), line) - f.ui.console.begin();
    };
    const std::vector<std::string> tail = {
        "Starting Verification Information parsing", "VERIFY ROMS:", "romset good1 is good",
        "romset bad1 [parent] is bad", "romset bad2 is bad", "romset best1 is best available",
        "romset odd1 has an opinion of its own", "some other MAME output", "romset notintable is good",
        "romset GOOD1 is bad", "romset", "romset twin is bad", "Parsing of Verification data Completed",
        "Saving statistics information", "------------------", "Data saved to " + f.ctx.tableDataPath(),
    };
    ASSERT_GE(f.ui.console.size(), tail.size());
    // The cast to long is needed because iterator arithmetic takes a signed distance. This
    // compares the last lines exactly, from the parsing start to the save.
    EXPECT_EQ(std::vector<std::string>(f.ui.console.end() - static_cast<long>(tail.size()), f.ui.console.end()), tail);
    EXPECT_LT(at("The following romfiles were not found:"), at("Preparing for rom verification"));
    EXPECT_LT(at("Preparing for rom verification"), at("Calling " + f.exe + " * -verifysets"));

    // Repainting is suspended only around the stage that writes the cells, and resumed before the
    // window ends.
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"begin", "stage 1", "stage 2", "stage 3", "suspend",
                                                      "resume", "end"}));
    EXPECT_EQ(f.view.positions.front(), 0);
    EXPECT_EQ(f.view.positions.back(), 9);
    // The position may repeat but never go back.
    EXPECT_TRUE(std::is_sorted(f.view.positions.begin(), f.view.positions.end()));
    // Panel 0 is emptied, then the save reports itself there.
    ASSERT_GE(f.ui.status[0].size(), 2u);
    // The second-to-last value on panel 0 is the empty string that clears it. The last one is the
    // save's own "Data saved to" line.
    EXPECT_EQ(f.ui.status[0][f.ui.status[0].size() - 2], "");
    EXPECT_EQ(f.ui.status[0].front(), "Please wait");
    EXPECT_EQ(f.ui.cursors.front(), CursorKind::Busy);
    EXPECT_EQ(f.ui.cursors.back(), CursorKind::Normal);
    // The capture file is deleted after a successful parse.
    EXPECT_FALSE(std::filesystem::exists(f.capturePath()));
    EXPECT_TRUE(f.ui.messages.empty());
    // The table on disk has the verdicts.
    GameTable saved;
    LoadTableData(f.ctx.tableDataPath(), saved);
    EXPECT_EQ(saved.cell(kStatus, 3), "4");
    // The listing is left for the caller to empty.
    EXPECT_TRUE(f.names.contains("bad1.zip"));
}

TEST(VerifyRoms, StatisticsCountSetsMissingFromTheTableOnlyInTheTotal) {
    VerifyFixture f;
    f.archive("abc.zip");
    f.rows({"abc", "xyz"});
    f.verify(f.runner("romset abc is good\nromset xyz is bad\nromset other is good\n"));
    // rowCount() - 1 gives 2 named rows, which becomes "supported". The three report lines become
    // "found"; "other" has no row, so it is counted there only.
    const std::vector<std::string> lines = StatisticsLines(LoadStatistics(f.ctx), f.table.rowCount() - 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Total Sets Supported in this version:2", "Total Sets Found:3",
                                               "Good Sets:1", "Missing Sets:1", "Not Working Sets:0",
                                               "Best Available:0", "Unknown Condition:0"}));
}

TEST(VerifyRoms, LongLinesArriveInPiecesOf1023) {
    VerifyFixture f;
    f.rows({"abc", "def"});
    // A piece boundary that starts the next piece with "romset" makes it a report line.
    const std::string report = std::string(1500, 'x') + "\n" + std::string(1023, 'y') + "romset abc is good\n" +
                               "romset " + std::string(2000, 'd') + " is good\n";
    f.verify(f.runner(report));
    EXPECT_TRUE(f.consoleHas(std::string(1023, 'x')));
    EXPECT_TRUE(f.consoleHas(std::string(477, 'x')));
    EXPECT_TRUE(f.consoleHas(std::string(1023, 'y')));
    EXPECT_EQ(f.status(1), "0");
    EXPECT_EQ(f.status(2), "4");
    EXPECT_EQ(LoadStatistics(f.ctx).total, 2);
}

TEST(VerifyRoms, ALongReportReachesTheConsoleWholeAndInOrder) {
    // The console gets the report in blocks; none may be lost, doubled or reordered.
    VerifyFixture f;
    f.rows({"abc"});
    std::string report;
    std::vector<std::string> lines;
    // 20000 lines are used so that the report reaches the console in more than one block.
    for (int i = 0; i < 20000; ++i) {
        lines.push_back("romset set" + std::to_string(i) + " is good");
        report += lines.back() + "\n";
    }
    f.verify(f.runner(report));
    const auto first = std::find(f.ui.console.begin(), f.ui.console.end(), lines.front());
    // Requires at least one console line after the report, so the dereference below stays in
    // range.
    ASSERT_LT(lines.size(), static_cast<size_t>(f.ui.console.end() - first));
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(lines.size())), lines);
    EXPECT_EQ(*(first + static_cast<long>(lines.size())), "Parsing of Verification data Completed");
}

TEST(VerifyRoms, GarbageInTheReportIsCopiedAndCountsNothing) {
    VerifyFixture f;
    f.rows({"abc"});
    // The first line starts with NUL, 0xff and 0x01, and the second with a NUL, so neither begins
    // with "romset". Only the last line, after the added newline, is a report line.
    const std::string garbage = std::string("\0\xff\x01", 3) + "romset abc is good\n" + std::string(1, '\0') + "romset abc is good";
    f.verify(f.runner(garbage + "\nromset abc is bad"));
    // The NUL bytes do not cut the line short and no NUL-led line counts as a set.
    EXPECT_EQ(LoadStatistics(f.ctx).total, 1);
    // abc has no archive, so its bad verdict gives 4 and not 1.
    EXPECT_EQ(f.status(1), "4");
    EXPECT_TRUE(f.consoleHas("romset abc is bad"));
}

TEST(VerifyRoms, TimeOutReportsAndParsesThePartialReport) {
    VerifyFixture f;
    f.archive("abc.zip");
    f.rows({"abc", "def"});
    // With a limit of 3 and three per-second calls, the view gets three updates. The status
    // message names the limit and the command, and the partial report is still parsed.
    f.verify(f.runner("romset abc is bad\n", RunOutcome::TimedOut, 3), 3);
    EXPECT_EQ(f.runs[0].limitSeconds, 3);
    EXPECT_EQ(f.view.progressUpdates, 3);
    EXPECT_NE(std::find(f.ui.status[0].begin(), f.ui.status[0].end(),
                        "3 seconds timeout occured while executing \"" + f.exe + " * -verifysets\""),
              f.ui.status[0].end());
    EXPECT_TRUE(f.consoleHas("Timeout Occured"));
    EXPECT_EQ(f.status(1), "1");
    EXPECT_EQ(LoadStatistics(f.ctx), (VerifyCounters{.total = 1, .notWorking = 1}));
}

TEST(VerifyRoms, MissingCaptureStopsWithItsMessagesAndKeepsTheFirstStage) {
    VerifyFixture f;
    f.archive("abc.zip");
    f.rows({"abc", "def"});
    // A stored total of 77 shows that a failed run writes no statistics over the old ones.
    IniFile ini(f.ctx.settingsPath());
    ini.writeInteger("STATS", "s_total", 77);
    ini.save();
    // This runner writes no capture, so VerifyRoms finds nothing to read.
    f.verify([&](const CapturedRun&, const AppContext&, Ui&) { return RunOutcome::Finished; });
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{f.capturePath() + " doesn't exist - operation failed."});
    EXPECT_EQ(f.ui.console.back(), "Something went wrong, no disk space in temp dir?");
    EXPECT_EQ(f.view.calls.back(), "end");
    EXPECT_FALSE(f.view.shown);
    // Row 1 has an archive and row 2 none. These codes come from the first stage, with no report.
    EXPECT_EQ(f.status(1), "0");
    EXPECT_EQ(f.status(2), "4");
    EXPECT_EQ(LoadStatistics(f.ctx).total, 77);
    EXPECT_EQ(f.ui.cursors.back(), CursorKind::Normal);
}

TEST(VerifyRoms, AStaleCaptureFromAnEarlierRunIsNotParsed) {
    VerifyFixture f;
    f.rows({"abc"});
    // A capture already in the temp folder is not read as this run's report. The test gives the
    // same one message as a missing capture, and abc keeps its first-stage 4.
    f.dir.write("temp/zarn_romstatus.txt", "romset abc is good\n");
    f.verify([&](const CapturedRun&, const AppContext&, Ui&) { return RunOutcome::Finished; });
    EXPECT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.status(1), "4");
}

TEST(VerifyRoms, UnreadableCaptureStopsWithTheSystemTextAndKeepsIt) {
    VerifyFixture f;
    f.rows({"abc"});
    f.verify([&](const CapturedRun& run, const AppContext& c, Ui&) {
        // A folder with the capture's name can be found but not read. Its error text is shown as
        // the system gives it.
        std::filesystem::create_directories(c.tempDir + run.captureFileName);
        return RunOutcome::Finished;
    });
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{"Is a directory: " + f.capturePath()});
    EXPECT_EQ(f.ui.console.back(), "Starting Verification Information parsing");
    EXPECT_FALSE(f.view.shown);
    // Unlike after a parse, the unreadable capture is left where it was.
    EXPECT_TRUE(std::filesystem::exists(f.capturePath()));
    // No STATS value is written, so the key cannot be read back.
    EXPECT_FALSE(IniFile(f.ctx.settingsPath()).read("STATS", "s_total"));
}

TEST(VerifyRoms, MissingExecutableOnlySaysSo) {
    VerifyFixture f;
    f.exe = f.dir.folder() + "mame/nothere";
    f.verify(f.runner("romset abc is good\n"));
    // Panel 0 gets this one line and nothing else happens: no run, no window, no console output.
    EXPECT_EQ(f.ui.status[0], std::vector<std::string>{"Please select the mame executable (Settings->ZARN Paths)"});
    EXPECT_TRUE(f.runs.empty());
    EXPECT_TRUE(f.view.calls.empty());
    EXPECT_TRUE(f.ui.console.empty());
    // A folder is no executable either.
    f.exe = f.dir.folder() + "mame";
    f.verify(f.runner(""));
    EXPECT_TRUE(f.runs.empty());
}

TEST(VerifyRoms, AnExecutableThatCannotStartIsNamedInTheConsole) {
    VerifyFixture f;
    // Without execute rights the start fails. The message names the executable, the statistics
    // come out all zero, and the table is still saved.
    std::filesystem::permissions(f.exe, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    f.rows({"abc"});
    f.verify(f.runner(""));
    EXPECT_TRUE(f.consoleHas("MAME could not be started: " + f.exe));
    EXPECT_EQ(LoadStatistics(f.ctx), VerifyCounters{});
    EXPECT_TRUE(std::filesystem::exists(f.ctx.tableDataPath()));
}

TEST(VerifyRoms, AnUnwritableSettingsFileStillSavesTheTable) {
    VerifyFixture f;
    f.rows({"abc"});
    // A folder where the settings file should be makes its save fail.
    std::filesystem::create_directories(f.ctx.settingsPath());
    f.verify(f.runner("romset abc is good\n"));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0], f.ctx.settingsPath() + " is a directory. The settings in it are not used, and nothing "
                                "is written to it until the program is started again, so that none of them is lost.");
    EXPECT_FALSE(f.view.shown);
    GameTable saved;
    LoadTableData(f.ctx.tableDataPath(), saved);
    EXPECT_EQ(saved.cell(kStatus, 1), "0");
}

TEST(ReadCaptureProgress, CountsLineFeedsInTheFirstMillionBytes) {
    TempDir dir;
    // When a file cannot be opened, the system's error text is returned in place of counts.
    const CaptureProgress missing = ReadCaptureProgress(dir.folder() + "none.txt");
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(missing.errorText, "No such file or directory");

    const CaptureProgress empty = ReadCaptureProgress(dir.write("empty.txt", ""));
    EXPECT_TRUE(empty.opened);
    EXPECT_EQ(empty.bytesRead, 0u);

    const CaptureProgress three = ReadCaptureProgress(dir.write("three.txt", "a\nb\n\nc"));
    EXPECT_EQ(three.lineFeeds, 3);
    EXPECT_EQ(three.bytesRead, 6u);

    std::string big(999999, 'x');
    big += "\n\n\n";
    // Only the first 1,000,000 bytes are read: 999999 x's and one line feed. The other two line
    // feeds are not counted.
    const CaptureProgress capped = ReadCaptureProgress(dir.write("big.txt", big));
    EXPECT_EQ(capped.bytesRead, 1000000u);
    EXPECT_EQ(capped.lineFeeds, 1);
}

TEST(VerifyRoms, TodaysMameIsAskedWithVerifyromsAndItsReportReadsTheSame) {
    VerifyFixture f;
    const std::string roms = f.dir.folder() + "my roms";
    std::filesystem::create_directories(roms);
    f.dir.write("my roms/puckman.zip", "PK");
    // This executable's configuration names "my roms" as a rompath. Archives are looked for there,
    // and the run is asked with "-verifyroms" alone.
    f.exe = writeModernMame(f.dir, "mame/mame", showconfigWith({{"rompath", roms}}));
    f.rows({"puckman", "pacman", "mspacman", "pong"});
    f.verify(f.runner("puckman     : pm1_prg1.6e (2048 bytes) - INCORRECT CHECKSUM:\n"
                      "romset puckman is bad\n"
                      "romset pacman [puckman] is bad\n"
                      "romset mspacman [pacman] is best available\n"
                      "3 romsets found, 0 were OK.\n"));
    ASSERT_EQ(f.runs.size(), 1u);
    EXPECT_EQ(f.runs[0].arguments, std::vector<std::string>{"-verifyroms"});
    // Its archive is in a rompath folder: bad, but there; pacman's own archive is nowhere.
    const char* expected[] = {"", "1", "4", "3", "4"};
    // puckman is bad with its archive in the rompath folder, so 1. pacman is bad with none, so 4.
    // mspacman is 3. pong is not named and has no archive, so 4.
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(f.status(row), expected[row]) << row;
    // Counted from the rows: pong, which MAME does not name, is one of the missing.
    EXPECT_EQ(LoadStatistics(f.ctx), (VerifyCounters{.total = 4, .notFound = 2, .notWorking = 1, .bestAvailable = 1}));
}

TEST(VerifyRoms, TodaysMameLeavesOutWhatItCannotReadAndTheStatisticsFollowTheRows) {
    // -verifyroms names only the sets it could read, and names devices the table has no row for.
    // Rows: good, unread (archive there, MAME silent), bad (archive there), clone (no archive),
    // gone (no archive, MAME silent), best (archive there), then the empty last row.
    const std::string whole = "romset good is good\n"
                              "romset bad is bad\n"
                              "romset clone [bad] is bad\n"
                              "romset best is best available\n"
                              "romset z80 is good\n"
                              "romset namco51 is bad\n"
                              "6 romsets found, 2 were OK.\n";
    struct Case {
        const char* what;
        std::string report;
        RunOutcome outcome;
        const char* codes; // rows 1 to 6
        VerifyCounters counters;
        const char* consoleLine; // empty: none
    };
    // In each codes string, rows that MAME does not name get 6 when their archive exists and 4
    // when it does not. The devices z80 and namco51 have no rows and count nowhere. The console
    // line gives the number of 6s.
    const Case cases[] = {
        {"a whole report", whole, RunOutcome::Finished, "061443",
         {.total = 6, .good = 1, .notFound = 2, .notWorking = 1, .bestAvailable = 1, .unknown = 1},
         "Sets found but not named by MAME, so of unknown condition: 1"},
        {"a report cut short by the time limit", "romset good is good\nromset bad is bad\n", RunOutcome::TimedOut,
         "061446", {.total = 6, .good = 1, .notFound = 2, .notWorking = 1, .unknown = 2},
         "Sets found but not named by MAME, so of unknown condition: 2"},
        {"an empty report", "", RunOutcome::Finished, "666446", {.total = 6, .notFound = 2, .unknown = 4},
         "Sets found but not named by MAME, so of unknown condition: 4"},
        {"a report naming every set found", whole + "romset unread is good\n", RunOutcome::Finished, "001443",
         {.total = 6, .good = 2, .notFound = 2, .notWorking = 1, .bestAvailable = 1}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VerifyFixture f;
        const std::string roms = f.dir.folder() + "roms";
        for (const char* archive : {"good.zip", "unread.zip", "bad.zip", "best.zip"})
            f.dir.write(std::string("roms/") + archive, "PK");
        f.exe = writeModernMame(f.dir, "mame/mame", showconfigWith({{"rompath", roms}}));
        // The empty last name makes 7 rows, but only the six named rows count in total.
        f.rows({"good", "unread", "bad", "clone", "gone", "best", ""});
        f.verify(f.runner(c.report, c.outcome));

        ASSERT_EQ(f.runs.size(), 1u);
        EXPECT_EQ(f.runs[0].arguments, std::vector<std::string>{"-verifyroms"});
        GameTable saved;
        LoadTableData(f.ctx.tableDataPath(), saved);
        for (int row = 1; row <= 6; ++row) {
            const std::string code(1, c.codes[row - 1]);
            EXPECT_EQ(f.status(row), code) << row;
            // The icon number equals the code's digit.
            EXPECT_EQ(f.table.icon(row), code[0] - '0') << row;
            EXPECT_EQ(saved.cell(kStatus, row), code) << row;
        }
        // The statistics tell what the icons show: the five add up to the six games.
        const VerifyCounters stats = LoadStatistics(f.ctx);
        EXPECT_EQ(stats, c.counters);
        // The five counters always add up to total, because each named row falls into exactly one
        // of them.
        EXPECT_EQ(stats.good + stats.notFound + stats.notWorking + stats.bestAvailable + stats.unknown, stats.total);
        const auto marked = std::find_if(f.ui.console.begin(), f.ui.console.end(), [](const std::string& line) {
            return line.starts_with("Sets found but not named by MAME");
        });
        // A missing console line is read as the empty string, matching the cases that expect none.
        EXPECT_EQ(marked == f.ui.console.end() ? std::string() : *marked, c.consoleLine);
        EXPECT_TRUE(f.ui.messages.empty());
    }
}

TEST(VerifyRoms, TodaysMameLeavesARowFoundOnlyByAnEarlierCheckAlone) {
    // No rompath folder can be listed now: nothing is found by this run, so MAME's silence marks
    // nothing, and the statistics show the codes the rows keep.
    VerifyFixture f;
    // The rompath folder does not exist, so listing it fails with a message and no archive counts
    // as found.
    f.exe = writeModernMame(f.dir, "mame/mame", showconfigWith({{"rompath", f.dir.folder() + "gone"}}));
    f.rows({"abc", "def"});
    // Row 1 already holds a code from an earlier check. An empty report leaves it as it is, and
    // row 2 stays empty instead of being marked 6 or 4.
    f.table.setCell(kStatus, 1, "0");
    f.verify(f.runner(""));
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{"No such file or directory: " + f.dir.folder() + "gone"});
    EXPECT_EQ(f.status(1), "0");
    EXPECT_EQ(f.status(2), "");
    // The statistics follow what the rows hold: two named rows, one of them good.
    EXPECT_EQ(LoadStatistics(f.ctx), (VerifyCounters{.total = 2, .good = 1}));
}
