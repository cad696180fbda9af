#pragma once

#include "table/game_table.h"

#include <vector>

namespace zarn {

// The rows a ROM command judges: every row below the header that has a ROM name, in table order.
// A row without one (the empty row an import leaves at the end) names no set, so every command
// that writes statuses or sizes leaves it as it is and does not count it.
inline std::vector<int> RowsWithRomName(const GameTable& table) {
    const int romColumn = ColumnIndex("ROM");
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(table.rowCount()));
    for (int row = 1; row < table.rowCount(); ++row)
        if (!table.cell(romColumn, row).empty())
            rows.push_back(row);
    return rows;
}

} // namespace zarn
