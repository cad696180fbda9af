/*
 * Implements the ROMs menu over the game grid. Each command asks the user first, except the audit,
 * then runs the availability check, MAME's verification or the catalogue audit on the grid's
 * table. Scope objects then refresh the grid and reselect the user's game as the command returns.
 * Parts holds all shared objects by reference, so they must outlive the RomStatus.
 */
#include "roms/rom_status.h"

#include "catalogue/catalogue_shelf.h"
#include "core/game_grid.h"
#include "core/work_scope.h"
#include "roms/audit_window.h"
#include "roms/named_rows.h"
#include "roms/rom_availability.h"
#include "roms/statistics.h"
#include "roms/verification.h"
#include "roms/verify_window.h"
#include "settings/path_settings.h"
#include "table/game_table.h"
#include "table/game_table_model.h"

namespace zarn {

namespace {

// The verification's progress in its own window.
class VerifyWindowView : public VerifyView {
public:
    // Shows the verify window with its bar and toggles grid repaint around bulk table changes.
    VerifyWindowView(GameGrid& grid, TVerForm& window) : grid_(grid), window_(window) {}

    void begin() override { window_.showWithBar(); }
    void setStage(int stage) override { window_.setStage(stage); }
    void setProgressMaximum(int maximum) override { window_.setProgressMaximum(maximum); }
    void setProgress(int position) override { window_.setProgress(position); }
    void UpdateVerifyProgress(const std::string& capturePath) override {
        window_.UpdateVerifyProgress(capturePath);
    }
    void suspendTableRepaint() override { grid_.setRepaintEnabled(false); }
    void resumeTableRepaint() override { grid_.setRepaintEnabled(true); }
    void end() override { window_.hide(); }

private:
    GameGrid& grid_;
    TVerForm& window_;
};

// After a ROM command the grid shows the new statuses and sizes, and the user keeps their game.
class TableRefresh {
public:
    // Stores the selected game rather than the row position, and selects that game again once the
    // grid has been refreshed.
    explicit TableRefresh(GameGrid& grid) : grid_(grid), game_(grid.currentGame()) {}
    ~TableRefresh() {
        grid_.model().refreshAll();
        grid_.syncColumnsToView();
        grid_.selectGame(game_);
    }

private:
    GameGrid& grid_;
    int game_;
};

} // namespace

void RomStatus::checkAvailability() {
    if (!p_.ui.askYesNo("This will overwrite any prior ROM validation results. Check ROM availability (0-2 seconds) ?"))
        return;
    // The work scope is constructed before refresh, so it is destroyed after it: the grid refresh
    // runs while work is still marked.
    WorkScope work(p_.ui);
    TableRefresh refresh(p_.grid);
    RomNameSet romFileNames;
    CheckRomAvailability(p_.grid.table(), p_.settings.paths().executable, romFileNames, p_.ctx, p_.ui,
                         &p_.catalogue.get());
}

void RomStatus::verify() {
    if (!p_.ui.askYesNo("Check validity of all ROMs ? (10-1000 seconds depending on rom count and disk/cpu speed)"))
        return;
    RomNameSet romFileNames;
    VerifyWindowView view(p_.grid, p_.verifyWindow);
    TableRefresh refresh(p_.grid);
    WorkScope work(p_.ui);
    // Locks the host for verification; the lock ends when work is destroyed.
    work.lock(p_.host, LongWork::Verification);
    VerifyRoms(p_.grid.table(), p_.settings.paths().executable, romFileNames, p_.ctx, p_.ui, view);
}

void RomStatus::audit() {
    AuditWindow view(&p_.owner);
    // The grid is refreshed only when RunRomAudit returns true, and the selected game is not
    // restored here.
    if (RunRomAudit(p_.grid.table(), p_.settings.paths().executable, p_.catalogue.get(), p_.ctx, p_.ui, view)) {
        p_.grid.model().refreshAll();
        p_.grid.syncColumnsToView();
    }
}

std::vector<std::string> RomStatus::statisticsLines() const {
    // Counts only rows that have a ROM name, not every table row.
    return StatisticsLines(LoadStatistics(p_.ctx), static_cast<int>(RowsWithRomName(p_.grid.table()).size()));
}

} // namespace zarn
