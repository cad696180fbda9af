// A damaged table data file loads with a warning that names it and what looks wrong.
#include "logic/test_support.h"
#include "table/table_file.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zarn;
using zarn::test::TempDir;

namespace {

GameTable threeGames() {
    GameTable t;
    t.setRowCount(4);
    const char* roms[] = {"pacman", "galaga", "dkong"};
    for (int r = 1; r <= 3; ++r) {
        t.setCell(ColumnIndex("Status"), r, "0");
        t.setCell(ColumnIndex("ROM"), r, roms[r - 1]);
        t.setCell(ColumnIndex("Description"), r, std::string("Game ") + roms[r - 1]);
        t.setCell(ColumnIndex("Played"), r, std::to_string(r));
    }
    return t;
}

// The header line and the widths of an unchanged table.
std::string head(int rows) {
    std::string text = "16," + std::to_string(rows) + "\r\n";
    for (int c = 0; c < 16; ++c)
        text += "cw " + std::to_string(c) + ",64\r\n";
    return text;
}

} // namespace

TEST(TableDamage, WhatLooksWrongIsFoundAndNamed) {
    TempDir dir;
    const struct {
        const char* name;
        std::string data;
        bool lastLineIncomplete;
        long long rowsWithoutRom;
        int firstRowWithoutRom;
        long long cellsOutside;
        const char* says; // part of the warning; empty for a sound file
    } cases[] = {
        {"sound", head(3) + "1,1,a\r\n1,2,b\r\n", false, 0, 0, 0, ""},
        {"the empty row a list import leaves last", head(4) + "1,1,a\r\n1,2,b\r\n1,3,c\r\n", false, 0, 0, 0, ""},
        {"a table without games", head(2), false, 0, 0, 0, ""},
        {"cut inside a cell", head(3) + "1,1,a\r\n1,2,bc", true, 0, 0, 0, "its last line is incomplete"},
        {"cut between CR and LF", head(3) + "1,1,a\r\n1,2,b\r", false, 0, 0, 0, ""},
        {"cut in the widths", head(3).substr(0, 40), true, 1, 1, 0,
         "its last line is incomplete and 1 row has no ROM name (the first is row 1)"},
        {"cut at a line end, games lost", head(6) + "1,1,a\r\n1,2,b\r\n", false, 2, 3, 0,
         "2 rows have no ROM name (the first is row 3)"},
        {"the last row has cells but no ROM", head(3) + "1,1,a\r\n0,2,0\r\n", false, 1, 2, 0, "1 row has no ROM name"},
        {"cells past the declared rows", head(2) + "1,1,a\r\n1,5,e\r\n1,6,f\r\n", false, 0, 0, 2,
         "2 cells lie outside the rows and columns it declares"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("zarn_data.dat", c.data);
        GameTable t;
        const TableLoadReport report = LoadTableData(path, t);
        EXPECT_EQ(report.lastLineIncomplete, c.lastLineIncomplete);
        EXPECT_EQ(report.rowsWithoutRom, c.rowsWithoutRom);
        EXPECT_EQ(report.firstRowWithoutRom, c.firstRowWithoutRom);
        EXPECT_EQ(report.cellsOutside, c.cellsOutside);
        const std::string message = DamagedTableMessage(path, report, false);
        if (std::string(c.says).empty()) {
            EXPECT_EQ(message, "");
            EXPECT_TRUE(TableLoadWarnings(path, report).empty());
        } else {
            EXPECT_EQ(message.rfind(path + " looks damaged: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_EQ(TableLoadWarnings(path, report), std::vector<std::string>{message});
        }
        // Loaded as it is, and the same as the file.
        EXPECT_FALSE(t.modified());
    }
}

TEST(TableDamage, TheWarningPointsAtTheBackupWhenThereIsOne) {
    TableLoadReport report;
    report.lastLineIncomplete = true;
    report.rowsWithoutRom = 2;
    report.firstRowWithoutRom = 7;
    report.cellsOutside = 1;
    EXPECT_EQ(DamagedTableMessage("/p/zarn_data.dat", report, true),
              "/p/zarn_data.dat looks damaged: its last line is incomplete, 2 rows have no ROM name (the first "
              "is row 7) and 1 cell lies outside the rows and columns it declares. The table was loaded as it "
              "is; /p/zarn_data.dat.bak holds the file as it was before the last save.");

    // Cut cells keep their own message, first.
    TempDir dir;
    report.cutCells = 1;
    const std::string path = dir.folder() + "zarn_data.dat";
    dir.write("zarn_data.dat.bak", "16,2\r\n");
    const std::vector<std::string> warnings = TableLoadWarnings(path, report);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], CutCellsMessage(path, 1));
    EXPECT_EQ(warnings[1], DamagedTableMessage(path, report, true));
}

// A file cut short at any byte no longer loads silently: it is refused as corrupt or warned about.
// The one loss no check can see is a cut at a line end that leaves the last row empty and takes
// only cells after the ROM name of the row before it: an empty last row is what a list import
// leaves. So those cuts must leave every other row whole and every ROM name in place.
TEST(TableDamage, AFileCutAtAnyByteIsRefusedOrWarnedAbout) {
    TempDir dir;
    const GameTable full = threeGames();
    const std::string whole = SerializeTableData(full);
    const std::string lastButOneRom = "\r\n1,2,galaga\r\n";
    const size_t unseenFrom = whole.find(lastButOneRom) + lastButOneRom.size();
    int refused = 0;
    int warned = 0;
    int unseen = 0;
    for (size_t length = 1; length < whole.size(); ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
        const std::string path = dir.write("zarn_data.dat", whole.substr(0, length));
        GameTable t;
        TableLoadReport report;
        try {
            report = LoadTableData(path, t);
        } catch (const std::runtime_error&) {
            ++refused;
            continue;
        }
        if (!DamagedTableMessage(path, report, false).empty()) {
            ++warned;
            continue;
        }
        ++unseen;
        EXPECT_GE(length + 1, unseenFrom); // a cut between CR and LF ends the line too
        ASSERT_EQ(t.rowCount(), full.rowCount());
        for (int r = 0; r < full.rowCount() - 2; ++r)
            EXPECT_EQ(t.rows()[r].cells, full.rows()[r].cells) << "row " << r;
        EXPECT_EQ(t.cell(ColumnIndex("ROM"), 2), "galaga");
    }
    EXPECT_GT(warned, 0);
    EXPECT_GT(refused, 0);
    std::printf("[ cuts     ] %zu cuts: %d refused, %d warned, %d among the last two rows' cells\n", whole.size() - 1,
                refused, warned, unseen);
}
