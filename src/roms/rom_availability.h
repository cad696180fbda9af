#pragma once

#include "roms/rom_size.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

class Catalogue;
class GameTable;
class Ui;
struct AppContext;
struct MameCapabilities;

// Every entry name of the ROM folder exactly as the listing gave it. std::less compares bytes,
// so membership is exact and case-sensitive. The command that fills it empties it at its end.
using RomNameSet = std::set<std::string, std::less<>>;

// The "roms" folder beside the MAME executable: the executable's folder part followed by "roms".
std::string RomFolderOf(std::string_view executable);

// The folders searched for ROM archives, in order: for MAME 0.87 the "roms" folder beside it; for
// today's MAME the folders of its rompath setting.
std::vector<std::string> RomFoldersOf(const std::string& executable, const MameCapabilities& caps);

// Lists the folder into names: every entry, sub-folders and "." and ".." included. False with the
// system's text for the failure in *errorText when the folder cannot be listed.
bool ListRomFolder(const std::string& folder, RomNameSet& names, std::string* errorText);

// Lists every folder that can be listed into names and returns those folders. When none can,
// *errorText names each folder after the system's text for its failure, one line each
// ("No such file or directory: /usr/games/roms").
std::vector<std::string> ListRomFolders(const std::vector<std::string>& folders, RomNameSet& names,
                                        std::string* errorText);

// Gives every data row code 0 or 4 from the listing and the size text of each present archive
// (read in the first of the folders that holds it), and lists the missing archives in the console
// between two rules.
void ApplyRomAvailability(GameTable& table, const std::vector<std::string>& folders,
                          const RomNameSet& romFileNames, Ui& ui);

// The quick check: lists the ROM folders of executable into romFileNames, gives every data row
// code 0 (its ROM name plus ".zip" is listed, size text written when it can be read) or 4 (not
// listed, named in the console), and saves the table. When no folder can be listed, one message
// box and nothing changes. Returns whether a folder could be listed.
// With today's MAME and a readable machine catalogue made with the table's list, the rows get
// what ApplySetAvailability finds instead; with today's MAME and a catalogue that cannot be read
// or belongs to another list, the check is the one above and the console says how to get the
// better one.
bool CheckRomAvailability(GameTable& table, const std::string& executable, RomNameSet& romFileNames,
                          const AppContext& ctx, Ui& ui, Catalogue* catalogue = nullptr);

} // namespace zarn
