#pragma once

#include <string>

namespace zarn {

// Where the program keeps its files. Windows and logic receive one of these so that tests can
// point every file at a fresh folder of their own.
struct AppContext {
    std::string programDir;  // ends with '/': the executable's folder
    std::string programName; // file name of the executable, e.g. "zarn"
    std::string tempDir;     // ends with '/': capture and log files
    // Both end with '/', or stay empty for a portable copy, whose files all live in programDir.
    std::string configDir; // zarn.ini
    std::string dataDir;   // zarn_data.dat and the other files the user keeps, nplayers.ini

    // Where zarn.ini lives, and where the table and the user's other files live.
    const std::string& configFolder() const { return configDir.empty() ? programDir : configDir; }
    const std::string& dataFolder() const { return dataDir.empty() ? programDir : dataDir; }
    bool portable() const { return configDir.empty() && dataDir.empty(); }

    // The executable's name with its extension replaced by ".ini" (or ".ini" appended).
    std::string settingsPath() const;
    // Column widths always live in "zarn.ini", whatever the executable is called.
    std::string columnSizesPath() const { return configFolder() + "zarn.ini"; }
    std::string tableDataPath() const { return dataFolder() + "zarn_data.dat"; }
    std::string dataFilePath(const std::string& name) const { return dataFolder() + name; }

    // The running program's context (see forProgram), its capture and log files in a temporary
    // folder of its own (PrivateTempDir; made by PrepareTempDir).
    static AppContext fromApplication();
    // A program at exePath: portable when its folder is writable and not one of the system's
    // program folders, so everything stays beside it; otherwise installed, with its files in the
    // user's XDG folders ($XDG_CONFIG_HOME/zarn/ and $XDG_DATA_HOME/zarn/), made when missing.
    static AppContext forProgram(const std::string& exePath, const std::string& tempDir);
};

// Whether the user may write into a folder. For root, which may write anywhere, the folder's
// write bits decide, so that a folder made read-only reads as such for every user.
bool isWritableFolder(const std::string& folder);

// Folders where installed programs live (/usr/bin, /usr/games, ...): never a portable copy's.
bool isSystemProgramFolder(const std::string& folder);

// A folder of the system's temporary folder for one folder of the program's files and one user
// ("zarn-" and a hash of both), so that copies of the program on different folders never read
// each other's capture and log files. Ends with '/'.
std::string PrivateTempDir(const std::string& systemTempDir, const std::string& filesFolder);

// Makes the private temporary folder (only its owner may enter it), or checks the one already
// there: a real folder, not a link, owned by this user. False with the reason in *error.
bool PrepareTempDir(const std::string& dir, std::string* error);
// Removes the folder when nothing is left in it (a game still running keeps its log there).
void RemoveTempDirIfEmpty(const std::string& dir);

} // namespace zarn
