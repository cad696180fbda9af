#include "media/nplayers_ini.h"

#include "core/context.h"
#include "core/paths.h"
#include "core/ui.h"
#include "settings/ini_file.h"
#include "table/game_table.h"

#include <cctype>
#include <string>
#include <unordered_map>

namespace zarn {

namespace {

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

ColumnImport ParseNPlayersIni(GameTable& table, const AppContext& ctx, Ui& ui) {
    const std::string path = ctx.dataFilePath("nplayers.ini");
    const int romColumn = ColumnIndex("ROM");
    const int playersColumn = ColumnIndex("Players");
    if (entryKind(path) == EntryKind::Missing) {
        ui.showMessage("nplayers.ini not found in current path");
        return ColumnImport::Missing;
    }
    if (romColumn < 0 || playersColumn < 0 || romColumn >= table.columnCount() ||
        playersColumn >= table.columnCount())
        return ColumnImport::Unchanged;

    // The section is read once; a lookup per row would scan it for every game.
    const IniFile ini(path);
    if (!ini.problem().empty()) {
        ui.showMessage(ini.problem());
        return ColumnImport::Unchanged;
    }
    std::unordered_map<std::string, std::string> players;
    for (auto& [key, value] : ini.readSection("NPlayers"))
        players.emplace(lowerCase(std::move(key)), std::move(value)); // the first of a key wins

    // Every row's cell is replaced below, so a file that names no game (a wrong file, say) would
    // only empty the column.
    const bool namesAGame = [&] {
        for (int row = 1; row < table.rowCount(); ++row) {
            const std::string& rom = table.cell(romColumn, row);
            if (!rom.empty() && players.count(lowerCase(rom)) > 0)
                return true;
        }
        return false;
    }();
    if (!namesAGame) {
        ui.showMessage(NamesNoGameText("nplayers.ini", table.rowCount() - 1));
        return ColumnImport::Unchanged;
    }

    for (int row = 1; row < table.rowCount(); ++row) {
        const std::string& rom = table.cell(romColumn, row);
        if (rom.empty())
            continue;
        const auto it = players.find(lowerCase(rom));
        table.setCell(playersColumn, row, it == players.end() ? std::string() : it->second);
    }
    return ColumnImport::Changed;
}

} // namespace zarn
