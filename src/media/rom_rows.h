#pragma once

#include "table/game_table.h"

#include <string>
#include <unordered_map>

namespace zarn {

// First row per ROM name, so each name costs one hash lookup instead of a search down the table.
// Events processed during an import may change the table (another import, a sort): every hit is
// checked against the table before it is used and the index is rebuilt when it went stale.
// Shared by the history.dat and history.xml imports.
class RomRows {
public:
    RomRows(const GameTable& table, int romColumn) : table_(table), rom_(romColumn) { rebuild(); }

    // The row, or 0 when no row has that name.
    int find(const std::string& name) {
        if (name.empty())
            return 0;
        int row = lookup(name);
        if (row != 0 && !holds(row, name)) {
            rebuild();
            row = lookup(name);
        }
        return row;
    }

private:
    int lookup(const std::string& name) const {
        const auto it = rows_.find(name);
        return it == rows_.end() ? 0 : it->second;
    }
    bool holds(int row, const std::string& name) const {
        return row < table_.rowCount() && rom_ < table_.columnCount() &&
               table_.cell(rom_, row) == name;
    }
    void rebuild() {
        rows_.clear();
        if (rom_ >= table_.columnCount())
            return;
        rows_.reserve(static_cast<size_t>(table_.rowCount()));
        for (int r = 1; r < table_.rowCount(); ++r) {
            const std::string& rom = table_.cell(rom_, r);
            if (!rom.empty())
                rows_.emplace(rom, r); // keeps the first row of a name
        }
    }

    const GameTable& table_;
    int rom_;
    std::unordered_map<std::string, int> rows_;
};

} // namespace zarn
