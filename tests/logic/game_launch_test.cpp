#include "emulator/game_launch.h"

#include "logic/test_support.h"
#include "table/game_table.h"
#include "table/table_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace zarn;
using zarn::test::RecordingUi;
using zarn::test::TempDir;

// The next count comes from the leading number after optional blanks and a sign: " 12abc" gives 13
// and "-3" gives -2. A cell with no number, such as "abc" or a blank, counts as 0 and gives 1. A
// number beyond the 64-bit range gives the largest 64-bit value instead of wrapping.
TEST(NextPlayedCount, CountsFromTheLeadingNumber) {
    const struct {
        const char* cell;
        const char* next;
    } cases[] = {
        {"", "1"},     {"7", "8"},     {" 12abc", "13"}, {"\t3", "4"},
        {"+4", "5"},   {"-3", "-2"},   {"abc", "1"},     {" ", "1"},
        {"0", "1"},    {"99999999999999999999999", "9223372036854775807"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextPlayedCount(c.cell), c.next) << "[" << c.cell << "]";
}

namespace {

// Environment for the stand-in MAME, removed again when the test ends.
class FakeEnv {
public:
    // Only the pointer is kept, so the name must outlive this object; every caller passes a string
    // literal. The third argument of setenv replaces any value already set.
    void set(const char* name, const std::string& value) {
        ::setenv(name, value.c_str(), 1);
        names_.push_back(name);
    }
    ~FakeEnv() {
        for (const char* name : names_)
            ::unsetenv(name);
    }

private:
    std::vector<const char*> names_;
};

class GameLaunchTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir exists before ctx and argsFile use it, and
    // savedCwd is taken before any launch moves the working folder.
    GameLaunchTest() : savedCwd(std::filesystem::current_path()), ctx(zarn::test::contextIn(dir)) {
        table.setRowCount(3);
        table.writeHeaders();
        table.setCell(ColumnIndex("ROM"), 1, "pacman");
        table.setCell(ColumnIndex("ROM"), 2, "galaga");
        table.setCell(ColumnIndex("Played"), 2, "7");
    }
    ~GameLaunchTest() override {
        // A start moves into MAME's folder, which goes with this test's folder.
        std::error_code ignored;
        // The working folder is restored before the members are destroyed and dir removes the
        // temporary folder, which may be the current folder at that point; a failure is ignored
        // rather than thrown from a destructor.
        std::filesystem::current_path(savedCwd, ignored);
        // Nothing may outlive the test.
        if (monitor.active()) {
            std::string error;
            monitor.terminate(&error);
            monitor.stillRunning(5000);
            monitor.release();
        }
    }

    // optionArgs is read through the lambda when LaunchGame asks for it, so a test sets the
    // fixture's optionArgs before launching. saveTable counts each save, which lets tests check
    // whether autosave ran.
    LaunchRequest request(int row, const std::string& mame = zarn::test::fakeMamePath()) {
        LaunchRequest r;
        r.row = row;
        r.mamePath = mame;
        r.optionArgs = [this] { return optionArgs; };
        r.saveTable = [this] {
            ++saves;
            SaveTableData(table, ctx, ui);
        };
        return r;
    }

    // Ticks until the game is seen ended; false when it still runs after about five seconds.
    bool tickUntilEnded() {
        for (int i = 0; i < 50; ++i) {
            // MonitorTick returns false once the game is seen ended; each such end also increments
            // stops through the callback.
            if (!MonitorTick(monitor, ctx, ui, [this] { ++stops; }))
                return true;
        }
        return false;
    }

    std::vector<std::string> argsSeen() const {
        std::vector<std::string> args;
        std::ifstream in(argsFile);
        for (std::string line; std::getline(in, line);)
            args.push_back(line);
        return args;
    }

    std::filesystem::path savedCwd;
    TempDir dir;
    AppContext ctx;
    GameTable table;
    GameMonitor monitor;
    RecordingUi ui;
    FakeEnv env;
    std::vector<std::string> optionArgs;
    std::string argsFile = dir.folder() + "args.txt";
    int saves = 0;
    int stops = 0;
};

} // namespace

