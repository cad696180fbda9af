#include "windows/window_fixture.h"

#include "console/console_window.h"
#include "core/paths.h"
#include "roms/statistics.h"
#include "settings/ini_file.h"
#include "roms/verify_window.h"
#include "settings/paths_dialog.h"
#include "table/game_table_model.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>

#include <filesystem>

using namespace zarn;

namespace {

class RomWindowTest : public WindowTest {
protected:
    void SetUp() override {
        startUp();
        mame = dir.write("mame/mame", "#!/bin/sh\n");
        // The script's body is only a shebang line, so it is enough for commands that merely look
        // for the executable. owner_all gives the owner read, write and execute.
        std::filesystem::permissions(mame, std::filesystem::perms::owner_all);
        std::filesystem::create_directories(dir.path() / "mame/roms");
        part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(mame));
    }
    // Row 0 holds no game, so names start at row 1 and the count is one more than the list. For
    // example, {"abc","xyz"} gives three rows, with abc in row 1 and xyz in row 2.
    void rows(const std::vector<std::string>& roms) {
        form->model().bulkChange([&] {
            form->table().setRowCount(static_cast<int>(roms.size()) + 1);
            for (size_t i = 0; i < roms.size(); ++i)
                form->table().setCell(ColumnIndex("ROM"), static_cast<int>(i) + 1, roms[i]);
        });
    }
    // Rows are counted as in rows(): the first name is row 1.
    std::string status(int row) { return form->table().cell(ColumnIndex("Status"), row); }
    // The table's game row 1 is the model's row 0, as the RomSize check below also shows, hence
    // row - 1. Column 0 carries the status icon.
    QVariant iconShown(int row) { return form->model().data(form->model().index(row - 1, 0), Qt::DecorationRole); }

    std::string mame;
};

} // namespace

TEST_F(RomWindowTest, RomCommandsAreOffered) {
    EXPECT_TRUE(part<QAction>(form, "Checkexistance1")->isEnabled());
    EXPECT_TRUE(part<QAction>(form, "StatsBtn")->isEnabled());
    EXPECT_TRUE(part<QAction>(form, "DisplayGameStatistics1")->isEnabled());
}

// No game list refresh has run, so the audit only shows a message and leaves the Status cell
// empty.
TEST_F(RomWindowTest, AuditWithoutCatalogueAsksForARefreshAndChangesNothing) {
    rows({"abc"});
    EXPECT_TRUE(part<QAction>(form, "AuditRomSets1")->isEnabled());
    run([&] { form->AuditRomSets1Click(); });
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(shownTexts()[0], QStringLiteral("Refresh the game list to audit the ROM sets"));
    EXPECT_EQ(status(1), "");
}

TEST_F(RomWindowTest, AvailabilityCheckAskedNoChangesNothing) {
    rows({"abc"});
    // The queued No answers the overwrite question. No status is written and the table data file
    // is not created.
    Dialogs::queueAnswer(false);
    run([&] { form->Checkexistance1Click(); });
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(shownTexts()[0], QStringLiteral("This will overwrite any prior ROM validation results. Check ROM availability (0-2 seconds) ?"));
    EXPECT_EQ(status(1), "");
    EXPECT_FALSE(std::filesystem::exists(ctx.tableDataPath()));
}

// abc has a 2048-byte archive and xyz has none, which gives status 0 for found and 4 for missing.
TEST_F(RomWindowTest, AvailabilityCheckShowsCodesAndSizesInTheGrid) {
    dir.write("mame/roms/abc.zip", std::string(2048, 'z'));
    rows({"abc", "xyz"});
    // The current row is set before the check so the last assertion can show that the check keeps
    // it.
    form->setCurrentRow(2);
    run([&] { form->Checkexistance1Click(); });
    EXPECT_EQ(shownTexts().size(), 1); // the question only
    EXPECT_EQ(status(1), "0");
    EXPECT_EQ(status(2), "4");
    EXPECT_FALSE(iconShown(1).isNull());
    // 2048 bytes show as 2.05Kb: 2048 / 1000 = 2.048, rounded to two decimals.
    EXPECT_EQ(form->model().data(form->model().index(0, ColumnIndex("RomSize")), Qt::DisplayRole).toString(),
              QStringLiteral("2.05Kb"));
    EXPECT_TRUE(w.ConsoleFrm->lines().contains(QStringLiteral("xyz.zip")));
    EXPECT_TRUE(std::filesystem::exists(ctx.tableDataPath()));
    EXPECT_EQ(form->cursorKind(), CursorKind::Normal);
    EXPECT_EQ(form->currentRow(), 2);
}

