/*
 * Tests the paths settings dialog and the console window. It covers when OK saves, refuses or
 * closes without writing, and which window message boxes are parented to while the settings dialog
 * or a refresh or verification window is showing. It also covers the history-file proposal beside
 * MAME, auto-fill, the console's check marks, and how the console adds and clears lines.
 */
#include "windows/window_fixture.h"

#include "core/error.h"
#include "console/console_window.h"
#include "mame/extract_window.h"
#include "roms/verify_window.h"
#include "settings/paths_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>

using namespace zarn;

// With no MAME executable set, OK closes without writing the settings file and the status bar asks
// for a game-list refresh.
TEST_F(WindowTest, SaveWithEmptyExecutableClosesWithoutWriting) {
    startUp();
    part<QLineEdit>(w.SettingsFrm, "ArtworkEdt")->setText(QStringLiteral("/art"));
    w.SettingsFrm->SOkBtnClick();
    EXPECT_FALSE(std::filesystem::exists(ctx.settingsPath()));
    EXPECT_EQ(form->statusText(0), QStringLiteral("Please refresh the gamelist (Game Data menu)"));
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(WindowTest, SaveRefusesMissingPathsAndFolders) {
    startUp();
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(dir.folder() + "nothing/mame"));
    // A path that does not exist is refused first, then a folder where a file is needed; each gets
    // its own box.
    w.SettingsFrm->SOkBtnClick();
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(dir.folder()));
    w.SettingsFrm->SOkBtnClick();
    ASSERT_EQ(shownTexts().size(), 2);
    EXPECT_EQ(shownTexts()[0].toStdString(), "No such file or directory: " + dir.folder() + "nothing/mame");
    EXPECT_EQ(shownTexts()[1].toStdString(), dir.folder() + " is a directory");
    // On the dialog, which stays on top of the main window: a box given to the main window would
    // open under it.
    EXPECT_EQ(shownParent(0), w.SettingsFrm);
    EXPECT_EQ(shownParent(1), w.SettingsFrm);
    EXPECT_FALSE(std::filesystem::exists(ctx.settingsPath()));
}

TEST_F(WindowTest, AFailedSaveIsShownOnTheDialogWhichStaysOpen) {
    startUp();
    const std::string mame = dir.write("mame/mame", "#!/bin/sh\n");
    // A folder where the settings file should be: it cannot be written.
    std::filesystem::create_directories(ctx.settingsPath());
    w.SettingsFrm->show();
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(mame));
    run([&] { w.SettingsFrm->SOkBtnClick(); });
    ASSERT_EQ(shownTexts(), QStringList{QString::fromStdString(
                                ctx.settingsPath() + " is a directory. The settings in it are not used, and nothing is "
                                                     "written to it until the program is started again, so that none of "
                                                     "them is lost.")});
    EXPECT_EQ(shownParent(0), w.SettingsFrm);
    // A failed save leaves the dialog open, with the message on it and no "Settings saved" status.
    EXPECT_TRUE(w.SettingsFrm->isVisible());
    EXPECT_NE(form->statusText(0).toStdString(), "Settings saved to " + ctx.programDir + "zarn.ini");

    // Once the file can be written, the same button saves and closes.
    std::filesystem::remove(ctx.settingsPath());
    run([&] { w.SettingsFrm->SOkBtnClick(); });
    EXPECT_FALSE(w.SettingsFrm->isVisible());
    EXPECT_EQ(LoadSettings(ctx).executable, mame);
    EXPECT_EQ(shownTexts().size(), 1);
}

