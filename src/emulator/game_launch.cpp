#include "emulator/game_launch.h"

#include "core/context.h"
#include "core/paths.h"
#include "core/ui.h"
#include "emulator/outliving_process.h"
#include "mame/mame_capabilities.h"
#include "mame/run_captured.h"
#include "table/game_table.h"

#include <QProcess>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/types.h>
#endif

namespace zarn {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Qt words a failed start as "<call>: <system text>"; the user gets the system's part.
std::string systemPartOf(const QString& qtError) {
    const qsizetype colon = qtError.lastIndexOf(QStringLiteral(": "));
    return (colon < 0 ? qtError : qtError.mid(colon + 2)).toStdString();
}

// Lines end at CR, LF or CR LF; a last line without an end still counts.
std::vector<std::string> splitLines(const std::string& data) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '\r' && data[i] != '\n')
            continue;
        lines.push_back(data.substr(start, i - start));
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < data.size())
        lines.push_back(data.substr(start));
    return lines;
}

} // namespace

// ---- GameMonitor

GameMonitor::~GameMonitor() {
    // A game still running keeps running after the program.
    release();
}

bool GameMonitor::start(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& logPath, std::string* error) {
    program_ = program;
    if (program.empty()) {
        *error = systemErrorText(ENOENT);
        return false;
    }
    // Qt would call a folder "Permission denied".
    if (entryKind(program_) == EntryKind::Folder) {
        *error = systemErrorText(EISDIR);
        return false;
    }
    // No parent: the game must outlive this object and the program (see the class comment).
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    process->setStandardOutputFile(qs(logPath), QIODevice::Append);
    QStringList parts;
    for (const std::string& argument : arguments)
        parts << qs(argument);
    process->start(qs(program), parts);
    if (!process->waitForStarted(-1)) {
        *error = systemPartOf(process->errorString());
        delete process; // it never ran
        return false;
    }
    EmulatorProcess = process;
    return true;
}

bool GameMonitor::stillRunning(int waitMs) {
    if (!EmulatorProcess)
        return false;
    // waitForFinished is false both for "still running" and "already over": ask the state.
    EmulatorProcess->waitForFinished(waitMs);
    return EmulatorProcess->state() != QProcess::NotRunning;
}

bool GameMonitor::terminate(std::string* error) {
    if (!EmulatorProcess || EmulatorProcess->state() == QProcess::NotRunning)
        return true;
#ifdef _WIN32
    EmulatorProcess->kill();
    return true;
#else
    // Not yet reaped (the state would say so), so the id still names our child.
    if (::kill(static_cast<pid_t>(EmulatorProcess->processId()), SIGKILL) != 0) {
        *error = systemErrorText(errno);
        return false;
    }
    return true;
#endif
}

void GameMonitor::release() {
    if (!EmulatorProcess)
        return;
    if (EmulatorProcess->state() == QProcess::NotRunning)
        delete EmulatorProcess;
    else
        LetRunOn(EmulatorProcess);
    EmulatorProcess = nullptr;
}

long long GameMonitor::processId() const { return EmulatorProcess ? EmulatorProcess->processId() : 0; }

void GameMonitor::ran() {
    // Cleared first: the action may save, and a failed save must not make it run twice.
    const std::function<void()> onRan = std::move(onRan_);
    onRan_ = nullptr;
    if (onRan)
        onRan();
}

bool GameMonitor::endedNormally() const {
    return EmulatorProcess && EmulatorProcess->state() == QProcess::NotRunning &&
           EmulatorProcess->exitStatus() == QProcess::NormalExit && EmulatorProcess->exitCode() == 0;
}

std::string GameMonitor::endText() const {
    if (!EmulatorProcess)
        return {};
    // For a crash Qt keeps the signal's number as the exit code.
    return (EmulatorProcess->exitStatus() == QProcess::CrashExit ? "signal " : "exit code ") +
           std::to_string(EmulatorProcess->exitCode());
}

// ---- Launch

