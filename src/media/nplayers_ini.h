#pragma once

#include "media/column_import.h"

namespace zarn {

class GameTable;
class Ui;
struct AppContext;

// Fills the "Players" column from the "NPlayers" section of nplayers.ini in the program's folder
// (never the working directory). Every row with a ROM name gets the value of its key, matched
// without regard to letter case, or empty text when the file has none; rows without a ROM name
// are left alone. A missing file, one that cannot be read, and one naming no game of the table
// are each told in a message box, and change nothing.
ColumnImport ParseNPlayersIni(GameTable& table, const AppContext& ctx, Ui& ui);

} // namespace zarn
