/*
 * Feeds the fuzz bytes to the nplayers.ini import as a file in a scratch program folder. The
 * table's rows name fixed ROM names plus every key the bytes hold, each with Players set to "old".
 * The check then requires that the import finds the file, shows one message exactly when nothing
 * changed, and leaves ROM names alone. Each non-empty ROM row must hold what an IniFile lookup of
 * that name in section NPlayers gives, within the value length limit.
 */
#include "nplayers_ini_check.h"

#include "core/context.h"
#include "check.h"
#include "media/nplayers_ini.h"
#include "settings/ini_file.h"
#include "table/game_table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zarn::fuzz {

void checkNPlayersIni(std::string_view data) {
    AppContext ctx;
    ctx.programDir = scratchPath("program") + "/";
    std::filesystem::create_directories(ctx.programDir);
    const std::string path = ctx.programDir + "nplayers.ini";
    writeFile(path, data);

    // Mixed case, an empty name and a name the file lacks give lookups that may miss; the file's
    // own keys give lookups that hit.
    std::vector<std::string> names = {"abc", "ABC", "pacman", "", "never_in_the_file"};
    for (std::string& key : keysOf(data))
        names.push_back(std::move(key));
    GameTable table;
    table.clearGameRows();
    const int romColumn = ColumnIndex("ROM");
    const int playersColumn = ColumnIndex("Players");
    for (const std::string& name : names) {
        const int row = table.appendRow();
        table.setCell(romColumn, row, name);
        table.setCell(playersColumn, row, "old");
    }

    RecordingUi ui;
    const ColumnImport result = ParseNPlayersIni(table, ctx, ui);
    ZARN_CHECK(result != ColumnImport::Missing, "the file is there");
    // A file naming none of the games says so and changes nothing.
    const bool changed = result == ColumnImport::Changed;
    ZARN_CHECK(ui.messages.size() == (changed ? 0u : 1u), "one message when nothing matched");

    // Each row gets what a lookup of its own key gives, the way the ini reader answers one key.
    const IniFile ini(path);
    // Rows start at 1 because row r was appended for names[r - 1].
    for (int row = 1; row < table.rowCount(); ++row) {
        const std::string& rom = table.cell(romColumn, row);
        const std::string& players = table.cell(playersColumn, row);
        ZARN_CHECK(rom == names[row - 1], "a ROM name changed");
        if (rom.empty() || !changed) {
            ZARN_CHECK(players == "old", "a row changed though nothing was imported");
            continue;
        }
        ZARN_CHECK(players == ini.readString("NPlayers", rom), "row " + std::to_string(row) + ": " + players);
        ZARN_CHECK(players.size() <= IniFile::kMaxValueLength, std::to_string(players.size()));
    }
    std::filesystem::remove_all(ctx.programDir);
}

} // namespace zarn::fuzz