std::string NextPlayedCount(std::string_view cell) {
    size_t i = 0;
    while (i < cell.size() && (cell[i] == ' ' || cell[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) {
        negative = cell[i] == '-';
        ++i;
    }
    long long count = 0;
    for (; i < cell.size() && cell[i] >= '0' && cell[i] <= '9'; ++i) {
        const int digit = cell[i] - '0';
        // A count too large to hold stays at the largest one.
        count = count > (LLONG_MAX - digit) / 10 ? LLONG_MAX : count * 10 + digit;
    }
    if (negative)
        count = -count;
    if (count < LLONG_MAX)
        ++count;
    return std::to_string(count);
}

std::vector<std::string> GameArguments(const std::string& game, const std::vector<std::string>& optionArgs) {
    std::vector<std::string> arguments{game, "-v"};
    arguments.insert(arguments.end(), optionArgs.begin(), optionArgs.end());
    return arguments;
}

void ReportLastError(Ui& ui, const std::string& errorText, const std::string& mamePath) {
    ui.setStatus(0, errorText + "(" + mamePath + ")");
}

int CountPlayed(GameTable& table, const std::string& game, int row) {
    const int romColumn = ColumnIndex("ROM");
    const int playedColumn = ColumnIndex("Played");
    if (row < 1 || row >= table.rowCount() || table.cell(romColumn, row) != game) {
        row = 0;
        for (int r = 1; r < table.rowCount() && row == 0; ++r) {
            if (table.cell(romColumn, r) == game)
                row = r;
        }
    }
    if (row > 0)
        table.setCell(playedColumn, row, NextPlayedCount(table.cell(playedColumn, row)));
    return row;
}

LaunchOutcome LaunchGame(GameTable& table, const LaunchRequest& request, GameMonitor& monitor,
                         const AppContext& ctx, Ui& ui) {
    const int romColumn = ColumnIndex("ROM");
    if (request.row < 1 || request.row >= table.rowCount())
        return LaunchOutcome::Refused;
    const std::string game = table.cell(romColumn, request.row);

    if (monitor.active()) {
        ui.appendConsoleLine(kRefusalLine);
        return LaunchOutcome::Refused;
    }
    // The empty last row of a list import names no game: MAME would only show its own menu.
    if (game.empty())
        return LaunchOutcome::Refused;
    // MAME takes a leading "-" for an option or a command, and nothing else it would misread goes.
    if (const std::string problem = SetNameProblem(game); !problem.empty()) {
        const std::string why = problem + "; the game was not started";
        ui.setStatus(0, why);
        ui.appendConsoleLine(why);
        return LaunchOutcome::Refused;
    }

    auto failed = [&](const std::string& errorText, const std::string& path) {
        ReportLastError(ui, errorText, path);
        ui.appendConsoleLine("MAME could not be started: " + errorText + "(" + path + ")");
        ui.setStatus(1, kNotRunningText);
        ui.setCursor(CursorKind::Normal);
        return LaunchOutcome::Failed;
    };

    // A fresh, empty log for this run.
    const std::string logPath = ctx.tempDir + kMameLogName;
    std::FILE* log = std::fopen(logPath.c_str(), "wb");
    if (!log)
        return failed(systemErrorText(errno), logPath);
    std::fclose(log);

    // Today's MAME refuses to start on an option it does not know: those are left out. Asked
    // before the folder changes, so that a relative path still names the same file.
    const MameCapabilities& mame = ProbeMame(request.mamePath);

    // MAME finds its roms and writes its files relative to its own folder.
    const std::string mameFolder = folderOf(request.mamePath);
    if (!mameFolder.empty()) {
        std::error_code ignored;
        std::filesystem::current_path(mameFolder, ignored);
    }

    ui.setCursor(CursorKind::Busy);
    const std::vector<std::string> optionArgs =
        request.optionArgs ? request.optionArgs() : std::vector<std::string>();
    const AdaptedOptions adapted = AdaptOptionArgs(optionArgs, mame);
    const std::vector<std::string> arguments = GameArguments(game, adapted.arguments);
    ui.appendConsoleLine("Calling \"" + CommandText(request.mamePath, arguments) + "\"");
    if (const std::string leftOut = LeftOutLine(adapted, mame); !leftOut.empty())
        ui.appendConsoleLine(leftOut);

    std::string error;
    // Without a MAME path the game name would be taken for the program.
    const bool started = request.mamePath.empty()
                             ? (error = systemErrorText(ENOENT), false)
                             : monitor.start(request.mamePath, arguments, logPath, &error);
    if (!started)
        return failed(error, request.mamePath);
    monitor.setOnRan([&table, game, request] {
        const int row = CountPlayed(table, game, request.row);
        if (row > 0 && request.counted)
            request.counted(row);
        if (request.autosave && request.saveTable)
            request.saveTable();
    });
    // The busy cursor stays until the first tick.
    ui.setStatus(0, kStartingText);
    return LaunchOutcome::Started;
}

bool MonitorTick(GameMonitor& monitor, const AppContext& ctx, Ui& ui,
                 const std::function<void()>& stopWatching) {
    if (monitor.stillRunning(100)) {
        ui.setStatus(1, kRunningText);
        ui.setStatus(0, "");
        ui.setCursor(CursorKind::AppStarting);
        monitor.ran();
        return true;
    }
    // Never seen running: it counts only when it ended well.
    const bool unseen = monitor.awaitingRun();
    const bool failedAtOnce = unseen && !monitor.endedNormally();
    const std::string failure = "MAME ended at once with " + monitor.endText() + " ";
    const std::string program = monitor.program();
    if (failedAtOnce)
        monitor.forgetRun();
    ui.setStatus(1, kNotRunningText);
    ui.setCursor(CursorKind::Normal);
    monitor.release();
    if (stopWatching)
        stopWatching();
    if (failedAtOnce) {
        ReportLastError(ui, failure, program);
        ui.appendConsoleLine(failure + "(" + program + "), so the game was not counted");
    } else if (unseen) {
        ui.setStatus(0, "");
    }
    ReadMameLog(ctx, ui);
    monitor.ran();
    return false;
}

void ReadMameLog(const AppContext& ctx, Ui& ui) {
    const std::string path = ctx.tempDir + kMameLogName;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        ui.showMessage(path + systemErrorText(errno));
        return;
    }
    std::string data;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.append(buffer, got);
    std::fclose(f);
    std::vector<std::string> lines = splitLines(data);
    lines.emplace_back(kLogEndLine);
    ui.appendConsoleLines(lines);
    std::remove(path.c_str());
}

void KillGame(GameMonitor& monitor, const std::string& mamePath, Ui& ui) {
    // Still running when the user ends it: it ran. One that already ended is left to the tick.
    const bool running = monitor.active() && monitor.stillRunning(0);
    if (monitor.active()) {
        std::string error;
        if (!monitor.terminate(&error))
            ReportLastError(ui, error, mamePath);
    }
    ui.setStatus(0, "");
    ui.setCursor(CursorKind::Normal);
    if (running)
        monitor.ran();
}

} // namespace zarn
