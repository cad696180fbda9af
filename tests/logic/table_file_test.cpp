/*
 * Tests how the game table's data file is written and read back. It checks the exact bytes written
 * and that cell texts with line breaks and commas survive a round trip. It checks how columns out
 * of range, a wrong row count, CR LF, Ctrl-Z, overlong cells and lines split across read blocks
 * are handled. It checks that corrupt or missing files are refused without touching the table, and
 * how saves behave on read-only or blocked files. Each file test works in its own TempDir, and the
 * last tests cover column lookup, status icons and hidden columns.
 */
#include "core/error.h"
#include "core/paths.h"
#include "logic/test_support.h"
#include "table/table_file.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zarn;
using zarn::test::TempDir;

namespace {

// Builds the smallest useful table: the starting header row plus row 1, holding three cells, with
// column 0 narrowed to 18. The byte-for-byte test expects exactly these three cell lines and that
// one width.
GameTable exampleTable() {
    GameTable t; // header row plus one empty row
    t.setCell(ColumnIndex("ROM"), 1, "abc");
    t.setCell(ColumnIndex("Description"), 1, "Alpha");
    t.setCell(ColumnIndex("Played"), 1, "0");
    t.setColumnWidth(0, 18);
    return t;
}

// Runs LoadTableData and returns the thrown Error's text, or an empty string when the load
// succeeds. Tests can then compare messages directly.
std::string loadError(const std::string& path, GameTable& table) {
    try {
        LoadTableData(path, table);
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

} // namespace

TEST(TableFile, WorkedExampleByteForByte) {
    // The expected file is a size line ("16,2" for 16 columns and a header row plus one row), then
    // one "cw column,width" line per column, then each header cell as "column,0,name", then the
    // cells of row 1.
    std::string expected = "16,2\r\ncw 0,18\r\n";
    for (int c = 1; c < 16; ++c)
        expected += "cw " + std::to_string(c) + ",64\r\n";
    for (int c = 0; c < 16; ++c)
        expected += std::to_string(c) + ",0," + std::string(ColumnHeaders[c]) + "\r\n";
    // ROM, Description and Played are columns 1, 2 and 6. Row 1's other, empty cells have no line,
    // so empty cells are not written.
    expected += "1,1,abc\r\n2,1,Alpha\r\n6,1,0\r\n";
    EXPECT_EQ(SerializeTableData(exampleTable()), expected);
}

TEST(TableFile, CellTextsRoundTrip) {
    TempDir dir;
    GameTable t;
    t.setRowCount(4);
    const int bio = ColumnIndex("Bio");
    t.setCell(bio, 1, "line one\nline two\n\nend");
    t.setCell(ColumnIndex("Description"), 1, "Alpha, Beta, and Gamma");
    t.setCell(ColumnIndex("Description"), 2, std::string("a\r\nb"));
    t.setCell(ColumnIndex("Info"), 3, "x,y,z\nmore");
    const std::string path = dir.folder() + "zarn_data.dat";
    WriteTableDataFile(t, path);

    EXPECT_NE(dir.read("zarn_data.dat").find(std::string("2,2,a\t\bb\r\n")), std::string::npos);

    GameTable loaded;
    LoadTableData(path, loaded);
    ASSERT_EQ(loaded.rowCount(), 4);
    EXPECT_EQ(loaded.cell(bio, 1), "line one\nline two\n\nend");
    EXPECT_EQ(loaded.cell(ColumnIndex("Description"), 1), "Alpha, Beta, and Gamma");
    EXPECT_EQ(loaded.cell(ColumnIndex("Description"), 2), "a");
    EXPECT_EQ(loaded.cell(ColumnIndex("Info"), 3), "x,y,z\nmore");
    // Comparing whole serializations checks every width, header and cell at once. The lambda
    // builds the expected table as t with row 2's Description cut to "a".
    EXPECT_EQ(SerializeTableData(loaded), SerializeTableData([&] {
                  GameTable expected = t;
                  expected.setCell(ColumnIndex("Description"), 2, "a");
                  return expected;
              }()));
}

// Columns past the sixteen have nowhere to go; rows past a wrong declared count are kept (and
// counted as damage), so a wrong count loses no games.
TEST(TableFile, SkipsColumnsOutsideTheTableAndKeepsRowsPastTheDeclaredCount) {
    TempDir dir;
    // The size line declares 3 rows (0 to 2), yet a cell line for row 3 follows, so the table
    // grows to 4 rows. "cw 16" names a column past the sixteen.
    std::string data = "16,3\r\ncw 0,18\r\ncw 16,99\r\ncw 3,77\r\n";
    data += "1,1,abc\r\n20,1,ignored\r\n1,3,kept\r\n-1,1,ignored\r\n2,2,two\r\n";
    const std::string path = dir.write("zarn_data.dat", data);
    GameTable t;
    // The three cell lines outside the declared 16 by 3 are at column 20, column -1 and row 3.
    // Only the row-3 one is kept.
    EXPECT_EQ(LoadTableData(path, t).cellsOutside, 3);
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_EQ(t.cell(1, 3), "kept");
    EXPECT_EQ(t.columnCount(), 16);
    EXPECT_EQ(t.columnWidth(0), 18);
    EXPECT_EQ(t.columnWidth(3), 77);
    EXPECT_EQ(t.cell(1, 1), "abc");
    EXPECT_EQ(t.cell(2, 2), "two");
    EXPECT_EQ(t.cell(0, 0), "Status"); // the starting state's header stays where the file has none
}

TEST(TableFile, LineEndsAndCtrlZ) {
    TempDir dir;
    // A bare LF belongs to the cell; Ctrl-Z ends the file.
    const std::string data = std::string("16,2\r\n1,1,a\nb\r\n2,1,desc\r\x1a") + "3,1,after\r\n";
    GameTable t;
    // The CR before 0x1A still ends the "desc" line, but reading stops at the Ctrl-Z. So
    // "3,1,after" is never seen and that cell stays empty.
    LoadTableData(dir.write("d.dat", data), t);
    EXPECT_EQ(t.cell(1, 1), "a\nb");
    EXPECT_EQ(t.cell(2, 1), "desc");
    EXPECT_EQ(t.cell(3, 1), "");
}

TEST(TableFile, CorruptOrMissingFilesAreRefused) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string firstLines;
    };
    // Each case is a whole file whose first lines make it unusable. The loop also checks that the
    // refusal leaves the table as it was.
    const Case cases[] = {
        {"empty file", ""},
        {"empty first line and no cells", "\r\ncw 1,30\r\n"},
        {"zero size", "0,0\r\n"},
        {"no rows", "16,0\r\n"},
        {"not numbers", "abc,def\r\n"},
        {"more rows than any list, no cells", "16,500001\r\n"},
        {"huge column count", "2000000000,2\r\n"},
        {"another column count", "17,2\r\n"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("zarn_data.dat", c.firstLines);
        GameTable t;
        // A cell is set before the load, so a refused load must not clear or replace the table.
        t.setCell(1, 1, "kept");
        EXPECT_EQ(loadError(path, t), "File contains no data or corrupt file " + path) << c.name;
        EXPECT_EQ(t.cell(1, 1), "kept") << c.name;
    }
    GameTable t;
    const std::string missing = dir.folder() + "missing.dat";
    // A missing file gives a different message, which carries the system's reason.
    EXPECT_EQ(loadError(missing, t), "Cannot open file " + missing + ": No such file or directory");
}

TEST(TableFile, OverlongCellsAreCutAndCounted) {
    TempDir dir;
    // over exceeds the cap by 100 bytes. The cell at 2,1 is exactly at the cap and must come
    // through whole.
    const std::string over(kMaxCellLength + 100, 'o');
    const std::string data = "16,3\r\n1,1," + over + "\r\n2,1," + std::string(kMaxCellLength, 'k') +
                             "\r\n1,2,after\r\n20,2," + over + "\r\n";
    const std::string path = dir.write("zarn_data.dat", data);
    GameTable t;
    // Only row 1's cell counts as cut.
    const TableLoadReport report = LoadTableData(path, t);
    EXPECT_EQ(report.cutCells, 1); // the line for column 20 names no cell
    EXPECT_EQ(t.cell(1, 1), over.substr(0, kMaxCellLength));
    EXPECT_EQ(t.cell(2, 1), std::string(kMaxCellLength, 'k'));
    EXPECT_EQ(t.cell(1, 2), "after");
    // The message's wording follows the count: singular for 1, plural for 2.
    EXPECT_EQ(CutCellsMessage(path, 1), path + ": 1 cell longer than 1048576 bytes was cut to that length");
    EXPECT_EQ(CutCellsMessage(path, 2), path + ": 2 cells longer than 1048576 bytes were cut to that length");

    // A first line that long is no size line.
    const std::string first = dir.write("first.dat", "16,2" + std::string(kMaxCellLength + 100, '0') + "\r\n");
    EXPECT_EQ(loadError(first, t), "File contains no data or corrupt file " + first);
}

TEST(TableFile, LinesAcrossTheReadBlocks) {
    // The file is read a megabyte at a time. Move a line end across the first block's end: the
    // CR last in the block, the LF first in the next, both in the next, a cell split in two.
    TempDir dir;
    const std::string head = "16,3\r\n1,1,";
    for (long shift = -3; shift <= 2; ++shift) {
        SCOPED_TRACE(shift);
        // head is 10 bytes, so head + first is (1 << 20) - 1 + shift bytes, and the first cell's
        // CR sits at that index. With shift 0 the CR is the first block's last byte and the LF the
        // next block's first. With shift 1 or 2 both fall in the next block. With negative shifts
        // the line end stays in the first block and a later line is split instead.
        const std::string first(static_cast<size_t>((1 << 20) - 1 - static_cast<long>(head.size()) + shift), 'f');
        const std::string path = dir.write("zarn_data.dat", head + first + "\r\n1,2,second\r\n2,2,x\ny\r\n");
        GameTable t;
        // Joining a line across blocks must not make any cell count as cut.
        EXPECT_EQ(LoadTableData(path, t).cutCells, 0);
        EXPECT_EQ(t.cell(1, 1), first);
        EXPECT_EQ(t.cell(1, 2), "second");
        EXPECT_EQ(t.cell(2, 2), "x\ny");
    }
}

// A save through an AppContext in the folder reports "Data saved" on status panel 0 and the
// console. Made read-only, the same path refuses the save and keeps the old bytes.
TEST(TableFile, SaveReportsAndRefusesReadOnlyFiles) {
    TempDir dir;
    const AppContext ctx = test::contextIn(dir);
    test::RecordingUi ui;
    GameTable t = exampleTable();
    t.SetBioInfoHidden(true);

    SaveTableData(t, ctx, ui);
    const std::string path = ctx.tableDataPath();
    EXPECT_EQ(ui.lastStatus(0), "Data saved to " + path);
    ASSERT_EQ(ui.console.size(), 1u);
    EXPECT_EQ(ui.console[0], "Data saved to " + path);
    EXPECT_TRUE(t.isColumnHidden(ColumnIndex("Bio")));
    // The save goes through path + ".tmp", which must be gone after a success.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // Only read bits are left, so the owner can no longer write. TempDir's destructor adds them
    // back for the clean-up.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read);
    t.setCell(1, 1, "changed");
    std::string old;
    ASSERT_TRUE(readWholeFile(path, old));
    SaveTableData(t, ctx, ui);
    EXPECT_EQ(ui.lastStatus(0), path + " not saved: read only");
    EXPECT_EQ(ui.console.back(), path + " not saved: read only");
    std::string now;
    ASSERT_TRUE(readWholeFile(path, now));
    EXPECT_EQ(now, old);
}

TEST(TableFile, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.folder() + "zarn_data.dat";
    GameTable t = exampleTable();
    WriteTableDataFile(t, path);
    // A folder in the way of the temporary file makes the write fail.
    std::filesystem::create_directories(path + ".tmp");
    t.setCell(1, 1, "changed");
    try {
        WriteTableDataFile(t, path);
        FAIL() << "the write should have failed";
    } catch (const Error& e) {
        // The error names the data file's path, not the temporary one.
        EXPECT_EQ(std::string(e.what()), "Cannot Create " + path);
    }
    GameTable loaded;
    LoadTableData(path, loaded);
    // The earlier file still loads with the first cell's old text.
    EXPECT_EQ(loaded.cell(1, 1), "abc");
}

TEST(GameTable, ColumnIndexAndStatusIcons) {
    EXPECT_EQ(ColumnIndex("Status"), 0);
    EXPECT_EQ(ColumnIndex("Info"), 15);
    // The lookup is by exact header text, so "rom" in lower case is not found, nor is an empty
    // name.
    EXPECT_EQ(ColumnIndex("rom"), -1);
    EXPECT_EQ(ColumnIndex(""), -1);

    GameTable t;
    t.setRowCount(5);
    t.setCell(0, 1, "4");
    t.setCell(0, 2, "");
    t.setCell(0, 3, "x");
    t.setCell(0, 4, "7");
    // ShowStatusIcons reads column 0 of each row. "4" becomes icon 4, while an empty cell, "x" and
    // "7" all give kNoIcon.
    ShowStatusIcons(t);
    EXPECT_EQ(t.icon(1), 4);
    EXPECT_EQ(t.icon(2), kNoIcon);
    EXPECT_EQ(t.icon(3), kNoIcon);
    EXPECT_EQ(t.icon(4), kNoIcon);
}

TEST(GameTable, HiddenColumnsStillSaveAllSixteenColumns) {
    GameTable t = exampleTable();
    t.setCell(ColumnIndex("Bio"), 1, "story");
    t.SetBioInfoHidden(true);
    EXPECT_TRUE(t.isColumnHidden(14));
    EXPECT_TRUE(t.isColumnHidden(15));
    const std::string data = SerializeTableData(t);
    // The size line still says 16 columns while two are hidden, and the hidden Bio cell is still
    // written.
    EXPECT_EQ(data.substr(0, 6), "16,2\r\n");
    EXPECT_NE(data.find("14,1,story\r\n"), std::string::npos);
    t.SetBioInfoHidden(false);
    EXPECT_FALSE(t.isColumnHidden(14));
}
