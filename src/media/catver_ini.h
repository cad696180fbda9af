#pragma once

#include "media/column_import.h"

#include <string>
#include <unordered_map>

namespace zarn {

class GameTable;
class Ui;
struct AppContext;

// What the Category section of a catver.ini holds.
struct CatverCategories {
    // The category of each set, by its name in lower case, as the file writes it ("Shooter /
    // Flying Vertical", with a "* Mature *" marker where the file has one). The first line of a
    // name wins.
    std::unordered_map<std::string, std::string> byRom;
    // Lines of the section that are no "set=category" line (comments and blank lines are not
    // counted).
    int badLines = 0;
    // Why the file, which exists, could not be read, naming it; empty when it was read.
    std::string problem;
};

// The longest category kept; a longer value is damage and its line counts as bad.
inline constexpr size_t kMaxCategoryLength = 256;

// Reads the Category section of the file (by the settings file's reading rules: section names
// without regard to case, blanks around "=" dropped, at most 64 KB of a line, a byte-order mark
// skipped). Other sections, such as VerAdded, are left alone. A missing file reads as no
// categories.
CatverCategories ReadCatverIni(const std::string& path);

// Fills the "Category" column from catver.ini in the folder of the user's files, where nplayers.ini
// is read (never the working directory). Every row whose ROM name the file lists, matched without
// regard to letter case, gets its category. Rows the file does not list keep what they hold, since
// the category may have come from elsewhere (MAME 0.87's list). The console gets one line with the
// count of games given a category and of bad lines skipped. A missing file, one that cannot be
// read, and one naming no game of the table are each told in a message box, and change nothing.
ColumnImport ParseCatverIni(GameTable& table, const AppContext& ctx, Ui& ui);

} // namespace zarn
