#include "mame/run_captured.h"

#include "core/context.h"
#include "core/paths.h"
#include "core/ui.h"
#include "core/work_scope.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstring>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace zarn {

std::string CapturePath(const CapturedRun& run, const AppContext& ctx) {
    return ctx.tempDir + run.captureFileName;
}

bool LooksStartable(const std::string& executable) {
#ifdef _WIN32
    (void)executable;
    return true;
#else
    return ::access(executable.c_str(), X_OK) == 0;
#endif
}

namespace {

bool needsQuotes(std::string_view word) {
    if (word.empty())
        return true;
    for (const char c : word) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7f || c == '\'' || c == '"' || c == '\\')
            return true;
    }
    return false;
}

void appendWord(std::string& text, std::string_view word) {
    if (!text.empty())
        text += ' ';
    if (!needsQuotes(word)) {
        text += word;
        return;
    }
    text += '\'';
    for (const char c : word) {
        if (c == '\'')
            text += "'\\''";
        else
            text += c;
    }
    text += '\'';
}

} // namespace

std::string ArgumentsText(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& word : arguments)
        appendWord(text, word);
    return text;
}

std::string CommandText(const std::string& program, const std::vector<std::string>& arguments) {
    std::string text;
    appendWord(text, program);
    for (const std::string& word : arguments)
        appendWord(text, word);
    return text;
}

std::string RunEndText(const RunEnd& end) {
    if (!end.crashed)
        return "exit code " + std::to_string(end.exitCode);
    std::string text = "signal " + std::to_string(end.exitCode);
#ifndef _WIN32
    if (const char* name = ::strsignal(end.exitCode); name && *name)
        text += std::string(" (") + name + ")";
#endif
    return text;
}

std::vector<std::string> ErrorOutputLines(const RunEnd& end) {
    std::vector<std::string> lines;
    std::string_view rest = end.errorOutput;
    while (!rest.empty()) {
        const size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (lf == std::string_view::npos)
            break;
        rest.remove_prefix(lf + 1);
    }
    if (end.errorOutputCut)
        lines.push_back("(MAME's error output goes on; only its first " + std::to_string(RunEnd::kMaxErrorOutput) +
                        " bytes are shown)");
    return lines;
}

namespace {

// Waits up to the run's limit, once a second doing its per-second work and letting events run.
RunOutcome waitForEnd(QProcess& process, const CapturedRun& run, Ui& ui) {
    for (int n = 0; n < run.limitSeconds; ++n) {
        if (process.waitForFinished(1000) || process.state() == QProcess::NotRunning)
            return RunOutcome::Finished;
        if (run.perSecond)
            run.perSecond();
        ui.processEvents();
        if (ui.stopRequested())
            return RunOutcome::Stopped;
    }
    return RunOutcome::TimedOut;
}

} // namespace

RunOutcome RunCaptured(const CapturedRun& run, const AppContext& ctx, Ui& ui) {
    const std::string capture = CapturePath(run, ctx);
    // Create or empty the capture file now, so that what the caller finds afterwards is only
    // what this run wrote.
    if (std::FILE* f = std::fopen(capture.c_str(), "wb"))
        std::fclose(f);

    // Resolve the executable before the current directory moves, so a relative path still names
    // the file that was checked.
    const QString typed = QString::fromStdString(run.executable);
    const QFileInfo info(typed);
    const QString program = info.exists() ? info.absoluteFilePath() : typed;

    QProcess process;
    process.setProgram(program);
    QStringList arguments;
    for (const std::string& word : run.arguments)
        arguments << QString::fromStdString(word);
    process.setArguments(arguments);
    process.setStandardOutputFile(QString::fromStdString(capture), QIODevice::Truncate);
    RunEnd* end = run.end;
    // Read as it comes, so that MAME never blocks on a full pipe; beyond the limit it is dropped.
    const auto keepErrors = [&process, end] {
        const QByteArray bytes = process.readAllStandardError();
        const size_t room = RunEnd::kMaxErrorOutput - end->errorOutput.size();
        const size_t take = std::min(room, static_cast<size_t>(bytes.size()));
        end->errorOutput.append(bytes.constData(), take);
        end->errorOutputCut = end->errorOutputCut || take < static_cast<size_t>(bytes.size());
    };
    if (end) {
        *end = RunEnd();
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&process, &QProcess::readyReadStandardError, keepErrors);
    } else {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    process.setInputChannelMode(QProcess::ForwardedInputChannel);

    // MAME finds its own files relative to its folder; the program stays there afterwards.
    const std::string folder = folderOf(run.executable);
    if (!folder.empty())
        QDir::setCurrent(QString::fromStdString(folder));

    RunOutcome outcome = RunOutcome::Finished;
    bool started = false;
    {
        WorkScope busy(ui);
        ui.appendConsoleLine("Calling " + CommandText(run.executable, run.arguments));
        process.start();
        started = process.waitForStarted();
        if (started)
            outcome = waitForEnd(process, run, ui);
    }

    // The caller goes on with what was captured; the user should know it may be cut short.
    if (started && outcome == RunOutcome::Finished && process.exitStatus() == QProcess::CrashExit)
        ui.appendConsoleLine(kCrashedLine);

    if (outcome != RunOutcome::Finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (end) {
        keepErrors();
        end->started = started;
        // Qt gives the number of the signal as the exit code of a process that a signal ended.
        end->crashed = started && process.exitStatus() == QProcess::CrashExit;
        end->exitCode = started ? process.exitCode() : 0;
    }
    return outcome;
}

} // namespace zarn
