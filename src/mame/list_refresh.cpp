/*
 * Builds the texts that a list refresh shows and reads and writes the MAME version saved with the
 * table in the settings INI file. IncompleteListMessage decides whether a finished run is good
 * enough to take, and RomCheckAgainText compares the stored version with the new one.
 */
#include "mame/list_refresh.h"

#include "core/context.h"
#include "mame/run_captured.h"
#include "settings/ini_file.h"
#include "settings/path_settings.h"

namespace zarn {

namespace {

std::string versionText(const std::string& version) {
    return version.empty() ? "MAME of an unknown version" : "MAME " + version;
}

} // namespace

// Skips leading spaces and keeps the text up to the next space, so "0.251 (unknown)" gives
// "0.251". An empty build, or one of only spaces, gives an empty text.
std::string MameVersionOfBuild(std::string_view build) {
    const size_t start = build.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    build.remove_prefix(start);
    return std::string(build.substr(0, build.find(' ')));
}

std::string LoadTableMameVersion(const AppContext& ctx) {
    return IniFile(ctx.settingsPath()).readString(kZarnSection, kTableMameVersionKey);
}

void SaveTableMameVersion(const AppContext& ctx, const std::string& version) {
    IniFile ini(ctx.settingsPath());
    ini.write(kZarnSection, kTableMameVersionKey, version);
    ini.save();
}

std::string IncompleteListMessage(const RunEnd& end, bool listClosed, int games, const std::string& dataPath,
                                  const std::string& capturePath) {
    std::string why;
    if (!end.started)
        why = "MAME could not be started";
    else if (end.crashed)
        why = "MAME was ended by " + RunEndText(end);
    else
        why = "MAME ended with " + RunEndText(end);
    // A run that did not end cleanly always gives a message, whatever the list holds. A clean run
    // gives an empty text only when the list was closed and holds at least one game.
    if (end.clean()) {
        if (!listClosed)
            why += ", but its list stops before the closing </mame> line";
        else if (games == 0)
            why += ", but its list holds no game";
        else
            return {};
    }
    // The count is singular only for exactly one game, so zero reads "0 games were read".
    const std::string read = std::to_string(games) + (games == 1 ? " game was read" : " games were read");
    return "The game list is incomplete and was not taken: " + why + "; " + read + ". The table and " + dataPath +
           " are left as they were; what MAME printed is kept in " + capturePath + " - check console.";
}

std::string CatalogueNotWrittenMessage(const std::string& folder, const std::string& why, const std::string& dataPath) {
    return "The game list was not taken: its machine catalogue cannot be written in " + folder + " (" + why +
           "). The table and " + dataPath + " are left as they were.";
}

std::string RomCheckAgainText(const std::string& oldVersion, const std::string& newVersion) {
    return "Please run the ROM check again (ROMs menu): the list comes from " + versionText(newVersion) +
           ", the old results from " + versionText(oldVersion);
}

} // namespace zarn