TEST_F(GameLaunchTest, AGameThatExitsAtOnceIsWatchedToItsEnd) {
    env.set("FAKE_MAME_ARGS", argsFile);
    env.set("FAKE_MAME_GAME_STDOUT", "pacman: loading\r\nrunning\n");
    env.set("FAKE_MAME_GAME_STDERR", "warning: no sound\n");

    // Played stays empty straight after the start, because the count waits until a tick shows that
    // the game ran.
    ASSERT_EQ(LaunchGame(table, request(1), monitor, ctx, ui), LaunchOutcome::Started);
    EXPECT_TRUE(monitor.active());
    // It counts once it is known to have run: here when the tick finds it ended well.
    EXPECT_EQ(table.cell(ColumnIndex("Played"), 1), "");
    ASSERT_EQ(ui.console.size(), 1u);
    EXPECT_EQ(ui.console[0], "Calling \"" + zarn::test::fakeMamePath() + " pacman -v\"");
    EXPECT_EQ(ui.lastStatus(0), kStartingText);
    EXPECT_EQ(ui.cursors.back(), CursorKind::Busy);
    // MAME runs in its own folder, which stays the current one.
    EXPECT_EQ(std::filesystem::current_path(),
              std::filesystem::path(zarn::test::fakeMamePath()).parent_path());

    // On the tick that sees the end, the captured stdout lines come first, with the CR of "\r\n"
    // removed, then the stderr lines, then kLogEndLine. After that the log file is deleted.
    ASSERT_TRUE(tickUntilEnded());
    EXPECT_FALSE(monitor.active());
    EXPECT_EQ(table.cell(ColumnIndex("Played"), 1), "1");
    EXPECT_EQ(saves, 0); // autosave off
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(ui.lastStatus(0), "");
    EXPECT_EQ(ui.lastStatus(1), kNotRunningText);
    EXPECT_EQ(ui.cursors.back(), CursorKind::Normal);
    const std::vector<std::string> expected = {ui.console[0], "pacman: loading", "running",
                                               "warning: no sound", kLogEndLine};
    EXPECT_EQ(ui.console, expected);
    EXPECT_FALSE(std::filesystem::exists(ctx.tempDir + kMameLogName));
    EXPECT_EQ(argsSeen(), (std::vector<std::string>{"pacman", "-v"}));
}

// Each case resets the args file, the ui and the Played cell first, so a refused case cannot
// inherit output or a count from the case before it.
TEST_F(GameLaunchTest, NamesAndPathsReachMameWholeAndABadSetNameStartsNothing) {
    env.set("FAKE_MAME_ARGS", argsFile);
    // A copy of the stand-in MAME in a folder whose name has a blank.
    const std::filesystem::path blankFolder = dir.path() / "my mame";
    std::filesystem::create_directories(blankFolder);
    std::filesystem::copy_file(zarn::test::fakeMamePath(), blankFolder / "mame");
    const std::string blankMame = (blankFolder / "mame").string();
    const std::string fake = zarn::test::fakeMamePath();
    using Words = std::vector<std::string>;
    const struct {
        const char* name;
        std::string rom;
        std::string mame;
        Words options;
        Words received; // empty: MAME must not run
        std::string console;
    } cases[] = {
        {"a set name holding options", "pacman -script x.lua", fake, {}, {},
         "The ROM name \"pacman -script x.lua\" holds a blank; the game was not started"},
        {"a set name that is a MAME command", "-createconfig", fake, {}, {},
         "The ROM name \"-createconfig\" starts with \"-\", so MAME would take it for an option; the game was "
         "not started"},
        {"a set name with a path in it", "../pacman", fake, {}, {},
         "The ROM name \"../pacman\" holds a path separator; the game was not started"},
        {"MAME in a folder with a blank", "pacman", blankMame, {}, {"pacman", "-v"},
         "Calling \"'" + blankMame + "' pacman -v\""},
        {"option paths with blanks", "pacman", fake,
         {"-snapshot_directory", "/my snaps", "-rompath", "/my roms;/more roms", "-ctrlr", "hot rod", "-nosteadykey"},
         {"pacman", "-v", "-snapshot_directory", "/my snaps", "-rompath", "/my roms;/more roms", "-ctrlr", "hot rod",
          "-nosteadykey"},
         "Calling \"" + fake + " pacman -v -snapshot_directory '/my snaps' -rompath '/my roms;/more roms' -ctrlr "
         "'hot rod' -nosteadykey\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(argsFile);
        ui = RecordingUi();
        table.setCell(ColumnIndex("ROM"), 1, c.rom);
        table.setCell(ColumnIndex("Played"), 1, "");
        optionArgs = c.options;
        const LaunchOutcome outcome = LaunchGame(table, request(1, c.mame), monitor, ctx, ui);
        ASSERT_FALSE(ui.console.empty());
        EXPECT_EQ(ui.console[0], c.console);
        // A refused name shows its reason both in the console and in status 0. It starts no
        // process, writes no args file and leaves Played untouched.
        if (c.received.empty()) {
            EXPECT_EQ(outcome, LaunchOutcome::Refused);
            EXPECT_FALSE(monitor.active());
            EXPECT_EQ(ui.lastStatus(0), c.console);
            EXPECT_EQ(ui.console.size(), 1u);
            EXPECT_FALSE(std::filesystem::exists(argsFile));
            EXPECT_EQ(table.cell(ColumnIndex("Played"), 1), "");
            continue;
        }
        // In the console line, words holding blanks are shown in single quotes, but argsSeen
        // proves that MAME receives each one as a single whole argument.
        ASSERT_EQ(outcome, LaunchOutcome::Started);
        ASSERT_TRUE(tickUntilEnded());
        EXPECT_EQ(argsSeen(), c.received);
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(c.mame).parent_path());
        EXPECT_EQ(table.cell(ColumnIndex("Played"), 1), "1");
    }
    // The set named like a command never reached MAME, so no mame.ini was written beside it.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(fake).parent_path() / "mame.ini"));
}

