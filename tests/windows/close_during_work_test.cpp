// Closing the main window while a refresh or a verification waits on MAME.
#include "windows/window_fixture.h"

#include "console/console_window.h"
#include "mame/extract_window.h"
#include "mame/list_import.h"
#include "mame/list_import_command.h"
#include "roms/verify_window.h"
#include "settings/paths_dialog.h"
#include "table/game_table_model.h"
#include "table/table_file.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace zarn;

namespace {

// The refresh's question, quoted character for character, because shownTexts() is compared as
// exact strings.
const QString kListQuestion = QStringLiteral(
    "Clear all table data and refresh the list of the emulated games from the mame executalbe (5-15 seconds) ?");
// The question a close asks while a refresh waits on MAME; answering yes stops MAME, and the table
// and its file must stay as they were.
const QString kStopRefresh = QStringLiteral(
    "MAME is still making the game list. Stop it and close? The table and its file stay as they were.");
const QString kVerifyQuestion =
    QStringLiteral("Check validity of all ROMs ? (10-1000 seconds depending on rom count and disk/cpu speed)");
const QString kStopVerify = QStringLiteral(
    "MAME is still verifying the ROMs. Stop it and close? Its report is not read and nothing more is saved.");

bool processExists(const std::string& pidFile) {
    std::ifstream in(pidFile);
    int pid = 0;
    in >> pid;
    return pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH);
}

class CloseDuringWorkTest : public WindowTest {
protected:
    // Set before any test runs MAME, so every run records its pid where processExists() can check
    // it.
    CloseDuringWorkTest() { set("FAKE_MAME_PID_FILE", pidFile()); }
    // Unsets each variable set through set(), so none leaks into the next test.
    ~CloseDuringWorkTest() override {
        for (const char* name : names)
            ::unsetenv(name);
    }
    void set(const char* name, const std::string& value) {
        names.push_back(name);
        ::setenv(name, value.c_str(), 1);
    }
    std::string pidFile() const { return dir.folder() + "pid"; }

    // After start-up: the stand-in MAME, and a table of the user's, saved, with TableReady on.
    void keepUserTable() {
        part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(test::fakeMamePath()));
        GameTable t = test::tableWithRoms({"g00001", "mine"});
        t.setCell(ColumnIndex("Played"), 2, "9");
        // Replaced through bulkChange so the model, not just the table, sees the new rows. The
        // checks of row 2 show that "mine" sits there with 9 plays.
        form->model().bulkChange([&] { form->table() = t; });
        WriteTableDataFile(t, ctx.tableDataPath());
        // The exact bytes that later checks compare the file against.
        dataBefore = dir.read("program/zarn_data.dat");
        form->TableReady = true;
    }
    // Closes the main window once MAME has been waited on for a moment; closed gets the result.
    void closeSoon(bool& closed) {
        // Fires from the event loop that run() spins while it waits on MAME, 300 ms in. Passing
        // form as the context ties the timer to the form.
        QTimer::singleShot(300, form, [this, &closed] { closed = form->close(); });
    }

    std::vector<const char*> names;
    std::string dataBefore;
};

} // namespace

// As the name says, both the refresh's question and the stop question are answered yes. The
// 60-second hang stands for a MAME that never finishes.
TEST_F(CloseDuringWorkTest, YesStopsTheRefreshAndLeavesTheTable) {
    startUp();
    keepUserTable();
    set("FAKE_MAME_HANG_SECONDS", "60");
    bool closed = false;
    closeSoon(closed);
    QElapsedTimer clock;
    clock.start();
    run([&] { form->listImport().readGameList(30); });

    EXPECT_TRUE(closed);
    // Well under the hang, so the close cut MAME short instead of waiting it out.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_FALSE(processExists(pidFile()));
    EXPECT_EQ(shownTexts(), (QStringList{kListQuestion, kStopRefresh}));
    EXPECT_EQ(form->table().rowCount(), 3);
    EXPECT_EQ(form->table().cell(ColumnIndex("ROM"), 2), "mine");
    EXPECT_EQ(form->table().cell(ColumnIndex("Played"), 2), "9");
    EXPECT_EQ(dir.read("program/zarn_data.dat"), dataBefore);
    EXPECT_TRUE(form->TableReady);
    EXPECT_FALSE(w.ExtractForm->isVisible());
    EXPECT_EQ(form->cursorKind(), CursorKind::Normal);
    EXPECT_TRUE(w.ConsoleFrm->lines().contains(QStringLiteral("Refresh stopped; the table was left as it was")));
    // Nothing is running any more: a later close asks nothing.
    EXPECT_EQ(form->longWork(), LongWork::None);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(shownTexts().size(), 2);
}

TEST_F(CloseDuringWorkTest, NoLetsTheRefreshFinish) {
    startUp();
    keepUserTable();
    set("FAKE_MAME_HANG_SECONDS", "2");
    // The first answer goes to the refresh's question and the second to the stop question. With a
    // two-second hang, MAME then finishes normally.
    Dialogs::queueAnswer(true);
    Dialogs::queueAnswer(false);
    bool closed = true;
    closeSoon(closed);
    run([&] { form->listImport().readGameList(30); });

    EXPECT_FALSE(closed);
    EXPECT_EQ(shownTexts(), (QStringList{kListQuestion, kStopRefresh}));
    // The stand-in's three games, the user's plays of g00001 kept, and the empty last row.
    ASSERT_EQ(form->table().rowCount(), 5);
    EXPECT_EQ(form->table().cell(ColumnIndex("ROM"), 3), "g00003");
    EXPECT_TRUE(form->TableReady);
    // The finished refresh saved its own table over the user's file.
    EXPECT_NE(dir.read("program/zarn_data.dat"), dataBefore);
}

TEST_F(CloseDuringWorkTest, YesStopsTheVerificationBeforeItsReportIsRead) {
    startUp();
    keepUserTable();
    // The archive of g00001 is found by the availability check; MAME's report would call it bad.
    dir.write("roms/g00001.zip", "zip");
    std::filesystem::copy_file(test::fakeMamePath(), dir.folder() + "mame");
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(dir.folder() + "mame"));
    set("FAKE_MAME_VERIFY_REPORT", dir.write("report.txt", "romset g00001 is bad\n"));
    set("FAKE_MAME_FAULT", "hang");
    set("FAKE_MAME_FAULT_ROAD", "-verifysets");
    set("FAKE_MAME_RELEASE", dir.folder() + "release");
    bool closed = false;
    closeSoon(closed);
    QElapsedTimer clock;
    clock.start();
    run([&] { form->Verify1Click(); });
    dir.write("release", "");

    EXPECT_TRUE(closed);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_FALSE(processExists(pidFile()));
    EXPECT_EQ(shownTexts(), (QStringList{kVerifyQuestion, kStopVerify}));
    // The availability check ran and saved before MAME started; the report was never applied.
    EXPECT_EQ(form->table().cell(ColumnIndex("Status"), 1), "0");
    GameTable saved;
    LoadTableData(ctx.tableDataPath(), saved);
    EXPECT_EQ(saved.cell(ColumnIndex("Status"), 1), "0");
    EXPECT_EQ(saved.cell(ColumnIndex("Played"), 2), "9");
    // No [STATS] section means nothing from the verification reached the settings file.
    EXPECT_EQ(dir.read("program/zarn.ini").find("[STATS]"), std::string::npos);
    EXPECT_TRUE(w.ConsoleFrm->lines().contains(QStringLiteral("Verification stopped; its report was not read")));
    EXPECT_FALSE(w.VerForm->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->cursorKind(), CursorKind::Normal);
}
