#pragma once

#include "tools/view_filter.h"

#include <QAbstractProxyModel>
#include <QIcon>

#include <vector>

class GameTableModel;

// The grid's view of the game table: the games the filters pass, in table order (sorting stays a
// change of the table itself), except that while a text is typed the games that best answer it
// come first. View row v shows table row tableRowOf(v); this class is the one
// place where view rows and table rows are converted.
//
// A reset of the table model (load, import, sort) lays the filter out again and resets the view.
// A change of the filters narrows or widens the view as a layout change, so the selection and
// the current cell stay on their game while it is still shown. A change of a cell the filters
// look at applies them again.
class GameFilterProxy : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit GameFilterProxy(GameTableModel& model, QObject* parent = nullptr);

    void setFilters(const zarn::ViewFilters& filters);
    const zarn::ViewFilters& filters() const { return filters_; }
    void setFlags(zarn::MachineFlagMap flags);
    void setFavourites(const zarn::Favourites& favourites);
    // One game marked or unmarked; with "Favourites only" on, the view follows.
    void setFavourite(int tableRow, bool favourite);
    // Applies the filters again to the table as it is now.
    void refilter();

    const zarn::ViewFilter& viewFilter() const { return filter_; }

    // The table row shown at a view row, or -1 outside the view.
    int tableRowOf(int viewRow) const;
    // The view row showing a table row, or -1 when the filters hide it.
    int viewRowOf(int tableRow) const;
    // The table rows shown, in view order.
    const std::vector<int>& visibleTableRows() const { return rows_; }

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& idx) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Adds the favourite mark: FavouriteRole on every cell, and the favourite icon (when one is
    // set) as the ROM cell's decoration.
    QVariant data(const QModelIndex& index, int role) const override;

    static constexpr int FavouriteRole = Qt::UserRole + 1;
    void setFavouriteIcon(const QIcon& icon) { favouriteIcon_ = icon; }

signals:
    // The rows shown changed (the window updates its count of games).
    void viewChanged();
    // The table or the flags were laid out again: the choices of the Category and Players lists
    // may have changed.
    void choicesChanged();

private:
    void sourceAboutToReset();
    void sourceReset();
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    // Shows these table rows instead of the current ones, as one layout change.
    void showRows(std::vector<int> rows);
    // The rows the filters pass (among the candidates, when given), best matches of the text first.
    std::vector<int> passingRows(const std::vector<int>* candidates) const;
    void rebuildLookup();
    bool watchesColumn(int column) const;
    // Lays the filter out again later, once for a run of changed cells.
    void scheduleRefilter();
    // Lays the filter out over the table as it is now.
    void layOutTable();

    GameTableModel& model_;
    zarn::ViewFilter filter_;
    zarn::ViewFilters filters_;
    std::vector<int> rows_;   // table rows in view order
    std::vector<int> viewOf_; // view row of each table row, -1 when hidden
    QIcon favouriteIcon_;
    int romColumn_;
    bool resetting_ = false;
    bool stale_ = false;         // cells the filters look at changed since the last lay-out
    bool refilterPending_ = false;
};
