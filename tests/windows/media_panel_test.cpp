/*
 * Tests the main window's picture panel and its history and nplayers imports through the
 * WindowTest fixture. Each test fills the game table with ROM and Clone Of texts and writes
 * picture files under the snapshot and cabinet folders that the constructor sets. It then drives
 * showImage, setCurrentRow, GridTimerTimer or a tab change, and reads the picture view, its corner
 * label and BioBox. The import tests run the menu handlers inside run() and check the questions
 * and messages shown, the status bar, the cursor, and whether the table data file was written.
 */
#include "windows/window_fixture.h"

#include "core/paths.h"
#include "media/picture_view.h"
#include "settings/paths_dialog.h"
#include "table/game_table_model.h"
#include "table/table_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QThread>
#include <QTimer>

#include <fstream>

using namespace zarn;

namespace {

// Looked up once; setRows writes each game's set name into this column.
const int kRom = ColumnIndex("ROM");
// BioBox ends with this line when no catalogue is loaded, so expected box texts are the Info and
// Bio cells followed by it.
const QString kNoCatalogue = QStringLiteral("Refresh the game list to see what MAME says about this machine.");

// A 1x1 GIF; Qt reads GIF but cannot write it.
const char kGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x2c\x00\x00\x00\x00"
                    "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b";

// Runs the event loop for at least ms milliseconds. Each pass handles events for up to 5 ms, then
// sleeps 2 ms, so timers due within the span can fire while the test waits.
void pumpFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

// Gives each test a started window whose snapshot and cabinet paths point into the test folder;
// tests change `settings` and push it back with setSettings.
class MediaPanelTest : public WindowTest {
protected:
    MediaPanelTest() {
        startUp();
        // Lets the timer tick started by the window's creation fire before any setting or row is
        // changed.
        pumpFor(80); // the tick that the window's creation started
        settings.snapshot = dir.folder() + "snap";
        settings.cabinet = dir.folder() + "cab";
        form->SettingsFrm->setSettings(settings);
    }

    // Rows of ROM and Clone Of texts, and a table that counts as loaded.
    void setRows(const std::vector<std::pair<std::string, std::string>>& rows) {
        // Writes all cells inside one model change. Rows start at 1 and row 0 is not written, so
        // rows[0] is table row 1, the row that showImage(1, 1) and setCurrentRow(1) use.
        form->model().bulkChange([&] {
            GameTable& t = form->table();
            t.setRowCount(static_cast<int>(rows.size()) + 1);
            for (size_t i = 0; i < rows.size(); ++i) {
                t.setCell(kRom, static_cast<int>(i) + 1, rows[i].first);
                t.setCell(ColumnIndex("Clone Of"), static_cast<int>(i) + 1, rows[i].second);
            }
        });
        // Lookups wait for this flag; BeforeATableIsReadyOnlyTheLineAndBioBoxFollow clears it to
        // show what still happens without it.
        form->TableReady = true;
    }

    // Writes an empty file first so the path exists, then saves an 8x4 red picture over it in the
    // given format; a failed save ends only this helper and prints the name.
    void writeImage(const std::string& name, const char* format) {
        const std::string path = dir.folder() + name;
        dir.write(name, "");
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(QString::fromStdString(path), format)) << name;
    }

    // The corner label's text, which names the found file relative to the folder searched, for
    // example "galaga/0001.png".
    std::string label() const { return part<QLabel>(form, "ImgLbl")->text().toStdString(); }

    // The test's copy of the path settings; changing it has no effect until it is passed to
    // setSettings.
    PathSettings settings;
};

} // namespace

