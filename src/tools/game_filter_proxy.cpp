/*
 * A flat Qt proxy over GameTableModel that shows only the table rows passing the current filters,
 * in ranked order. rows_ maps each view row to a table row and viewOf_ is its inverse, always
 * rebuilt together; table row r is source model row r - 1, because table row 0 holds the headers.
 * Changes of shape in the source become a full reset of the proxy, bracketed by sourceAboutToReset
 * and sourceReset. Edits in the columns the filter reads mark it stale and queue one refilter on
 * the event loop. showRows swaps the row list under a layout change, carrying persistent indexes
 * across by table row.
 */
#include "tools/game_filter_proxy.h"

#include "table/game_table_model.h"

#include <algorithm>

GameFilterProxy::GameFilterProxy(GameTableModel& model, QObject* parent)
    : QAbstractProxyModel(parent), model_(model), romColumn_(zarn::ColumnIndex("ROM")) {
    QAbstractProxyModel::setSourceModel(&model);
    filter_.setTable(model_.table());
    // rows_ must be filled before rebuildLookup, which sizes and fills viewOf_ from it.
    rows_ = passingRows(nullptr);
    rebuildLookup();

    // Every about-to signal starts at most one proxy reset and every matching signal ends it;
    // resetting_ keeps repeated or unmatched signals from nesting beginResetModel calls.
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, &GameFilterProxy::sourceAboutToReset);
    connect(&model, &QAbstractItemModel::modelReset, this, &GameFilterProxy::sourceReset);
    // The table model announces bulk changes as resets; any other change of shape is taken the same way.
    connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, &GameFilterProxy::sourceAboutToReset);
    connect(&model, &QAbstractItemModel::rowsInserted, this, &GameFilterProxy::sourceReset);
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &GameFilterProxy::sourceAboutToReset);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &GameFilterProxy::sourceReset);
    connect(&model, &QAbstractItemModel::rowsAboutToBeMoved, this, &GameFilterProxy::sourceAboutToReset);
    connect(&model, &QAbstractItemModel::rowsMoved, this, &GameFilterProxy::sourceReset);
    connect(&model, &QAbstractItemModel::columnsAboutToBeInserted, this, &GameFilterProxy::sourceAboutToReset);
    connect(&model, &QAbstractItemModel::columnsInserted, this, &GameFilterProxy::sourceReset);
    connect(&model, &QAbstractItemModel::columnsAboutToBeRemoved, this, &GameFilterProxy::sourceAboutToReset);
    connect(&model, &QAbstractItemModel::columnsRemoved, this, &GameFilterProxy::sourceReset);
    connect(&model, &QAbstractItemModel::layoutAboutToBeChanged, this, &GameFilterProxy::sourceAboutToReset);
    connect(&model, &QAbstractItemModel::layoutChanged, this, &GameFilterProxy::sourceReset);
    connect(&model, &QAbstractItemModel::dataChanged, this, &GameFilterProxy::sourceDataChanged);
    connect(&model, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                // Vertical header changes are not passed on: this proxy's vertical header shows
                // table row numbers of its own.
                if (orientation == Qt::Horizontal)
                    emit headerDataChanged(orientation, first, last);
            });
}

int GameFilterProxy::tableRowOf(int viewRow) const {
    // Any row outside the shown list gives -1, which callers take as "not shown".
    return viewRow >= 0 && viewRow < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(viewRow)] : -1;
}

int GameFilterProxy::viewRowOf(int tableRow) const {
    return tableRow >= 0 && tableRow < static_cast<int>(viewOf_.size()) ? viewOf_[static_cast<size_t>(tableRow)] : -1;
}

QModelIndex GameFilterProxy::mapToSource(const QModelIndex& proxyIndex) const {
    const int tableRow = proxyIndex.isValid() ? tableRowOf(proxyIndex.row()) : -1;
    // Model row r of the table model is table row r + 1 (row 0 holds the headers).
    return tableRow < 1 ? QModelIndex() : model_.index(tableRow - 1, proxyIndex.column());
}

