/*
 * Copies the user's data from the old table into a freshly read one, row by row and matched by ROM
 * name, and counts what it kept in a CarryOverReport. CarryOverLine turns that report into a
 * console sentence. A first pass indexes the old rows by name, keeping the first row of each name.
 * A second pass walks the fresh rows and copies cells across. A last pass counts played games that
 * found no fresh row. Row 0 of either table is never read as a game.
 */
#include "table/carry_over.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace zarn {

namespace {

// "" and "0" both mean never played.
bool hasPlays(std::string_view played) { return !played.empty() && played != "0"; }

// games(1) gives "1 game", and games(3) gives "3 games".
std::string games(int count) { return std::to_string(count) + (count == 1 ? " game" : " games"); }

} // namespace

CarryOverReport CarryOverUserData(const GameTable& old, GameTable& fresh, bool sameMame) {
    const int rom = ColumnIndex("ROM");
    const int played = ColumnIndex("Played");
    const int status = ColumnIndex("Status");
    const int romSize = ColumnIndex("RomSize");
    const int texts[] = {ColumnIndex("Bio"), ColumnIndex("Players"), ColumnIndex("Category")};
    // Both tables come from this program, but a damaged data file may have fewer columns.
    const int oldColumns = old.columnCount();
    const int freshColumns = fresh.columnCount();
    // The map keys below are views into old's cells, which this function only reads.
    const auto oldCell = [&](int column, int row) -> std::string_view {
        return column < oldColumns ? std::string_view(old.cell(column, row)) : std::string_view();
    };

    CarryOverReport report;
    std::unordered_map<std::string_view, int> oldRow;
    oldRow.reserve(static_cast<size_t>(old.rowCount()));
    for (int row = 1; row < old.rowCount(); ++row) {
        const std::string_view name = oldCell(rom, row);
        // A repeated name keeps its first row, so oldGames counts distinct names.
        if (!name.empty() && oldRow.try_emplace(name, row).second)
            ++report.oldGames;
    }

    // Old rows whose game is still listed.
    std::vector<char> listed(static_cast<size_t>(old.rowCount()), 0);
    for (int row = 1; row < fresh.rowCount(); ++row) {
        const std::string_view name = fresh.cell(rom, row);
        const auto found = oldRow.find(name);
        if (name.empty() || found == oldRow.end())
            continue;
        const int from = found->second;
        listed[static_cast<size_t>(from)] = 1;
        // An empty old cell is not copied, so the fresh value stays. The result says whether a
        // write happened.
        const auto copy = [&](int column) {
            if (column >= freshColumns || oldCell(column, from).empty())
                return false;
            fresh.setCell(column, row, std::string(oldCell(column, from)));
            return true;
        };
        // Counted from the old cell alone.
        if (hasPlays(oldCell(played, from)))
            ++report.playCounts;
        copy(played);
        bool text = false;
        for (const int column : texts) {
            // Only texts that the fresh list leaves empty are filled. A game counts once in texts,
            // however many of its three cells were copied.
            if (column < freshColumns && fresh.cell(column, row).empty())
                text = copy(column) || text;
        }
        report.texts += text;
        const bool hadResult = !oldCell(status, from).empty() || !oldCell(romSize, from).empty();
        if (!hadResult)
            continue;
        if (!sameMame) {
            ++report.romResultsDropped;
            continue;
        }
        copy(status);
        copy(romSize);
        // The icon is rebuilt from the Status cell as it stands after copying.
        fresh.setIcon(row, StatusIconFor(fresh.cell(status, row)));
        ++report.romResults;
    }

    // A played row left unmarked by the fresh pass counts as lost. Rows with a repeated name never
    // reach the map, so they are not counted.
    for (const auto& [name, row] : oldRow) {
        if (hasPlays(oldCell(played, row)) && !listed[static_cast<size_t>(row)])
            ++report.playCountsLost;
    }
    return report;
}

std::string CarryOverLine(const CarryOverReport& report) {
    if (report.oldGames == 0)
        return {};
    // With counts 3, 1 and 0 this gives "Kept the play counts of 3 games, the ROM check results of
    // 1 game and the Bio, Players or Category texts of 0 games".
    std::string line = "Kept the play counts of " + games(report.playCounts) + ", the ROM check results of " +
                       games(report.romResults) + " and the Bio, Players or Category texts of " +
                       games(report.texts);
    if (report.romResultsDropped > 0)
        line += "; the ROM check results of " + games(report.romResultsDropped) +
                " were not kept, as another MAME version made the list";
    if (report.playCountsLost > 0)
        line += "; " + games(report.playCountsLost) + " with plays " + (report.playCountsLost == 1 ? "is" : "are") +
                " no longer in MAME's list";
    return line;
}

} // namespace zarn
