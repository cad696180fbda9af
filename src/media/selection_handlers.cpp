// Following the selected row: the line number, the settling timer, the picture and BioBox.
#include "app/main_window.h"

#include "catalogue/machine_summary.h"
#include "media/picture_archive.h"
#include "media/picture_lookup.h"
#include "media/picture_view.h"
#include "table/cell_text.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

void TForm1::GridSelectCell(int /*column*/, int row) {
    setStatus(2, "Line " + std::to_string(row));
    // Scrolling through many rows looks up only the row the selection rests on.
    GridTimer->stop();
    GridTimer->start();
}

void TForm1::GridTimerTimer() {
    GridTimer->stop();
    const QModelIndex current = Grid->currentIndex();
    const int row = currentRow();
    if (current.isValid())
        showImage(current.column(), row);
    else
        showImage(-1, -1);

    auto cell = [&](const char* header) -> std::string {
        const int column = zarn::ColumnIndex(header);
        if (row < 1 || row >= table_.rowCount() || column < 0 || column >= table_.columnCount())
            return {};
        return table_.cell(column, row);
    };
    QString text = cellToDisplay(cell("Info")) + QLatin1Char('\n') + cellToDisplay(cell("Bio"));
    // Under the texts of the table, one line of what MAME says about the machine.
    if (const std::string rom = cell("ROM"); !rom.empty()) {
        zarn::Catalogue& facts = catalogue();
        const std::optional<zarn::MachineFacts> machine = facts.machine(rom);
        const std::string summary = machine ? zarn::MachineSummary(*machine) : zarn::MachineSummaryUnavailable();
        if (!text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        text += QString::fromStdString(summary);
    }
    BioBox->setPlainText(text);
}

void TForm1::TabControl1Change() { showImage(-1, -1); }

void TForm1::showImage(int col, int row) {
    if (col >= 0 && row >= 0)
        pictureRow_ = row;
    if (!TableReady)
        return;

    const zarn::PathSettings settings = paths();
    const std::string folder = zarn::PictureFolder(settings, TabControl1->currentIndex());
    if (!pictureArchives_)
        pictureArchives_ = std::make_shared<zarn::PictureArchives>();
    const zarn::PictureSource source =
        zarn::LocatePicture(table_, pictureRow_, folder, settings, *pictureArchives_);
    const std::string& caption = source.caption;
    if (source.found()) {
        // A picture that does not decode leaves the view empty; its name still tells which one.
        if (source.entry.empty()) {
            ImageEn1->loadFile(QFile::decodeName(QByteArray::fromStdString(source.file)));
        } else {
            std::string bytes;
            pictureArchives_->read(source.file, source.entry, bytes);
            ImageEn1->loadData(QByteArray::fromStdString(bytes), QString::fromStdString(source.entry));
        }
    } else {
        ImageEn1->setBackground(palette().color(QPalette::Window));
        ImageEn1->clear();
    }
    ImgLbl->setText(cellToDisplay(caption));
    ImgLbl->setToolTip(ImgLbl->text());
    ImgLbl->adjustSize();
    ImageEn1->placeCorner();
}
