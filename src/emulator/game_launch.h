#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QProcess;

namespace zarn {

class GameTable;
class Ui;
struct AppContext;

inline constexpr const char* kMameLogName = "zarn_msglog.txt";
inline constexpr const char* kRefusalLine = "Attempt to start MAME while MAME is running";
inline constexpr const char* kLogEndLine = "-----------------------";
inline constexpr const char* kStartingText = "Please Wait, game starting...";
inline constexpr const char* kRunningText = "M.A.M.E. is running";
inline constexpr const char* kNotRunningText = "M.A.M.E. not running";

// The running game: the process of the last successful start, watched until it ends. One at a
// time. A game outlives the program, so a process that still runs is never destroyed (a QProcess
// kills its child when it is destroyed): it has no parent, and release() and the destructor hand
// it to LetRunOn while it runs.
class GameMonitor {
public:
    GameMonitor() = default;
    ~GameMonitor();
    GameMonitor(const GameMonitor&) = delete;
    GameMonitor& operator=(const GameMonitor&) = delete;

    // True from a successful start until the tick that finds the game ended.
    bool active() const { return EmulatorProcess != nullptr; }

    // Starts the program with the arguments, each one whole (no shell), with standard output and
    // standard error appended to logPath and standard input passed on. On failure returns false
    // with the system's text for the error in *error.
    bool start(const std::string& program, const std::vector<std::string>& arguments, const std::string& logPath,
               std::string* error);
    // Waits up to waitMs for the game to end; true while it still runs.
    bool stillRunning(int waitMs);
    // Ends the game at once. False with the system's text when that is refused.
    bool terminate(std::string* error);
    // Lets go of the game's process: deleted when the game has ended, else left to run on.
    void release();
    long long processId() const;
    // The program of the last start.
    const std::string& program() const { return program_; }

    // What to do once the game is known to have run (it counts then, not at the start): set by a
    // start, called at most once by ran(), dropped by a start that failed at once.
    void setOnRan(std::function<void()> onRan) { onRan_ = std::move(onRan); }
    bool awaitingRun() const { return static_cast<bool>(onRan_); }
    void ran();
    void forgetRun() { onRan_ = nullptr; }

    // After the game ended (before release): true for exit code 0; and the way it ended, e.g.
    // "exit code 5" or "signal 11".
    bool endedNormally() const;
    std::string endText() const;

private:
    QProcess* EmulatorProcess = nullptr;
    std::string program_;
    std::function<void()> onRan_;
};

// The Played cell after one more start: empty counts as 0; otherwise the whole number at its
// start (blanks skipped, optional sign, what follows ignored), and a text that does not begin with
// a number counts as 0 too.
std::string NextPlayedCount(std::string_view playedCell);

// The arguments of a game start: the game, "-v", then the option arguments.
std::vector<std::string> GameArguments(const std::string& game, const std::vector<std::string>& optionArgs);

// Status panel 0: the system's error text followed directly by "(" path ")".
void ReportLastError(Ui& ui, const std::string& errorText, const std::string& mamePath);

enum class LaunchOutcome { Refused, Started, Failed };

struct LaunchRequest {
    int row = 0;          // the game's table row
    std::string mamePath; // the MAME executable as typed in the paths dialog
    bool autosave = false;
    std::function<void()> saveTable;          // run once the game counted, when autosave is on
    std::function<std::vector<std::string>()> optionArgs; // builds the option arguments at the start
    std::function<void(int row)> counted;     // told which row's "Played" rose
};

// Starts the game of the row: makes the log file anew in the temporary folder, moves the current
// directory to MAME's folder and starts MAME there. Refused (with a console line) while a game is
// watched, and quietly for a row without a ROM name. "Played" rises (and autosave saves) only
// once the game is known to have run (see MonitorTick and KillGame); the table must outlive the
// watch. A ROM name that MAME would not read as a set name (see SetNameProblem) is refused, saying
// why in status panel 0 and the console. A start that fails says why in status panel 0 and the
// console, and panel 1 shows that MAME is not running.
LaunchOutcome LaunchGame(GameTable& table, const LaunchRequest& request, GameMonitor& monitor,
                         const AppContext& ctx, Ui& ui);

// Raises "Played" of the game's row: the row given while it still holds the game, else the first
// row that does (rows move when the table is sorted). Returns the row, or 0 when the game is gone.
int CountPlayed(GameTable& table, const std::string& game, int row);

// One tick of the watch. While the game runs: the running state in the status bar, the game
// counted once, true. Once it ended: releases it, calls stopWatching (before anything that may
// show a box), copies the log to the console and returns false. A game that ends before any tick
// saw it run counts only with exit code 0; otherwise status panel 0 and the console say how it
// ended.
bool MonitorTick(GameMonitor& monitor, const AppContext& ctx, Ui& ui,
                 const std::function<void()>& stopWatching);

// Copies the game's log to the console followed by the 23-hyphen line and deletes it. A log that
// cannot be opened is reported in a message box (path and the system's text) and nothing else
// happens.
void ReadMameLog(const AppContext& ctx, Ui& ui);

// Ends a watched game (the next tick sees it ended; a game still running counts as played), then
// clears status panel 0 and restores the normal cursor; with no game watched only the latter.
void KillGame(GameMonitor& monitor, const std::string& mamePath, Ui& ui);

} // namespace zarn
