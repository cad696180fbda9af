// The main window's handlers for MAME options, game starts and the running game.
#include "app/main_window.h"

#include "emulator/game_launch.h"
#include "emulator/options_dialog.h"
#include "table/game_table_model.h"

#include <QAction>
#include <QTimer>

void TForm1::EditOptions1Click() { MAMEOpts->exec(); }

void TForm1::PlayBtnClick() { LaunchGame(); }

void TForm1::LaunchGame() {
    zarn::LaunchRequest request;
    // With no game chosen yet the grid's first row counts as current, as it is shown.
    const std::vector<int> shown = visibleGames();
    // With no current game and no shown rows, row 1 is tried, and LaunchGame refuses it when the
    // table has no such row.
    request.row = currentGame() > 0 ? currentGame() : (shown.empty() ? 1 : shown.front());
    request.mamePath = paths().executable;
    request.autosave = autosaveplayedfield1->isChecked();
    request.saveTable = [this] { SaveTableData(); };
    // Called only once LaunchGame has passed its checks, so a refused start does not rebuild the
    // option arguments.
    request.optionArgs = [this] {
        MAMEOpts->BuildOptionArgs();
        return MAMEOpts->OptionArgs;
    };
    request.counted = [this](int row) { model().cellChanged(zarn::ColumnIndex("Played"), row); };
    const zarn::LaunchOutcome outcome = zarn::LaunchGame(table(), request, emulator_, context(), *this);
    // Only a started game is watched; each timer tick drives MonitorTick.
    if (outcome == zarn::LaunchOutcome::Started)
        proctimer->start();
}

void TForm1::proctimerTimer() {
    if (!emulator_.active()) {
        proctimer->stop();
        return;
    }
    // The callback disables the kill button and stops the timer once the game has ended.
    const bool running = zarn::MonitorTick(emulator_, context(), *this, [this] {
        KillBtn->setEnabled(false);
        proctimer->stop();
    });
    if (running)
        KillBtn->setEnabled(true);
}

void TForm1::KillBtnClick() { zarn::KillGame(emulator_, paths().executable, *this); }

void TForm1::autosaveplayedfield1Click() {
    // A checked box is cleared without asking; an unchecked one becomes checked only when the user
    // agrees.
    if (autosaveplayedfield1->isChecked()) {
        autosaveplayedfield1->setChecked(false);
        return;
    }
    autosaveplayedfield1->setChecked(
        askYesNo("This will save table data before starting each game. Loading times will increase "
                 "especially for network drives. Continue ?"));
}
