// Export of the games shown as HTML, spreadsheet or aligned text, and the saved column sizes.
#include "tools/table_tools.h"

#include "core/context.h"
#include "core/dialogs.h"
#include "core/error.h"
#include "core/game_grid.h"
#include "core/paths.h"
#include "core/work_scope.h"
#include "settings/ini_file.h"
#include "tools/column_sizes.h"
#include "tools/export.h"

#include <QDir>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>

#include <optional>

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

void TableTools::exportGames() {
    QString selected = lastExportFilter_.isEmpty() ? kFilters[0] : lastExportFilter_;
    const QString filters = kFilters[0] + QStringLiteral(";;") + kFilters[1] + QStringLiteral(";;") + kFilters[2];
    const QString start = QString::fromStdString(startFolder(ctx_));
    const QString chosen =
        Dialogs::getSaveFileName(grid_.window(), QStringLiteral("Extract Game Data"), filters, &selected, start);
    if (chosen.isEmpty())
        return;
    lastExportFilter_ = selected;

    // The type chosen in the list decides the format, never the name typed.
    zarn::ExportFormat format = zarn::ExportFormat::Html;
    if (selected == kFilters[1])
        format = zarn::ExportFormat::Xls;
    else if (selected == kFilters[2])
        format = zarn::ExportFormat::Text;

    // The colours the table is drawn with: header, the two row bands, the text.
    const QPalette palette = grid_.palette();
    zarn::ExportColors colors;
    colors.header = hex(grid_.horizontalHeader()->palette().color(QPalette::Button));
    colors.oddRow = hex(palette.color(QPalette::Base));
    colors.evenRow = hex(palette.color(QPalette::AlternateBase));
    colors.text = hex(palette.color(QPalette::Text));

    const std::vector<int> columns = zarn::ExportColumns(shownColumnsInDisplayOrder());
    const std::string path = zarn::ExportFileName(chosen.toStdString(), format);
    // The dialog asked about the name typed, not this one with its extension.
    if (zarn::entryKind(path) != zarn::EntryKind::Missing &&
        !ui_.askYesNo(path + " already exists.\nDo you want to replace it?"))
        return;
    // The games shown, in the order shown.
    const zarn::GameTable shown = zarn::ExportedRows(games_.table(), games_.visibleGames());
    {
        // The HTML export is quick; the others show the hourglass.
        std::optional<zarn::WorkScope> busy;
        if (format != zarn::ExportFormat::Html)
            busy.emplace(ui_);
        zarn::WriteExport(path, format, shown, columns, colors);
    }
    rememberFolder(ctx_, path, ui_);
}

void TableTools::saveColumnSizes() {
    const QHeaderView* head = grid_.horizontalHeader();
    std::vector<int> widths;
    for (int logical : shownColumnsInDisplayOrder())
        widths.push_back(head->sectionSize(logical));
    zarn::SaveColumnSizes(ctx_.columnSizesPath(), widths);
}

void TableTools::loadColumnSizes() {
    const std::vector<int> positions = shownColumnsInDisplayOrder();
    const auto widths = zarn::LoadColumnSizes(ctx_.columnSizesPath(), static_cast<int>(positions.size()));
    if (!widths)
        return;
    zarn::GameTable& table = games_.table();
    for (size_t p = 0; p < positions.size(); ++p) {
        if (table.columnWidth(positions[p]) != (*widths)[p])
            table.setColumnWidth(positions[p], (*widths)[p]);
    }
    games_.syncColumnsToView();
}
