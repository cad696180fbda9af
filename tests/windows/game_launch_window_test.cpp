/*
 * Drives the main window through starting a game with the fake MAME: the command line sent to the
 * console, the one-second process timer that watches the run, the Played count, the Kill action,
 * status texts and cursor, and the autosave option. The fixture writes a saved table of two games,
 * in which galaga's Played cell holds " 12abc", and an ini naming the fake MAME, and only then
 * calls startUp so both are loaded. tickUntilIdle calls the timer's slot directly while the timer
 * stays active, so the tests never wait on real time. Environment variables steer the fake MAME
 * and are removed in the destructor so they cannot leak into the next test.
 */
#include "windows/window_fixture.h"

#include "console/console_window.h"
#include "emulator/options_dialog.h"
#include "mame/run_captured.h"
#include "settings/paths_dialog.h"
#include "table/game_table_model.h"
#include "table/table_file.h"
#include "tools/game_filter_proxy.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <cstdlib>

using namespace zarn;

namespace {

class GameLaunchWindowTest : public WindowTest {
protected:
    // With row 0 as the header, three rows hold pacman at row 1 and galaga at row 2; galaga's
    // Played text has a leading space and trailing letters, and a finished run turns it into 13.
    GameLaunchWindowTest() {
        GameTable saved;
        saved.setRowCount(3);
        saved.setCell(ColumnIndex("ROM"), 1, "pacman");
        saved.setCell(ColumnIndex("ROM"), 2, "galaga");
        saved.setCell(ColumnIndex("Played"), 2, " 12abc");
        WriteTableDataFile(saved, ctx.tableDataPath());
        // The ini names the fake MAME as the executable, and startUp reads it afterwards.
        dir.write("program/zarn.ini", "[ZARN]\nEXECUTABLE=" + zarn::test::fakeMamePath() + "\n");
        startUp();
    }
    // A game still running at the end is killed and its timer drained, so no process outlives the
    // test.
    ~GameLaunchWindowTest() override {
        if (form->emulator().active()) {
            form->KillBtnClick();
            tickUntilIdle();
        }
        for (const char* name : {"FAKE_MAME_GAME_STDOUT", "FAKE_MAME_GAME_HANG", "FAKE_MAME_ARGS"})
            ::unsetenv(name);
    }

    // Bounded at 50 ticks, so a run that never ends fails the later checks instead of hanging the
    // test.
    void tickUntilIdle() {
        for (int i = 0; i < 50 && part<QTimer>(form, "proctimer")->isActive(); ++i)
            run([this] { form->proctimerTimer(); });
    }
    // Reads the table rather than the model, so this is the stored Played text.
    std::string played(int row) const { return form->table().cell(ColumnIndex("Played"), row); }
    QStringList consoleLines() const { return w.ConsoleFrm->lines(); }
};

} // namespace

TEST_F(GameLaunchWindowTest, EnterStartsTheGameAndTheEndReachesTheConsole) {
    ::setenv("FAKE_MAME_GAME_STDOUT", "pacman ready\n", 1);
    form->setCurrentRow(2);
    ASSERT_TRUE(part<QAction>(form, "PlayBtn")->isEnabled());
    // Character 13 is carriage return, which is how Enter reaches GridKeyPress.
    run([this] { form->GridKeyPress(QChar(13)); });
    // Counted once the game is known to have run, here when the watch finds it ended well.
    EXPECT_EQ(played(2), " 12abc");
    // The watch timer polls the game process once a second.
    EXPECT_TRUE(part<QTimer>(form, "proctimer")->isActive());
    EXPECT_EQ(part<QTimer>(form, "proctimer")->interval(), 1000);
    // Kill stays disabled until a timer tick finds the game running, as the kill test below shows.
    EXPECT_FALSE(part<QAction>(form, "KillBtn")->isEnabled());
    EXPECT_EQ(form->statusText(0), QStringLiteral("Please Wait, game starting..."));
    EXPECT_EQ(form->cursorKind(), CursorKind::Busy);
    // "Use these settings" is off: nothing follows " -v ".
    EXPECT_EQ(consoleLines().last().toStdString(), "Calling \"" + zarn::test::fakeMamePath() + " galaga -v\"");

    tickUntilIdle();
    // " 12abc" is read as 12 and counted up by one to 13.
    EXPECT_EQ(played(2), "13");
    // Table row 2 is model row 1, so the model shows the new count too.
    EXPECT_EQ(form->model().data(form->model().index(1, ColumnIndex("Played")), Qt::DisplayRole).toString(),
              QStringLiteral("13"));
    EXPECT_FALSE(part<QTimer>(form, "proctimer")->isActive());
    EXPECT_FALSE(part<QAction>(form, "KillBtn")->isEnabled());
    EXPECT_EQ(form->statusText(0), QString());
    EXPECT_EQ(form->statusText(1), QStringLiteral("M.A.M.E. not running"));
    EXPECT_EQ(form->cursorKind(), CursorKind::Normal);
    const QStringList lines = consoleLines();
    ASSERT_GE(lines.size(), 2);
    // The game's own stdout line comes just before the separator that closes the run in the
    // console.
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("pacman ready"));
    EXPECT_EQ(lines.last(), QStringLiteral("-----------------------"));
    // A clean run shows no dialog.
    EXPECT_TRUE(shownTexts().isEmpty());
}

