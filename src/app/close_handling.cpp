// Closing the main window: while a refresh or a verification waits on MAME, and with changes to
// the table not yet saved.
#include "app/main_window.h"
#include "table/table_file.h"

#include <QCloseEvent>

void TForm1::setLongWork(zarn::LongWork work) {
    longWork_ = work;
    stopRequested_ = false;
}

bool TForm1::confirmStopLongWork() {
    // Events reach the window only while the work waits on MAME; once stopped, nothing is left.
    if (longWork_ == zarn::LongWork::None || stopRequested_)
        return true;
    const char* question =
        longWork_ == zarn::LongWork::Refresh
            ? "MAME is still making the game list. Stop it and close? The table and its file stay as they were."
            : "MAME is still verifying the ROMs. Stop it and close? Its report is not read and nothing more is saved.";
    if (!askYesNo(question))
        return false;
    stopRequested_ = true;
    return true;
}

bool TForm1::saveChangesBeforeClose() {
    const bool mayClose = zarn::SaveChangesBeforeClose(table_, ctx_, *this);
    syncColumnsToView();
    return mayClose;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!confirmStopLongWork() || !saveChangesBeforeClose()) {
        event->ignore();
        return;
    }
    if (startedUp_)
        saveViewState();
    QMainWindow::closeEvent(event);
}
