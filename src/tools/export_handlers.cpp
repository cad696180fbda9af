// Export of the table as HTML, spreadsheet or aligned text.
#include "core/dialogs.h"
#include "core/error.h"
#include "app/main_window.h"
#include "core/paths.h"
#include "settings/ini_file.h"
#include "tools/export.h"
#include "tools/table_tools.h"

#include <QDir>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>

namespace {

const QString kFilters[3] = {QStringLiteral("html (*.html)"), QStringLiteral("xls (*.xls)"),
                             QStringLiteral("ascii text (*.txt)")};

std::string hex(const QColor& color) {
    return color.name(QColor::HexRgb).mid(1).toUpper().toStdString();
}

std::string startFolder(const zarn::AppContext& ctx) {
    const zarn::IniFile ini(ctx.settingsPath());
    const std::string last = ini.readString(zarn::kExportSection, zarn::kExportFolderKey);
    return zarn::ExportStartFolder(
        last, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString(),
        QDir::homePath().toStdString());
}

// The next export opens where this one went. Failing to note it costs only that, so it is told
// in the console rather than in a box over a finished export.
void rememberFolder(const zarn::AppContext& ctx, const std::string& path, zarn::Ui& ui) {
    std::string folder = zarn::folderOf(path);
    if (folder.size() > 1)
        folder.pop_back();
    try {
        zarn::IniFile ini(ctx.settingsPath());
        ini.write(zarn::kExportSection, zarn::kExportFolderKey, folder);
        ini.save();
    } catch (const zarn::Error& e) {
        ui.appendConsoleLine(e.what());
    }
}

} // namespace

void TForm1::ExportGamelist1Click() {
    TableTools* tools = tableTools(this);
    QString selected = tools->lastExportFilter.isEmpty() ? kFilters[0] : tools->lastExportFilter;
    const QString filters = kFilters[0] + QStringLiteral(";;") + kFilters[1] + QStringLiteral(";;") + kFilters[2];
    const QString start = QString::fromStdString(startFolder(context()));
    const QString chosen =
        Dialogs::getSaveFileName(this, QStringLiteral("Extract Game Data"), filters, &selected, start);
    if (chosen.isEmpty())
        return;
    tools->lastExportFilter = selected;

    // The type chosen in the list decides the format, never the name typed.
    zarn::ExportFormat format = zarn::ExportFormat::Html;
    if (selected == kFilters[1])
        format = zarn::ExportFormat::Xls;
    else if (selected == kFilters[2])
        format = zarn::ExportFormat::Text;

    // The colours the table is drawn with: header, the two row bands, the text.
    const QPalette grid = Grid->palette();
    zarn::ExportColors colors;
    colors.header = hex(Grid->horizontalHeader()->palette().color(QPalette::Button));
    colors.oddRow = hex(grid.color(QPalette::Base));
    colors.evenRow = hex(grid.color(QPalette::AlternateBase));
    colors.text = hex(grid.color(QPalette::Text));

    const std::vector<int> columns = zarn::ExportColumns(tools->shownColumnsInDisplayOrder());
    const std::string path = zarn::ExportFileName(chosen.toStdString(), format);
    // The games shown, in the order shown.
    const zarn::GameTable shown = zarn::ExportedRows(table(), visibleGames());
    if (format == zarn::ExportFormat::Html) {
        zarn::WriteExport(path, format, shown, columns, colors);
        rememberFolder(context(), path, *this);
        return;
    }
    const zarn::CursorKind before = cursorKind();
    setCursor(zarn::CursorKind::Busy);
    try {
        zarn::WriteExport(path, format, shown, columns, colors);
    } catch (...) {
        setCursor(before);
        throw;
    }
    setCursor(before);
    rememberFolder(context(), path, *this);
}