TEST_F(GameLaunchWindowTest, OptionsGoOnTheCommandLineWhenUsed) {
    // The fake MAME writes the arguments it received to this file, one per line.
    const std::string argsFile = dir.folder() + "args.txt";
    ::setenv("FAKE_MAME_ARGS", argsFile.c_str(), 1);
    // usethem turns the MAME options on, so their argument text follows -v on the command line.
    part<QCheckBox>(w.MAMEOpts, "usethem")->setChecked(true);
    form->setCurrentRow(1);
    run([this] { form->GridDblClick(); });
    tickUntilIdle();
    const std::string expected =
        "Calling \"" + zarn::test::fakeMamePath() + " pacman -v " + ArgumentsText(w.MAMEOpts->OptionArgList) + "\"";
    EXPECT_TRUE(consoleLines().contains(QString::fromStdString(expected)));
    // The option text holds -cheat, while the args file below shows -noscanlines and -hwstretch as
    // separate arguments after -v.
    EXPECT_NE(w.MAMEOpts->OptionArgs.find(" -cheat "), std::string::npos);
    // One argument per line shows that the command reached MAME as separate arguments, not as one
    // string.
    EXPECT_NE(dir.read("args.txt").find("pacman\n-v\n-noscanlines\n-hwstretch\n"), std::string::npos);
}

TEST_F(GameLaunchWindowTest, KillWhileRunningAndASecondStartRefused) {
    ::setenv("FAKE_MAME_GAME_HANG", "30", 1);
    // The fake game is set to run for 30 seconds, long enough for the second start and the kill.
    form->setCurrentRow(1);
    run([this] { form->PlayBtnClick(); });
    ASSERT_TRUE(part<QTimer>(form, "proctimer")->isActive());
    // A second Play while the timer is active is refused, and the refusal is only logged.
    run([this] { form->PlayBtnClick(); });
    EXPECT_EQ(consoleLines().last(), QStringLiteral("Attempt to start MAME while MAME is running"));

    run([this] { form->proctimerTimer(); });
    // The first tick finds the game running and counts the play straight away: pacman had no
    // Played value and now holds 1.
    EXPECT_EQ(played(1), "1");
    EXPECT_TRUE(part<QAction>(form, "KillBtn")->isEnabled());
    EXPECT_EQ(form->statusText(1), QStringLiteral("M.A.M.E. is running"));
    EXPECT_EQ(form->statusText(0), QString());
    // While the game runs, the cursor shows AppStarting rather than Busy.
    EXPECT_EQ(form->cursorKind(), CursorKind::AppStarting);

    // Ctrl+K is the keyboard path to Kill; the cursor resets at once, while the timer notices the
    // end on a later tick.
    run([this] { form->FormKeyDown(Qt::Key_K, Qt::ControlModifier); });
    EXPECT_EQ(form->cursorKind(), CursorKind::Normal);
    tickUntilIdle();
    EXPECT_FALSE(part<QTimer>(form, "proctimer")->isActive());
    EXPECT_FALSE(part<QAction>(form, "KillBtn")->isEnabled());
    EXPECT_EQ(form->statusText(1), QStringLiteral("M.A.M.E. not running"));
    EXPECT_EQ(consoleLines().last(), QStringLiteral("-----------------------"));
}