// With the roms folder gone, the second box (after the question) names the folder. The console
// gets no lines, no status is set and the cursor is back to normal.
TEST_F(RomWindowTest, AvailabilityCheckWithoutRomFolderShowsOneMessage) {
    std::filesystem::remove_all(dir.path() / "mame/roms");
    rows({"abc"});
    const int consoleLines = static_cast<int>(w.ConsoleFrm->lines().size());
    run([&] { form->Checkexistance1Click(); });
    ASSERT_EQ(shownTexts().size(), 2);
    EXPECT_EQ(shownTexts()[1].toStdString(), "No such file or directory: " + dir.folder() + "mame/roms");
    EXPECT_EQ(w.ConsoleFrm->lines().size(), consoleLines);
    EXPECT_EQ(status(1), "");
    EXPECT_EQ(form->cursorKind(), CursorKind::Normal);
}

// The Stats button replaces the box's old text. Total counts only the three named rows, and every
// other count is 0 because nothing has been verified yet.
TEST_F(RomWindowTest, StatisticsShowInTheInformationBox) {
    // The empty last row a list import leaves names no set.
    rows({"a", "b", "c", ""});
    part<QPlainTextEdit>(form, "BioBox")->setPlainText(QStringLiteral("old text"));
    run([&] { form->StatsBtnClick(); });
    EXPECT_EQ(part<QPlainTextEdit>(form, "BioBox")->toPlainText(),
              QStringLiteral("Total Sets Supported in this version:3\nTotal Sets Found:0\nGood Sets:0\nMissing Sets:0\n"
                             "Not Working Sets:0\nBest Available:0\nUnknown Condition:0"));

    // The saved counters then show through the menu item, with Found at 3 and Good at 2.
    SaveStatistics(VerifyCounters{.total = 3, .good = 2}, ctx);
    part<QAction>(form, "DisplayGameStatistics1")->trigger();
    EXPECT_TRUE(part<QPlainTextEdit>(form, "BioBox")->toPlainText().startsWith(
        QStringLiteral("Total Sets Supported in this version:3\nTotal Sets Found:3\nGood Sets:2\n")));
}

// The verify window's fixed layout. setStage(2) makes only the second stage label bold.
TEST_F(RomWindowTest, ProgressWindowLayoutAndStages) {
    TVerForm* v = w.VerForm;
    EXPECT_EQ(v->windowTitle(), QStringLiteral("ZARN - ROM Verify"));
    EXPECT_EQ(v->size(), QSize(228, 134));
    EXPECT_TRUE(part<QLabel>(v, "Labeltit")->font().bold());
    EXPECT_EQ(part<QLabel>(v, "Label1")->text(), QStringLiteral("1. checking rom availability (5-10 sec)"));
    EXPECT_EQ(part<QLabel>(v, "Label2")->text(), QStringLiteral("2. verifying roms"));
    EXPECT_EQ(part<QLabel>(v, "Label3")->text(), QStringLiteral("3. updating table"));
    EXPECT_EQ(part<QProgressBar>(v, "ProgressBar")->maximum(), 4000);
    EXPECT_EQ(part<QProgressBar>(v, "ProgressBar")->height(), 16);
    v->setStage(2);
    EXPECT_FALSE(part<QLabel>(v, "Label1")->font().bold());
    EXPECT_TRUE(part<QLabel>(v, "Label2")->font().bold());
    EXPECT_FALSE(part<QLabel>(v, "Label3")->font().bold());
}

