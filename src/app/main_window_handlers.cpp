// The main window's handlers. Each forwards to the object of its area, which does the work.
#include "app/main_window.h"

#include "console/console_window.h"
#include "core/dialogs.h"
#include "core/paths.h"
#include "emulator/game_launcher.h"
#include "emulator/options_dialog.h"
#include "mame/list_import_command.h"
#include "mame/mame_capabilities.h"
#include "media/about_window.h"
#include "media/data_imports.h"
#include "media/help_window.h"
#include "media/legend_window.h"
#include "media/media_panel.h"
#include "roms/rom_status.h"
#include "settings/paths_dialog.h"
#include "table/table_file.h"
#include "tools/table_tools.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

// ---- Keys and grid events

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed on the whole application, so it sees the keys of every widget. Only
    // widgets whose window is this one are handled here; keys in the other windows pass on
    // untouched.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            // F3 and Ctrl+K work from any control of the window. Returning true keeps the focused
            // control from also acting on the key.
            if (key->key() == Qt::Key_F3 ||
                (key->key() == Qt::Key_K && (key->modifiers() & Qt::ControlModifier))) {
                FormKeyDown(key->key(), key->modifiers());
                return true;
            }
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Enter is passed on as character 13, the value GridKeyPress and FindBoxKeyPress test
            // for. On the grid it plays the game, and in the search box it finds. Anywhere else,
            // Enter goes on to the focused control.
            if (enter && watched == Grid) {
                GridKeyPress(QChar(13));
                return true;
            }
            if (enter && watched == FindBox) {
                FindBoxKeyPress(QChar(13));
                return true;
            }
        }
    }
    // Double clicks arrive at the grid's viewport, not at the grid itself, so the viewport is what
    // is watched here.
    if (Grid && watched == Grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        GridDblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_F3) {
        // F3 follows the button's enabled state, so it does nothing while the find-next button is
        // disabled.
        if (FindNextBtn->isEnabled())
            FindNextBtnClick();
        return;
    }
    // Ctrl+K stops the running game first and only then puts the display back.
    if (key == Qt::Key_K && (modifiers & Qt::ControlModifier)) {
        KillBtnClick();
        resetDisplayMode();
    }
}

void TForm1::resetDisplayMode() {
    // Linux desktops have no display mode for a program to restore: MAME's own video backend puts
    // the screen back when it ends, so there is nothing to do here.
}

void TForm1::GridKeyPress(QChar key) {
    // Enter and a double click launch only while the play button is enabled, the same rule the
    // button itself keeps.
    if (key == QChar(13) && PlayBtn->isEnabled())
        PlayBtnClick();
}

void TForm1::GridDblClick() {
    if (PlayBtn->isEnabled())
        PlayBtnClick();
}

void TForm1::FindBoxKeyPress(QChar key) {
    if (key == QChar(13) && FindBtn->isEnabled())
        FindBtnClick();
}

// ---- Menus and tool bar

void TForm1::DefineSettings1Click() {
    SettingsFrm->exec();
    // The dialog's live paths and picture types may have changed, so the pictures are prepared
    // again after it closes.
    media_->preparePictures();
}

void TForm1::EditOptions1Click() { MAMEOpts->exec(); }
void TForm1::Createmameini1Click() { launcher_->createMameIni(); }
void TForm1::Editmameini1Click() { launcher_->editMameIni(); }

void TForm1::Readgames1Click() {
    // After a refresh the view takes the catalogue's flags again; otherwise its filters would keep
    // the flags from before the refresh.
    listImport_->readGameList();
    loadViewFlags();
}
void TForm1::Readhistorydat1Click() { imports_->readHistory(); }
void TForm1::Readnplayersini1Click() { imports_->readNPlayers(); }
void TForm1::Readcatverini1Click() { imports_->readCatver(); }
void TForm1::SaveTableDataNow1Click() {
    try {
        // This goes through SaveTableData, so a save that succeeds also brings the grid's columns
        // back in step with the table.
        SaveTableData();
    } catch (const std::exception& e) {
        // A full disk or a backup that cannot be made need not cost the user's changes: they may
        // go to a file of the user's choice instead.
        if (!askYesNo(std::string(e.what()) + "\n\nSave the table to another file instead?"))
            return;
        const QString chosen = Dialogs::getSaveFileName(this, QStringLiteral("Save Table Data"),
                                                        QStringLiteral("Table data (*.dat)"), nullptr);
        // An empty name means the dialog was cancelled, and nothing is saved.
        if (!chosen.isEmpty())
            zarn::SaveTableDataCopy(table_, chosen.toStdString(), *this);
    }
}
void TForm1::ExportGamelist1Click() { tools_->exportGames(); }

