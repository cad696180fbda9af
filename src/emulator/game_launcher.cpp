/*
 * Connects the main window's game actions to the launch functions. launch builds a LaunchRequest
 * from the grid, the settings and the options dialog, and starts a one-second timer when the game
 * started. Each timeout calls watch, which runs MonitorTick and reports the running state through
 * runningChanged until the game ends. kill, the autosave question and the mame.ini actions use the
 * same settings and Ui.
 */
#include "emulator/game_launcher.h"

#include "core/context.h"
#include "core/game_grid.h"
#include "core/ui.h"
#include "emulator/file_opener.h"
#include "emulator/mame_ini.h"
#include "emulator/options_dialog.h"
#include "settings/path_settings.h"
#include "table/game_table_model.h"

#include <QTimer>

namespace zarn {

GameLauncher::GameLauncher(Ui& ui, GameGrid& grid, const PathSource& settings, const AppContext& ctx,
                           TMAMEOpts& options, QObject* parent)
    : QObject(parent), ui_(ui), grid_(grid), settings_(settings), ctx_(ctx), options_(options) {
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("proctimer"));
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &GameLauncher::watch);
}

void GameLauncher::launch(bool autosave) {
    LaunchRequest request;
    // With no game chosen yet the grid's first row counts as current, as it is shown.
    const std::vector<int> shown = grid_.visibleGames();
    // For example, with no current game and shown rows 7 and 3, row 7 is used; with none shown,
    // row 1 is used, which LaunchGame refuses when the table lacks it.
    request.row = grid_.currentGame() > 0 ? grid_.currentGame() : (shown.empty() ? 1 : shown.front());
    request.mamePath = settings_.paths().executable;
    request.autosave = autosave;
    request.saveTable = [this] { grid_.saveTable(); };
    request.optionArgs = [this] {
        options_.BuildOptionArgs();
        return options_.OptionArgList;
    };
    request.counted = [this](int row) { grid_.model().cellChanged(ColumnIndex("Played"), row); };
    if (LaunchGame(grid_.table(), request, monitor_, ctx_, ui_) == LaunchOutcome::Started)
        timer_->start();
}

void GameLauncher::watch() {
    // A tick that comes after the game was released only stops the timer.
    if (!monitor_.active()) {
        timer_->stop();
        return;
    }
    // runningChanged(false) is emitted from the callback, before MonitorTick copies the log, which
    // may show a box.
    const bool running = MonitorTick(monitor_, ctx_, ui_, [this] {
        emit runningChanged(false);
        timer_->stop();
    });
    if (running)
        emit runningChanged(true);
}

void GameLauncher::kill() { KillGame(monitor_, settings_.paths().executable, ui_); }

bool GameLauncher::confirmAutosave(bool wasOn) {
    // Turning autosave off needs no question, and false is then the new state.
    if (wasOn)
        return false;
    return ui_.askYesNo("This will save table data before starting each game. Loading times will increase "
                        "especially for network drives. Continue ?");
}

void GameLauncher::createMameIni() {
    const std::string executable = settings_.paths().executable;
    // Asked first: creating makes MAME's folder the current one.
    const std::string ini = MameIniFile(executable);
    const CreateConfigOutcome outcome = CreateMameIni(executable, ui_);
    // The status text is built from the outcome and from the ini path found before the folder
    // changed.
    ui_.setStatus(0, CreateConfigText(outcome, ini, executable));
}

void GameLauncher::editMameIni() {
    EditMameIni(settings_.paths().executable, ui_, [this](const std::string& path) {
        // The desktop says nothing when it has no program for the file; the user would see nothing.
        if (!FileOpener::open(path))
            ui_.showMessage("The desktop has no program to open " + path + "; open it with a text editor.");
    });
}

} // namespace zarn
