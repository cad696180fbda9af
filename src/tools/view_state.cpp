/*
 * Carries the window layout and the filters between the settings file and the widgets.
 * RestoreViewState applies the kept window place, splitters, console, column widths and filters,
 * then brings the bar's box, count and menu marks in line with the proxy. SaveViewState reads the
 * file first, overwrites the window settings and filters, and saves. ViewStateText gives the same
 * things, minus the window's position, as one text for comparing.
 */
#include "tools/view_state.h"

#include "settings/ini_file.h"
#include "settings/view_settings.h"
#include "table/game_table.h"
#include "tools/game_filter_proxy.h"
#include "tools/view_bar.h"
#include "tools/view_menu.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QSplitter>

namespace {

void restoreSplitter(QSplitter* splitter, const std::string& text) {
    const std::vector<int> sizes = zarn::SizeList(text, zarn::kPaneSizeRange, zarn::kMaxSplitterPanes);
    // A list kept for another number of panes is ignored rather than applied in part.
    if (static_cast<int>(sizes.size()) == splitter->count())
        splitter->setSizes(QList<int>(sizes.begin(), sizes.end()));
}

std::string splitterText(const QSplitter* splitter) {
    const QList<int> sizes = splitter->sizes();
    return zarn::SizeListText(std::vector<int>(sizes.begin(), sizes.end()));
}

// Hidden columns keep the width they will have when shown again.
std::string columnWidthsText(const zarn::GameTable& table) {
    // Every column is listed, so a width's place in the list is its column index.
    std::vector<int> widths;
    for (int c = 0; c < table.columnCount(); ++c)
        widths.push_back(table.columnWidth(c));
    return zarn::SizeListText(widths);
}

bool restoreColumnWidths(zarn::GameTable& table, const std::string& text) {
    const std::vector<int> widths = zarn::SizeList(text, zarn::kPaneSizeRange, zarn::kMaxListedColumns);
    const int status = zarn::ColumnIndex("Status");
    bool any = false;
    // Extra widths are ignored; columns past the list's end keep their current width.
    for (int c = 0; c < table.columnCount() && c < static_cast<int>(widths.size()); ++c) {
        // The Status column keeps its fixed width; a column of no width would be lost from sight.
        if (c == status || widths[static_cast<size_t>(c)] <= 0)
            continue;
        table.setColumnWidth(c, widths[static_cast<size_t>(c)]);
        any = true;
    }
    return any;
}

// The layout may have no console; a missing one counts as closed.
bool consoleOpen(const ViewLayout& layout) { return layout.console && !layout.console->isHidden(); }

} // namespace

QSize FirstStartSize(QSize builtIn, QRect available) {
    if (!available.isValid())
        return builtIn;
    // Never below the built-in size: on a small screen the window manager fits the window.
    return QSize(available.width() * 4 / 5, available.height() * 4 / 5).expandedTo(builtIn);
}

bool RestoreViewState(const std::string& settingsPath, const ViewLayout& layout, GameFilterProxy& proxy,
                      ViewBar& bar, ViewMenu& menu) {
    const zarn::IniFile ini(settingsPath);
    const zarn::WindowSettings window = zarn::ReadWindowSettings(ini);
    if (window.hasGeometry()) {
        layout.window->move(window.left, window.top);
        layout.window->resize(window.width, window.height);
    } else if (const QScreen* screen = layout.window->screen()) {
        // A first start: room for the titles and the picture, centred.
        const QRect area = screen->availableGeometry();
        const QSize size = FirstStartSize(layout.window->size(), area);
        // When the built-in size already wins, the window is left where the window manager put it.
        if (size != layout.window->size()) {
            layout.window->resize(size);
            // Centres the window: the area's centre less half the window's size.
            layout.window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        }
    }
    // Maximized after the geometry is set, so the restored size is the one it returns to.
    if (window.maximized)
        layout.window->setWindowState(layout.window->windowState() | Qt::WindowMaximized);
    restoreSplitter(layout.gridSplitter, window.gridSplitter);
    restoreSplitter(layout.pictureSplitter, window.pictureSplitter);
    if (window.consoleVisible && layout.console)
        layout.console->show();
    const bool widths = restoreColumnWidths(*layout.table, window.columnWidths);

    zarn::ViewFilters filters = zarn::ReadViewFilters(ini);
    // Without a catalogue these filters are forced off, matching the disabled menu items, players
    // included.
    if (!proxy.viewFilter().hasFlags()) {
        filters.workingOnly = false;
        filters.hideMechanical = false;
        filters.hideBiosAndDevices = false;
        filters.players = 0;
    }
    proxy.setFilters(filters);
    // The box shows the text in force; its change finds the filters already applied.
    const QSignalBlocker quiet(bar.filterBox());
    bar.filterBox()->setText(QString::fromStdString(filters.text));
    bar.updateCount();
    menu.showFilters();
    return widths;
}

std::string ViewStateText(const ViewLayout& layout, const GameFilterProxy& proxy) {
    const QWidget* window = layout.window;
    // A maximized window keeps its normal geometry, so the size kept is the one it returns to.
    const QRect place = window->isMaximized() ? window->normalGeometry() : window->geometry();
    // Used only for its text, the filters' keys as the file would hold them; it is never saved.
    zarn::IniFile scratch{std::string()};
    zarn::WriteViewFilters(proxy.filters(), scratch);
    // Format: "WxH", an "M" when maximized, then grid splitter, picture splitter, "console" or
    // nothing, column widths and filter keys, each part after a "|".
    return std::to_string(place.width()) + "x" + std::to_string(place.height()) + (window->isMaximized() ? "M" : "") +
           "|" + splitterText(layout.gridSplitter) + "|" + splitterText(layout.pictureSplitter) + "|" +
           (consoleOpen(layout) ? "console|" : "|") + columnWidthsText(*layout.table) + "|" + scratch.text();
}

void SaveViewState(const std::string& settingsPath, const ViewLayout& layout, const GameFilterProxy& proxy) {
    zarn::IniFile ini(settingsPath);
    // Read first so the window settings this function does not set keep their kept values.
    zarn::WindowSettings window = zarn::ReadWindowSettings(ini);
    const QRect place = layout.window->isMaximized() ? layout.window->normalGeometry() : layout.window->geometry();
    window.left = place.x();
    window.top = place.y();
    window.width = place.width();
    window.height = place.height();
    window.maximized = layout.window->isMaximized();
    window.gridSplitter = splitterText(layout.gridSplitter);
    window.pictureSplitter = splitterText(layout.pictureSplitter);
    window.consoleVisible = consoleOpen(layout);
    window.columnWidths = columnWidthsText(*layout.table);
    zarn::WriteWindowSettings(window, ini);
    zarn::WriteViewFilters(proxy.filters(), ini);
    ini.save();
}
