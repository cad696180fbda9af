// A damaged table data file loads with a warning that names it and what looks wrong.
#include "logic/test_support.h"
#include "table/table_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

using namespace zarn;
using zarn::test::RecordingUi;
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
        bool firstLineDamaged;
        bool lastLineIncomplete;
        long long rowsWithoutRom;
        int firstRowWithoutRom;
        long long cellsOutside;
        long long rowsMissing;
        int rows; // as loaded
        const char* says; // part of the warning; empty for a sound file
    } cases[] = {
        {"sound", head(3) + "1,1,a\r\n1,2,b\r\n", false, false, 0, 0, 0, 0, 3, ""},
        {"no empty row last", head(4) + "1,1,a\r\n1,2,b\r\n1,3,c\r\n", false, false, 0, 0, 0, 0, 4, ""},
        {"the empty row a list import leaves last", head(4) + "1,1,a\r\n1,2,b\r\n", false, false, 0, 0, 0, 0, 4, ""},
        {"that empty row with the status a ROM check gave it", head(4) + "1,1,a\r\n1,2,b\r\n0,3,4\r\n", false,
         false, 0, 0, 0, 0, 4, ""},
        {"a table without games", head(2), false, false, 0, 0, 0, 0, 2, ""},
        {"cut inside a cell", head(3) + "1,1,a\r\n1,2,bc", false, true, 0, 0, 0, 0, 3, "its last line is incomplete"},
        {"cut between CR and LF", head(3) + "1,1,a\r\n1,2,b\r", false, false, 0, 0, 0, 0, 3, ""},
        {"cut in the widths", head(3).substr(0, 40), false, true, 0, 0, 0, 1, 2,
         "its last line is incomplete and 1 row it declares at its end is missing"},
        {"cut at a line end, games lost", head(6) + "1,1,a\r\n1,2,b\r\n", false, false, 0, 0, 0, 2, 4,
         "2 rows it declares at its end are missing"},
        {"the last row has cells but no ROM", head(3) + "1,1,a\r\n0,2,0\r\n2,2,x\r\n", false, false, 1, 2, 0, 0, 3,
         "1 row has no ROM name"},
        {"cells past the declared rows", head(2) + "1,1,a\r\n1,5,e\r\n1,6,f\r\n", false, false, 3, 2, 2, 0, 7,
         "2 cells lie outside the rows and columns it declares"},
        {"one byte changed in the first line", "16,1x\r\n" + head(3).substr(6) + "1,1,a\r\n1,2,b\r\n", true, false, 0,
         0, 0, 0, 3, "its first line (columns and rows) is damaged"},
        {"a count past any list", "16,500001\r\n1,1,a\r\n", true, false, 0, 0, 0, 0, 2, "its first line"},
        {"the first line lost", "1,1,a\r\n1,2,b\r\n", true, false, 0, 0, 0, 0, 3, "its first line"},
        {"a row number far past the lines read", head(3) + "1,1,a\r\n1,400000,x\r\n", false, false, 0, 0, 1, 0, 3,
         "1 cell lies outside the rows and columns it declares"},
        {"a huge count and nothing else", "16,355555\r\n", false, false, 0, 0, 0, 355553, 2,
         "355553 rows it declares at its end are missing"},
        {"a Ctrl-Z before the last rows", head(4) + "1,1,a\r\n\x1a" + "1,2,b\r\n1,3,c\r\n", false, false, 0, 0, 0, 1, 3,
         "a Ctrl-Z byte ends it before the bytes that follow"},
        {"a Ctrl-Z as the last byte", head(3) + "1,1,a\r\n1,2,b\r\n\x1a", false, false, 0, 0, 0, 0, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("zarn_data.dat", c.data);
        GameTable t;
        const TableLoadReport report = LoadTableData(path, t);
        EXPECT_EQ(report.firstLineDamaged, c.firstLineDamaged);
        EXPECT_EQ(report.lastLineIncomplete, c.lastLineIncomplete);
        EXPECT_EQ(report.rowsWithoutRom, c.rowsWithoutRom);
        EXPECT_EQ(report.firstRowWithoutRom, c.firstRowWithoutRom);
        EXPECT_EQ(report.cellsOutside, c.cellsOutside);
        EXPECT_EQ(report.rowsMissing, c.rowsMissing);
        // Memory follows the rows read, never a declared count.
        EXPECT_EQ(t.rowCount(), c.rows);
        const std::string message = DamagedTableMessage(path, report, false);
        if (std::string(c.says).empty()) {
            EXPECT_EQ(message, "");
            EXPECT_TRUE(TableLoadWarnings(path, report).empty());
            EXPECT_FALSE(t.keepsDamagedFile());
        } else {
            EXPECT_EQ(message.rfind(path + " looks damaged: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_EQ(TableLoadWarnings(path, report), std::vector<std::string>{message});
            EXPECT_TRUE(t.keepsDamagedFile());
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

// Whatever is wrong with the file, its bytes survive the first save over it, and the rows that can
// be read are there to be saved.
TEST(TableDamage, TheFirstSaveOverADamagedFileKeepsItAside) {
    const std::string games = "1,1,pacman\r\n1,2,galaga\r\n1,3,dkong\r\n";
    const struct {
        const char* name;
        std::string data;
        int gamesKept; // rows with a ROM name after loading
    } cases[] = {
        {"one byte changed in the first line", "16,1x\r\n" + games, 3},
        {"a Ctrl-Z byte in the middle", head(4) + "1,1,pacman\r\n\x1a" + "1,2,galaga\r\n1,3,dkong\r\n", 1},
        {"a row count too small", head(2) + games, 3},
        {"cut short", head(4) + games.substr(0, games.size() - 4), 3},
        {"no table at all", "not a table\r\n", 0},
        {"an empty file", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const AppContext ctx = test::contextIn(dir);
        const std::string path = ctx.tableDataPath();
        dir.write("program/zarn_data.dat", c.data);
        GameTable t;
        EXPECT_FALSE(LoadTableDataAtStart(path, t).warnings.empty());
        int gamesLoaded = 0;
        for (int r = 1; r < t.rowCount(); ++r)
            gamesLoaded += t.cell(ColumnIndex("ROM"), r).empty() ? 0 : 1;
        EXPECT_EQ(gamesLoaded, c.gamesKept);

        RecordingUi ui;
        ASSERT_TRUE(SaveTableData(t, ctx, ui));
        EXPECT_EQ(dir.read("program/zarn_data.dat.damaged"), c.data);
        EXPECT_NE(ui.lastStatus(0).find("kept as " + path + ".damaged"), std::string::npos) << ui.lastStatus(0);
        EXPECT_NE(std::find(ui.console.begin(), ui.console.end(),
                            path + " looked damaged: it was kept as " + path + ".damaged before being saved over"),
                  ui.console.end());
        // The file now is what the table holds, and a second save keeps nothing more aside.
        GameTable again;
        EXPECT_TRUE(LoadTableDataAtStart(path, again).warnings.empty());
        SaveTableData(t, ctx, ui);
        EXPECT_EQ(dir.read("program/zarn_data.dat.damaged"), c.data);
        int copies = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "program"))
            copies += entry.path().filename().string().find(".damaged") != std::string::npos ? 1 : 0;
        EXPECT_EQ(copies, 1);
    }
}

// A table the program saved, with the empty row an import leaves and the status a ROM check gave
// it, loads back the same, quietly, and saves back byte for byte.
TEST(TableDamage, ASavedTableLoadsBackIdentical) {
    TempDir dir;
    GameTable saved = test::tableWithRoms({"pacman", "galaga"});
    saved.writeHeaders();
    const int last = saved.appendRow();
    saved.setCell(ColumnIndex("Status"), last, "4");
    const std::string path = dir.folder() + "zarn_data.dat";
    WriteTableDataFile(saved, path);
    GameTable loaded;
    const TableLoadReport report = LoadTableData(path, loaded);
    EXPECT_FALSE(report.damaged());
    EXPECT_EQ(loaded.rowCount(), saved.rowCount());
    EXPECT_EQ(SerializeTableData(loaded), dir.read("zarn_data.dat"));
}

TEST(TableDamage, AnEarlierDamagedCopyIsNeverReplaced) {
    TempDir dir;
    const std::string path = dir.write("zarn_data.dat", "second damage");
    dir.write("zarn_data.dat.damaged", "first damage");
    const std::string kept = KeepDamagedFile(path);
    EXPECT_EQ(kept.rfind(path + ".damaged-", 0), 0u) << kept;
    EXPECT_EQ(dir.read("zarn_data.dat.damaged"), "first damage");
    EXPECT_EQ(dir.read(kept.substr(dir.folder().size())), "second damage");
    // Twice in the same second still finds a free name.
    const std::string third = KeepDamagedFile(path);
    EXPECT_NE(third, kept);
    EXPECT_EQ(dir.read(third.substr(dir.folder().size())), "second damage");
}

// A FIFO of the table's name is refused at once: reading it would wait for a writer for ever.
TEST(TableDamage, AFifoIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::string path = dir.folder() + "zarn_data.dat";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    GameTable t;
    const TableStartLoad load = LoadTableDataAtStart(path, t);
    EXPECT_FALSE(load.loaded);
    const std::vector<std::string>& warnings = load.warnings;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Cannot open file " + path + ": it is not a regular file", 0), 0u) << warnings[0];
    EXPECT_EQ(t.rowCount(), 2);
    EXPECT_FALSE(t.keepsDamagedFile()); // nothing there to keep
}
