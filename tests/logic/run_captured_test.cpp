#include "logic/test_support.h"
#include "mame/run_captured.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace zarn;
using zarn::test::TempDir;

namespace {

// Sets environment variables for the stand-in MAME and removes them again.
class Env {
public:
    // Only the pointer is kept, so the name must outlive the object; every call here passes a
    // string literal. A name set again in a loop is listed once per call, and unsetting it a
    // second time does nothing.
    void set(const char* name, const std::string& value) {
        names_.push_back(name);
        ::setenv(name, value.c_str(), 1);
    }
    ~Env() {
        for (const char* name : names_)
            ::unsetenv(name);
    }

private:
    std::vector<const char*> names_;
};

class RunCapturedTest : public ::testing::Test {
protected:
    // The variables are static because QCoreApplication keeps referring to argc and argv for as
    // long as it lives. The instance check keeps a later suite in the same binary from building a
    // second application.
    static void SetUpTestSuite() {
        // QProcess wants an application object for its notifiers.
        static int argc = 1;
        static char name[] = "run_captured_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    // A copy of the stand-in MAME in a folder whose name has a blank.
    std::string installMame() {
        // The blank in the folder name makes the console line quote the path, while the child must
        // still get it as one word.
        const std::filesystem::path folder = dir.path() / "my mame";
        std::filesystem::create_directories(folder);
        const std::filesystem::path exe = folder / "mame";
        std::filesystem::copy_file(test::fakeMamePath(), exe);
        return exe.string();
    }

    // The capture file name is relative: CapturePath joins it to ctx.tempDir, as the first test
    // checks.
    CapturedRun listRun(const std::string& executable, int limit) {
        CapturedRun run;
        run.executable = executable;
        run.arguments = {"-sortname", "-listxml"};
        run.captureFileName = "zarn_gamelist.txt";
        run.consoleTitle = "MAME";
        run.limitSeconds = limit;
        return run;
    }

    TempDir dir;
    AppContext ctx = test::contextIn(dir);
    test::RecordingUi ui;
    Env env;
};

// What the stand-in MAME recorded: the arguments it received, one per line.
std::vector<std::string> argumentsIn(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Signal 0 only probes the process. EPERM means the process exists but belongs to someone else, so
// only ESRCH counts as gone. A missing or empty pid file leaves pid at 0, which reads as no
// process.
bool processExists(const std::string& pidFile) {
    std::ifstream in(pidFile);
    int pid = 0;
    in >> pid;
    if (pid <= 0)
        return false;
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

// The log records the arguments and the working directory the child saw. The later QDir check
// shows that RunCaptured also leaves this process in MAME's folder.
TEST_F(RunCapturedTest, QuickRunCapturesOutputInMamesFolder) {
    const std::string mame = installMame();
    env.set("FAKE_MAME_LISTXML_GAMES", "2");
    env.set("FAKE_MAME_LOG", dir.folder() + "log.txt");
    int perSecond = 0;
    CapturedRun run = listRun(mame, 55);
    run.perSecond = [&] { ++perSecond; };

    EXPECT_EQ(RunCaptured(run, ctx, ui), RunOutcome::Finished);
    EXPECT_EQ(CapturePath(run, ctx), ctx.tempDir + "zarn_gamelist.txt");
    const std::string captured = dir.read("temp/zarn_gamelist.txt");
    EXPECT_NE(captured.find("\t<game name=\"g00002\""), std::string::npos);
    EXPECT_NE(captured.find("</mame>"), std::string::npos);
    // The console shows the path as typed, quoted for its blank; the child got two plain words.
    EXPECT_EQ(ui.console, std::vector<std::string>{"Calling '" + mame + "' -sortname -listxml"});
    const std::string folder = (dir.path() / "my mame").string();
    EXPECT_EQ(dir.read("log.txt"), "-sortname -listxml\ncwd " + folder + "\n");
    EXPECT_EQ(QDir::currentPath().toStdString(), folder);
    EXPECT_EQ(ui.cursors, (std::vector<CursorKind>{CursorKind::Busy, CursorKind::Normal}));
    // Ended within the first second: one wait, nothing else.
    EXPECT_EQ(ui.eventPumps, 0);
    EXPECT_EQ(perSecond, 0);
}

TEST_F(RunCapturedTest, PerSecondActionFollowsOnlyWaitsThatRanOut) {
    env.set("FAKE_MAME_HANG_SECONDS", "2");
    int perSecond = 0;
    int pumpsAtAction = -1;
    CapturedRun run = listRun(test::fakeMamePath(), 10);
    run.perSecond = [&] {
        ++perSecond;
        pumpsAtAction = ui.eventPumps;
    };
    EXPECT_EQ(RunCaptured(run, ctx, ui), RunOutcome::Finished);
    // Two seconds of life: one or two waits ran out (depending on start-up time), each followed by
    // the action and then event processing; the wait that saw the end is followed by neither.
    EXPECT_GE(perSecond, 1);
    EXPECT_LE(perSecond, 2);
    EXPECT_EQ(ui.eventPumps, perSecond);
    // The action reads the pump count before that second's events are processed. For example, with
    // two actions the pumps end at 2, and the last action saw 1.
    EXPECT_EQ(pumpsAtAction, perSecond - 1);
}

// With a two-second limit against a sixty-second hang, two waits run out before the kill. The
// twenty-second bound catches a wait that ignored the limit. The g00001 line was written before
// the kill and must survive in the capture.
TEST_F(RunCapturedTest, LimitKillsTheProcessAndKeepsWhatWasCaptured) {
    env.set("FAKE_MAME_HANG_SECONDS", "60");
    env.set("FAKE_MAME_LISTXML_GAMES", "1");
    env.set("FAKE_MAME_PID_FILE", dir.folder() + "pid");
    int perSecond = 0;
    CapturedRun run = listRun(test::fakeMamePath(), 2);
    run.perSecond = [&] { ++perSecond; };

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunCaptured(run, ctx, ui), RunOutcome::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(perSecond, 2);
    EXPECT_EQ(ui.eventPumps, 2);
    EXPECT_FALSE(processExists(dir.folder() + "pid"));
    EXPECT_NE(dir.read("temp/zarn_gamelist.txt").find("g00001"), std::string::npos);
    EXPECT_EQ(ui.cursors.back(), CursorKind::Normal);
}

// Unlike the flood script below, this script gets no execute permission, so it cannot start. The
// stale capture is still emptied rather than left for a caller to parse. The console line has no
// quotes because the path has no blank.
TEST_F(RunCapturedTest, ProgramThatCannotStartFinishesAtOnceWithAnEmptyCapture) {
    const std::string notExecutable = dir.write("mame/mame", "#!/bin/sh\necho hi\n");
    dir.write("temp/zarn_gamelist.txt", "stale output of an earlier run");
    int perSecond = 0;
    CapturedRun run = listRun(notExecutable, 55);
    run.perSecond = [&] { ++perSecond; };

    EXPECT_EQ(RunCaptured(run, ctx, ui), RunOutcome::Finished);
    EXPECT_TRUE(std::filesystem::exists(ctx.tempDir + "zarn_gamelist.txt"));
    EXPECT_EQ(dir.read("temp/zarn_gamelist.txt"), "");
    EXPECT_EQ(ui.console, std::vector<std::string>{"Calling " + notExecutable + " -sortname -listxml"});
    EXPECT_EQ(perSecond, 0);
    EXPECT_EQ(ui.cursors.back(), CursorKind::Normal);
}

// Each pass resets the UI, so the console holds only that case's line. The quoting follows the
// shell's single-quote form: an inner ' becomes '\''.
TEST_F(RunCapturedTest, EachArgumentArrivesWholeAndNoShellSeesIt) {
    const std::string mame = installMame();
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string console;
    } cases[] = {
        {"shell characters", {"*", "$HOME;true", "-listxml"}, " * $HOME;true -listxml"},
        {"a path with blanks and a quote",
         {"-rompath", "/my roms/it's here", "-listxml"},
         " -rompath '/my roms/it'\\''s here' -listxml"},
        {"a set name that holds options", {"pacman -script x.lua", "-listxml"}, " 'pacman -script x.lua' -listxml"},
        {"an empty argument", {"-snapshot_directory", "", "-listxml"}, " -snapshot_directory '' -listxml"},
    };
    // In the first case, * and $HOME;true reach the child unchanged, which shows that no shell
    // expanded them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.set("FAKE_MAME_ARGS", dir.folder() + "args.txt");
        ui = test::RecordingUi();
        CapturedRun run = listRun(mame, 5);
        run.arguments = c.arguments;
        EXPECT_EQ(RunCaptured(run, ctx, ui), RunOutcome::Finished);
        EXPECT_EQ(argumentsIn(dir.folder() + "args.txt"), c.arguments);
        EXPECT_EQ(ui.console, std::vector<std::string>{"Calling '" + mame + "'" + c.console});
    }
}

// Only a blank, a tab, a quote, a backslash or emptiness gets quotes. * and $ stay bare, so the
// text is for reading and is not meant to be pasted into a shell. An empty program shows as ''.
// With no arguments, only the program is shown.
TEST(CommandText, QuotesOnlyWhatWouldBlurWhereAnArgumentEnds) {
    const struct {
        std::string program;
        std::vector<std::string> arguments;
        const char* text;
    } cases[] = {
        {"/usr/games/mame", {"*", "-verifysets"}, "/usr/games/mame * -verifysets"},
        {"/opt/my mame/mame", {"-listxml"}, "'/opt/my mame/mame' -listxml"},
        {"mame", {"-createconfig"}, "mame -createconfig"},
        {"", {"pacman", "-v"}, "'' pacman -v"},
        {"mame", {"say \"hi\"", "back\\slash", "tab\there", "it's"},
         "mame 'say \"hi\"' 'back\\slash' 'tab\there' 'it'\\''s'"},
        {"mame", {}, "mame"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandText(c.program, c.arguments), c.text) << c.text;
    EXPECT_EQ(ArgumentsText({"-d3deffect", "rgb3"}), "-d3deffect rgb3");
    EXPECT_EQ(ArgumentsText({}), "");
}

// The run still reports Finished, and no folder is created for the capture.
TEST_F(RunCapturedTest, MissingTemporaryFolderLeavesNoCapture) {
    ctx.tempDir = dir.folder() + "no/such/folder/";
    EXPECT_EQ(RunCaptured(listRun(test::fakeMamePath(), 5), ctx, ui), RunOutcome::Finished);
    EXPECT_FALSE(std::filesystem::exists(ctx.tempDir + "zarn_gamelist.txt"));
}

TEST_F(RunCapturedTest, RunEndTellsExitCodeSignalAndErrorOutput) {
    struct Case {
        const char* mode;
        bool crashed;
        int exitCode;
        std::string errorOutput;
    };
    // For a killed run, crashed is set and exitCode holds the signal number rather than an exit
    // status.
    const Case cases[] = {
        {"", false, 0, ""},
        {"failing", false, 2, ""},
        {"error", false, 1, "fake MAME: the list cannot be made\n"},
        {"killed", true, SIGKILL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        env.set("FAKE_MAME_LISTXML_MODE", c.mode);
        RunEnd end;
        end.exitCode = 77; // whatever it held before goes
        CapturedRun run = listRun(test::fakeMamePath(), 10);
        run.end = &end;
        EXPECT_EQ(RunCaptured(run, ctx, ui), RunOutcome::Finished);
        EXPECT_TRUE(end.started);
        EXPECT_EQ(end.crashed, c.crashed);
        EXPECT_EQ(end.exitCode, c.exitCode);
        EXPECT_EQ(end.clean(), !c.crashed && c.exitCode == 0);
        EXPECT_EQ(end.errorOutput, c.errorOutput);
        EXPECT_FALSE(end.errorOutputCut);
    }
    // The aggregate order is started, crashed, exitCode, errorOutput, errorOutputCut.
    EXPECT_EQ(RunEndText(RunEnd{true, false, 3, "", false}), "exit code 3");
    EXPECT_EQ(RunEndText(RunEnd{true, true, SIGKILL, "", false}), "signal 9 (Killed)");

    RunEnd notStarted;
    // When the program does not exist, started stays false, and a run that never started is never
    // clean.
    CapturedRun run = listRun(dir.folder() + "no-mame", 10);
    run.end = &notStarted;
    RunCaptured(run, ctx, ui);
    EXPECT_FALSE(notStarted.started);
    EXPECT_FALSE(notStarted.clean());
}

TEST_F(RunCapturedTest, ErrorOutputBecomesConsoleLinesAndStaysBounded) {
    RunEnd end;
    end.errorOutput = "first\r\nsecond\n\nlast without end";
    // Lines split at \n. A trailing \r is dropped, an empty line is kept, and an unterminated last
    // piece still counts as a line.
    EXPECT_EQ(ErrorOutputLines(end), (std::vector<std::string>{"first", "second", "", "last without end"}));

    // A MAME that floods its error output: the pipe is drained, so it ends, and only the start is kept.
    const std::string script = dir.write("flood/mame", "#!/bin/sh\nyes 'error line' | head -c 3000000 >&2\n"
                                                        "echo '</mame>'\nexit 0\n");
    // The script writes 3,000,000 bytes to stderr. If the pipe were not read while the script
    // runs, head would block once the pipe buffer filled, and the run would end at its
    // thirty-second limit instead of cleanly.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    RunEnd flood;
    CapturedRun run = listRun(script, 30);
    run.end = &flood;
    EXPECT_EQ(RunCaptured(run, ctx, ui), RunOutcome::Finished);
    EXPECT_TRUE(flood.clean());
    EXPECT_EQ(flood.errorOutput.size(), RunEnd::kMaxErrorOutput);
    EXPECT_TRUE(flood.errorOutputCut);
    EXPECT_EQ(dir.read("temp/zarn_gamelist.txt"), "</mame>\n");
    const std::vector<std::string> lines = ErrorOutputLines(flood);
    EXPECT_EQ(lines.front(), "error line");
    // A note line is added after the kept bytes when errorOutputCut is set.
    EXPECT_EQ(lines.back(), "(MAME's error output goes on; only its first 65536 bytes are shown)");
}

namespace {

// A user who closes the window during the first wait that lets events run.
class StoppingUi : public test::RecordingUi {
public:
    // The stop request becomes true only after the first pump. So the first wait must run out
    // before the stop is seen, and exactly one pump is expected.
    bool stopRequested() override { return eventPumps > 0; }
};

} // namespace

TEST_F(RunCapturedTest, StopRequestEndsTheWaitAndMame) {
    env.set("FAKE_MAME_HANG_SECONDS", "60");
    env.set("FAKE_MAME_PID_FILE", dir.folder() + "pid");
    StoppingUi stopping;
    RunEnd end;
    CapturedRun run = listRun(test::fakeMamePath(), 30);
    run.end = &end;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunCaptured(run, ctx, stopping), RunOutcome::Stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(stopping.eventPumps, 1);
    EXPECT_FALSE(processExists(dir.folder() + "pid"));
    EXPECT_TRUE(end.crashed);
    EXPECT_EQ(stopping.cursors.back(), CursorKind::Normal);
}
