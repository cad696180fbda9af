/*
 * Turns a game table into the bytes of an HTML, spreadsheet or aligned-text export and writes them
 * to disk. ExportColumns picks the columns and ExportedRows builds a table of the header row plus
 * the chosen rows; WriteExport then hands that table to HtmlExport, TextExport or SheetCells with
 * ExportNumber (fed to XlsWorkbook), and WriteExportFile stores the result. Every format treats
 * table row 0 as the header row. ExportStartFolder chooses where the export dialog opens.
 */
#include "tools/export.h"

#include "core/error.h"
#include "core/paths.h"
#include "tools/text_chars.h"
#include "tools/xls_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace zarn {

namespace {

// The text before the first line break. A bare line feed ends the line as well, so a cell can
// never break a line of the aligned text.
std::string_view firstLine(std::string_view cell) {
    // find_first_of stops at whichever of CR or LF comes first, so "ab\r\ncd" and "ab\ncd" both
    // give "ab".
    const size_t end = cell.find_first_of("\r\n");
    return end == std::string_view::npos ? cell : cell.substr(0, end);
}

} // namespace

std::vector<int> ExportColumns(const std::vector<int>& shownInDisplayOrder) {
    // Only these two columns are dropped; the rest keep the order they were given in.
    const int bio = ColumnIndex("Bio"), info = ColumnIndex("Info");
    std::vector<int> columns;
    for (int c : shownInDisplayOrder) {
        if (c != bio && c != info)
            columns.push_back(c);
    }
    return columns;
}

namespace {

// Appends the HTML of a cell, all conversions in one pass. Cells hold plain text (the list import
// decodes MAME's character references), so "&", "<", ">" and the quotation mark always become
// entities, once; a carriage return becomes "<br>", nothing becomes "<br>".
void appendHtmlCell(std::string& out, std::string_view cell) {
    // An empty cell returns before the loop, so it yields exactly one "<br>" and nothing else.
    if (cell.empty()) {
        out += "<br>";
        return;
    }
    for (char c : cell) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        // Only CR turns into "<br>"; a LF falls to the default branch and is copied as is, so
        // "a\r\nb" gives "a<br>\nb".
        case '\r':
            out += "<br>";
            break;
        default:
            out.push_back(c);
        }
    }
}

} // namespace

std::string HtmlCellText(std::string_view cell) {
    std::string text;
    appendHtmlCell(text, cell);
    return text;
}

std::string HtmlExport(const GameTable& table, const std::vector<int>& columns, const ExportColors& colors) {
    // Each opening tag pair is built once per colour, so every cell costs one append of a ready
    // string. The header variant ends in "\">", the row variant in "\" >".
    auto opening = [&](const std::string& background, bool header) {
        return "<td nowrap bgcolor=\"#" + background + "\"><font color=\"#" + colors.text + (header ? "\">" : "\" >");
    };
    const std::string header = opening(colors.header, true), odd = opening(colors.oddRow, false),
                      even = opening(colors.evenRow, false);
    std::string out;
    // A size estimate only: rows times columns times the tag length plus 32, and 128 for the
    // frame; longer cells simply make the string grow.
    out.reserve(static_cast<size_t>(table.rowCount()) * columns.size() * (odd.size() + 32) + 128);
    // Cells are UTF-8 (or bytes as MAME gave them); without the declaration a browser guesses.
    out += "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>Game list</title>\r\n"
           "</head>\r\n<body>\r\n";
    out += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\"  width=\"100%\">\r\n";
    for (int r = 0; r < table.rowCount(); ++r) {
        out += "<tr>\r\n";
        // Row 0 gets the header colour, then rows alternate: 1, 3, 5 use oddRow and 2, 4, 6 use
        // evenRow.
        const std::string& open = r == 0 ? header : (r % 2 == 1 ? odd : even);
        const TableRow& row = table.rows()[r];
        for (int c : columns) {
            out += open;
            // The cell is read by column index with no bounds check, so every entry of columns
            // must be a valid column of every row.
            appendHtmlCell(out, row.cells[c]);
            out += "</font></td>\r\n";
        }
        out += "</tr>\r\n";
    }
    out += "</table>\r\n</body>\r\n</html>\r\n";
    return out;
}

std::string TextExport(const GameTable& table, const std::vector<int>& columns) {
    // First pass: each column's width is the largest character count (CellCharacterCount, not
    // bytes) of any cell's first line, the header row included.
    std::vector<size_t> widths(columns.size(), 0);
    for (size_t i = 0; i < columns.size(); ++i) {
        for (const TableRow& row : table.rows())
            widths[i] = std::max(widths[i], CellCharacterCount(firstLine(row.cells[columns[i]])));
    }
    std::string out;
    // Two bytes for CR LF plus each width and its separating space; a byte estimate that
    // multi-byte characters can exceed.
    size_t lineSize = 2;
    for (size_t w : widths)
        lineSize += w + 1;
    out.reserve(lineSize * table.rows().size());
    for (const TableRow& row : table.rows()) {
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::string_view text = firstLine(row.cells[columns[i]]);
            out += text;
            // Padding to width + 1 leaves at least one space after every column, the last
            // included; with width 3, the cell "ab" gets two spaces.
            out.append(widths[i] + 1 - CellCharacterCount(text), ' ');
        }
        out += "\r\n";
    }
    return out;
}

