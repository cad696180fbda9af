#pragma once

#include <vector>

class GameTableModel;

namespace zarn {

class GameTable;

// The main window's grid as the areas see it: the table behind it, the games it shows and the
// table operations that keep grid, layout and file in step. Games are table rows (1 and up); the
// grid alone knows where a game stands in the view.
class GameGrid {
public:
    virtual ~GameGrid() = default;

    virtual GameTable& table() = 0;
    virtual GameTableModel& model() = 0;
    // The selected game, or 0 when nothing is selected.
    virtual int currentGame() const = 0;
    // Selects the game when the view shows it.
    virtual void selectGame(int tableRow) = 0;
    // Moves the current cell to the column, on the same game.
    virtual void setCurrentColumn(int column) = 0;
    // The games shown, in view order.
    virtual std::vector<int> visibleGames() const = 0;
    // Whether the table holds a list that pictures and commands may use.
    virtual bool tableReady() const = 0;
    virtual void setTableReady(bool ready) = 0;

    // Sizes the columns to their texts and puts the layout on the grid.
    virtual void applyColumnLayout() = 0;
    // Puts the table's widths and hidden flags on the grid's header.
    virtual void syncColumnsToView() = 0;
    // Saves the table through the atomic save, telling the user how it went.
    virtual void saveTable() = 0;
    // Stops or resumes the grid's drawing while many cells change.
    virtual void setRepaintEnabled(bool enabled) = 0;
};

// Holds the grid's drawing for the time of its scope.
class RepaintPause {
public:
    explicit RepaintPause(GameGrid& grid) : grid_(grid) { grid_.setRepaintEnabled(false); }
    ~RepaintPause() { grid_.setRepaintEnabled(true); }
    RepaintPause(const RepaintPause&) = delete;
    RepaintPause& operator=(const RepaintPause&) = delete;

private:
    GameGrid& grid_;
};

} // namespace zarn
