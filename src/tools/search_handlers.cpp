// Search from the tool bar: from the beginning (with highlight), onward and back.
#include "app/main_window.h"
#include "tools/search.h"
#include "tools/search_highlight.h"
#include "tools/table_tools.h"

#include <QLineEdit>
#include <QTableView>

namespace {

// The current row of the grid counted from 1 in view order, or 0 when nothing is current.
int currentPosition(const TForm1& form) {
    const QModelIndex current = form.Grid->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// Runs one search over the games shown, reports it and makes the found game current; returns
// its position in the view or 0.
int findFrom(TForm1& form, int startPos, bool down) {
    const std::string text = form.FindBox->text().toStdString();
    const std::vector<int> shown = form.visibleGames();
    const int found = zarn::FindVisibleGame(form.table(), shown, text, startPos, down);
    zarn::ReportFind(form, found);
    if (found > 0)
        form.selectGame(shown[static_cast<size_t>(found - 1)]);
    if (currentPosition(form) > 0) {
        const QModelIndex index = form.Grid->currentIndex();
        form.Grid->selectRow(index.row());
        form.Grid->scrollTo(index);
    }
    return found;
}

} // namespace

void TForm1::FindBtnClick() {
    findFrom(*this, 1, true);
    const int current = currentPosition(*this);
    if (current > 0)
        tableTools(this)->highlight()->setHighlight(current - 1, FindBox->text().toStdString());
}

void TForm1::FindNextBtnClick() {
    tableTools(this)->highlight()->clear();
    findFrom(*this, currentPosition(*this) + 1, true);
}

void TForm1::FindPrevBtnClick() {
    tableTools(this)->highlight()->clear();
    findFrom(*this, currentPosition(*this) - 1, false);
}
