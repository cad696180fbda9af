#pragma once

#include <string>

namespace zarn {

// Where the program keeps its files. Windows and logic receive one of these so that tests can
// point every file at a fresh folder of their own.
struct AppContext {
    std::string programDir;  // ends with '/': zarn.ini, zarn_data.dat, nplayers.ini live here
    std::string programName; // file name of the executable, e.g. "zarn"
    std::string tempDir;     // ends with '/': capture and log files, private to programDir

    // The executable's own path with its extension replaced by ".ini" (or ".ini" appended).
    std::string settingsPath() const;
    // Column widths always live in "zarn.ini", whatever the executable is called.
    std::string columnSizesPath() const { return programDir + "zarn.ini"; }
    std::string tableDataPath() const { return programDir + "zarn_data.dat"; }

    // The defaults: the executable's folder and its own folder in the system's temporary folder
    // (PrivateTempDir; made by PrepareTempDir).
    static AppContext fromApplication();
};

// A folder of the system's temporary folder for one program folder and user ("zarn-" and a hash
// of both), so that copies of the program on different folders never read each other's capture
// and log files. Ends with '/'.
std::string PrivateTempDir(const std::string& systemTempDir, const std::string& programDir);

// Makes the private temporary folder (only its owner may enter it), or checks the one already
// there: a real folder, not a link, owned by this user. False with the reason in *error.
bool PrepareTempDir(const std::string& dir, std::string* error);
// Removes the folder when nothing is left in it (a game still running keeps its log there).
void RemoveTempDirIfEmpty(const std::string& dir);

} // namespace zarn
