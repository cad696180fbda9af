#include "emulator/mame_ini.h"

#include "core/paths.h"
#include "core/ui.h"
#include "core/work_scope.h"
#include "emulator/outliving_process.h"
#include "mame/mame_capabilities.h"
#include "mame/run_captured.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace zarn {

namespace {

// A relative path is taken against the current directory as it is now, so that it still names
// the same file after EnterMameFolder has moved the current directory into it.
std::string anchored(const std::string& path) {
    if (path.empty() || folderOf(path).empty())
        return path; // a bare name is looked up as the system looks up programs
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

} // namespace

std::string MameIniPath(std::string_view executable) { return replaceExtension(executable, ".ini"); }

std::string ModernIniFolder(const std::string& executable, const MameCapabilities& caps) {
    if (!caps.modern())
        return {};
    const std::vector<std::string> folders = ExpandMamePathList(caps.configValue("inipath"), folderOf(executable));
    return folders.empty() ? std::string() : withTrailingSeparator(folders.front());
}

void EnterMameFolder(std::string_view executable) {
    const std::string folder = folderOf(executable);
    if (folder.empty())
        return;
    std::error_code ec;
    std::filesystem::current_path(folder, ec); // a folder that cannot be entered changes nothing
}

CreateConfigOutcome CreateMameIni(const std::string& executable, Ui& ui, int waitMs) {
    const std::string program = anchored(executable);
    const std::string iniFolder = ModernIniFolder(program, ProbeMame(program));
    EnterMameFolder(executable);
    // Today's MAME writes mame.ini into the folder it runs in; the first inipath folder is where it
    // reads it back. A folder that cannot be made shows as MAME failing to write there.
    std::error_code ignored;
    if (!iniFolder.empty())
        std::filesystem::create_directories(iniFolder, ignored);
    WorkScope busy(ui);
    ui.appendConsoleLine(std::string(19, '-'));
    const std::vector<std::string> arguments{"-createconfig"};
    ui.appendConsoleLine("Calling \"" + CommandText(executable, arguments) + "\"");

    // The program and its argument stay apart, so blanks in the path do no harm. Nothing is
    // redirected: MAME writes to our own streams.
    auto* process = new QProcess;
    process->setProgram(QFile::decodeName(QByteArray::fromStdString(program)));
    process->setArguments({QString::fromStdString(arguments.front())});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    process->setWorkingDirectory(iniFolder.empty() ? QDir::currentPath() : QString::fromStdString(iniFolder));

    QElapsedTimer clock;
    clock.start();
    process->start();
    if (!process->waitForStarted(std::max(waitMs, 1))) {
        delete process;
        return CreateConfigOutcome::NotStarted;
    }
    const int left = std::max(0, waitMs - static_cast<int>(clock.elapsed()));
    if (process->waitForFinished(left) || process->state() == QProcess::NotRunning) {
        delete process;
        return CreateConfigOutcome::Finished;
    }
    // Killing MAME now could leave a half-written mame.ini: let it finish on its own.
    LetRunOn(process);
    return CreateConfigOutcome::StillRunning;
}

std::string MameIniFile(const std::string& executable) {
    const std::string program = anchored(executable);
    const std::string iniFolder = ModernIniFolder(program, ProbeMame(program));
    std::string ini = iniFolder.empty() ? MameIniPath(executable) : iniFolder + "mame.ini";
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(ini, ec);
    if (!ec)
        ini = absolute.string();
    return ini;
}

std::string CreateConfigText(CreateConfigOutcome outcome, const std::string& iniFile, const std::string& executable) {
    switch (outcome) {
    case CreateConfigOutcome::Finished:
        return entryKind(iniFile) == EntryKind::File ? "mame.ini written to " + iniFile
                                                     : "MAME ended without writing " + iniFile;
    case CreateConfigOutcome::StillRunning:
        return "MAME is still writing " + iniFile;
    case CreateConfigOutcome::NotStarted:
        break;
    }
    return "MAME could not be started: " + executable;
}

void EditMameIni(const std::string& executable, Ui& ui,
                 const std::function<void(const std::string& path)>& openFile) {
    const std::string ini = MameIniFile(executable);
    EnterMameFolder(executable);
    WorkScope busy(ui);
    // Whether the editor starts, and whether the file exists, is the editor's business.
    openFile(ini);
}

} // namespace zarn
