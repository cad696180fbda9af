#include "app/main_window.h"

#include "core/dialogs.h"
#include "core/error.h"
#include "core/icons.h"
#include "core/paths.h"
#include "console/console_window.h"
#include "emulator/game_launcher.h"
#include "emulator/options_dialog.h"
#include "mame/extract_window.h"
#include "mame/list_import_command.h"
#include "media/data_imports.h"
#include "media/legend_window.h"
#include "media/media_panel.h"
#include "roms/audit_run.h"
#include "roms/rom_status.h"
#include "roms/verify_window.h"
#include "settings/paths_dialog.h"
#include "table/cell_text.h"
#include "table/column_layout.h"
#include "table/game_table_model.h"
#include "table/table_file.h"
#include "tools/game_filter_proxy.h"
#include "tools/table_tools.h"
#include "tools/favourite_marks.h"
#include "tools/selection_keeper.h"
#include "tools/view_bar.h"
#include "tools/view_filter.h"
#include "tools/view_menu.h"
#include "tools/view_state.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
} // namespace

ViewLayout TForm1::viewLayout() { return {this, Splitter1, Splitter2, &table_, ConsoleFrm}; }

TForm1::TForm1(const zarn::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Z.A.R.N. - Quelt M.A.M.E. Front End"));
    setMinimumSize(800, 500);
    resize(807, 500);

    model_ = new GameTableModel(table_, this);
    model_->setStatusIcons(statusIcons());

    buildMenus();
    buildToolBar();
    buildCentre();
    buildStatusBar();
    // Tab goes from the search box to the grid, as before the filter box stood above it.
    setTabOrder(FindBox, Grid);
    viewMenu_ = new ViewMenu(viewMenuBar_, *proxy_, *viewBar_, *this);
    new SelectionKeeper(Grid, *proxy_, table_);
    favourites_ = std::make_unique<FavouriteMarks>(*proxy_, *this);
    proxy_->setFavouriteIcon(favouriteIcon());
    ToggleFavourite1 = viewMenu_->addFavouriteToggle(favouriteIcon());
    connect(ToggleFavourite1, &QAction::triggered, this, &TForm1::ToggleFavourite1Click);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ToggleFavourite1);
    if (auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(ToggleFavourite1))) {
        b->setObjectName(QStringLiteral("FavouriteBtn"));
        b->setAutoRaise(true);
        b->setFixedWidth(28);
    }

    GridTimer->start();

    // The window sees every key before the focused control.
    qApp->installEventFilter(this);
    tools_ = new TableTools(*Grid, *this, *this, ctx_, this);
    imports_ = std::make_unique<zarn::DataImports>(*this, *this, *this, ctx_);
    syncColumnsToView();
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    // Hiding asks the grid for its header texts; do it while the table still exists.
    hide();
}

void TForm1::attachWindows(TSettingsFrm* settings, TAboutFrm* about, TExtractForm* extract,
                           TConsoleFrm* console, TMAMEOpts* options, TVerForm* verify,
                           TLegendFrm* legend, THelpFrm* help) {
    SettingsFrm = settings;
    AboutFrm = about;
    ExtractForm = extract;
    ConsoleFrm = console;
    MAMEOpts = options;
    VerForm = verify;
    LegendFrm = legend;
    HelpFrm = help;
    connect(ConsoleFrm, &TConsoleFrm::shown, this, [this] { ShowConsole->setChecked(true); });
    connect(ConsoleFrm, &TConsoleFrm::hidden, this, [this] { ShowConsole->setChecked(false); });
    ConsoleFrm->setDockHost(ConsoleDock);
    connect(ConsoleFrm, &TConsoleFrm::dockRequested, this, &TForm1::DockConsole1Click);
    connect(ConsoleFrm, &TConsoleFrm::dockedChanged, DockConsole1, &QAction::setChecked);
    connect(LegendFrm, &TLegendFrm::openChanged, LegendBtn, &QAction::setChecked);
    createAreas();
}

void TForm1::createAreas() {
    listImport_ = std::make_unique<zarn::ListImport>(*this, *this, *this, *this, ctx_, *ExtractForm);
    roms_ = std::make_unique<zarn::RomStatus>(
        zarn::RomStatus::Parts{*this, *this, *this, *this, ctx_, catalogue_, *VerForm, *this});
    launcher_ = new zarn::GameLauncher(*this, *this, *this, ctx_, *MAMEOpts, this);
    proctimer = launcher_->timer();
    connect(launcher_, &zarn::GameLauncher::runningChanged, KillBtn, &QAction::setEnabled);
    media_->setGameNotes([this](const std::string& rom) { return zarn::AuditWhyFor(ctx_, rom); });
}