TEST_F(MediaPanelTest, EveryPictureKindDecodesWithItsNameInTheCorner) {
    writeImage("snap/g0.jpg", "JPG");
    writeImage("snap/g1.png", "PNG");
    // Written byte for byte because Qt cannot save GIF; the length drops the array's closing null.
    dir.write("snap/g2.gif", std::string(kGif, sizeof kGif - 1));
    writeImage("snap/g3.bmp", "BMP");
    writeImage("snap/g4.ico", "ICO");
    // GIF, BMP and ICO have to be switched on; JPG and PNG are searched without being set here.
    settings.gif = settings.bmp = settings.ico = true;
    form->SettingsFrm->setSettings(settings);
    setRows({{"g0", ""}, {"g1", ""}, {"g2", ""}, {"g3", ""}, {"g4", ""}});
    // The view's background is already black before any picture is shown here.
    EXPECT_EQ(part<PictureView>(form, "ImageEn1")->background(), QColor(Qt::black));

    const char* names[] = {"g0.jpg", "g1.png", "g2.gif", "g3.bmp", "g4.ico"};
    // Rows 1 to 5 hold g0 to g4, so names[row - 1] is the file each row should find.
    for (int row = 1; row <= 5; ++row) {
        form->showImage(1, row);
        EXPECT_FALSE(part<PictureView>(form, "ImageEn1")->image().isNull()) << names[row - 1];
        EXPECT_EQ(label(), names[row - 1]);
        // The tooltip repeats the label, so a name too long for the label can still be read in
        // full.
        EXPECT_EQ(part<QLabel>(form, "ImgLbl")->toolTip(), part<QLabel>(form, "ImgLbl")->text());
    }
    // The label sits on the picture's lower-left corner.
    EXPECT_EQ(part<QLabel>(form, "ImgLbl")->x(), 0);
    // The label's bottom edge meets the view's bottom edge, with x at 0.
    EXPECT_EQ(part<QLabel>(form, "ImgLbl")->y() + part<QLabel>(form, "ImgLbl")->height(), part<PictureView>(form, "ImageEn1")->height());
    EXPECT_EQ(part<PictureView>(form, "ImageEn1")->background(), QColor(Qt::black));
}

TEST_F(MediaPanelTest, ClonesMissingAndBrokenPictures) {
    writeImage("snap/parent.png", "PNG");
    writeImage("snap/parent.jpg", "JPG");
    writeImage("snap/only.tif", "TIFF");
    dir.write("snap/broken.jpg", "this is no picture at all");
    dir.write("snap/empty.png", "");
    settings.tif = true;
    form->SettingsFrm->setSettings(settings);
    setRows({{"parent", ""}, {"clone", "parent"}, {"only", ""}, {"broken", ""}, {"empty", ""}});

    // Row 2 is a clone with no pictures of its own, so its parent's files are searched; both
    // parent.jpg and parent.png exist and the JPG wins.
    form->showImage(1, 2);
    EXPECT_EQ(label(), "parent.jpg"); // jpg before png, the parent's file name
    EXPECT_FALSE(part<PictureView>(form, "ImageEn1")->image().isNull());

    form->showImage(1, 3); // .tif is never shown
    EXPECT_TRUE(part<PictureView>(form, "ImageEn1")->image().isNull());
    EXPECT_EQ(label(), "");
    EXPECT_EQ(part<QLabel>(form, "ImgLbl")->toolTip(), QString());
    // With nothing shown, the background goes back to the window's palette colour instead of
    // black.
    EXPECT_EQ(part<PictureView>(form, "ImageEn1")->background(), form->palette().color(QPalette::Window));

    // Row 1 is shown first so the label has to change. broken.jpg holds text and empty.png has no
    // bytes: each is found and named, but no picture results.
    for (int row : {4, 5}) { // found, but nothing to show
        form->showImage(1, 1);
        form->showImage(1, row);
        EXPECT_TRUE(part<PictureView>(form, "ImageEn1")->image().isNull()) << row;
        EXPECT_EQ(label(), row == 4 ? "broken.jpg" : "empty.png");
    }

    // With JPG and PNG switched off, neither of row 1's files is searched any more.
    settings.jpg = settings.png = false;
    form->SettingsFrm->setSettings(settings);
    form->showImage(1, 1);
    EXPECT_TRUE(part<PictureView>(form, "ImageEn1")->image().isNull());
    EXPECT_EQ(label(), "");
}