TEST_F(GameLaunchWindowTest, CtrlKWhileIdleOnlyClearsTheStatusAndCursor) {
    // Status and cursor are set first, so the test can see Ctrl+K reset them even with no game
    // running.
    form->setStatus(0, "Gamelist loaded");
    form->setCursor(CursorKind::Busy);
    const QStringList before = consoleLines();
    run([this] { form->FormKeyDown(Qt::Key_K, Qt::ControlModifier); });
    EXPECT_EQ(form->statusText(0), QString());
    EXPECT_EQ(form->cursorKind(), CursorKind::Normal);
    // With nothing to kill, nothing is written to the console.
    EXPECT_EQ(consoleLines(), before);
    EXPECT_FALSE(part<QTimer>(form, "proctimer")->isActive());
}

TEST_F(GameLaunchWindowTest, AutosaveAsksWhenTurnedOnAndAFailedStartSavesNothing) {
    ASSERT_TRUE(part<QAction>(form, "autosaveplayedfield1")->isEnabled());
    EXPECT_FALSE(part<QAction>(form, "autosaveplayedfield1")->isChecked());
    // The queued No answers the confirmation raised by the first trigger.
    Dialogs::queueAnswer(false);
    part<QAction>(form, "autosaveplayedfield1")->trigger();
    EXPECT_FALSE(part<QAction>(form, "autosaveplayedfield1")->isChecked());
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(shownTexts()[0], QStringLiteral("This will save table data before starting each game. Loading "
                                              "times will increase especially for network drives. Continue ?"));
    // This trigger asks again and ends checked, so the second question was answered yes.
    part<QAction>(form, "autosaveplayedfield1")->trigger();
    EXPECT_TRUE(part<QAction>(form, "autosaveplayedfield1")->isChecked());
    part<QAction>(form, "autosaveplayedfield1")->trigger();
    EXPECT_FALSE(part<QAction>(form, "autosaveplayedfield1")->isChecked());
    EXPECT_EQ(shownTexts().size(), 2); // turning it off asked nothing
    // Turning it on once more asks a third time; the count is not checked after this.
    part<QAction>(form, "autosaveplayedfield1")->trigger();
    ASSERT_TRUE(part<QAction>(form, "autosaveplayedfield1")->isChecked());

    const std::string before = dir.read("program/zarn_data.dat");
    // A MAME path that does not exist makes the start fail.
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QStringLiteral("/no/such/mame"));
    form->setCurrentRow(2);
    run([this] { form->PlayBtnClick(); });
    EXPECT_EQ(form->statusText(0), QStringLiteral("No such file or directory(/no/such/mame)"));
    EXPECT_EQ(consoleLines().last(), QStringLiteral("MAME could not be started: No such file or directory(/no/such/mame)"));
    EXPECT_FALSE(part<QTimer>(form, "proctimer")->isActive());
    // The failed start neither counts the play nor writes the data file, even with autosave on.
    EXPECT_EQ(played(2), " 12abc");
    EXPECT_EQ(dir.read("program/zarn_data.dat"), before);

    // A game that runs is saved with its count.
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(zarn::test::fakeMamePath()));
    // The current row is still galaga, so the file saved after this run holds 13.
    run([this] { form->PlayBtnClick(); });
    tickUntilIdle();
    GameTable saved;
    LoadTableData(ctx.tableDataPath(), saved);
    EXPECT_EQ(saved.cell(ColumnIndex("Played"), 2), "13");
    // The save left Bio and Info hidden on screen.
    EXPECT_TRUE(form->table().isColumnHidden(ColumnIndex("Bio")));
}

TEST_F(GameLaunchWindowTest, EnterOnAFilteredViewStartsTheGameShown) {
    ViewFilters filters;
    filters.text = "gal";
    // Only galaga matches "gal", so it is the first and only row shown.
    form->view().setFilters(filters);
    // Nothing selected: the first game shown counts, not the table's first row.
    run([this] { form->GridKeyPress(QChar(13)); });
    EXPECT_EQ(consoleLines().last().toStdString(), "Calling \"" + zarn::test::fakeMamePath() + " galaga -v\"");
    tickUntilIdle();
    // Selected in the view's first row, galaga is what Enter starts again.
    filters.text = "";
    form->view().setFilters(filters);
    // selectGame takes a table row; row 2 is galaga.
    form->selectGame(2);
    filters.text = "galaga";
    form->view().setFilters(filters);
    // Narrowing the text moved the current index with galaga to view row 0.
    ASSERT_EQ(part<QTableView>(form, "Grid")->currentIndex().row(), 0);
    run([this] { form->GridKeyPress(QChar(13)); });
    EXPECT_EQ(consoleLines().last().toStdString(), "Calling \"" + zarn::test::fakeMamePath() + " galaga -v\"");
}
