#pragma once

#include "settings/path_settings.h"

#include <functional>
#include <string>
#include <vector>

namespace zarn {

// The folders a MAME executable names for one of its path options ("snapshot_directory",
// "artpath"), in its order; none for a MAME that cannot say.
using MameFolders = std::function<std::vector<std::string>(const std::string& executable, const char* option)>;

// Where Auto Fill looks for things besides the program folder.
struct AutoFillPlaces {
    std::string programDir;              // ends with '/'
    std::vector<std::string> searchPath; // folders searched for "mame" last (PATH, /usr/games)
    MameFolders mameFolders;             // asked when set, after the usual places
};

// The folders of the PATH environment variable, followed by /usr/games.
std::vector<std::string> systemSearchPath();

// Guesses the executable, picture folders and history file (history.dat, else history.xml, in the
// MAME folder, then in the program folder). Boxes that already name an existing entry of the right
// kind stay as they are. Returns false, with *error set and the settings unchanged, when no
// executable can be found.
bool AutoFillPaths(PathSettings& settings, const AutoFillPlaces& places, std::string* error);

// The history file proposed when its box gets the focus: "history.dat" in the MAME folder, else
// "history.xml" there, whichever exists as a file; empty when neither does, when the box is not
// empty or when there is no executable (a path to nothing would only be typed onto).
std::string ProposedHistoryPath(const PathSettings& settings);

} // namespace zarn