TEST_F(MediaPanelTest, MameSnapshotFoldersAndZippedPacksShowTheirPictures) {
    // Encodes a width x 3 green PNG in memory; the decoded width tells which file was shown.
    auto pngBytes = [](int width) {
        QImage image(width, 3, QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toStdString();
    };
    // F12 in MAME: snap/<set>/NNNN.png; a cabinet pack: cab.zip instead of a cab folder.
    dir.write("snap/galaga/0000.png", pngBytes(4));
    // Of the two numbered snapshots in the set's folder, 0001 is the one expected to be shown.
    dir.write("snap/galaga/0001.png", pngBytes(5));
    // The mspacman entry holds text and not a picture, to show a match inside the zip that does
    // not decode.
    zarn::test::writeZip(dir.folder() + "cab.zip", {{"galaga.png", pngBytes(6)}, {"mspacman/0002.png", "no picture"}},
                         true);
    setRows({{"galaga", ""}, {"galagao", "galaga"}, {"mspacman", ""}});

    form->showImage(1, 2);
    EXPECT_EQ(label(), "galaga/0001.png"); // the clone shows its parent's newest snapshot
    EXPECT_EQ(part<PictureView>(form, "ImageEn1")->image().width(), 5);
    EXPECT_EQ(part<QLabel>(form, "ImgLbl")->toolTip(), QStringLiteral("galaga/0001.png"));

    // Tab 2 searches the cabinet path. There is no cab folder here, so the picture comes from
    // cab.zip beside it.
    part<QTabBar>(form, "TabControl1")->setCurrentIndex(2);
    EXPECT_EQ(label(), "galaga.png");
    EXPECT_EQ(part<PictureView>(form, "ImageEn1")->image().width(), 6); // decoded from the zip
    form->showImage(1, 3);
    EXPECT_EQ(label(), "mspacman/0002.png"); // found, but it does not decode
    EXPECT_TRUE(part<PictureView>(form, "ImageEn1")->image().isNull());
}

// Tab changes repeat the lookup for the current row, while BioBox is only filled by the grid
// timer.
TEST_F(MediaPanelTest, TabSwitchSearchesTheSameRowAndKeepsBioBox) {
    writeImage("snap/abc.png", "PNG");
    writeImage("cab/abc.jpg", "JPG");
    setRows({{"xyz", ""}, {"abc", ""}});
    form->table().setCell(ColumnIndex("Info"), 2, "Info text");
    form->table().setCell(ColumnIndex("Bio"), 2, "Bio line 1\nBio line 2");
    form->setCurrentRow(2);
    // Called directly to run the delayed lookup without waiting for the timer.
    form->GridTimerTimer();
    EXPECT_EQ(label(), "abc.png");
    // Under the two texts, one line of what MAME says; there is no catalogue to ask here.
    EXPECT_EQ(part<QPlainTextEdit>(form, "BioBox")->toPlainText(), QStringLiteral("Info text\nBio line 1\nBio line 2\n") + kNoCatalogue);

    // Replaces the box's text so the test can show that the tab changes below leave it alone.
    part<QPlainTextEdit>(form, "BioBox")->setPlainText(QStringLiteral("written by someone else"));
    part<QTabBar>(form, "TabControl1")->setCurrentIndex(2);
    EXPECT_EQ(label(), "abc.jpg");
    // Tab 1 has no folder set, so nothing is found and the label empties.
    part<QTabBar>(form, "TabControl1")->setCurrentIndex(1); // no artwork folder
    EXPECT_EQ(label(), "");
    EXPECT_EQ(part<QPlainTextEdit>(form, "BioBox")->toPlainText(), QStringLiteral("written by someone else"));
}

// Several selections in quick succession cause one delayed lookup, and it is for the last row.
TEST_F(MediaPanelTest, BurstOfSelectionsGivesOneLookupForTheLastRow) {
    for (const char* name : {"a", "b", "c", "d"})
        writeImage(std::string("snap/") + name + ".png", "PNG");
    setRows({{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}});
    int ticks = 0;
    // An extra connection that counts the grid timer's timeouts without changing what they do.
    QObject::connect(part<QTimer>(form, "GridTimer"), &QTimer::timeout, form, [&] { ++ticks; });
    for (int row = 1; row <= 4; ++row) {
        form->setCurrentRow(row);
        QCoreApplication::processEvents();
    }
    // The line number in status field 2 follows each selection at once, while the label still
    // shows its blank text because no lookup has run.
    EXPECT_EQ(form->statusText(2), QStringLiteral("Line 4"));
    EXPECT_EQ(label(), "      "); // nothing looked up yet
    // After 250 ms, one tick has handled all four selections and shown row 4's d.png.
    pumpFor(250);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(label(), "d.png");
}

TEST_F(MediaPanelTest, BeforeATableIsReadyOnlyTheLineAndBioBoxFollow) {
    writeImage("snap/a.png", "PNG");
    writeImage("snap/b.png", "PNG");
    setRows({{"a", ""}, {"b", ""}});
    form->table().setCell(ColumnIndex("Info"), 2, "b info");
    // a.png is shown while the table is ready; the flag is cleared only afterwards.
    form->showImage(1, 1);
    form->TableReady = false;
    form->setCurrentRow(2);
    EXPECT_EQ(form->statusText(2), QStringLiteral("Line 2"));
    // The timer still fills BioBox from row 2, but the picture stays a.png.
    form->GridTimerTimer();
    EXPECT_EQ(part<QPlainTextEdit>(form, "BioBox")->toPlainText(), QStringLiteral("b info\n") + kNoCatalogue);
    EXPECT_EQ(label(), "a.png");
    // The row is remembered: once ready, a tab change shows it.
    form->TableReady = true;
    // The tab change runs the lookup for the row selected while the table was not ready.
    form->TabControl1Change();
    EXPECT_EQ(label(), "b.png");
}

TEST_F(MediaPanelTest, HistoryImportFillsBioAndSaves) {
    EXPECT_TRUE(part<QAction>(form, "Readhistorydat1")->isEnabled());
    // One entry for abc, with CRLF line endings.
    settings.history = dir.write("history.dat", "$info=abc,\r\n$bio\r\n\r\nA story.\r\n$end\r\n");
    form->SettingsFrm->setSettings(settings);
    setRows({{"abc", ""}});

    // The first click is answered no: no cell changes and the table data file is not created.
    Dialogs::queueAnswer(false);
    run([&] { form->Readhistorydat1Click(); });
    EXPECT_EQ(form->table().cell(ColumnIndex("Bio"), 1), "");
    EXPECT_EQ(entryKind(ctx.tableDataPath()), EntryKind::Missing);

    // No answer is queued this time and the import runs, so the question counts as answered yes.
    run([&] { form->Readhistorydat1Click(); });
    const QString question = QStringLiteral("Parse HISTORY.DAT file data into table (15-60 seconds)?");
    EXPECT_EQ(shownTexts(), (QStringList{question, question})); // asked once per click, nothing else
    // The entry's header line ends in "]:", then a blank line, then the story without its CR
    // characters.
    EXPECT_TRUE(form->table().cell(ColumnIndex("Bio"), 1).ends_with("]:\n \nA story."));
    EXPECT_EQ(form->statusText(0).toStdString(), "Data saved to " + ctx.tableDataPath());
    EXPECT_EQ(form->cursorKind(), CursorKind::Normal);
    GameTable saved;
    // The table is read back from the file so the saved Bio can be compared with the one in
    // memory.
    LoadTableData(ctx.tableDataPath(), saved);
    EXPECT_EQ(saved.cell(ColumnIndex("Bio"), 1), form->table().cell(ColumnIndex("Bio"), 1));
}

TEST_F(MediaPanelTest, HistoryFileMissingStillSavesTheTable) {
    settings.history = dir.folder() + "gone.dat";
    form->SettingsFrm->setSettings(settings);
    setRows({{"abc", ""}});
    run([&] { form->Readhistorydat1Click(); });
    ASSERT_EQ(shownTexts().size(), 2);
    // The second box gives the configured path followed by the system's error text; the table is
    // saved anyway.
    EXPECT_EQ(shownTexts()[1].toStdString(), settings.history + " No such file or directory");
    EXPECT_EQ(form->statusText(0).toStdString(), "Data saved to " + ctx.tableDataPath());
    EXPECT_EQ(entryKind(ctx.tableDataPath()), EntryKind::File);
}

TEST_F(MediaPanelTest, HistoryImportReadsHistoryXml) {
    std::ifstream fixture(std::string(ZARN_FIXTURES) + "/history.xml", std::ios::binary);
    const std::string xml{std::istreambuf_iterator<char>(fixture), std::istreambuf_iterator<char>()};
    settings.history = dir.write("history.xml", xml);
    form->SettingsFrm->setSettings(settings);
    // puckman is a clone of pacman and has no entry of its own, so row 1 gets pacman's text; dkong
    // in row 4 is not in the file and its "kept" Bio is left as it is.
    setRows({{"puckman", "pacman"}, {"pacman", ""}, {"galaga", ""}, {"dkong", ""}});
    form->table().setCell(ColumnIndex("Bio"), 4, "kept");

    run([&] { form->Readhistorydat1Click(); });
    // Only the question: the file was read without a fault.
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("Parse HISTORY.DAT file data into table (15-60 seconds)?")}));
    const GameTable& t = form->table();
    const int bio = ColumnIndex("Bio");
    // Each imported Bio starts with a line holding a blank, then 37 asterisks and a blank, then
    // the header naming the set.
    EXPECT_TRUE(t.cell(bio, 1).starts_with(" \n" + std::string(37, '*') + " \nhistory.dat info for rom [pacman]:\n \nPac-Man"));
    EXPECT_EQ(t.cell(bio, 2), t.cell(bio, 1));
    // The entry's "&" and angle brackets come out as plain characters in the Bio text.
    EXPECT_NE(t.cell(bio, 2).find("dots & dodge the ghosts: <Blinky>"), std::string::npos);
    EXPECT_TRUE(t.cell(bio, 3).ends_with("rom [galaga]:\n \nGalaga (c) 1981 Namco. \nSequel to Galaxian.\n"));
    EXPECT_EQ(t.cell(bio, 4), "kept");
    EXPECT_EQ(form->statusText(0).toStdString(), "Data saved to " + ctx.tableDataPath());
    EXPECT_EQ(form->cursorKind(), CursorKind::Normal);
    GameTable saved;
    LoadTableData(ctx.tableDataPath(), saved);
    EXPECT_EQ(saved.cell(bio, 2), t.cell(bio, 2));

    // The box shows the selected game's text.
    form->setCurrentRow(3);
    // Selecting row 3 and running the timer puts galaga's imported text into BioBox.
    form->GridTimerTimer();
    EXPECT_TRUE(part<QPlainTextEdit>(form, "BioBox")->toPlainText().contains(QStringLiteral("Sequel to Galaxian.")));
}

