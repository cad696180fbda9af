// Search from the tool bar: from the beginning (with highlight), onward and back.
#include "tools/table_tools.h"

#include "core/game_grid.h"
#include "tools/search.h"
#include "tools/search_highlight.h"

#include <QTableView>

int TableTools::currentPosition() const {
    const QModelIndex current = grid_.currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// found counts from 1 in the order shown, so shown[found - 1] is its game. Whether or not the
// search hit, any current row is then selected whole and scrolled into view.
int TableTools::findFrom(const std::string& text, int startPos, bool down) {
    const std::vector<int> shown = games_.visibleGames();
    const int found = zarn::FindVisibleGame(games_.table(), shown, text, startPos, down);
    zarn::ReportFind(ui_, found);
    if (found > 0)
        games_.selectGame(shown[static_cast<size_t>(found - 1)]);
    if (currentPosition() > 0) {
        const QModelIndex index = grid_.currentIndex();
        grid_.selectRow(index.row());
        grid_.scrollTo(index);
    }
    return found;
}

void TableTools::findFirst(const std::string& text) {
    findFrom(text, 1, true);
    const int current = currentPosition();
    if (current > 0)
        highlight_->setHighlight(current - 1, text);
}

// Starts one past the current position, so with nothing current the search starts at the first
// game shown.
void TableTools::findNext(const std::string& text) {
    highlight_->clear();
    findFrom(text, currentPosition() + 1, true);
}

// Searches upward from the position just above the current one.
void TableTools::findPrevious(const std::string& text) {
    highlight_->clear();
    findFrom(text, currentPosition() - 1, false);
}