TEST_F(WindowTest, BoxesOfARefreshOrVerificationSitOnItsProgressWindow) {
    // The refresh's progress window stays on top: a box given to the main window would hide under it.
    startUp();
    const std::pair<QWidget*, const char*> windows[] = {{w.ExtractForm, "refresh"}, {w.VerForm, "verification"}};
    // For each progress window: while it shows, a message and a question go on it, and after it is
    // hidden they go on the main window again.
    for (const auto& [progress, what] : windows) {
        SCOPED_TRACE(what);
        Dialogs::reset();
        progress->show();
        form->showMessage("while it runs");
        // No answer is queued, and the question still returns yes.
        EXPECT_TRUE(form->askYesNo("go on?"));
        progress->hide();
        form->showMessage("after it");
        ASSERT_EQ(shownTexts().size(), 3);
        EXPECT_EQ(shownParent(0), progress);
        EXPECT_EQ(shownParent(1), progress);
        EXPECT_EQ(shownParent(2), form);
    }
}

TEST_F(WindowTest, AnErrorInAHandlerIsShownOnTheDialogInUse) {
    startUp();
    w.SettingsFrm->show();
    // An error thrown inside a handler run by run() is shown in a box parented to the settings
    // dialog while it is visible.
    run([] { throw zarn::Error("Something failed"); });
    w.SettingsFrm->hide();
    run([] { throw zarn::Error("Something else failed"); });
    ASSERT_EQ(shownTexts(), (QStringList{QStringLiteral("Something failed"), QStringLiteral("Something else failed")}));
    EXPECT_EQ(shownParent(0), w.SettingsFrm);
    // Once the dialog is hidden, the box goes elsewhere.
    EXPECT_NE(shownParent(1), w.SettingsFrm);
}

TEST_F(WindowTest, SaveWithAnExecutableWritesAndReports) {
    startUp();
    const std::string mame = dir.write("mame/mame", "#!/bin/sh\n");
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(mame));
    w.SettingsFrm->SOkBtnClick();
    // A save with an existing executable writes zarn.ini in the program folder and says so in
    // status field 0.
    EXPECT_EQ(form->statusText(0).toStdString(), "Settings saved to " + ctx.programDir + "zarn.ini");
    EXPECT_EQ(LoadSettings(ctx).executable, mame);
}

TEST_F(WindowTest, CloseKeepsEditsLiveButUnsaved) {
    startUp();
    part<QLineEdit>(w.SettingsFrm, "SnapshotEdt")->setText(QStringLiteral("/snaps"));
    // Cancel keeps the edited snapshot path in the window's paths but writes no file.
    w.SettingsFrm->SCancelBtnClick();
    EXPECT_EQ(form->paths().snapshot, "/snaps");
    EXPECT_FALSE(std::filesystem::exists(ctx.settingsPath()));
}

TEST_F(WindowTest, HistoryBoxProposesThePathBesideMame) {
    startUp();
    QLineEdit* box = part<QLineEdit>(w.SettingsFrm, "HistEdt");
    // No history file beside MAME: the box stays empty, so what the user types is all it holds.
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(dir.folder() + "none/mame"));
    // Only an empty box gets a proposal, and only when a history file exists beside the MAME path.
    w.SettingsFrm->HistEdtEnter();
    EXPECT_EQ(box->text(), QString());

    const std::string history = dir.write("mame/history.dat", "$info=pacman\n");
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(dir.folder() + "mame/mame"));
    w.SettingsFrm->HistEdtEnter();
    EXPECT_EQ(box->text().toStdString(), history);
    // Selected once the focus has settled: typing replaces the proposal.
    QCoreApplication::processEvents();
    EXPECT_EQ(box->selectedText().toStdString(), history);
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QStringLiteral("/other/mame"));
    // The box already holds a path, so a new MAME location does not replace it.
    w.SettingsFrm->HistEdtEnter(); // not empty any more: left alone
    EXPECT_EQ(box->text().toStdString(), history);
}

