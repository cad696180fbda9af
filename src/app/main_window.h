#pragma once

#include "core/context.h"
#include "core/game_grid.h"
#include "core/ui.h"
#include "core/work_scope.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_shelf.h"
#include "emulator/game_launch.h"
#include "settings/path_settings.h"
#include "table/column_layout.h"
#include "table/game_table.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QDockWidget;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QTabBar;
class QTableView;
class QTimer;
class QToolBar;
class GameTableModel;
class GameFilterProxy;
class ViewBar;
class ViewMenu;
class FavouriteMarks;
struct ViewLayout;
class QMenu;
class PictureView;
class TSettingsFrm;
class TAboutFrm;
class TExtractForm;
class TConsoleFrm;
class TMAMEOpts;
class TVerForm;
class TLegendFrm;
class THelpFrm;
class TableTools;
namespace zarn {
class DataImports;
class GameLauncher;
class ListImport;
class MediaPanel;
class RomStatus;
} // namespace zarn

// The main window. It owns the game table, the status bar and TableReady, and is the Ui, the grid,
// the work host and the path source through which the areas reach the user. Controls carry their
// designer names; each handler forwards to the object of its area, which does the work.
class TForm1 : public QMainWindow,
               public zarn::Ui,
               public zarn::GameGrid,
               public zarn::WorkHost,
               public zarn::PathSource {
    Q_OBJECT
public:
    explicit TForm1(const zarn::AppContext& ctx);
    ~TForm1() override;

    // The other eight windows, created after this one (see createAppWindows).
    void attachWindows(TSettingsFrm* settings, TAboutFrm* about, TExtractForm* extract,
                       TConsoleFrm* console, TMAMEOpts* options, TVerForm* verify,
                       TLegendFrm* legend, THelpFrm* help);

    const zarn::AppContext& context() const { return ctx_; }
    // The machine catalogue beside the table, as the file stands now.
    zarn::Catalogue& catalogue() { return catalogue_.get(); }
    // The live paths and picture types of the paths dialog.
    zarn::PathSettings paths() const override;

    // The areas' objects.
    zarn::ListImport& listImport() { return *listImport_; }
    TableTools& tools() { return *tools_; }

    // Ui
    void setStatus(int panel, const std::string& text) override;
    void appendConsoleLine(const std::string& line) override;
    void appendConsoleLines(const std::vector<std::string>& lines) override;
    bool askYesNo(const std::string& text) override;
    void showMessage(const std::string& text) override;
    void setCursor(zarn::CursorKind kind) override;
    zarn::CursorKind cursorKind() const override { return cursor_; }
    void processEvents() override;
    bool stopRequested() override { return stopRequested_; }

    QString statusText(int panel) const;

    // GameGrid
    zarn::GameTable& table() override { return table_; }
    GameTableModel& model() override { return *model_; }
    int currentGame() const override;
    void selectGame(int tableRow) override;
    void setCurrentColumn(int column) override;
    std::vector<int> visibleGames() const override;
    bool tableReady() const override { return TableReady; }
    void setTableReady(bool ready) override { TableReady = ready; }
    void applyColumnLayout() override { ApplyColumnLayout(); }
    void syncColumnsToView() override;
    void saveTable() override { SaveTableData(); }
    void setRepaintEnabled(bool enabled) override;

    // WorkHost
    void setInputEnabled(bool enabled) override;
    void setLongWork(zarn::LongWork work) override;
    zarn::LongWork longWork() const { return longWork_; }

    // Table operations shared by the areas.
    void ApplyColumnLayout();
    void ShowStatusIcons();
    void SetBioInfoHidden(bool hide);
    void SaveTableData();
    // Loads the table file, showing what looked wrong; false when no table came of it.
    bool LoadTableData(const std::string& path);
    // Saves the table when it holds unsaved changes; false when a failed save made the user keep
    // the program open.
    bool saveChangesBeforeClose();
    // The grid shows the table through this view; only the three below turn its rows into games.
    GameFilterProxy& view() { return *proxy_; }
    // The filter box above the grid and the count of games.
    ViewBar& viewBar() { return *viewBar_; }
    ViewMenu& viewMenu() { return *viewMenu_; }
    // Gives the view the catalogue's flags as the file stands now (none without a catalogue).
    void loadViewFlags();
    // Marks or unmarks the selected game as a favourite (Ctrl+D).
    void ToggleFavourite1Click();
    // Keeps the window's place, the splitters and the filters for the next start.
    void saveViewState();
    int currentRow() const { return currentGame(); }
    void setCurrentRow(int tableRow) { selectGame(tableRow); }

    // Start-up and handlers (names as documented).
    void FormShow();
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void DefineSettings1Click();
    void EditOptions1Click();
    void Createmameini1Click();
    void Editmameini1Click();
    void Readgames1Click();
    void Readhistorydat1Click();
    void Readnplayersini1Click();
    void Readcatverini1Click();
    void SaveTableDataNow1Click();
    void ExportGamelist1Click();
    void Checkexistance1Click();
    void Verify1Click();
    void AuditRomSets1Click();
    void ShowConsoleClick();
    // Docks the console below the grid or gives it back its own window, and keeps the choice.
    void DockConsole1Click(bool docked);
    // Puts the console where the settings say it was left.
    void RestoreConsoleDock();
    void DisplayGameStatistics1Click();
    void SaveColumnSizes1Click();
    void LoadColumnWidths();
    void autosaveplayedfield1Click();
    void GettingStarted1Click();
    void About1Click();
    void PlayBtnClick();
    void FindBtnClick();
    void FindNextBtnClick();
    void FindPrevBtnClick();
    void FindBoxKeyPress(QChar key);
    void KillBtnClick();
    void LegendBtnClick();
    void StatsBtnClick();
    void GridKeyPress(QChar key);
    void GridDblClick();
    void GridSelectCell(int column, int row);
    void GridTimerTimer();
    void proctimerTimer();
    // Starts the game of the current row (play button, Enter, double click).
    void LaunchGame();
    // The running game, watched by proctimer.
    zarn::GameMonitor& emulator();
    void TabControl1Change();
    // Looks up and shows the picture of a row in the current tab's folder; negative arguments
    // search the remembered row again.
    void showImage(int col, int row);

    bool TableReady = false;

signals:
    // The start-up sequence (FormShow) has run to its end.
    void startedUp();

public:
    // Windows
    TSettingsFrm* SettingsFrm = nullptr;
    TAboutFrm* AboutFrm = nullptr;
    TExtractForm* ExtractForm = nullptr;
    TConsoleFrm* ConsoleFrm = nullptr;
    TMAMEOpts* MAMEOpts = nullptr;
    TVerForm* VerForm = nullptr;
    TLegendFrm* LegendFrm = nullptr;
    THelpFrm* HelpFrm = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Controls
    QTableView* Grid = nullptr;
    QToolBar* ToolBar1;
    QAction* PlayBtn;
    QLineEdit* FindBox;
    QAction* FindBtn;
    QAction* FindNextBtn;
    QAction* FindPrevBtn;
    QAction* KillBtn;
    QAction* LegendBtn;
    QAction* StatsBtn;
    QTabBar* TabControl1;
    PictureView* ImageEn1;
    QLabel* ImgLbl;
    QPlainTextEdit* BioBox;
    QSplitter* Splitter1;
    QDockWidget* ConsoleDock; // holds the console when it is docked
    QSplitter* Splitter2;
    QTimer* GridTimer = nullptr; // the media panel's: the selection rests
    QTimer* proctimer = nullptr; // the game launcher's: the running game

    // Menu items
    QAction* DefineSettings1;
    QAction* EditOptions1;
    QAction* Createmameini1;
    QAction* Editmameini1;
    QAction* Readgames1;
    QAction* Readhistorydat1;
    QAction* Readnplayersini1;
    QAction* Readcatverini1;
    QAction* SaveTableDataNow1;
    QAction* ExportGamelist1;
    QAction* Checkexistance1;
    QAction* Verify1;
    QAction* AuditRomSets1;
    QAction* ShowConsole; // its tool-bar button is ConsoleTbtn
    QAction* DockConsole1;
    QAction* DisplayGameStatistics1;
    QAction* SaveColumnSizes1;
    QAction* autosaveplayedfield1;
    QAction* GettingStarted1;
    QAction* About1;
    QAction* ToggleFavourite1 = nullptr;

    void buildMenus();
    void buildToolBar();
    void buildCentre();
    void buildStatusBar();
    // The areas that need the other windows.
    void createAreas();
    // What the view state keeps of the window: its place, splitters, columns and console.
    ViewLayout viewLayout();
    zarn::TextWidthFn gridTextWidth() const;
    // The window a box of the Ui belongs to.
    QWidget* boxParent();
    // Returns the display to its default mode after Ctrl+K.
    void resetDisplayMode();
    // Offers to stop the refresh or verification in progress; false keeps the window open.
    bool confirmStopLongWork();
    void noteUnreadableCatalogue();

    zarn::AppContext ctx_;
    zarn::GameTable table_;
    zarn::CatalogueShelf catalogue_{ctx_.dataFilePath(zarn::kCatalogueFileName)};
    GameTableModel* model_;
    GameFilterProxy* proxy_ = nullptr;
    ViewBar* viewBar_ = nullptr;
    QMenu* viewMenuBar_ = nullptr;
    ViewMenu* viewMenu_ = nullptr;
    std::unique_ptr<FavouriteMarks> favourites_;
    // The layout and filters as start-up left them; unchanged, they are not written at close.
    std::string viewStateAtStart_;
    std::array<QLabel*, 3> statusPanels_{};
    zarn::CursorKind cursor_ = zarn::CursorKind::Normal;
    bool startedUp_ = false;
    bool syncingColumns_ = false;
    // The column widths were laid out for games or restored; a refresh leaves them.
    bool columnsLaidOut_ = false;
    zarn::LongWork longWork_ = zarn::LongWork::None;
    // The user chose to stop the long work and close; its wait on MAME ends at once.
    bool stopRequested_ = false;

    TableTools* tools_ = nullptr;
    zarn::MediaPanel* media_ = nullptr;
    zarn::GameLauncher* launcher_ = nullptr;
    std::unique_ptr<zarn::DataImports> imports_;
    std::unique_ptr<zarn::ListImport> listImport_;
    std::unique_ptr<zarn::RomStatus> roms_;
};