TEST_F(MediaPanelTest, DamagedHistoryXmlIsReportedAndTheTableStillSaved) {
    // A .dat name does not stop the file from being read as XML. The second entry's text breaks
    // off before its closing tags.
    settings.history = dir.write("renamed.dat", "<?xml version=\"1.0\"?>\n<history>\n<entry><systems>"
                                                "<system name=\"abc\"/></systems><text>Kept.</text></entry>\n"
                                                "<entry><systems><system name=\"xyz\"/></systems><text>Cut");
    form->SettingsFrm->setSettings(settings);
    setRows({{"abc", ""}, {"xyz", ""}});
    run([&] { form->Readhistorydat1Click(); });
    ASSERT_EQ(shownTexts().size(), 2);
    // The message gives the line and column where reading stopped and how many entries were
    // imported before that point.
    EXPECT_EQ(shownTexts()[1].toStdString(),
              settings.history + ": this history.xml file is damaged at line 4, column 55: Premature end of "
                                 "document. The 1 entry before that point was imported; the rest of the file was not.");
    EXPECT_TRUE(form->table().cell(ColumnIndex("Bio"), 1).ends_with("Kept.\n"));
    // xyz's entry was in the damaged part, so its Bio stays empty.
    EXPECT_EQ(form->table().cell(ColumnIndex("Bio"), 2), "");
    EXPECT_EQ(form->statusText(0).toStdString(), "Data saved to " + ctx.tableDataPath());
    EXPECT_EQ(entryKind(ctx.tableDataPath()), EntryKind::File);
}