TEST_F(WindowTest, HistoryBoxProposesHistoryXmlWhenOnlyItExists) {
    startUp();
    dir.write("mame/mame", "");
    dir.write("mame/history.xml", "<history/>");
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(dir.folder() + "mame/mame"));
    // With only history.xml beside MAME, that file is proposed instead.
    w.SettingsFrm->HistEdtEnter();
    EXPECT_EQ(part<QLineEdit>(w.SettingsFrm, "HistEdt")->text().toStdString(), dir.folder() + "mame/history.xml");
}

TEST_F(WindowTest, AutoFillAsksFirstAndReportsFailure) {
    startUp();
    // The first run is answered no: only the question is shown, on the dialog, and no path is
    // changed.
    Dialogs::queueAnswer(false);
    w.SettingsFrm->AutoFillBtnClick();
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(shownTexts()[0], QStringLiteral("This will overwrite current paths. Continue ?"));
    EXPECT_EQ(shownParent(0), w.SettingsFrm);

    // Auto-fill picks up mame.exe and the snapshots folder from the program folder.
    dir.write("program/mame.exe", "x");
    std::filesystem::create_directories(ctx.programDir + "snapshots");
    Dialogs::queueAnswer(true);
    w.SettingsFrm->AutoFillBtnClick();
    EXPECT_EQ(form->paths().executable, ctx.programDir + "mame.exe");
    EXPECT_EQ(form->paths().snapshot, ctx.programDir + "snapshots");
    // Auto-fill only fills the paths; the settings file is written only by OK.
    EXPECT_FALSE(std::filesystem::exists(ctx.settingsPath())); // nothing saved yet
}

TEST_F(WindowTest, ConsoleCheckMarkFollowsTheWindow) {
    startUp();
    auto* button = part<QToolBar>(form, "ToolBar1")->findChild<QToolButton*>(QStringLiteral("ConsoleTbtn"));
    ASSERT_NE(button, nullptr);
    // The menu action and the toolbar button both follow the console's visibility, whichever way
    // it is shown or closed.
    part<QAction>(form, "ShowConsole")->trigger();
    EXPECT_TRUE(w.ConsoleFrm->isVisible());
    EXPECT_TRUE(part<QAction>(form, "ShowConsole")->isChecked());
    EXPECT_TRUE(button->isChecked());
    w.ConsoleFrm->close(); // as the title-bar button does
    EXPECT_FALSE(w.ConsoleFrm->isVisible());
    EXPECT_FALSE(part<QAction>(form, "ShowConsole")->isChecked());
    EXPECT_FALSE(button->isChecked());
    button->click();
    EXPECT_TRUE(w.ConsoleFrm->isVisible());
    // Calling the click handler while the console is showing hides it and unchecks the action.
    form->ShowConsoleClick();
    EXPECT_FALSE(w.ConsoleFrm->isVisible());
    EXPECT_FALSE(part<QAction>(form, "ShowConsole")->isChecked());
}

TEST_F(WindowTest, ConsoleAppendsClearsAndKeepsLongLinesWhole) {
    TConsoleFrm* console = w.ConsoleFrm;
    console->appendLine("first");
    // An empty line is kept as an empty entry, and a 5000-character line stays a single line.
    console->appendLines({"", "third", std::string(5000, 'x')});
    ASSERT_EQ(console->lines().size(), 4);
    EXPECT_EQ(console->lines()[1], QString());
    EXPECT_EQ(console->lines()[3].size(), 5000);
    console->show();
    // Lines do not wrap, so a long line makes the horizontal scroll bar's maximum greater than
    // zero.
    EXPECT_GT(part<QPlainTextEdit>(console, "Console")->horizontalScrollBar()->maximum(), 0); // no wrap: it scrolls sideways
    EXPECT_TRUE(part<QPlainTextEdit>(console, "Console")->isReadOnly());

    // Clearing empties the console, and lines added afterwards start from the top.
    console->Clear1Click();
    EXPECT_TRUE(console->lines().isEmpty());
    console->appendLine("after clear");
    EXPECT_EQ(console->lines(), QStringList{QStringLiteral("after clear")});
}
