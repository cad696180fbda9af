/*
 * Drives the media panel's picture, caption and info text from the grid's current game.
 * selectionMoved shows the row in status panel 2 and restarts a 50 ms single-shot timer, so a run
 * of moves redraws only once, when showSelected runs. showSelected joins the row's Info and Bio
 * cells with a machine summary from the catalogue and optional notes, and calls showPicture, which
 * locates the current tab's picture as a plain file or an archive entry. archives_ is shared with
 * preparePictures, which hands it to PreparePictureArchives with the current paths.
 */
#include "media/media_panel.h"

#include "catalogue/catalogue_shelf.h"
#include "catalogue/machine_summary.h"
#include "core/game_grid.h"
#include "core/ui.h"
#include "media/picture_archive.h"
#include "media/picture_lookup.h"
#include "media/picture_view.h"
#include "settings/path_settings.h"
#include "table/cell_text.h"
#include "table/game_table.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTimer>

namespace zarn {

MediaPanel::MediaPanel(Ui& ui, GameGrid& grid, const PathSource& settings, CatalogueShelf& catalogue,
                       const Widgets& widgets, QObject* parent)
    : QObject(parent), ui_(ui), grid_(grid), settings_(settings), catalogue_(catalogue), w_(widgets),
      archives_(std::make_shared<PictureArchives>()) {
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("GridTimer"));
    timer_->setInterval(50);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &MediaPanel::showSelected);
}

void MediaPanel::selectionMoved(int tableRow) {
    ui_.setStatus(2, "Line " + std::to_string(tableRow));
    // Stopping before starting restarts the interval, so the timer fires 50 ms after the last
    // move.
    timer_->stop();
    timer_->start();
}

void MediaPanel::showSelected() {
    // Stops a pending timeout, so a direct call is not followed by a second redraw.
    timer_->stop();
    const int row = grid_.currentGame();
    showPicture(row);

    const GameTable& table = grid_.table();
    auto cell = [&](const char* header) -> std::string {
        const int column = ColumnIndex(header);
        // A row below 1 or past the table, or a missing column, gives an empty text instead of
        // reading outside the table.
        if (row < 1 || row >= table.rowCount() || column < 0 || column >= table.columnCount())
            return {};
        return table.cell(column, row);
    };
    QString text = cellToDisplay(cell("Info")) + QLatin1Char('\n') + cellToDisplay(cell("Bio"));
    // Under the texts of the table, one line of what MAME says about the machine.
    if (const std::string rom = cell("ROM"); !rom.empty()) {
        const std::optional<MachineFacts> machine = catalogue_.get().machine(rom);
        const std::string summary = machine ? MachineSummary(*machine) : MachineSummaryUnavailable();
        // The summary always starts on its own line, even after an empty Bio.
        if (!text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        text += QString::fromStdString(summary);
        // notes_ is optional; its text is added only when it is set and returns something.
        if (const std::string notes = notes_ ? notes_(rom) : std::string(); !notes.empty())
            text += QLatin1Char('\n') + QString::fromStdString(notes);
    }
    w_.info->setPlainText(text);
}

void MediaPanel::showPicture(int tableRow) {
    // A row of 0 or below keeps the last row, so a redraw for a tab change shows the same game in
    // the new folder.
    if (tableRow > 0)
        pictureRow_ = tableRow;
    // Before the table is ready nothing is drawn, but the row is already remembered for the next
    // call.
    if (!grid_.tableReady())
        return;

    const PathSettings settings = settings_.paths();
    const std::string folder = PictureFolder(settings, w_.tabs->currentIndex());
    const PictureSource source = LocatePicture(grid_.table(), pictureRow_, folder, settings, *archives_);
    if (source.found()) {
        // A picture that does not decode leaves the view empty; its name still tells which one.
        if (source.entry.empty()) {
            w_.picture->loadFile(QFile::decodeName(QByteArray::fromStdString(source.file)));
        } else {
            std::string bytes;
            archives_->read(source.file, source.entry, bytes);
            w_.picture->loadData(QByteArray::fromStdString(bytes), QString::fromStdString(source.entry));
        }
    } else {
        // With no picture, the view is cleared to the window's background colour.
        w_.picture->setBackground(w_.picture->window()->palette().color(QPalette::Window));
        w_.picture->clear();
    }
    // The caption is set whether or not a picture was found; the tooltip repeats it in full.
    w_.caption->setText(cellToDisplay(source.caption));
    w_.caption->setToolTip(w_.caption->text());
    w_.caption->adjustSize();
    w_.picture->placeCorner();
}

// Replaces the info text with the given lines, one per line.
void MediaPanel::showLines(const std::vector<std::string>& lines) {
    w_.info->clear();
    for (const std::string& line : lines)
        w_.info->appendPlainText(QString::fromStdString(line));
}

void MediaPanel::preparePictures() { PreparePictureArchives(archives_, settings_.paths()); }

} // namespace zarn