std::vector<std::vector<std::string>> SheetCells(const GameTable& table, const std::vector<int>& columns) {
    std::vector<std::vector<std::string>> cells;
    cells.reserve(table.rowCount());
    for (const TableRow& row : table.rows()) {
        std::vector<std::string>& line = cells.emplace_back();
        line.reserve(columns.size());
        for (int c : columns) {
            std::string text = row.cells[c];
            // Only CR is removed; a LF stays inside the sheet cell.
            std::erase(text, '\r');
            line.push_back(std::move(text));
        }
    }
    return cells;
}

std::string ExportFileName(const std::string& chosen, ExportFormat format) {
    // Text has no return inside the switch, so it and any value outside the enum end up with
    // ".txt".
    switch (format) {
    case ExportFormat::Html:
        return chosen + ".html";
    case ExportFormat::Xls:
        return chosen + ".xls";
    case ExportFormat::Text:
        break;
    }
    return chosen + ".txt";
}

GameTable ExportedRows(const GameTable& table, const std::vector<int>& rows) {
    GameTable out;
    out.setColumnCount(table.columnCount());
    std::vector<TableRow>& cells = out.rows();
    // Cleared so the result holds only the rows copied here, whatever rows a new GameTable starts
    // with.
    cells.clear();
    cells.reserve(rows.size() + 1);
    if (table.rowCount() > 0)
        cells.push_back(table.rows()[0]);
    for (int r : rows) {
        // Indexes below 1 or past the table are skipped, so the header is never copied twice; an
        // index given twice is copied twice.
        if (r >= 1 && r < table.rowCount())
            cells.push_back(table.rows()[static_cast<size_t>(r)]);
    }
    return out;
}

void WriteExportFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw Error("Cannot Create file " + path);
    // Both the write and the close are checked, since buffered bytes are only flushed by fclose.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        // fopen with "wb" has already truncated any old file, so a failed export removes the
        // partial file and leaves none.
        std::remove(path.c_str());
        throw Error("Cannot Create file " + path);
    }
}

std::optional<double> ExportNumber(int column, std::string_view text) {
    // Static: the three column indexes are looked up once, on the first call.
    static const int year = ColumnIndex("Year"), played = ColumnIndex("Played"), size = ColumnIndex("RomSize");
    const bool whole = column == year || column == played;
    // RomSize counts only with its "Kb" suffix, which is cut off: "35.36Kb" goes on as "35.36".
    // Year and Played take no suffix.
    if (column == size) {
        if (!text.ends_with("Kb"))
            return std::nullopt;
        text.remove_suffix(2);
    } else if (!whole) {
        return std::nullopt;
    }
    // The size may carry the decimal comma of the user's locale.
    std::string number(text);
    std::replace(number.begin(), number.end(), ',', '.');
    // At most 15 characters, digits only, with dots allowed just for RomSize. "1,5Kb" becomes
    // "1.5" and gives 1.5; a Year of "198?" gives nullopt.
    const bool digitsOnly = !number.empty() && number.size() <= 15 &&
                            std::all_of(number.begin(), number.end(), [&](char c) {
                                return (c >= '0' && c <= '9') || (!whole && c == '.');
                            });
    double value = 0.0;
    const char* end = number.data() + number.size();
    // from_chars must consume the whole text, so "1.2.3" (which passes the character check) or a
    // lone "." still gives nullopt.
    if (!digitsOnly || std::from_chars(number.data(), end, value).ptr != end)
        return std::nullopt;
    return value;
}

void WriteExport(const std::string& path, ExportFormat format, const GameTable& table,
                 const std::vector<int>& columns, const ExportColors& colors) {
    switch (format) {
    case ExportFormat::Html:
        WriteExportFile(path, HtmlExport(table, columns, colors));
        return;
    case ExportFormat::Xls:
        // The header row stays text; below it, numbers are numbers.
        WriteExportFile(path, XlsWorkbook(SheetCells(table, columns),
                                          [&](size_t row, size_t column, std::string_view text) {
                                              // column counts within the exported columns, so it
                                              // is mapped back to the table column through
                                              // columns.
                                              return row == 0 ? std::nullopt : ExportNumber(columns[column], text);
                                          }));
        return;
    case ExportFormat::Text:
        WriteExportFile(path, TextExport(table, columns));
        return;
    }
}

std::string ExportStartFolder(const std::string& lastFolder, const std::string& documents,
                              const std::string& home) {
    // Each candidate counts only when it is non-empty and names an existing folder; home is
    // returned without a check.
    for (const std::string* folder : {&lastFolder, &documents}) {
        if (!folder->empty() && entryKind(*folder) == EntryKind::Folder)
            return *folder;
    }
    return home;
}

} // namespace zarn
