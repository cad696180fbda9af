/*
 * Matches the search box's text against cells, and walks a column of the game table, or a list of
 * shown rows, for the first match. SearchText sorts the text once into nothing, the empty-cell
 * marker or upper-cased characters, and keeps a byte copy when every character is ASCII. With that
 * copy, matches scans the bytes directly and upper-cases the cell with UpperCellText only when the
 * cell holds other bytes. The Find functions try the ROM column first, then Description, and
 * FindOccurrences gives the spans to highlight.
 */
#include "tools/search.h"

#include "tools/text_chars.h"

#include <algorithm>

namespace zarn {

SearchText::SearchText(std::string_view text) {
    if (text.empty())
        kind_ = Kind::Nothing;
    else if (text == "\"\"")
        kind_ = Kind::EmptyCell;
    else
        kind_ = Kind::Text, upper_ = UpperCellText(text);
    // For Nothing and EmptyCell upper_ stays empty, so asciiOnly_ is true and upperAscii_ empty;
    // matches returns before either is used.
    asciiOnly_ = std::all_of(upper_.begin(), upper_.end(), [](char32_t c) { return c < 0x80; });
    if (asciiOnly_)
        upperAscii_.assign(upper_.begin(), upper_.end());
}

namespace {

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c; }

// Case-insensitive containment of an upper-case ASCII needle in an ASCII cell. A cell with other
// bytes sets *plain to false, and the caller takes the general way.
bool asciiContains(std::string_view cell, std::string_view needle, bool* plain) {
    *plain = true;
    // Any byte at 0x80 or above needs full case folding, so the byte scan gives up instead of
    // comparing raw bytes.
    for (char c : cell) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            *plain = false;
            return false;
        }
    }
    if (needle.size() > cell.size())
        return false;
    // The needle is not longer than the cell here, so this cannot wrap: cell "PACMAN" (6) and
    // needle "MAN" (3) give last 3, so starts 0 to 3 are tried.
    const size_t last = cell.size() - needle.size();
    for (size_t i = 0; i <= last; ++i) {
        size_t k = 0;
        while (k < needle.size() && upperAscii(cell[i + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return true;
    }
    return false;
}

} // namespace

bool SearchText::matches(std::string_view cell) const {
    switch (kind_) {
    case Kind::Nothing:
        return false;
    case Kind::EmptyCell:
        return cell.empty();
    case Kind::Text:
        break;
    }
    if (cell.size() < upper_.size())
        return false; // every character takes at least one byte
    bool plain = false;
    // plain is false when the cell had non-ASCII bytes; the result of asciiContains is then
    // ignored and the whole cell is upper-cased below.
    if (asciiOnly_) {
        const bool found = asciiContains(cell, upperAscii_, &plain);
        if (plain)
            return found;
    }
    const std::u32string upperCell = UpperCellText(cell);
    return std::u32string_view(upperCell).find(upper_) != std::u32string_view::npos;
}

int ColumnSearch(const GameTable& table, int column, int startRow, bool down, const SearchText& text) {
    // Only rows from 1 are searched, so the 0 returned for no match never equals a found row; a
    // negative or too-large column also yields 0.
    if (column < 0 || column >= table.columnCount() || startRow < 1 || startRow >= table.rowCount())
        return 0;
    const auto& rows = table.rows();
    if (down) {
        for (int r = startRow; r < table.rowCount(); ++r) {
            if (text.matches(rows[r].cells[column]))
                return r;
        }
    } else {
        for (int r = startRow; r >= 1; --r) {
            if (text.matches(rows[r].cells[column]))
                return r;
        }
    }
    return 0;
}

int FindGameRow(const GameTable& table, std::string_view text, int startRow, bool down) {
    const SearchText search(text);
    const int found = ColumnSearch(table, ColumnIndex("ROM"), startRow, down, search);
    if (found > 0)
        return found;
    // Runs even when the ROM column is missing, since a bad column index only makes the first
    // search return 0.
    return ColumnSearch(table, ColumnIndex("Description"), startRow, down, search);
}

namespace {

int VisibleColumnSearch(const GameTable& table, const std::vector<int>& rows, int column, int startPos, bool down,
                        const SearchText& text) {
    const int count = static_cast<int>(rows.size());
    if (column < 0 || column >= table.columnCount() || startPos < 1 || startPos > count)
        return 0;
    const int step = down ? 1 : -1;
    // Positions are 1-based, so position p reads rows[p-1]: startPos 3 downward over five rows
    // checks positions 3, 4 and 5.
    for (int p = startPos; p >= 1 && p <= count; p += step) {
        const int r = rows[static_cast<size_t>(p - 1)];
        // A table row out of range in the list is skipped, not read.
        if (r >= 1 && r < table.rowCount() && text.matches(table.rows()[r].cells[column]))
            return p;
    }
    return 0;
}

} // namespace

int FindVisibleGame(const GameTable& table, const std::vector<int>& rows, std::string_view text, int startPos,
                    bool down) {
    const SearchText search(text);
    const int found = VisibleColumnSearch(table, rows, ColumnIndex("ROM"), startPos, down, search);
    if (found > 0)
        return found;
    return VisibleColumnSearch(table, rows, ColumnIndex("Description"), startPos, down, search);
}

void ReportFind(Ui& ui, int foundRow) {
    if (foundRow > 0)
        ui.setStatus(0, "Text found on row " + std::to_string(foundRow));
    else
        ui.setStatus(0, "Text not found");
}

std::vector<std::pair<size_t, size_t>> FindOccurrences(const std::u32string& cellChars,
                                                       std::string_view text) {
    std::vector<std::pair<size_t, size_t>> found;
    if (text.empty() || text == "\"\"")
        return found;
    const std::u32string needle = UpperCellText(text);
    // Upper-casing one character at a time keeps positions in hay equal to positions in the cell,
    // which the highlight spans rely on.
    std::u32string hay = cellChars;
    for (char32_t& c : hay)
        c = UpperChar(c);
    size_t at = 0;
    while ((at = hay.find(needle, at)) != std::u32string::npos) {
        found.emplace_back(at, needle.size());
        // Skipping the whole match keeps spans apart: "AA" in "AAAA" gives (0,2) and (2,2), not
        // (1,2).
        at += needle.size();
    }
    return found;
}

} // namespace zarn