zarn::PathSettings TForm1::paths() const { return SettingsFrm->settings(); }

// ---- Ui

void TForm1::setStatus(int panel, const std::string& text) {
    if (panel >= 0 && panel < 3)
        statusPanels_[panel]->setText(cellToDisplay(text));
}

QString TForm1::statusText(int panel) const {
    return panel >= 0 && panel < 3 ? statusPanels_[panel]->text() : QString();
}

void TForm1::appendConsoleLine(const std::string& line) { ConsoleFrm->appendLine(line); }

void TForm1::appendConsoleLines(const std::vector<std::string>& lines) { ConsoleFrm->appendLines(lines); }

// While a refresh or a verification shows its progress window, its boxes sit on that window: the
// refresh's stays on top and would hide a box given to the main window.
QWidget* TForm1::boxParent() {
    for (QWidget* progress : {static_cast<QWidget*>(ExtractForm), static_cast<QWidget*>(VerForm)})
        if (progress && progress->isVisible())
            return progress;
    return this;
}

bool TForm1::askYesNo(const std::string& text) { return Dialogs::askYesNo(boxParent(), qs(text)); }

void TForm1::showMessage(const std::string& text) { Dialogs::showMessage(boxParent(), qs(text)); }

void TForm1::setCursor(zarn::CursorKind kind) {
    cursor_ = kind;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (kind == zarn::CursorKind::Busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (kind == zarn::CursorKind::AppStarting)
        QApplication::setOverrideCursor(Qt::BusyCursor);
}

void TForm1::processEvents() { QCoreApplication::processEvents(); }

// ---- WorkHost

void TForm1::setInputEnabled(bool enabled) {
    menuBar()->setEnabled(enabled);
    ToolBar1->setEnabled(enabled);
    centralWidget()->setEnabled(enabled);
}

// ---- Table

void TForm1::setRepaintEnabled(bool enabled) { Grid->setUpdatesEnabled(enabled); }

void TForm1::syncColumnsToView() {
    syncingColumns_ = true;
    QHeaderView* header = Grid->horizontalHeader();
    for (int c = 0; c < table_.columnCount(); ++c) {
        header->resizeSection(c, table_.columnWidth(c));
        header->setSectionHidden(c, table_.isColumnHidden(c));
    }
    syncingColumns_ = false;
}

zarn::TextWidthFn TForm1::gridTextWidth() const {
    // The grid draws a cell's text inside the style's margins; count them so that "widest text"
    // means a text shown whole.
    const int margins = 2 * (Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid) + 1);
    const QFontMetrics metrics(Grid->font());
    return [metrics, margins](std::string_view text) {
        return metrics.horizontalAdvance(cellToDisplay(text)) + margins;
    };
}

void TForm1::ApplyColumnLayout() {
    // Once laid out for games (or restored), the widths are the user's: a refresh keeps them.
    if (!columnsLaidOut_)
        zarn::ApplyColumnLayout(table_, gridTextWidth(), QFontMetrics(Grid->font()).maxWidth());
    columnsLaidOut_ = columnsLaidOut_ || proxy_->viewFilter().gameCount() > 0;
    syncColumnsToView();
}

void TForm1::ShowStatusIcons() {
    zarn::ShowStatusIcons(table_);
    model_->iconsChanged();
}

void TForm1::SetBioInfoHidden(bool hide) {
    table_.SetBioInfoHidden(hide);
    syncColumnsToView();
}

void TForm1::SaveTableData() {
    zarn::SaveTableData(table_, ctx_, *this);
    syncColumnsToView();
}

bool TForm1::LoadTableData(const std::string& path) {
    zarn::TableStartLoad load;
    model_->bulkChange([&] {
        load = zarn::LoadTableDataAtStart(path, table_, [] { QCoreApplication::processEvents(); });
    });
    syncColumnsToView();
    // The user should know before a save writes a damaged table back.
    const std::vector<std::string>& warnings = load.warnings;
    if (warnings.empty())
        return load.loaded;
    appendConsoleLines(warnings);
    std::string text = warnings[0];
    for (size_t i = 1; i < warnings.size(); ++i)
        text += "\n" + warnings[i];
    showMessage(text);
    return load.loaded;
}