QModelIndex GameFilterProxy::mapFromSource(const QModelIndex& sourceIndex) const {
    // The inverse path: model row 4 is table row 5, looked up in viewOf_.
    const int viewRow = sourceIndex.isValid() ? viewRowOf(sourceIndex.row() + 1) : -1;
    return viewRow < 0 ? QModelIndex() : index(viewRow, sourceIndex.column());
}

QModelIndex GameFilterProxy::index(int row, int column, const QModelIndex& parent) const {
    // A flat list: any valid parent has no children, and indexes past the shown rows or columns
    // are invalid.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GameFilterProxy::parent(const QModelIndex&) const { return {}; }

QModelIndex GameFilterProxy::sibling(int row, int column, const QModelIndex& idx) const {
    return idx.isValid() ? index(row, column) : QModelIndex();
}

int GameFilterProxy::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GameFilterProxy::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : model_.columnCount();
}

QVariant GameFilterProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal)
        return model_.headerData(section, orientation, role);
    // The vertical header of a view row shows its table row number, e.g. 5 for view row 0 showing
    // table row 5.
    if (role == Qt::DisplayRole && section >= 0 && section < rowCount())
        return tableRowOf(section);
    return {};
}

QVariant GameFilterProxy::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // Favourite state serves both FavouriteRole and the ROM column's icon; a non-favourite, or a
    // missing icon, falls through to the source model's own decoration.
    if (role == FavouriteRole || (role == Qt::DecorationRole && index.column() == romColumn_)) {
        const zarn::GameTable& table = model_.table();
        const int tableRow = tableRowOf(index.row());
        // The ROM column and the table row are checked against the table as it is now before the
        // cell is read.
        const bool favourite = romColumn_ >= 0 && tableRow > 0 && tableRow < table.rowCount() &&
                               filter_.isFavourite(table.cell(romColumn_, tableRow));
        if (role == FavouriteRole)
            return favourite;
        if (favourite && !favouriteIcon_.isNull())
            return favouriteIcon_;
    }
    return QAbstractProxyModel::data(index, role);
}

void GameFilterProxy::setFilters(const zarn::ViewFilters& filters) {
    // A copy of the new filters with the old text, so the comparison below checks everything
    // except the text.
    zarn::ViewFilters sameText = filters;
    sameText.text = filters_.text;
    // A key that only narrows the text needs to look at the rows shown now, not the whole table.
    const bool narrower = !stale_ && sameText == filters_ &&
                          zarn::WordQuery(filters.text).narrows(zarn::WordQuery(filters_.text));
    filters_ = filters;
    if (narrower) {
        showRows(passingRows(&rows_));
        return;
    }
    refilter();
}

void GameFilterProxy::setFlags(zarn::MachineFlagMap flags) {
    // After the refilter, choicesChanged lets listeners read the new flag choices.
    filter_.setFlags(std::move(flags));
    refilter();
    emit choicesChanged();
}

void GameFilterProxy::setFavourites(const zarn::Favourites& favourites) {
    filter_.setFavourites(favourites);
    refilter();
}

void GameFilterProxy::setFavourite(int tableRow, bool favourite) {
    filter_.setFavourite(tableRow, favourite);
    // With favourites only shown, a mark can add or hide the row, so the whole list is refiltered;
    // otherwise only that row's cells are repainted, and only when shown.
    if (filters_.favouritesOnly) {
        refilter();
        return;
    }
    const int viewRow = viewRowOf(tableRow);
    if (viewRow >= 0)
        emit dataChanged(index(viewRow, 0), index(viewRow, columnCount() - 1));
}

void GameFilterProxy::refilter() {
    // Read before refilter, because layOutTable clears stale_; choicesChanged is emitted only when
    // the table was re-read.
    const bool stale = stale_;
    if (stale)
        layOutTable();
    showRows(passingRows(nullptr));
    if (stale)
        emit choicesChanged();
}

void GameFilterProxy::layOutTable() {
    filter_.setTable(model_.table());
    stale_ = false;
}

