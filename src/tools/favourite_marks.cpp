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
        ui_.appendConsoleLine(path + ": " + std::to_string(file.badLines) +
                              " lines without a game name left as they are");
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
    const bool marked = !favourites_.contains(rom);
    // Against the file as it is now, so that names the user added by hand meanwhile stay.
    zarn::FavouritesFile now = zarn::SaveFavourite(path_, rom, marked);
    zarn::Favourites expected = favourites_;
    expected.set(rom, marked);
    favourites_ = std::move(now.favourites);
    if (favourites_ == expected)
        proxy_.setFavourite(tableRow, marked);
    else
        proxy_.setFavourites(favourites_);
    ui_.setStatus(0, marked ? rom + " marked as a favourite" : rom + " no longer a favourite");
}
