/*
 * Tests the export functions, which write a table's chosen columns as HTML, aligned text or an
 * .xls workbook. They share one small table of a header row and three games, and split the output
 * on CR LF. ExportColumns, ExportFileName and ExportedRows pick the columns, the file name and the
 * rows shown, in view order. SheetCells gives the rows that XlsWorkbook writes into a compound
 * file. Where python3-xlrd is installed, that file is read back and compared with what SheetCells
 * gave.
 */
#include "core/error.h"
#include "logic/test_support.h"
#include "tools/export.h"
#include "tools/xls_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace zarn;

namespace {

// Columns are found by their header text; the same indexes fill and read the cells.
const int kStatus = ColumnIndex("Status"), kRom = ColumnIndex("ROM"), kDesc = ColumnIndex("Description"),
          kYear = ColumnIndex("Year");

// Header plus three games; only Status, ROM, Description and Year filled.
GameTable smallTable() {
    GameTable table;
    // Row 0 is the header, so four rows hold the three games.
    table.setRowCount(4);
    const char* rows[3][4] = {
        {"0", "pacman", "Pac-Man", "1980"},
        {"4", "galaga", "Galaga", "1981"},
        {"", "dkong", "Donkey Kong", ""},
    };
    // Array row r goes to table row r + 1, which leaves the header row untouched.
    for (int r = 0; r < 3; ++r) {
        table.setCell(kStatus, r + 1, rows[r][0]);
        table.setCell(kRom, r + 1, rows[r][1]);
        table.setCell(kDesc, r + 1, rows[r][2]);
        table.setCell(kYear, r + 1, rows[r][3]);
    }
    return table;
}

// Splits export output into lines, without their CR LF. Text after the last CR LF fails the test
// and is dropped, and empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos)
            break;
        out.push_back(text.substr(at, end - at));
        // Steps past both bytes of the CR LF.
        at = end + 2;
    }
    return out;
}

} // namespace

TEST(Export, ColumnsNeverIncludeBioAndInfo) {
    // Columns 14 and 15 are removed and the rest keep the order they were given in.
    EXPECT_EQ(ExportColumns({0, 2, 14, 1, 15, 3}), (std::vector<int>{0, 2, 1, 3}));
}

TEST(Export, FileNameAlwaysGetsTheExtension) {
    // The extension is appended even when the name already ends in it, so games.html becomes
    // games.html.html.
    EXPECT_EQ(ExportFileName("/tmp/games", ExportFormat::Html), "/tmp/games.html");
    EXPECT_EQ(ExportFileName("/tmp/games.html", ExportFormat::Html), "/tmp/games.html.html");
    EXPECT_EQ(ExportFileName("/tmp/games.html", ExportFormat::Xls), "/tmp/games.html.xls");
    EXPECT_EQ(ExportFileName("/tmp/g", ExportFormat::Text), "/tmp/g.txt");
}

TEST(Export, HtmlCellConversion) {
    // The & is escaped first, so "&lt;" becomes "&amp;lt;". CR LF becomes "<br>" followed by a
    // newline, a lone CR becomes "<br>", and an empty cell becomes "<br>".
    const std::pair<std::string, std::string> cases[] = {
        {"A & B < C", "A &amp; B &lt; C"},
        {"A > B", "A &gt; B"},
        // Cells are plain text: both angle brackets are escaped too (a decoded "<unknown>").
        {"Tom & Jerry <2>", "Tom &amp; Jerry &lt;2&gt;"},
        {"<b>bold</b> & co", "&lt;b&gt;bold&lt;/b&gt; &amp; co"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"one\r\ntwo\rthree", "one<br>\ntwo<br>three"},
        {"", "<br>"},
        {"&lt;", "&amp;lt;"},
    };
    for (const auto& [cell, html] : cases)
        EXPECT_EQ(HtmlCellText(cell), html) << cell;
}

