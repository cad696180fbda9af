/*
 * Keeps the grid's current game across changes of the proxy's rows. remember runs on every change
 * of the current cell and records the game's ROM text, its table row and its column. restore runs
 * after a reset or layout change of the proxy. When the grid has lost its current cell, it finds
 * the remembered game through rowOfGame, makes it current again at the remembered column, and then
 * scrolls to the current cell.
 */
#include "tools/selection_keeper.h"

#include "table/game_table.h"
#include "tools/game_filter_proxy.h"

#include <QItemSelectionModel>
#include <QTableView>

SelectionKeeper::SelectionKeeper(QTableView* grid, GameFilterProxy& proxy, const zarn::GameTable& table)
    : QObject(grid), grid_(grid), proxy_(proxy), table_(table) {
    setObjectName(QStringLiteral("SelectionKeeper"));
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &SelectionKeeper::remember);
    // The grid and its selection take these first, so the current cell is settled when they come.
    connect(&proxy, &QAbstractItemModel::modelReset, this, &SelectionKeeper::restore);
    connect(&proxy, &QAbstractItemModel::layoutChanged, this, &SelectionKeeper::restore);
}

void SelectionKeeper::remember(const QModelIndex& current) {
    // An invalid cell means the game left the view, not that the user chose none.
    const int tableRow = current.isValid() ? proxy_.tableRowOf(current.row()) : -1;
    const int romColumn = zarn::ColumnIndex("ROM");
    // An invalid cell or an out-of-range row leaves the remembered game as it was, so it can come
    // back when a later filter shows it again.
    if (tableRow < 1 || romColumn < 0 || tableRow >= table_.rowCount())
        return;
    rom_ = table_.cell(romColumn, tableRow);
    tableRow_ = tableRow;
    column_ = current.column();
}

int SelectionKeeper::rowOfGame() const {
    const int romColumn = zarn::ColumnIndex("ROM");
    if (rom_.empty() || romColumn < 0)
        return 0;
    // The remembered row is checked first; only when the game has moved, as after a sort, is every
    // row scanned for its ROM text.
    if (tableRow_ > 0 && tableRow_ < table_.rowCount() && table_.cell(romColumn, tableRow_) == rom_)
        return tableRow_;
    for (int row = 1; row < table_.rowCount(); ++row) {
        if (table_.cell(romColumn, row) == rom_)
            return row;
    }
    return 0;
}

void SelectionKeeper::restore() {
    QModelIndex current = grid_->currentIndex();
    // A still-valid current cell means the game stayed in view, so only a lost cell is restored.
    if (!current.isValid()) {
        const int viewRow = proxy_.viewRowOf(rowOfGame());
        // The game is hidden; a later layoutChanged that shows it again calls restore once more.
        if (viewRow < 0)
            return;
        grid_->setCurrentIndex(proxy_.index(viewRow, column_));
        current = grid_->currentIndex();
    }
    if (current.isValid())
        grid_->scrollTo(current);
}
