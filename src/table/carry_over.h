#pragma once

#include "table/game_table.h"

#include <string>

namespace zarn {

// What a list refresh kept of the user's own data, counted in games.
struct CarryOverReport {
    int oldGames = 0;          // named rows of the old table
    int playCounts = 0;        // play counts other than 0 kept
    int romResults = 0;        // "Status" or "RomSize" kept
    int romResultsDropped = 0; // "Status" or "RomSize" not kept: another MAME made the new list
    int texts = 0;             // "Bio", "Players" or "Category" kept
    int playCountsLost = 0;    // play counts of games no longer in the list
};

// Copies what the user's table knew into a freshly read list, game by game, matched by ROM name
// (the first row of a name in the old table): "Played" always; "Bio", "Players" and "Category"
// where the new list gives none; "Status" (with its icon) and "RomSize" only when sameMame, since
// another MAME version may judge the same archive differently.
CarryOverReport CarryOverUserData(const GameTable& old, GameTable& fresh, bool sameMame);

// The console line that says what was kept, e.g. "Kept the play counts of 3 games, ...", or empty
// when the old table held no game.
std::string CarryOverLine(const CarryOverReport& report);

} // namespace zarn
