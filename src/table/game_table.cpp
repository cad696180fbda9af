/*
 * Holds the game table: row 0 carries the header texts and later rows one game each, beside one
 * width and one hidden flag per column. Each row's cell count follows the number of widths, so
 * resizing columns resizes every row.
 */
#include "table/game_table.h"

namespace zarn {

const std::array<std::string_view, kColumnCount> ColumnHeaders = {
    "Status",     "ROM",  "Description", "Year",    "Manufacturer", "Clone Of",
    "Played",     "RomSize", "Category", "Resolution", "Type",      "Players",
    "CPU",        "Rom Of",  "Bio",      "Info",
};

int ColumnIndex(std::string_view header) {
    for (int i = 0; i < kColumnCount; ++i) {
        if (ColumnHeaders[i] == header)
            return i;
    }
    return -1;
}

int StatusIconFor(std::string_view statusText) {
    if (statusText.empty())
        return kNoIcon;
    // The first byte is read as unsigned, so "3" gives icon 3, while "A" gives 17 and a byte below
    // '0' gives a negative code; both of those become kNoIcon.
    const int code = static_cast<unsigned char>(statusText[0]) - '0';
    return (code >= 0 && code < kStatusIconCount) ? code : kNoIcon;
}

// Widths are sized before setRowCount so that resizeRow gives both rows 16 cells; writeHeaders
// marks the table modified, which the last line undoes.
GameTable::GameTable() : widths_(kColumnCount, kDesignColumnWidth), hidden_(kColumnCount, false) {
    setRowCount(2);
    writeHeaders();
    modified_ = false;
}

void GameTable::resizeRow(TableRow& row) const { row.cells.resize(widths_.size()); }

void GameTable::setColumnCount(int count) {
    widths_.resize(count, kDesignColumnWidth);
    hidden_.resize(count, false);
    for (TableRow& row : rows_)
        resizeRow(row);
}

void GameTable::setRowCount(int count) {
    const size_t old = rows_.size();
    if (static_cast<size_t>(count) != old)
        modified_ = true;
    rows_.resize(count);
    // Only the rows added here are sized; kept rows already have their cells.
    for (size_t r = old; r < rows_.size(); ++r)
        resizeRow(rows_[r]);
}

int GameTable::appendRow() {
    rows_.emplace_back();
    resizeRow(rows_.back());
    modified_ = true;
    return rowCount() - 1;
}

void GameTable::clearGameRows() {
    if (rows_.size() > 1)
        modified_ = true;
    // Row 0 survives, so the header texts stay.
    rows_.resize(rows_.empty() ? 0 : 1);
}

void GameTable::writeHeaders() {
    if (rows_.empty())
        return;
    for (int c = 0; c < columnCount() && c < kColumnCount; ++c) {
        if (rows_[0].cells[c] != ColumnHeaders[c]) {
            rows_[0].cells[c] = std::string(ColumnHeaders[c]);
            modified_ = true;
        }
    }
}

void GameTable::SetBioInfoHidden(bool hide) {
    if (hide) {
        for (std::string_view name : {"Bio", "Info"}) {
            const int c = ColumnIndex(name);
            if (c >= 0 && c < columnCount())
                hidden_[c] = true;
        }
        return;
    }
    // Showing clears every hidden flag, not only those of Bio and Info; widths stay untouched.
    hidden_.assign(hidden_.size(), false);
}

void ShowStatusIcons(GameTable& table) {
    const int status = ColumnIndex("Status");
    for (int r = 1; r < table.rowCount(); ++r)
        table.setIcon(r, StatusIconFor(table.cell(status, r)));
}

} // namespace zarn