void GameFilterProxy::sourceAboutToReset() {
    if (resetting_)
        return;
    resetting_ = true;
    beginResetModel();
}

void GameFilterProxy::sourceReset() {
    if (!resetting_)
        return;
    // The filter takes the new table before the rows are computed against it.
    layOutTable();
    rows_ = passingRows(nullptr);
    rebuildLookup();
    resetting_ = false;
    endResetModel();
    emit viewChanged();
    emit choicesChanged();
}

bool GameFilterProxy::watchesColumn(int column) const {
    // Only edits in these columns queue a refilter; edits elsewhere are just repainted.
    for (const char* header : {"ROM", "Description", "Manufacturer", "Year", "Status", "Clone Of", "Category"}) {
        if (zarn::ColumnIndex(header) == column)
            return true;
    }
    return false;
}

void GameFilterProxy::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                        const QList<int>& roles) {
    if (resetting_ || !topLeft.isValid() || !bottomRight.isValid())
        return;
    // The changed cells still shown: one signal over the view rows between the first and last (a
    // ranked view need not keep the table's order).
    int first = -1, last = -1;
    // Source rows are model rows, so each is shifted by one to its table row before the lookup.
    for (int tableRow = topLeft.row() + 1; tableRow <= bottomRight.row() + 1; ++tableRow) {
        const int viewRow = viewRowOf(tableRow);
        if (viewRow < 0)
            continue;
        first = first < 0 ? viewRow : std::min(first, viewRow);
        last = std::max(last, viewRow);
    }
    if (first >= 0)
        emit dataChanged(index(first, topLeft.column()), index(last, bottomRight.column()), roles);
    // New icons leave the cells, and so what the filters see, as they were.
    if (roles.size() == 1 && roles.front() == Qt::DecorationRole)
        return;
    for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
        if (watchesColumn(column)) {
            scheduleRefilter();
            break;
        }
    }
}

void GameFilterProxy::scheduleRefilter() {
    // Every call marks the filter stale, but only the first queues the lambda, so a burst of edits
    // costs one refilter. If a refilter has already run by then, stale_ is false and nothing is
    // done.
    stale_ = true;
    if (refilterPending_)
        return;
    refilterPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refilterPending_ = false;
            if (stale_)
                refilter();
        },
        Qt::QueuedConnection);
}

void GameFilterProxy::showRows(std::vector<int> rows) {
    // An unchanged list emits nothing at all.
    if (rows == rows_)
        return;
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<int> tableRows;
    tableRows.reserve(static_cast<size_t>(before.size()));
    // Persistent indexes are noted by table row before rows_ changes, since tableRowOf reads
    // rows_.
    for (const QModelIndex& i : before)
        tableRows.push_back(tableRowOf(i.row()));
    rows_ = std::move(rows);
    rebuildLookup();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype k = 0; k < before.size(); ++k) {
        const int viewRow = viewRowOf(tableRows[static_cast<size_t>(k)]);
        // An index whose table row is no longer shown becomes invalid.
        after.push_back(viewRow < 0 ? QModelIndex() : index(viewRow, before[k].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
    emit viewChanged();
}

std::vector<int> GameFilterProxy::passingRows(const std::vector<int>* candidates) const {
    // With candidates only those rows are tested; either way RankMatches then reorders the result
    // by the text query.
    std::vector<int> rows = candidates ? filter_.passingRows(filters_, *candidates) : filter_.passingRows(filters_);
    zarn::RankMatches(rows, model_.table(), filters_.text);
    return rows;
}

void GameFilterProxy::rebuildLookup() {
    // viewOf_ covers both the table's row count and the largest shown row, so the writes below
    // stay in range; rows not shown keep -1.
    const int highest = rows_.empty() ? 0 : *std::max_element(rows_.begin(), rows_.end()) + 1;
    const int tableRows = std::max(model_.table().rowCount(), highest);
    viewOf_.assign(static_cast<size_t>(tableRows), -1);
    for (size_t v = 0; v < rows_.size(); ++v)
        viewOf_[static_cast<size_t>(rows_[v])] = static_cast<int>(v);
}