// A second start is refused while the monitor is active, even before the first tick, and galaga's
// count stays at 7.
TEST_F(GameLaunchTest, ASecondStartIsRefusedWhileOneRunsAndKillEndsIt) {
    env.set("FAKE_MAME_GAME_HANG", "30");
    env.set("FAKE_MAME_GAME_STDOUT", "started\n");
    ASSERT_EQ(LaunchGame(table, request(1), monitor, ctx, ui), LaunchOutcome::Started);

    // Within the first second, before any tick.
    EXPECT_EQ(LaunchGame(table, request(2), monitor, ctx, ui), LaunchOutcome::Refused);
    EXPECT_EQ(ui.console.back(), kRefusalLine);
    EXPECT_EQ(table.cell(ColumnIndex("Played"), 2), "7");

    // The first tick that finds the game still running counts it (pacman goes from empty to 1),
    // shows kRunningText and switches the cursor to AppStarting.
    EXPECT_TRUE(MonitorTick(monitor, ctx, ui, [this] { ++stops; }));
    EXPECT_EQ(ui.lastStatus(1), kRunningText);
    EXPECT_EQ(ui.lastStatus(0), "");
    EXPECT_EQ(ui.cursors.back(), CursorKind::AppStarting);
    EXPECT_EQ(LaunchGame(table, request(1), monitor, ctx, ui), LaunchOutcome::Refused);
    EXPECT_EQ(table.cell(ColumnIndex("Played"), 1), "1");

    ui.setStatus(0, "something");
    // KillGame clears status 0 and resets the cursor, but the monitor stays active until a later
    // tick sees the process gone.
    KillGame(monitor, zarn::test::fakeMamePath(), ui);
    EXPECT_EQ(ui.lastStatus(0), "");
    EXPECT_EQ(ui.cursors.back(), CursorKind::Normal);
    // Kill changes no state by itself; the next tick sees the end.
    EXPECT_TRUE(monitor.active());
    ASSERT_TRUE(tickUntilEnded());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(ui.console.back(), kLogEndLine);
    EXPECT_EQ(ui.console[ui.console.size() - 2], "started");
}