int TForm1::currentGame() const {
    const QModelIndex current = Grid->currentIndex();
    const int tableRow = current.isValid() ? proxy_->tableRowOf(current.row()) : -1;
    return tableRow > 0 ? tableRow : 0;
}

void TForm1::selectGame(int tableRow) {
    if (tableRow < 1 || tableRow >= table_.rowCount())
        return;
    const int viewRow = proxy_->viewRowOf(tableRow);
    if (viewRow < 0)
        return;
    const int column = Grid->currentIndex().isValid() ? Grid->currentIndex().column() : 1;
    Grid->setCurrentIndex(proxy_->index(viewRow, column));
}

void TForm1::setCurrentColumn(int column) {
    const QModelIndex current = Grid->currentIndex();
    if (current.isValid() && current.column() != column)
        Grid->setCurrentIndex(current.sibling(current.row(), column));
}

std::vector<int> TForm1::visibleGames() const { return proxy_->visibleTableRows(); }

// ---- Start-up

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Start-up runs once, after the window is on screen, so its questions have a parent to sit on.
    if (!startedUp_) {
        startedUp_ = true;
        QTimer::singleShot(0, this, [this] { FormShow(); });
    }
}

void TForm1::FormShow() {
    startedUp_ = true;
    const std::string dataPath = ctx_.tableDataPath();
    zarn::CheckSettingsReadable(ctx_, *this);
    SettingsFrm->setSettings(zarn::LoadSettings(ctx_));
    MAMEOpts->LoadOptions();

    zarn::SizeColumnsToText(table_, gridTextWidth(), QFontMetrics(Grid->font()).maxWidth());

    // The saved table comes first: a start-up refresh that fails leaves it on screen, and one that
    // succeeds keeps what it knew about each game.
    const zarn::PathSettings settings = paths();
    if (zarn::entryKind(dataPath) != zarn::EntryKind::Missing && LoadTableData(dataPath)) {
        setStatus(0, "Gamelist loaded");
        ApplyColumnLayout();
        ShowStatusIcons();
        TableReady = true;
    } else {
        setStatus(0, "Please refresh the gamelist (Game Data menu)");
        ApplyColumnLayout();
    }
    if (settings.autoExtract && !settings.executable.empty() &&
        zarn::entryKind(settings.executable) == zarn::EntryKind::File) {
        // A refresh that fails must not stop the rest of start-up.
        try {
            Readgames1Click();
        } catch (const std::exception& e) {
            appendConsoleLine(e.what());
            showMessage(e.what());
        }
    }

    LoadColumnWidths();
    table_.setColumnWidth(zarn::ColumnIndex("Status"), 18);
    SetBioInfoHidden(true);
    RestoreConsoleDock();
    noteUnreadableCatalogue();
    media_->preparePictures();
    loadViewFlags();
    favourites_->load(zarn::FavouritesPath(ctx_));
    if (RestoreViewState(ctx_.settingsPath(), viewLayout(), *proxy_, *viewBar_, *viewMenu_))
        columnsLaidOut_ = true;
    syncColumnsToView();
    viewStateAtStart_ = ViewStateText(viewLayout(), *proxy_);
    emit startedUp();
}

void TForm1::saveViewState() {
    // Starting and closing alone writes nothing.
    if (ViewStateText(viewLayout(), *proxy_) == viewStateAtStart_)
        return;
    // Losing the layout costs the user little; it is told in the console, not in a box at close.
    try {
        SaveViewState(ctx_.settingsPath(), viewLayout(), *proxy_);
    } catch (const zarn::Error& e) {
        appendConsoleLine(e.what());
    }
}

void TForm1::ToggleFavourite1Click() { favourites_->toggle(table_, currentGame()); }

void TForm1::loadViewFlags() {
    zarn::Catalogue& facts = catalogue();
    proxy_->setFlags(facts.ready() ? zarn::ViewFlagsOf(facts.allFlags()) : zarn::MachineFlagMap{});
    viewMenu_->updateAvailability();
}

// A catalogue that cannot be read costs only what needs it; the user learns why once, at start.
// A missing one is no news before the first refresh.
void TForm1::noteUnreadableCatalogue() {
    const zarn::Catalogue& facts = catalogue();
    if (facts.state() == zarn::CatalogueState::Old || facts.state() == zarn::CatalogueState::Damaged)
        appendConsoleLine(facts.problem() + ": refresh the game list to make it again");
}

