// What a table holds that its file does not: the modified flag, the save at exit, and the backup
// each save keeps of the file it replaces.
#include "core/error.h"
#include "logic/test_support.h"
#include "table/table_file.h"
#include "tools/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace zarn;
using zarn::test::RecordingUi;
using zarn::test::TempDir;

TEST(TableModified, ChangesOfCellsAndRowsCountButOrderAndLayoutDoNot) {
    GameTable t = test::tableWithRoms({"pacman", "galaga"});
    t.setModified(false);
    const struct {
        const char* name;
        std::function<void(GameTable&)> change;
        bool modifies;
    } cases[] = {
        {"a cell", [](GameTable& g) { g.setCell(ColumnIndex("Played"), 1, "1"); }, true},
        {"a row appended", [](GameTable& g) { g.appendRow(); }, true},
        {"the row count", [](GameTable& g) { g.setRowCount(7); }, true},
        {"the games cleared", [](GameTable& g) { g.clearGameRows(); }, true},
        {"the same row count", [](GameTable& g) { g.setRowCount(g.rowCount()); }, false},
        {"the headers again", [](GameTable& g) { g.writeHeaders(); }, false},
        {"a width", [](GameTable& g) { g.setColumnWidth(2, 300); }, false},
        {"Bio and Info hidden", [](GameTable& g) { g.SetBioInfoHidden(true); }, false},
        {"a sort", [](GameTable& g) { SortTable(g, {{ColumnIndex("ROM"), true}}, SortLocale{}); }, false},
    };
    for (const auto& c : cases) {
        GameTable copy = t;
        c.change(copy);
        EXPECT_EQ(copy.modified(), c.modifies) << c.name;
    }
    EXPECT_FALSE(GameTable().modified());
}

TEST(SaveAtExit, NothingIsWrittenWhenNothingChanged) {
    TempDir dir;
    const AppContext ctx = test::contextIn(dir);
    RecordingUi ui;
    GameTable t = test::tableWithRoms({"pacman"});
    ASSERT_TRUE(SaveTableData(t, ctx, ui));
    EXPECT_FALSE(t.modified());
    const auto written = std::filesystem::last_write_time(ctx.tableDataPath());
    const std::string bytes = dir.read("program/zarn_data.dat");

    ui = RecordingUi();
    EXPECT_TRUE(SaveChangesBeforeClose(t, ctx, ui));
    EXPECT_EQ(std::filesystem::last_write_time(ctx.tableDataPath()), written);
    EXPECT_EQ(dir.read("program/zarn_data.dat"), bytes);
    EXPECT_FALSE(std::filesystem::exists(ctx.tableDataPath() + ".bak"));
    EXPECT_TRUE(ui.console.empty());
    EXPECT_TRUE(ui.questions.empty());

    // A table loaded from its file is no change either.
    GameTable loaded;
    LoadTableData(ctx.tableDataPath(), loaded);
    EXPECT_TRUE(SaveChangesBeforeClose(loaded, ctx, ui));
    EXPECT_FALSE(std::filesystem::exists(ctx.tableDataPath() + ".bak"));
}

TEST(SaveAtExit, UnsavedChangesAreSavedAndThePreviousFileKept) {
    TempDir dir;
    const AppContext ctx = test::contextIn(dir);
    RecordingUi ui;
    GameTable t = test::tableWithRoms({"pacman"});
    SaveTableData(t, ctx, ui);
    const std::string before = dir.read("program/zarn_data.dat");
    t.setCell(ColumnIndex("Played"), 1, "1");

    EXPECT_TRUE(SaveChangesBeforeClose(t, ctx, ui));
    EXPECT_FALSE(t.modified());
    EXPECT_EQ(ui.lastStatus(0), "Data saved to " + ctx.tableDataPath());
    EXPECT_TRUE(ui.questions.empty());
    GameTable saved;
    LoadTableData(ctx.tableDataPath(), saved);
    EXPECT_EQ(saved.cell(ColumnIndex("Played"), 1), "1");
    EXPECT_EQ(dir.read("program/zarn_data.dat.bak"), before);
}