// Each reason is the system error text followed by the path in parentheses. Even with autosave on,
// nothing is counted or saved, so no table data file appears.
TEST_F(GameLaunchTest, AFailedStartSaysWhyAndCountsNothing) {
    const struct {
        const char* name;
        std::string mame;
        std::string reason;
    } cases[] = {
        {"missing", dir.folder() + "no such/mame", "No such file or directory(" + dir.folder() + "no such/mame)"},
        {"a folder in its place", dir.folder() + "temp", "Is a directory(" + dir.folder() + "temp)"},
        {"not a program", dir.write("mame", "not a program"), "Permission denied(" + dir.folder() + "mame)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui = RecordingUi();
        ui.setStatus(1, "stale");
        LaunchRequest r = request(2, c.mame);
        r.autosave = true;
        EXPECT_EQ(LaunchGame(table, r, monitor, ctx, ui), LaunchOutcome::Failed);
        EXPECT_FALSE(monitor.active());
        EXPECT_EQ(ui.lastStatus(0), c.reason);
        EXPECT_EQ(ui.console.back(), "MAME could not be started: " + c.reason);
        EXPECT_EQ(ui.lastStatus(1), kNotRunningText);
        EXPECT_EQ(ui.cursors.back(), CursorKind::Normal);
        EXPECT_EQ(table.cell(ColumnIndex("Played"), 2), "7");
        EXPECT_EQ(saves, 0);
    }
    EXPECT_FALSE(std::filesystem::exists(ctx.tableDataPath()));
}

// Here the process starts but ends badly before any tick sees it run. Both a non-zero exit code
// and a signal (6 is SIGABRT) leave galaga at 7 and trigger no save.
TEST_F(GameLaunchTest, AStartThatFailsAtOnceCountsNothing) {
    const struct {
        const char* name;
        const char* variable;
        const char* value;
        const char* ending;
    } cases[] = {
        {"exit code", "FAKE_MAME_GAME_EXIT", "5", "exit code 5"},
        {"crash", "FAKE_MAME_FAULT", "crash", "signal 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEnv fault;
        fault.set(c.variable, c.value);
        fault.set("FAKE_MAME_FAULT_ROAD", "-v"); // asking MAME what it is still works
        env.set("FAKE_MAME_GAME_STDOUT", "Unknown system\n");
        ui = RecordingUi();
        LaunchRequest r = request(2);
        r.autosave = true;
        ASSERT_EQ(LaunchGame(table, r, monitor, ctx, ui), LaunchOutcome::Started);
        ASSERT_TRUE(tickUntilEnded());
        EXPECT_EQ(table.cell(ColumnIndex("Played"), 2), "7");
        EXPECT_EQ(saves, 0);
        const std::string why = std::string("MAME ended at once with ") + c.ending + " ";
        EXPECT_EQ(ui.lastStatus(0), why + "(" + zarn::test::fakeMamePath() + ")");
        EXPECT_EQ(ui.lastStatus(1), kNotRunningText);
        EXPECT_EQ(ui.cursors.back(), CursorKind::Normal);
        // The reason, then what MAME printed.
        ASSERT_GE(ui.console.size(), 3u);
        // console[1] follows the call line and gives the reason, ending in "so the game was not
        // counted"; MAME's printed output follows it.
        EXPECT_EQ(ui.console[1], why + "(" + zarn::test::fakeMamePath() + "), so the game was not counted");
        EXPECT_EQ(ui.console.back(), kLogEndLine);
    }
}

// The count follows the game, not the row number: after the swap galaga sits in row 1, so row 1
// goes from 7 to 8. counted receives 1, and autosave saves exactly once.
TEST_F(GameLaunchTest, AGameCountsOnceItRunsWhereverItsRowMoved) {
    env.set("FAKE_MAME_GAME_HANG", "30");
    LaunchRequest r = request(2);
    r.autosave = true;
    std::vector<int> counted;
    r.counted = [&](int row) { counted.push_back(row); };
    ASSERT_EQ(LaunchGame(table, r, monitor, ctx, ui), LaunchOutcome::Started);
    EXPECT_EQ(table.cell(ColumnIndex("Played"), 2), "7");
    // A sort moves galaga to row 1 before the first tick.
    std::swap(table.rows()[1], table.rows()[2]);

    EXPECT_TRUE(MonitorTick(monitor, ctx, ui, [this] { ++stops; }));
    EXPECT_EQ(table.cell(ColumnIndex("Played"), 1), "8");
    EXPECT_EQ(table.cell(ColumnIndex("Played"), 2), "");
    EXPECT_EQ(counted, std::vector<int>{1});
    EXPECT_EQ(saves, 1);
    // Once only, however long it runs.
    EXPECT_TRUE(MonitorTick(monitor, ctx, ui, [this] { ++stops; }));
    KillGame(monitor, zarn::test::fakeMamePath(), ui);
    ASSERT_TRUE(tickUntilEnded());
    EXPECT_EQ(table.cell(ColumnIndex("Played"), 1), "8");
    EXPECT_EQ(saves, 1);
    GameTable saved;
    LoadTableData(ctx.tableDataPath(), saved);
    EXPECT_EQ(saved.cell(ColumnIndex("Played"), 1), "8");
}

// A kill before the first tick still counts the game, because KillGame counts it at once; the
// later tick does not count it again and reports no failed start.
TEST_F(GameLaunchTest, AGameEndedByTheUserBeforeAnyTickCounts) {
    env.set("FAKE_MAME_GAME_HANG", "30");
    env.set("FAKE_MAME_GAME_STDOUT", "started\n");
    ASSERT_EQ(LaunchGame(table, request(1), monitor, ctx, ui), LaunchOutcome::Started);
    // Wait until it printed, so that it is surely running.
    for (int i = 0; i < 200 && dir.read("temp/zarn_msglog.txt").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    KillGame(monitor, zarn::test::fakeMamePath(), ui);
    EXPECT_EQ(table.cell(ColumnIndex("Played"), 1), "1");
    ASSERT_TRUE(tickUntilEnded());
    EXPECT_EQ(table.cell(ColumnIndex("Played"), 1), "1");
    // Killed by the user is no failed start.
    EXPECT_EQ(ui.lastStatus(0), "");
}

// An empty MAME path fails with the system error instead of handing "true", a program on PATH, to
// the system as a command. The empty path shows as '' in the call line.
TEST_F(GameLaunchTest, NoMamePathFailsInsteadOfRunningTheGameName) {
    table.setCell(ColumnIndex("ROM"), 1, "true"); // a program of that name exists on the path
    EXPECT_EQ(LaunchGame(table, request(1, ""), monitor, ctx, ui), LaunchOutcome::Failed);
    EXPECT_EQ(ui.lastStatus(0), "No such file or directory()");
    EXPECT_EQ(ui.console.front(), "Calling \"'' true -v\"");
    EXPECT_FALSE(monitor.active());
}

// An empty ROM cell is refused without a console line, an args file or a save, even with autosave
// on.
TEST_F(GameLaunchTest, ARowWithoutARomNameStartsNothing) {
    env.set("FAKE_MAME_ARGS", argsFile);
    table.setCell(ColumnIndex("ROM"), 1, "");
    LaunchRequest r = request(1);
    r.autosave = true;
    EXPECT_EQ(LaunchGame(table, r, monitor, ctx, ui), LaunchOutcome::Refused);
    EXPECT_FALSE(monitor.active());
    EXPECT_TRUE(ui.console.empty());
    EXPECT_EQ(table.cell(ColumnIndex("Played"), 1), "");
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(std::filesystem::exists(argsFile));
}

// The log left by an earlier run is replaced, so only "new run" appears between the call line and
// the end line.
TEST_F(GameLaunchTest, TheLogIsMadeAnewForEachStart) {
    dir.write("temp/zarn_msglog.txt", "old run\n");
    env.set("FAKE_MAME_GAME_STDOUT", "new run\n");
    ASSERT_EQ(LaunchGame(table, request(1), monitor, ctx, ui), LaunchOutcome::Started);
    ASSERT_TRUE(tickUntilEnded());
    EXPECT_EQ(ui.console, (std::vector<std::string>{ui.console[0], "new run", kLogEndLine}));
}

// With no game running, KillGame only clears status 0 and sets the cursor to Normal once.
TEST_F(GameLaunchTest, KillWithNoGameTerminatesNothing) {
    ui.setStatus(0, "Data saved to x");
    KillGame(monitor, "/usr/games/mame", ui);
    EXPECT_EQ(ui.lastStatus(0), "");
    EXPECT_EQ(ui.cursors, (std::vector<CursorKind>{CursorKind::Normal}));
    EXPECT_TRUE(ui.console.empty());
    EXPECT_FALSE(monitor.active());
}

TEST(ReadMameLog, LinesEndAtCrLfOrBoth) {
    TempDir dir;
    const AppContext ctx = zarn::test::contextIn(dir);
    RecordingUi ui;
    // Twelve bytes: a line ends at a lone CR, a lone LF or CR LF, so "\r\n\r\n" gives "c" and one
    // empty line. The NUL inside "d\0e" stays part of the last line, which has no line ending.
    dir.write("temp/zarn_msglog.txt", std::string("a\rb\nc\r\n\r\nd\0e", 12));
    ReadMameLog(ctx, ui);
    EXPECT_EQ(ui.console, (std::vector<std::string>{"a", "b", "c", "", std::string("d\0e", 3), kLogEndLine}));
    EXPECT_FALSE(std::filesystem::exists(ctx.tempDir + kMameLogName));

    dir.write("temp/zarn_msglog.txt", "");
    ReadMameLog(ctx, ui);
    EXPECT_EQ(ui.console.back(), kLogEndLine);
    // An empty log adds only the end line, so the console grows from 6 lines to 7.
    EXPECT_EQ(ui.console.size(), 7u);
}

TEST(ReadMameLog, AMissingLogIsShownInABoxAndTheConsoleGetsNothing) {
    TempDir dir;
    const AppContext ctx = zarn::test::contextIn(dir);
    RecordingUi ui;
    ReadMameLog(ctx, ui);
    // The message joins the log path and the system error text with nothing between them.
    EXPECT_EQ(ui.messages, (std::vector<std::string>{ctx.tempDir + "zarn_msglog.txtNo such file or directory"}));
    EXPECT_TRUE(ui.console.empty());
}

// Destroying a GameMonitor does not end its process: kill with signal 0 only checks that the pid
// still exists, and the test then ends the process itself with SIGKILL.
TEST(GameMonitor, ARunningGameOutlivesItsMonitor) {
    TempDir dir;
    const AppContext ctx = zarn::test::contextIn(dir);
    ::setenv("FAKE_MAME_GAME_HANG", "30", 1);
    long long pid = 0;
    {
        GameMonitor monitor;
        std::string error;
        ASSERT_TRUE(monitor.start(zarn::test::fakeMamePath(), {"pacman", "-v"}, ctx.tempDir + "log.txt", &error))
            << error;
        pid = monitor.processId();
    }
    ::unsetenv("FAKE_MAME_GAME_HANG");
    // Still there after the monitor is gone, as a game is after the program ends.
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

TEST_F(GameLaunchTest, TodaysMameGetsOnlyTheOptionsItKnowsAndTheConsoleNamesTheRest) {
    env.set("FAKE_MAME_ARGS", argsFile);
    const std::string mame = zarn::test::writeModernMame(dir, "modern/mame");
    optionArgs = {"-noscanlines", "-hwstretch", "-nowindow", "-full_screen_brightness", "1.5", "-gamma", "1",
                  "-volume", "-32", "-direct3d", "-d3dscan", "50"};
    ASSERT_EQ(LaunchGame(table, request(1, mame), monitor, ctx, ui), LaunchOutcome::Started);
    ASSERT_TRUE(tickUntilEnded());
    EXPECT_EQ(argsSeen(), (std::vector<std::string>{"pacman", "-v", "-nowindow", "-brightness", "1.5", "-gamma",
                                                    "1", "-volume", "-32"}));
    ASSERT_GE(ui.console.size(), 2u);
    EXPECT_EQ(ui.console[0], "Calling \"" + mame + " pacman -v -nowindow -brightness 1.5 -gamma 1 -volume -32\"");
    EXPECT_EQ(ui.console[1], "Options unknown to MAME v0.251, left out: -noscanlines -hwstretch -direct3d -d3dscan 50");
}
