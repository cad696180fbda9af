// Closing the main window saves what the table holds that its file does not, and nothing else.
#include "windows/window_fixture.h"

#include "console/console_window.h"
#include "core/paths.h"
#include "table/table_file.h"

#include <QTimer>

#include <filesystem>
#include <sys/stat.h>

using namespace zarn;

namespace {

class CloseTest : public WindowTest {
protected:
    CloseTest() {
        GameTable saved = test::tableWithRoms({"pacman", "galaga"});
        saved.setCell(ColumnIndex("Played"), 2, "4");
        WriteTableDataFile(saved, ctx.tableDataPath());
        dir.write("program/zarn.ini", "[ZARN]\nEXECUTABLE=" + test::fakeMamePath() + "\n");
        startUp();
        form->show();
        before = dir.read("program/zarn_data.dat");
    }

    // Starts the game of a row and watches it to its end (the stand-in ends at once).
    void play(int row) {
        form->setCurrentRow(row);
        run([this] { form->PlayBtnClick(); });
        for (int i = 0; i < 50 && part<QTimer>(form, "proctimer")->isActive(); ++i)
            run([this] { form->proctimerTimer(); });
        ASSERT_FALSE(form->emulator().active());
    }
    std::string savedPlayed(int row) const {
        GameTable saved;
        LoadTableData(ctx.tableDataPath(), saved);
        return saved.cell(ColumnIndex("Played"), row);
    }
    std::string backupPath() const { return ctx.tableDataPath() + ".bak"; }

    std::string before;
};

} // namespace

TEST_F(CloseTest, NothingChangedNothingWritten) {
    const auto written = std::filesystem::last_write_time(ctx.tableDataPath());
    form->setCurrentRow(2); // looking around changes nothing
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dir.read("program/zarn_data.dat"), before);
    EXPECT_EQ(std::filesystem::last_write_time(ctx.tableDataPath()), written);
    EXPECT_FALSE(std::filesystem::exists(backupPath()));
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(CloseTest, UnsavedPlaysAreSavedAndThePreviousFileKept) {
    play(2);
    EXPECT_EQ(savedPlayed(2), "4"); // autosave is off
    EXPECT_TRUE(form->close());
    EXPECT_EQ(savedPlayed(2), "5");
    EXPECT_EQ(dir.read("program/zarn_data.dat.bak"), before);
    EXPECT_EQ(form->statusText(0).toStdString(), "Data saved to " + ctx.tableDataPath());
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(CloseTest, AFailedSaveAsksAndNoKeepsTheProgramOpen) {
    play(1);
    // A folder with a file in it where the save writes its temporary file.
    dir.write("program/zarn_data.dat.tmp/in the way", "");
    Dialogs::queueAnswer(false);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts()[0].contains(QString::fromStdString("Cannot Create " + ctx.tableDataPath())))
        << shownTexts()[0].toStdString();
    EXPECT_TRUE(w.ConsoleFrm->lines().contains(QString::fromStdString("Cannot Create " + ctx.tableDataPath())));
    EXPECT_EQ(dir.read("program/zarn_data.dat"), before);

    // Mended, the next close saves.
    std::filesystem::remove_all(ctx.tableDataPath() + ".tmp");
    EXPECT_TRUE(form->close());
    EXPECT_EQ(savedPlayed(1), "1");
    EXPECT_EQ(shownTexts().size(), 1);
}

TEST_F(CloseTest, AFailedSaveAndYesClosesWithoutIt) {
    play(1);
    dir.write("program/zarn_data.dat.tmp/in the way", "");
    Dialogs::queueAnswer(true);
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dir.read("program/zarn_data.dat"), before);
}

