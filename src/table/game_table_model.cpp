/*
 * Presents the game table to Qt views without a copy of its cells: model rows sit one past the
 * header row, row 0 feeds the horizontal header along with a per-column suffix, and status icons
 * appear in column 0. Changes reach views either as a full reset (bulkChange, refreshAll) or as
 * dataChanged signals for icons and single cells.
 */
#include "table/game_table_model.h"

#include "table/cell_text.h"

GameTableModel::GameTableModel(zarn::GameTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), headerSuffix_(zarn::kColumnCount) {}

int GameTableModel::rowCount(const QModelIndex& parent) const {
    // The header row is no model row; an empty table gives 0, not -1.
    return parent.isValid() ? 0 : std::max(0, table_.rowCount() - 1);
}

int GameTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.columnCount();
}

QVariant GameTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int tableRow = index.row() + 1;
    const int column = index.column();
    // Returns nothing for indexes past the table, for example after rows were removed outside a
    // reset.
    if (tableRow >= table_.rowCount() || column >= table_.columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // The grid shows a single line of each cell.
        const std::string& text = table_.cell(column, tableRow);
        const size_t lf = text.find('\n');
        // Only the text before the first LF is shown: "Pac\nMan" shows "Pac".
        return cellToDisplay(lf == std::string::npos ? std::string_view(text)
                                                     : std::string_view(text).substr(0, lf));
    }
    case Qt::DecorationRole:
        if (column == 0) {
            const int icon = table_.icon(tableRow);
            // kNoIcon and numbers without a loaded icon draw nothing.
            if (icon >= 0 && icon < static_cast<int>(icons_.size()))
                return icons_[icon];
        }
        return {};
    default:
        return {};
    }
}

QVariant GameTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= table_.columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        QString text = table_.rowCount() > 0 ? cellToDisplay(table_.cell(section, 0)) : QString();
        if (section < static_cast<int>(headerSuffix_.size()))
            text += headerSuffix_[section];
        return text;
    }
    return {};
}

void GameTableModel::bulkChange(const std::function<void()>& change) {
    beginResetModel();
    try {
        change();
    } catch (...) {
        // Ends the reset before rethrowing, so views are not left mid-reset.
        endResetModel();
        throw;
    }
    endResetModel();
}

void GameTableModel::refreshAll() {
    beginResetModel();
    endResetModel();
}

void GameTableModel::iconsChanged() {
    // With no rows, index(-1, …) would be invalid, so nothing is sent.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DecorationRole});
}

void GameTableModel::cellChanged(int column, int tableRow) {
    if (tableRow < 1)
        return;
    const QModelIndex i = index(tableRow - 1, column);
    emit dataChanged(i, i);
}

void GameTableModel::setHeaderSuffix(int column, const QString& suffix) {
    if (column < 0 || column >= static_cast<int>(headerSuffix_.size()))
        return;
    headerSuffix_[column] = suffix;
    emit headerDataChanged(Qt::Horizontal, column, column);
}