TEST(SaveAtExit, AFailedSaveSaysWhyAndTheUserMayStay) {
    TempDir dir;
    const AppContext ctx = test::contextIn(dir);
    const std::string path = ctx.tableDataPath();
    const struct {
        const char* name;
        std::function<void()> breakIt;
        std::string reason;
    } cases[] = {
        // A folder in the way of the temporary file makes the write fail (with a file in it, so
        // that the failed save's clean-up cannot remove it).
        {"write fails", [&] { dir.write("program/zarn_data.dat.tmp/in the way", ""); }, "Cannot Create " + path},
        {"read-only file",
         [&] {
             std::filesystem::permissions(path, std::filesystem::perms::owner_read);
         },
         path + " not saved: read only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUi ui;
        GameTable t = test::tableWithRoms({"pacman"});
        SaveTableData(t, ctx, ui);
        const std::string before = dir.read("program/zarn_data.dat");
        t.setCell(ColumnIndex("Played"), 1, "5");
        c.breakIt();

        ui = RecordingUi();
        ui.answers = {false, true};
        EXPECT_FALSE(SaveChangesBeforeClose(t, ctx, ui)); // No: stay
        ASSERT_EQ(ui.questions.size(), 1u);
        EXPECT_NE(ui.questions[0].find(c.reason), std::string::npos) << ui.questions[0];
        EXPECT_NE(ui.questions[0].find("Close anyway"), std::string::npos) << ui.questions[0];
        EXPECT_EQ(ui.console.back(), c.reason);
        EXPECT_TRUE(t.modified());
        EXPECT_TRUE(SaveChangesBeforeClose(t, ctx, ui)); // Yes: close all the same
        EXPECT_EQ(ui.questions.size(), 2u);
        EXPECT_EQ(dir.read("program/zarn_data.dat"), before);

        std::filesystem::remove_all(path + ".tmp");
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        std::filesystem::remove(path);
    }
}

TEST(TableBackup, EachSaveKeepsTheFileItReplaces) {
    TempDir dir;
    const std::string path = dir.folder() + "zarn_data.dat";
    const std::string bak = path + ".bak";
    GameTable t = test::tableWithRoms({"first"});
    WriteTableDataFile(t, path);
    EXPECT_FALSE(std::filesystem::exists(bak)); // nothing to keep yet
    const std::string first = dir.read("zarn_data.dat");

    t.setCell(ColumnIndex("ROM"), 1, "second");
    WriteTableDataFile(t, path);
    EXPECT_EQ(dir.read("zarn_data.dat.bak"), first);
    const std::string second = dir.read("zarn_data.dat");

    // A temporary left by a save that was killed is written over.
    dir.write("zarn_data.dat.bak.tmp", "left over");
    t.setCell(ColumnIndex("ROM"), 1, "third");
    WriteTableDataFile(t, path);
    EXPECT_EQ(dir.read("zarn_data.dat.bak"), second);
    EXPECT_FALSE(std::filesystem::exists(bak + ".tmp"));
    GameTable loaded;
    LoadTableData(path, loaded);
    EXPECT_EQ(loaded.cell(ColumnIndex("ROM"), 1), "third");

    // The two are separate files: a later save leaves the backup as it was.
    WriteTableDataFile(t, path);
    LoadTableData(bak, loaded);
    EXPECT_EQ(loaded.cell(ColumnIndex("ROM"), 1), "third");
    EXPECT_FALSE(std::filesystem::equivalent(path, bak));
}

// Saving a table loaded from a damaged file must not push the last good file out of the backup.
TEST(TableBackup, ATableFromADamagedFileLeavesTheBackupAlone) {
    TempDir dir;
    AppContext ctx = test::contextIn(dir);
    const std::string path = ctx.tableDataPath();
    GameTable good = test::tableWithRoms({"pacman", "galaga"});
    WriteTableDataFile(good, path);
    WriteTableDataFile(good, path); // the good file is now the backup too
    const std::string goodBytes = dir.read("program/zarn_data.dat");
    dir.write("program/zarn_data.dat", goodBytes.substr(0, goodBytes.size() - 3)); // cut mid-line

    GameTable loaded;
    EXPECT_TRUE(LoadTableData(path, loaded).damaged());
    RecordingUi ui;
    for (int save = 0; save < 2; ++save) {
        loaded.setCell(ColumnIndex("Played"), 1, std::to_string(save + 1));
        ASSERT_TRUE(SaveTableData(loaded, ctx, ui));
        EXPECT_EQ(dir.read("program/zarn_data.dat.bak"), goodBytes) << "save " << save;
    }
    EXPECT_NE(std::find_if(ui.console.begin(), ui.console.end(),
                           [](const std::string& l) { return l.find("was left as it was") != std::string::npos; }),
              ui.console.end());

    // A whole file loads as usual, and its saves keep a backup again.
    GameTable whole;
    EXPECT_FALSE(LoadTableData(path, whole).damaged());
    const std::string repaired = dir.read("program/zarn_data.dat");
    ASSERT_TRUE(SaveTableData(whole, ctx, ui));
    EXPECT_EQ(dir.read("program/zarn_data.dat.bak"), repaired);
}

// Without a backup, a bad new file could not be undone: the old one stays, and the table keeps its
// changes for a later save.
TEST(TableBackup, ABackupThatCannotBeMadeStopsTheSave) {
    TempDir dir;
    const AppContext ctx = test::contextIn(dir);
    RecordingUi ui;
    GameTable t = test::tableWithRoms({"old"});
    SaveTableData(t, ctx, ui);
    const std::string before = dir.read("program/zarn_data.dat");
    // A folder with something in it where the backup goes: the rename onto it fails.
    dir.write("program/zarn_data.dat.bak/keep", "x");
    t.setCell(ColumnIndex("ROM"), 1, "new");
    ui = RecordingUi();
    std::string error;
    try {
        SaveTableData(t, ctx, ui);
    } catch (const Error& e) {
        error = e.what();
    }
    EXPECT_EQ(error.rfind(ctx.tableDataPath() + " not saved: its backup " + ctx.tableDataPath() + ".bak could not be made (", 0),
              0u)
        << error;
    EXPECT_NE(error.find("the file was left as it was"), std::string::npos) << error;
    EXPECT_EQ(dir.read("program/zarn_data.dat"), before);
    EXPECT_TRUE(t.modified());
    EXPECT_EQ(dir.read("program/zarn_data.dat.bak/keep"), "x");
    EXPECT_FALSE(std::filesystem::exists(ctx.tableDataPath() + ".bak.tmp"));
    EXPECT_FALSE(std::filesystem::exists(ctx.tableDataPath() + ".tmp"));

    // At close the user hears why and chooses.
    ui.answers = {false};
    EXPECT_FALSE(SaveChangesBeforeClose(t, ctx, ui));
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_NE(ui.questions[0].find("could not be made"), std::string::npos) << ui.questions[0];
}
