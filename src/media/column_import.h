#pragma once

#include "core/bounded_lines.h"

#include <string>

namespace zarn {

// How an import of one column from a data file ended.
enum class ColumnImport {
    Missing,   // there is no such file; a message box said so
    Unchanged, // the file could not be read or names no game of the table; a message box said so
    Changed,   // the column was filled from the file
};

// The message of an import whose file names none of the table's games, e.g. "catver.ini names
// none of the 39,446 games; nothing changed".
inline std::string NamesNoGameText(const std::string& fileName, int games) {
    return fileName + " names none of the " + CountText(games > 0 ? static_cast<unsigned>(games) : 0u) +
           (games == 1 ? " game" : " games") + "; nothing changed";
}

} // namespace zarn