TEST_F(MediaPanelTest, NPlayersImportFromTheProgramFolder) {
    EXPECT_TRUE(part<QAction>(form, "Readnplayersini1")->isEnabled());
    setRows({{"abc", ""}, {"xyz", ""}});
    form->table().setCell(ColumnIndex("Players"), 2, "old");

    // With no nplayers.ini in the program folder, a message says so and no cell changes, but the
    // table is still saved.
    run([&] { form->Readnplayersini1Click(); });
    ASSERT_EQ(shownTexts().size(), 2);
    EXPECT_EQ(shownTexts()[0], QStringLiteral("Parse nplayers.ini file data into table (1-10 seconds)?"));
    EXPECT_EQ(shownTexts()[1], QStringLiteral("nplayers.ini not found in current path"));
    EXPECT_EQ(form->table().cell(ColumnIndex("Players"), 2), "old");
    EXPECT_EQ(form->statusText(0).toStdString(), "Data saved to " + ctx.tableDataPath());

    // The key ABC matches the row abc even though the case differs.
    dir.write("program/nplayers.ini", "[NPlayers]\nABC=2P alt\n");
    run([&] { form->Readnplayersini1Click(); });
    EXPECT_EQ(form->table().cell(ColumnIndex("Players"), 1), "2P alt");
    // xyz is not named in the file, so its earlier "old" value is cleared.
    EXPECT_EQ(form->table().cell(ColumnIndex("Players"), 2), "");
    EXPECT_EQ(form->cursorKind(), CursorKind::Normal);
}

// A file naming none of the table's games (here, all its names behind a damaged header) changes
// no cell, says so, and the table is not saved as if it had been imported.
TEST_F(MediaPanelTest, AnNPlayersIniNamingNoGameChangesNothing) {
    setRows({{"abc", ""}, {"xyz", ""}});
    form->table().setCell(ColumnIndex("Players"), 1, "2P sim");
    // The only line naming a game sits under a header that does not match "[NPlayers]".
    dir.write("program/nplayers.ini", "[NPlayer]\nabc=4P alt\n");
    run([&] { form->Readnplayersini1Click(); });
    ASSERT_EQ(shownTexts().size(), 2);
    EXPECT_EQ(shownTexts()[1], QStringLiteral("nplayers.ini names none of the 2 games; nothing changed"));
    EXPECT_EQ(form->table().cell(ColumnIndex("Players"), 1), "2P sim");
    EXPECT_NE(form->statusText(0).toStdString(), "Data saved to " + ctx.tableDataPath());
    // No save happens: the status bar shows a different text and the table data file is never
    // created.
    EXPECT_EQ(entryKind(ctx.tableDataPath()), EntryKind::Missing);
    EXPECT_EQ(form->cursorKind(), CursorKind::Normal);
}