TEST_F(WindowTest, ADamagedTableFileLoadsWithAWarning) {
    GameTable saved = test::tableWithRoms({"pacman", "galaga", "dkong"});
    const std::string whole = SerializeTableData(saved);
    // Cut inside galaga's name: dkong's row is gone too.
    dir.write("program/zarn_data.dat", whole.substr(0, whole.find("galaga") + 3));
    dir.write("program/zarn_data.dat.bak", whole);
    startUp();
    const std::string path = ctx.tableDataPath();
    ASSERT_EQ(shownTexts().size(), 1);
    const std::string text = shownTexts()[0].toStdString();
    EXPECT_EQ(text, path + " looks damaged: its last line is incomplete. The table was loaded as it is; " + path +
                        ".bak holds the file as it was before the last save.");
    EXPECT_TRUE(w.ConsoleFrm->lines().contains(shownTexts()[0]));
    EXPECT_TRUE(form->TableReady);
    EXPECT_EQ(form->statusText(0), QStringLiteral("Gamelist loaded"));
    EXPECT_EQ(form->table().cell(ColumnIndex("ROM"), 2), "gal");
    // Loading is no change: closing leaves both files as they are.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(dir.read("program/zarn_data.dat.bak"), whole);
    EXPECT_EQ(dir.read("program/zarn_data.dat").size(), whole.find("galaga") + 3);
}

TEST_F(CloseTest, ARefreshSavesItsTableAndLeavesNothingForTheClose) {
    run([this] { form->Readgames1Click(); });
    ASSERT_TRUE(form->TableReady);
    const std::string refreshed = dir.read("program/zarn_data.dat");
    ASSERT_NE(refreshed, before);
    // The empty row the refresh adds after its save holds nothing to save.
    EXPECT_TRUE(form->table().cell(ColumnIndex("ROM"), form->table().rowCount() - 1).empty());
    const auto written = std::filesystem::last_write_time(ctx.tableDataPath());
    EXPECT_TRUE(form->close());
    EXPECT_EQ(dir.read("program/zarn_data.dat"), refreshed);
    EXPECT_EQ(std::filesystem::last_write_time(ctx.tableDataPath()), written);
    EXPECT_EQ(dir.read("program/zarn_data.dat.bak"), before);
}

TEST_F(CloseTest, ARefreshWhoseSaveFailedIsSavedAtClose) {
    dir.write("program/zarn_data.dat.tmp/in the way", "");
    run([this] { form->Readgames1Click(); });
    ASSERT_EQ(shownTexts().size(), 2); // the refresh's question, then the error
    EXPECT_EQ(shownTexts()[1].toStdString(), "Cannot Create " + ctx.tableDataPath());
    EXPECT_EQ(dir.read("program/zarn_data.dat"), before);

    std::filesystem::remove_all(ctx.tableDataPath() + ".tmp");
    EXPECT_TRUE(form->close());
    GameTable saved;
    LoadTableData(ctx.tableDataPath(), saved);
    EXPECT_EQ(saved.rowCount(), form->table().rowCount());
    EXPECT_EQ(saved.cell(ColumnIndex("ROM"), 1), form->table().cell(ColumnIndex("ROM"), 1));
    EXPECT_NE(dir.read("program/zarn_data.dat"), before);
}

// A settings file that exists but cannot be read (a FIFO of its name here, which also must not
// hang the start) is told at start and left as it is by a session that moves the layout and
// closes.
class UnreadableSettingsTest : public WindowTest {};

TEST_F(UnreadableSettingsTest, ToldAtStartAndLeftAsItIsThroughClose) {
    const std::string path = ctx.settingsPath();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    startUp();
    form->show();
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts()[0].startsWith(QString::fromStdString(path + " is not a regular file."))) << shownTexts()[0].toStdString();
    form->resize(form->width() + 120, form->height() + 40);
    run([&] { form->DockConsole1Click(true); });
    EXPECT_TRUE(form->close());
    EXPECT_EQ(shownTexts().size(), 1); // told once, not again at each refused write
    EXPECT_EQ(entryKind(path), EntryKind::Special);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}
