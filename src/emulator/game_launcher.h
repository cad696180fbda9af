#pragma once

#include "emulator/game_launch.h"

#include <QObject>

class QTimer;
class TMAMEOpts;

namespace zarn {

class GameGrid;
class PathSource;
class Ui;
struct AppContext;

// Starts the selected game with the chosen MAME options, watches it once a second while it runs
// and ends it on request; also the "mame.ini" commands, which run the same MAME.
class GameLauncher : public QObject {
    Q_OBJECT
public:
    GameLauncher(Ui& ui, GameGrid& grid, const PathSource& settings, const AppContext& ctx, TMAMEOpts& options,
                 QObject* parent);

    // Starts the selected game; autosave saves the table before MAME starts.
    void launch(bool autosave);
    // Once a second while a game runs.
    void watch();
    void kill();
    // What the autosave item becomes when clicked while on or off: off at once, on only when the
    // user agrees to the slower starts.
    bool confirmAutosave(bool wasOn);
    void createMameIni();
    void editMameIni();

    GameMonitor& monitor() { return monitor_; }
    QTimer* timer() const { return timer_; }

signals:
    // A started game runs, or it ended.
    void runningChanged(bool running);

private:
    Ui& ui_;
    GameGrid& grid_;
    const PathSource& settings_;
    const AppContext& ctx_;
    TMAMEOpts& options_;
    GameMonitor monitor_;
    QTimer* timer_;
};

} // namespace zarn