void TForm1::Checkexistance1Click() { roms_->checkAvailability(); }
void TForm1::Verify1Click() { roms_->verify(); }
void TForm1::AuditRomSets1Click() { roms_->audit(); }

void TForm1::ShowConsoleClick() {
    if (ConsoleFrm->isOpen())
        ConsoleFrm->hide();
    else
        ConsoleFrm->show();
}
void TForm1::StatsBtnClick() { media_->showLines(roms_->statisticsLines()); }
void TForm1::DisplayGameStatistics1Click() { StatsBtnClick(); }
void TForm1::SaveColumnSizes1Click() { tools_->saveColumnSizes(); }
void TForm1::LoadColumnWidths() { tools_->loadColumnSizes(); }

void TForm1::autosaveplayedfield1Click() {
    // The check mark is set to what confirmAutosave returns for the requested state, not simply to
    // the click.
    autosaveplayedfield1->setChecked(launcher_->confirmAutosave(autosaveplayedfield1->isChecked()));
}

void TForm1::GettingStarted1Click() {
    if (HelpFrm->isVisible())
        HelpFrm->hide();
    else
        HelpFrm->show();
}
void TForm1::About1Click() {
    const std::string mame = paths().executable;
    QString inUse = QStringLiteral("none chosen");
    // MAME is probed only when the path names an existing file; otherwise the box says "none
    // chosen". A probe that does not report modern is shown as MAME 0.87.
    if (zarn::entryKind(mame) == zarn::EntryKind::File) {
        const zarn::MameCapabilities& caps = zarn::ProbeMame(mame);
        inUse = caps.modern() ? QString::fromStdString(caps.displayName()) : QStringLiteral("MAME 0.87");
    }
    AboutFrm->setMameInUse(inUse);
    AboutFrm->exec();
}
// The button's pressed state is set by the legend's show and hide, so it always tells the truth.
void TForm1::LegendBtnClick() {
    if (LegendFrm->isVisible())
        LegendFrm->hide();
    else
        LegendFrm->show();
}

void TForm1::PlayBtnClick() { LaunchGame(); }
// The autosave mark is read at each launch, so a change applies from the next game on.
void TForm1::LaunchGame() { launcher_->launch(autosaveplayedfield1->isChecked()); }
void TForm1::KillBtnClick() { launcher_->kill(); }
void TForm1::proctimerTimer() { launcher_->watch(); }
zarn::GameMonitor& TForm1::emulator() { return launcher_->monitor(); }

// Each search uses the box's text as it stands when the button or key fires.
void TForm1::FindBtnClick() { tools_->findFirst(FindBox->text().toStdString()); }
void TForm1::FindNextBtnClick() { tools_->findNext(FindBox->text().toStdString()); }
void TForm1::FindPrevBtnClick() { tools_->findPrevious(FindBox->text().toStdString()); }

// ---- The selected game

void TForm1::GridSelectCell(int /*column*/, int row) { media_->selectionMoved(row); }
// GridSelectCell only reports the move; this timer tick is when the selected game's media are
// shown.
void TForm1::GridTimerTimer() { media_->showSelected(); }
void TForm1::TabControl1Change() { media_->showPicture(0); }
// When either argument is negative, showPicture gets row 0, the same as TabControl1Change gives
// it. For example, showImage(-1, 5) passes 0 and showImage(2, 5) passes 5.
void TForm1::showImage(int col, int row) { media_->showPicture(col >= 0 && row >= 0 ? row : 0); }
