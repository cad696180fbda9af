#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

class Ui;
struct AppContext;

// Stopped: the user asked to stop the work (the Ui's stopRequested) while MAME ran; it was killed.
enum class RunOutcome { Finished, TimedOut, Stopped };

// The console line after a run whose process crashed (ended by a signal) within the limit.
inline constexpr const char* kCrashedLine = "MAME crashed; what it printed may be incomplete";

// How the process of a run ended, and what it wrote to its standard error.
struct RunEnd {
    bool started = false;
    bool crashed = false;    // ended by a signal
    int exitCode = 0;        // the exit code, or the number of the signal when crashed
    std::string errorOutput; // at most kMaxErrorOutput bytes of it
    bool errorOutputCut = false;

    static constexpr size_t kMaxErrorOutput = 64 * 1024;
    // A normal end with exit code 0.
    bool clean() const { return started && !crashed && exitCode == 0; }
};

// "exit code 1", or "signal 9 (Killed)" for a process that a signal ended.
std::string RunEndText(const RunEnd& end);
// The console lines of the error output: one per line, CR LF read as LF, the last line kept even
// without a line end, and a note when the output was longer than what was kept.
std::vector<std::string> ErrorOutputLines(const RunEnd& end);

// One hidden run of MAME whose standard output goes to a capture file in the temporary folder.
struct CapturedRun {
    std::string executable;      // the MAME path as typed
    std::vector<std::string> arguments; // each one whole, e.g. {"-sortname", "-listxml"}
    std::string captureFileName; // without folder, e.g. "zarn_gamelist.txt"
    std::string consoleTitle;    // "MAME" or empty (no meaning on Linux)
    int limitSeconds = 55;       // number of one-second waits before TimedOut
    std::function<void()> perSecond; // after every wait that ran out without the process ending
    // When given, receives how the process ended, and MAME's standard error is kept there instead
    // of going to the program's own.
    RunEnd* end = nullptr;
};

// Starts the run, waits in one-second steps letting events run, terminates it at the limit.
// The child receives the arguments as they are, each one whole; no shell is involved.
// Appends "Calling " + CommandText(executable, arguments) to the console and changes the program's current
// directory to the executable's folder, where it stays. At the limit the process is killed
// before this returns. A process that cannot be started counts as Finished (its capture is empty).
// A process that crashed counts as Finished too, with kCrashedLine in the console.
// After every event processing the Ui is asked whether the user wants the work stopped; if so,
// the process is killed and the outcome is Stopped.
RunOutcome RunCaptured(const CapturedRun& run, const AppContext& ctx, Ui& ui);

// Whether the executable can be started at all; a failed start otherwise looks like MAME printing
// nothing, so callers name it in the console.
bool LooksStartable(const std::string& executable);

// The temporary folder followed by the capture file name.
std::string CapturePath(const CapturedRun& run, const AppContext& ctx);

// A program and its arguments as one line of text for the console: joined by blanks, and an
// argument that is empty or holds a blank, a quotation mark, a backslash or a control character
// put in single quotes (a quote inside written '\''), so that where each one begins and ends can
// be read.
std::string CommandText(const std::string& program, const std::vector<std::string>& arguments);
// The same for arguments alone.
std::string ArgumentsText(const std::vector<std::string>& arguments);

} // namespace zarn
