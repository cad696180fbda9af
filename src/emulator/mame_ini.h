#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zarn {

class Ui;

// How long "Create mame.ini" waits for MAME before leaving it to finish on its own.
inline constexpr int kCreateConfigWaitMs = 15000;

// The ini file that MAME's -createconfig writes for this executable: its extension replaced by
// ".ini", or ".ini" appended when it has none (/opt/mame/mame.bin -> /opt/mame/mame.ini).
std::string MameIniPath(std::string_view executable);

struct MameCapabilities;

// Today's MAME keeps mame.ini in the first folder of its inipath: that folder, or empty for MAME
// 0.87 (and a MAME that names no inipath), whose mame.ini lives beside it.
std::string ModernIniFolder(const std::string& executable, const MameCapabilities& caps);

// Makes the MAME folder (the executable's folder part) this program's current directory, where it
// stays. Nothing happens when the path has no folder part or the folder cannot be entered.
void EnterMameFolder(std::string_view executable);

enum class CreateConfigOutcome {
    Finished,     // MAME ended within the wait
    StillRunning, // the wait ran out; MAME goes on by itself
    NotStarted,   // MAME could not be started
};

// Runs MAME once with -createconfig in its own folder (today's MAME: in its first inipath folder,
// made when missing) and waits at most waitMs for it. Writes the two console lines; the outcome is
// not reported to the user.
CreateConfigOutcome CreateMameIni(const std::string& executable, Ui& ui,
                                  int waitMs = kCreateConfigWaitMs);

// The mame.ini this executable reads, as an absolute path (today's MAME: in its first inipath
// folder; MAME 0.87: beside it, named after it). Resolved against the current folder, so ask
// before MAME's folder becomes current.
std::string MameIniFile(const std::string& executable);

// What the status bar says after "Create mame.ini": where the file was written, or why not.
std::string CreateConfigText(CreateConfigOutcome outcome, const std::string& iniFile, const std::string& executable);

// Hands the executable's ini file (today's MAME: mame.ini in its first inipath folder) to the
// desktop's editor (openFile) without waiting for it. The path given to openFile is absolute.
void EditMameIni(const std::string& executable, Ui& ui,
                 const std::function<void(const std::string& path)>& openFile);

} // namespace zarn
