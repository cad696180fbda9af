#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// The 16 columns in design order: the order of the model, of every lookup and of the data file.
inline constexpr int kColumnCount = 16;
extern const std::array<std::string_view, kColumnCount> ColumnHeaders;

// Index of a header text in ColumnHeaders (exact, case-sensitive), or -1.
int ColumnIndex(std::string_view header);

// The most rows a table has, the header row included (MAME lists about 50,000 games): a larger
// count in a file is damage, and believing it would exhaust memory.
inline constexpr int kMaxTableRows = 500000;

// The longest text a cell holds. Readers of outside files cut longer texts, so that a damaged file
// costs no more memory than this per cell; real texts (a long history entry) are a few kilobytes.
inline constexpr size_t kMaxCellLength = size_t(1) << 20;

// Status codes in the "Status" cell; each is also the number of its icon.
enum StatusCode : int {
    StatusGood = 0,
    StatusNotWorking = 1,
    StatusBestAvailable = 3,
    StatusNotFound = 4,
    StatusUnknown = 6,
};
inline constexpr int kStatusIconCount = 7;
inline constexpr int kNoIcon = -1;

// The icon number a "Status" text stands for: its first character minus '0', or kNoIcon when that
// falls outside 0..6 (empty cell, letter).
int StatusIconFor(std::string_view statusText);

// One row of the table: its cells (bytes as read and written) and the icon drawn in column 0.
struct TableRow {
    std::vector<std::string> cells;
    int icon = kNoIcon;
};

// The game table. Row 0 holds the header texts, rows 1 and up one game each. Cells are byte
// strings. Column widths and hidden flags live here too, because the data file stores widths and
// hidden columns must remember theirs.
class GameTable {
public:
    // The starting state: header row plus one empty row, columns at design width, none hidden.
    GameTable();

    int columnCount() const { return static_cast<int>(widths_.size()); }
    int rowCount() const { return static_cast<int>(rows_.size()); }

    // Changing the size keeps what fits; new cells are empty.
    void setColumnCount(int count);
    void setRowCount(int count);

    const std::string& cell(int column, int row) const { return rows_[row].cells[column]; }
    std::string& cell(int column, int row) { return rows_[row].cells[column]; }
    void setCell(int column, int row, std::string text) {
        rows_[row].cells[column] = std::move(text);
        modified_ = true;
    }

    int icon(int row) const { return rows_[row].icon; }
    void setIcon(int row, int iconNumber) { rows_[row].icon = iconNumber; }

    // Whole rows, for bulk work (import, sort) that moves rows with their cells and icons.
    std::vector<TableRow>& rows() { return rows_; }
    const std::vector<TableRow>& rows() const { return rows_; }
    // Appends an empty row and returns its number.
    int appendRow();
    // Removes every game row, leaving the header row.
    void clearGameRows();
    // Puts ColumnHeaders into row 0.
    void writeHeaders();

    int columnWidth(int column) const { return widths_[column]; }
    void setColumnWidth(int column, int width) { widths_[column] = width; }
    bool isColumnHidden(int column) const { return hidden_[column]; }

    // True hides "Bio" then "Info" (each remembers its width); false shows every hidden column
    // again with that width.
    void SetBioInfoHidden(bool hide);

    // True once cells or rows changed since the table was made, loaded or saved (setCell,
    // setRowCount, appendRow, clearGameRows). Reordering rows, widths and hidden columns do not
    // count: they lose nothing of the user's when they are not saved.
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // True when the table was loaded from a damaged file: its saves then leave the backup alone,
    // so the file as it was before the damage stays there to be taken back by hand.
    bool keepsBackup() const { return keepsBackup_; }
    void setKeepsBackup(bool keep) { keepsBackup_ = keep; }

    // True when the file the table was loaded from was refused or loaded with a warning: the first
    // save keeps that file aside before writing over it, so its bytes are never lost.
    bool keepsDamagedFile() const { return keepsDamagedFile_; }
    void setKeepsDamagedFile(bool keep) { keepsDamagedFile_ = keep; }

    static constexpr int kDesignColumnWidth = 64;

private:
    void resizeRow(TableRow& row) const;

    std::vector<TableRow> rows_;
    std::vector<int> widths_;
    std::vector<bool> hidden_;
    bool modified_ = false;
    bool keepsBackup_ = false;
    bool keepsDamagedFile_ = false;
};

// Sets ShowStatusIcons' icons of every game row from its "Status" cell.
void ShowStatusIcons(GameTable& table);

} // namespace zarn