TEST(Export, HtmlLinesColoursAndOrder) {
    GameTable table = smallTable();
    table.setCell(kRom, 2, "a&<b");
    // The expected lines show the order of the colours: header background, then the background of
    // rows 1 and 3, then that of row 2, then the text colour.
    ExportColors colors{"D4D0C8", "FFFFE1", "FFFFFF", "000000"};
    // Columns come out in the order passed, Description before ROM, whatever their order in the
    // table.
    const auto out = lines(HtmlExport(table, {kDesc, kRom}, colors));
    const std::vector<std::string> expected = {
        "<!DOCTYPE html>",
        "<html>",
        "<head>",
        "<meta charset=\"utf-8\">",
        "<title>Game list</title>",
        "</head>",
        "<body>",
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\"  width=\"100%\">",
        "<tr>",
        "<td nowrap bgcolor=\"#D4D0C8\"><font color=\"#000000\">Description</font></td>",
        "<td nowrap bgcolor=\"#D4D0C8\"><font color=\"#000000\">ROM</font></td>",
        "</tr>",
        "<tr>",
        "<td nowrap bgcolor=\"#FFFFE1\"><font color=\"#000000\" >Pac-Man</font></td>",
        "<td nowrap bgcolor=\"#FFFFE1\"><font color=\"#000000\" >pacman</font></td>",
        "</tr>",
        "<tr>",
        "<td nowrap bgcolor=\"#FFFFFF\"><font color=\"#000000\" >Galaga</font></td>",
        "<td nowrap bgcolor=\"#FFFFFF\"><font color=\"#000000\" >a&amp;&lt;b</font></td>",
        "</tr>",
        "<tr>",
        "<td nowrap bgcolor=\"#FFFFE1\"><font color=\"#000000\" >Donkey Kong</font></td>",
        "<td nowrap bgcolor=\"#FFFFE1\"><font color=\"#000000\" >dkong</font></td>",
        "</tr>",
        "</table>",
        "</body>",
        "</html>",
    };
    EXPECT_EQ(out, expected);
}

TEST(Export, HtmlEmptyCellIsABreak) {
    // One column gives 23 lines: 8 up to the table tag, 3 per row (tr, td, /tr) for the header and
    // three games, and 3 closing lines. Index 15 is galaga's cell and index 18 is dkong's empty
    // year.
    const auto out = lines(HtmlExport(smallTable(), {kYear}, {}));
    // ASSERT stops the test here, so the indexes below never run past the end.
    ASSERT_EQ(out.size(), 23u);
    EXPECT_NE(out[15].find(" >1981</font>"), std::string::npos);
    EXPECT_NE(out[18].find(" ><br></font>"), std::string::npos);
}

TEST(Export, TextAlignsColumnsAndPadsEveryField) {
    GameTable table = smallTable();
    const int clone = ColumnIndex("Clone Of");
    // Each field is padded to its column's widest text plus one blank, counted in characters. ROM
    // is 6 wide, so it takes 7, the empty Clone Of takes 1 and Year takes 5.
    table.setCell(clone, 0, ""); // a column without any text still takes one blank
    table.setCell(kDesc, 1, "Pac-Man\r\nsecond line");
    table.setCell(kRom, 2, "gal\xc3\xa1ga"); // 6 characters in 7 bytes
    const std::string text = TextExport(table, {kRom, clone, kYear});
    const std::vector<std::string> expected = {
        "ROM     Year ",
        "pacman  1980 ",
        "gal\xc3\xa1ga  1981 ",
        "dkong        ",
    };
    EXPECT_EQ(lines(text), expected);
    // The first line only of a text with line breaks.
    EXPECT_EQ(lines(TextExport(table, {kDesc}))[1], "Pac-Man     ");
}

TEST(Export, SheetCellsDropCarriageReturns) {
    GameTable table = smallTable();
    table.setCell(kDesc, 3, "two\r\nlines");
    // One header row plus one row per game, with the columns in the order given.
    const auto cells = SheetCells(table, {kRom, kDesc});
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], (std::vector<std::string>{"ROM", "Description"}));
    // The CR is dropped and the LF kept, so the cell still holds two lines.
    EXPECT_EQ(cells[3], (std::vector<std::string>{"dkong", "two\nlines"}));
}

TEST(Export, UnwritableFileIsReported) {
    test::TempDir dir;
    const std::string path = dir.folder() + "no/such/folder/out.html";
    try {
        // The parent folders do not exist, so the file cannot be created and an Error naming the
        // path is expected.
        WriteExport(path, ExportFormat::Html, smallTable(), {kRom}, {});
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot Create file " + path);
    }
}

