#pragma once

namespace zarn {

class GameGrid;
class PathSource;
class Ui;
struct AppContext;

// The Game Data imports: history.dat (or history.xml), nplayers.ini and catver.ini fill their
// column of the table, which is then saved.
class DataImports {
public:
    DataImports(Ui& ui, GameGrid& grid, const PathSource& settings, const AppContext& ctx)
        : ui_(ui), grid_(grid), settings_(settings), ctx_(ctx) {}

    void readHistory();
    void readNPlayers();
    void readCatver();

private:
    // Asks, then runs the import with the grid's drawing held, tells the grid the column changed
    // and saves the table: also when the file was missing, the save's message being the report,
    // but not when the import returns false (it changed nothing and said so).
    template <class Import>
    void importColumn(const char* question, const char* column, Import import);

    Ui& ui_;
    GameGrid& grid_;
    const PathSource& settings_;
    const AppContext& ctx_;
};

} // namespace zarn
