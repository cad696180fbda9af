#include "tools/favourite_marks.h"

#include "core/error.h"
#include "core/ui.h"
#include "table/game_table.h"
#include "tools/game_filter_proxy.h"

void FavouriteMarks::load(const std::string& path) {
    path_ = path;
    zarn::FavouritesFile file = zarn::LoadFavourites(path);
    problem_ = file.problem;
    favourites_ = std::move(file.favourites);
    if (!problem_.empty())
        ui_.appendConsoleLine(problem_);
    else if (file.badLines > 0)
        ui_.appendConsoleLine(path + ": " + std::to_string(file.badLines) + " lines without a game name skipped");
    proxy_.setFavourites(favourites_);
}

void FavouriteMarks::toggle(const zarn::GameTable& table, int tableRow) {
    const int romColumn = zarn::ColumnIndex("ROM");
    if (tableRow < 1 || tableRow >= table.rowCount())
        return;
    const std::string rom = table.cell(romColumn, tableRow);
    if (rom.empty())
        return;
    // The file could not be read: saving now would replace the user's list with this one mark.
    if (!problem_.empty())
        throw zarn::Error(problem_ + "; favourites cannot be changed until it is repaired or removed");
    zarn::Favourites changed = favourites_;
    const bool marked = changed.toggle(rom);
    if (changed == favourites_)
        throw zarn::Error("\"" + rom + "\" cannot be kept as a favourite in " + path_);
    zarn::SaveFavourites(changed, path_);
    favourites_ = std::move(changed);
    proxy_.setFavourite(tableRow, marked);
    ui_.setStatus(0, marked ? rom + " marked as a favourite" : rom + " no longer a favourite");
}