// UpdateVerifyProgress sets the bar from the line count of a capture file. Two lines give 2, and
// an empty file leaves the value at 2. 6000 lines stop at the maximum of 5000. A missing file puts
// the error text in the window title.
TEST_F(RomWindowTest, ProgressFollowsTheCapturedLines) {
    TVerForm* v = w.VerForm;
    part<QProgressBar>(v, "ProgressBar")->setMaximum(5000);
    v->UpdateVerifyProgress(dir.write("cap.txt", "romset a is good\nromset b is good\n"));
    EXPECT_EQ(part<QProgressBar>(v, "ProgressBar")->value(), 2);
    v->UpdateVerifyProgress(dir.write("empty.txt", ""));
    EXPECT_EQ(part<QProgressBar>(v, "ProgressBar")->value(), 2);
    std::string many;
    for (int i = 0; i < 6000; ++i)
        many += "line\n";
    v->UpdateVerifyProgress(dir.write("many.txt", many));
    EXPECT_EQ(part<QProgressBar>(v, "ProgressBar")->value(), 5000);
    v->UpdateVerifyProgress(dir.folder() + "none.txt");
    EXPECT_EQ(v->windowTitle(), QStringLiteral("No such file or directory"));
}

// The executable path names no file. After the question, only the status bar asks for the
// executable: the verify window stays hidden, the form stays enabled and the row keeps no status.
TEST_F(RomWindowTest, VerificationWithoutExecutableOnlySaysSo) {
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(dir.folder() + "mame/none"));
    rows({"abc"});
    run([&] { form->Verify1Click(); });
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(shownTexts()[0],
              QStringLiteral("Check validity of all ROMs ? (10-1000 seconds depending on rom count and disk/cpu speed)"));
    EXPECT_EQ(form->statusText(0), QStringLiteral("Please select the mame executable (Settings->ZARN Paths)"));
    EXPECT_FALSE(w.VerForm->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(status(1), "");
}

TEST_F(RomWindowTest, VerificationRunsTheStandInMameEndToEnd) {
    // The stand-in MAME beside a roms folder holding one good and one damaged archive.
    std::filesystem::copy_file(test::fakeMamePath(), mame, std::filesystem::copy_options::overwrite_existing);
    dir.write("mame/roms/abc.zip", "zip");
    dir.write("mame/roms/bad.zip", "zip");
    const std::string report = dir.write("report.txt",
                                         "romset abc is good\n"
                                         "romset bad is bad\n"
                                         "romset gone is bad\n"
                                         "romset old is best available\n"
                                         "romset other sounds odd\n"
                                         "romset notintable is good\n"
                                         "5 romsets found, 2 were OK.\n");
    const std::string log = dir.folder() + "mame.log";
    qputenv("FAKE_MAME_VERIFY_REPORT", QByteArray::fromStdString(report));
    qputenv("FAKE_MAME_LOG", QByteArray::fromStdString(log));
    rows({"abc", "bad", "gone", "old", "other", "unnamed"});

    run([&] { form->Verify1Click(); });
    qunsetenv("FAKE_MAME_VERIFY_REPORT");
    qunsetenv("FAKE_MAME_LOG");

    // Codes from the report: good is 0, bad with an archive is 1, bad without one is 4, best
    // available is 3, and an unrecognised line is 6. notintable has no row and changes nothing.
    EXPECT_EQ(status(1), "0");
    EXPECT_EQ(status(2), "1"); // bad, but its archive is there
    EXPECT_EQ(status(3), "4"); // bad and no archive
    EXPECT_EQ(status(4), "3");
    EXPECT_EQ(status(5), "6");
    EXPECT_EQ(status(6), "4"); // not in the report: the availability result stays
    const IniFile ini(ctx.settingsPath());
    // Six rows in all, with one row each for good, not found (gone), not working (bad), best
    // available (old) and unknown (other).
    EXPECT_EQ(ini.readInteger("STATS", "s_total", -1), 6);
    EXPECT_EQ(ini.readInteger("STATS", "s_good", -1), 1);
    EXPECT_EQ(ini.readInteger("STATS", "s_notfound", -1), 1);
    EXPECT_EQ(ini.readInteger("STATS", "s_notworking", -1), 1);
    EXPECT_EQ(ini.readInteger("STATS", "s_bestavailable", -1), 1);
    EXPECT_EQ(ini.readInteger("STATS", "s_unknown", -1), 1);
    EXPECT_FALSE(std::filesystem::exists(ctx.tempDir + "zarn_romstatus.txt"));
    // MAME got the two words as separate arguments, untouched by any shell, in its own folder.
    std::string calls;
    ASSERT_TRUE(readWholeFile(log, calls));
    // The log records the arguments "*" and -verifysets, then the working directory, which is the
    // folder holding the executable.
    EXPECT_NE(calls.find("* -verifysets\ncwd " + dir.folder() + "mame"), std::string::npos) << calls;
    EXPECT_FALSE(w.VerForm->isVisible());
    EXPECT_TRUE(part<QTableView>(form, "Grid")->isEnabled());
}