TEST(Xls, TooManyRowsIsAnErrorNotABrokenFile) {
    // 65,537 rows exceed the 65,536 rows a BIFF8 sheet can hold; one row fewer must be accepted.
    std::vector<std::vector<std::string>> cells(65537, std::vector<std::string>{"x"});
    EXPECT_THROW(XlsWorkbook(cells), Error);
    cells.pop_back();
    EXPECT_NO_THROW(XlsWorkbook(cells));
}

TEST(Xls, CompoundFileHeader) {
    const std::string file = XlsWorkbook({{"a"}});
    // Checks the compound file signature, and that the file is made of whole 512-byte sectors.
    ASSERT_GE(file.size(), 512u + 4096u + 1024u);
    EXPECT_EQ(file.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    EXPECT_EQ(file.size() % 512, 0u);
    // The workbook stream starts right after the header with a BIFF8 globals BOF.
    EXPECT_EQ(file.substr(512, 6), std::string("\x09\x08\x10\x00\x00\x06", 6));
}

namespace {

// Reads an .xls back with python3-xlrd: one line per non-empty cell, "row col hex-of-UTF-8" for a
// text and "row col =value" for a number, after a first line "rows cols sheets". Empty when the reader is missing.
std::string readBackWithXlrd(const test::TempDir& dir, const std::string& xlsPath) {
    // Debian's python3-xlrd belongs to Debian's own interpreter, whatever else is on the PATH.
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // If xlrd cannot be imported, an empty result tells the caller to skip the test.
    if (std::system((python + " -c 'import xlrd' >/dev/null 2>&1").c_str()) != 0)
        return {};
    // The first line also carries the sheet's name. Numbers are printed with %r and texts as hex
    // of their UTF-8, so any bytes compare exactly.
    const std::string script = dir.write("read.py",
        "import sys, xlrd\n"
        "book = xlrd.open_workbook(sys.argv[1])\n"
        "sheet = book.sheet_by_index(0)\n"
        "out = open(sys.argv[2], 'w')\n"
        "out.write('%d %d %d %s\\n' % (sheet.nrows, sheet.ncols, book.nsheets, sheet.name))\n"
        "for r in range(sheet.nrows):\n"
        "    for c in range(sheet.ncols):\n"
        "        v = sheet.cell_value(r, c)\n"
        "        if isinstance(v, float):\n"
        "            out.write('%d %d =%r\\n' % (r, c, v))\n"
        "        elif v != '':\n"
        "            out.write('%d %d %s\\n' % (r, c, v.encode('utf-8').hex()))\n");
    const std::string outPath = dir.folder() + "cells.txt";
    const std::string command = python + " '" + script + "' '" + xlsPath + "' '" + outPath + "'";
    // A nonzero exit fails the test, but whatever output file exists is still read.
    EXPECT_EQ(std::system(command.c_str()), 0) << "xlrd could not read " << xlsPath;
    std::ifstream in(outPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string hexOf(const std::string& bytes) {
    // Two lowercase hex digits per byte, high nibble first, the same as Python's bytes.hex().
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// What readBackWithXlrd should see; numbers maps "row col" to the value xlrd prints for a cell
// written as a number.
std::string expectedReadBack(const std::vector<std::vector<std::string>>& cells,
                             const std::map<std::string, std::string>& numbers = {}) {
    // The column count is that of the longest row, matching what xlrd reports for the sheet.
    size_t columns = 0;
    for (const auto& row : cells)
        columns = std::max(columns, row.size());
    // One sheet, named Sheet1, is expected.
    std::string out = std::to_string(cells.size()) + " " + std::to_string(columns) + " 1 Sheet1\n";
    for (size_t r = 0; r < cells.size(); ++r) {
        for (size_t c = 0; c < cells[r].size(); ++c) {
            const std::string place = std::to_string(r) + " " + std::to_string(c);
            // A cell listed in numbers is expected as a number. Empty texts are left out, as the
            // script skips them.
            if (const auto number = numbers.find(place); number != numbers.end())
                out += place + " =" + number->second + "\n";
            else if (!cells[r][c].empty())
                out += place + " " + hexOf(cells[r][c]) + "\n";
        }
    }
    return out;
}

} // namespace

TEST(Xls, AnIndependentReaderSeesTheSameCells) {
    test::TempDir dir;
    GameTable table = smallTable();
    table.setCell(kDesc, 2, "Gal\xc3\xa1ga \xe2\x98\x85 \xe6\x97\xa5\xe6\x9c\xac"); // beyond Latin-1
    table.setCell(kDesc, 3, "two\r\nlines");
    // Column 0 is Year, 4 is RomSize and 5 is Played. 1980 and 1981 read back as numbers while
    // 198? stays text. 35.36Kb and 5,00Kb read back as 35.36 and 5.0, 12 becomes 12.0 and x stays
    // text. Status values are not in the map, so they must read back as texts.
    table.setCell(kYear, 1, "1980");
    table.setCell(kYear, 3, "198?");
    const int size = ColumnIndex("RomSize"), played = ColumnIndex("Played");
    table.setCell(size, 1, "35.36Kb");
    table.setCell(size, 2, "5,00Kb"); // as a decimal-comma locale prints it
    table.setCell(played, 1, "12");
    table.setCell(played, 2, "x");
    const std::vector<int> columns{kYear, kRom, kDesc, kStatus, size, played};
    const std::string path = dir.folder() + "games.xls";
    WriteExport(path, ExportFormat::Xls, table, columns, {});
    // An empty result means xlrd is missing, not that the file is wrong.
    const std::string seen = readBackWithXlrd(dir, path);
    if (seen.empty())
        GTEST_SKIP() << "python3-xlrd is not installed";
    // Years, play counts and sizes are numbers a spreadsheet can sort and sum; the header row, a
    // year with unknown digits and a count that is no number stay texts.
    EXPECT_EQ(seen, expectedReadBack(SheetCells(table, columns),
                                     {{"1 0", "1980.0"}, {"2 0", "1981.0"}, {"1 4", "35.36"}, {"2 4", "5.0"},
                                      {"1 5", "12.0"}}));
}

TEST(Xls, LargeSheetWithSplitStringsAndManyFatSectors) {
    // Enough cells for the shared strings to run over many CONTINUE records (long strings split
    // across them, Latin-1 and UTF-16 alike) and for the FAT to need more than the header's 109
    // sectors.
    std::vector<std::vector<std::string>> cells;
    // 30,000 rows of 14 cells each, with long and repeated strings and every third row holding a
    // character outside Latin-1.
    for (int r = 0; r < 30000; ++r) {
        std::vector<std::string>& row = cells.emplace_back();
        row.push_back("game" + std::to_string(r));
        row.push_back(r % 7 == 0 ? std::string() : "Description " + std::to_string(r % 500));
        row.push_back(std::string(static_cast<size_t>(200 + r % 300), static_cast<char>('a' + r % 26)) +
                      std::to_string(r));
        row.push_back(r % 3 == 0 ? "\xe6\x97\xa5" + std::to_string(r) + std::string(100, 'x') : "shared");
        for (int c = 0; c < 10; ++c)
            row.push_back(std::to_string(c * r));
    }
    const std::string file = XlsWorkbook(cells);
    // A 512-byte FAT sector maps 128 sectors, so 109 FAT sectors cover at most 512 × 128 × 109
    // bytes. A larger file needs FAT sectors beyond those listed in the header.
    EXPECT_GT(file.size(), 512u * 128u * 109u);
    test::TempDir dir;
    const std::string path = dir.folder() + "big.xls";
    // WriteExportFile writes the workbook bytes to the path given.
    WriteExportFile(path, file);
    const std::string seen = readBackWithXlrd(dir, path);
    if (seen.empty())
        GTEST_SKIP() << "python3-xlrd is not installed";
    // EXPECT_TRUE rather than EXPECT_EQ, so a failure does not print both huge texts.
    EXPECT_TRUE(seen == expectedReadBack(cells)) << "the read-back cells differ";
}

TEST(Export, ShownRowsAreWrittenInViewOrder) {
    const GameTable table = smallTable();
    // Shown: dkong then pacman; galaga hidden; rows outside the table are ignored.
    const GameTable shown = ExportedRows(table, {3, 1, 7, 0});
    const std::vector<std::string> text = lines(TextExport(shown, {kRom, kDesc}));
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[0].substr(0, 11), "ROM    Desc");
    EXPECT_EQ(text[1].substr(0, 6), "dkong ");
    EXPECT_EQ(text[2].substr(0, 7), "pacman ");
    // Nothing shown: the header row alone.
    EXPECT_EQ(lines(TextExport(ExportedRows(table, {}), {kRom})).size(), 1u);
}
