#pragma once

#include "tools/sort.h"

#include <QObject>
#include <QString>

#include <string>

class GameHeaderView;
class QTableView;
class SearchHighlightDelegate;

namespace zarn {
class GameGrid;
class Ui;
struct AppContext;
} // namespace zarn

// What the main window's grid does with its games: sorting by header clicks with their marks,
// search with its highlight, export of the games shown, the saved column sizes, and the
// stretching of the last column.
class TableTools : public QObject {
    Q_OBJECT
public:
    // The grid's header must be a GameHeaderView.
    TableTools(QTableView& grid, zarn::GameGrid& games, zarn::Ui& ui, const zarn::AppContext& ctx,
               QObject* parent);

    GameHeaderView* header() const;
    SearchHighlightDelegate* highlight() const { return highlight_; }
    const zarn::SortKeyList& sortKeys() const { return keys_; }

    // A header click on a column (the header has checked where the click landed).
    void headerClicked(int logical, bool shift);
    // Gives the last shown column the room the others leave, or the default width.
    void stretchLastColumn();

    // The logical columns shown, in display order.
    std::vector<int> shownColumnsInDisplayOrder() const;

    // Search from the first game shown, marking the text found; onward and back from the
    // selected game.
    void findFirst(const std::string& text);
    void findNext(const std::string& text);
    void findPrevious(const std::string& text);

    // Asks where to, then writes the games shown, in view order, as HTML, spreadsheet or text.
    void exportGames();

    // The widths of the columns shown, by display position, in their own file.
    void saveColumnSizes();
    void loadColumnSizes();

    // Numbers and dates of the user's locale.
    static zarn::SortLocale sortLocale();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The current row counted from 1 in view order, or 0 when nothing is current.
    int currentPosition() const;
    // Runs one search over the games shown, reports it and selects the game found; returns its
    // position in the view or 0.
    int findFrom(const std::string& text, int startPos, bool down);

    QTableView& grid_;
    zarn::GameGrid& games_;
    zarn::Ui& ui_;
    const zarn::AppContext& ctx_;
    QString lastExportFilter_;
    SearchHighlightDelegate* highlight_;
    zarn::SortKeyList keys_;
    bool stretching_ = false;
};