// The modern wrapper reports a rompath through showconfig. unread has an archive there but no
// report line, z80 has no row, and gone has neither an archive nor a line.
TEST_F(RomWindowTest, TodaysMameShowsFoundSetsItCannotReadAsUnknownAndCountsTheRows) {
    // The stand-in wrapped as MAME 0.251: its -verifyroms report says nothing of "unread", whose
    // archive is in the rompath folder, and names a device the table has no row for.
    mame = test::writeModernMame(dir, "mame/mame", test::showconfigWith({{"rompath", dir.folder() + "mame/roms"}}));
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(mame));
    dir.write("mame/roms/abc.zip", "zip");
    dir.write("mame/roms/unread.zip", "not a zip");
    const std::string report = dir.write("report.txt",
                                         "romset abc is good\n"
                                         "romset z80 is good\n"
                                         "2 romsets found, 2 were OK.\n");
    const std::string log = dir.folder() + "mame.log";
    qputenv("FAKE_MAME_VERIFY_REPORT", QByteArray::fromStdString(report));
    qputenv("FAKE_MAME_LOG", QByteArray::fromStdString(log));
    rows({"abc", "unread", "gone"});

    run([&] { form->Verify1Click(); });
    qunsetenv("FAKE_MAME_VERIFY_REPORT");
    qunsetenv("FAKE_MAME_LOG");

    std::string calls;
    ASSERT_TRUE(readWholeFile(log, calls));
    // rfind at position 0 asks whether the log starts with a -verifyroms call.
    EXPECT_EQ(calls.rfind("-verifyroms\n", 0), 0u) << calls;
    EXPECT_EQ(status(1), "0");
    // A found set that MAME leaves unnamed gets code 6 both as its status and as its icon, and the
    // console reports how many such sets there were.
    EXPECT_EQ(status(2), "6"); // found, but MAME could not tell
    EXPECT_EQ(status(3), "4");
    EXPECT_EQ(form->table().icon(2), 6);
    EXPECT_FALSE(iconShown(2).isNull());
    EXPECT_TRUE(w.ConsoleFrm->lines().contains(QStringLiteral("Sets found but not named by MAME, so of unknown condition: 1")));
    EXPECT_EQ(shownTexts().size(), 1); // the question only

    // The statistics box then lists the three rows with one unknown.
    run([&] { form->StatsBtnClick(); });
    EXPECT_EQ(part<QPlainTextEdit>(form, "BioBox")->toPlainText(),
              QStringLiteral("Total Sets Supported in this version:3\nTotal Sets Found:3\nGood Sets:1\nMissing Sets:1\n"
                             "Not Working Sets:0\nBest Available:0\nUnknown Condition:1"));
}
