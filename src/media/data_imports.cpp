#include "media/data_imports.h"

#include "core/game_grid.h"
#include "core/work_scope.h"
#include "media/catver_ini.h"
#include "media/history_xml.h"
#include "media/nplayers_ini.h"
#include "settings/path_settings.h"
#include "table/game_table_model.h"

namespace zarn {

namespace {

// Tells the grid that every cell of one column may have changed, keeping its current cell (a
// model reset would lose it).
void columnChanged(GameTableModel& model, int column) {
    if (column < 0 || model.rowCount() == 0)
        return;
    emit model.dataChanged(model.index(0, column), model.index(model.rowCount() - 1, column));
}

} // namespace

template <class Import>
void DataImports::importColumn(const char* question, const char* column, Import import) {
    if (!ui_.askYesNo(question))
        return;
    WorkScope work(ui_);
    bool save = false;
    {
        RepaintPause pause(grid_);
        save = import();
    }
    if (!save)
        return;
    columnChanged(grid_.model(), ColumnIndex(column));
    grid_.saveTable();
}

void DataImports::readHistory() {
    // The grid stays on the ROM column after the import.
    importColumn("Parse HISTORY.DAT file data into table (15-60 seconds)?", "Bio", [this] {
        grid_.setCurrentColumn(ColumnIndex("ROM"));
        // history.dat or today's history.xml, told apart by the file's content.
        ReadHistoryFile(grid_.table(), settings_.paths().history, ui_);
        return true;
    });
}

void DataImports::readNPlayers() {
    importColumn("Parse nplayers.ini file data into table (1-10 seconds)?", "Players",
                 [this] { return ParseNPlayersIni(grid_.table(), ctx_, ui_) != ColumnImport::Unchanged; });
}

void DataImports::readCatver() {
    importColumn("Parse catver.ini file data into table (1-10 seconds)?", "Category",
                 [this] { return ParseCatverIni(grid_.table(), ctx_, ui_) != ColumnImport::Unchanged; });
}

} // namespace zarn
