/*
 * Start-up tests on the plain WindowTest fixture. Each test writes any table or settings file into
 * the program folder, calls startUp, then reads the settings dialog, the table, the status bar and
 * the shown messages. The cases are a first run with no files, a saved table with settings, a
 * corrupt table file, a table file with an overlong cell, a save straight after start-up, and the
 * menus' access keys.
 */
#include "windows/window_fixture.h"

#include "console/console_window.h"
#include "settings/paths_dialog.h"
#include "table/game_table_model.h"
#include "table/table_file.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include <set>

using namespace zarn;

// With no files, the paths equal a default PathSettings, png and jpg are ticked, and AutoExtract
// is off. No message box is shown, column 0 is 18 wide, and Bio and Info are hidden.
TEST_F(WindowTest, FirstRunStartsEmptyWithDefaults) {
    startUp();
    const PathSettings s = form->paths();
    EXPECT_EQ(s, PathSettings());
    EXPECT_TRUE(part<QCheckBox>(w.SettingsFrm, "png")->isChecked());
    EXPECT_TRUE(part<QCheckBox>(w.SettingsFrm, "jpg")->isChecked());
    EXPECT_FALSE(part<QCheckBox>(w.SettingsFrm, "AutoExtract")->isChecked());
    EXPECT_EQ(form->statusText(0), QStringLiteral("Please refresh the gamelist (Game Data menu)"));
    EXPECT_FALSE(form->TableReady);
    EXPECT_TRUE(shownTexts().isEmpty());
    EXPECT_EQ(form->table().columnWidth(0), 18);
    EXPECT_TRUE(part<QTableView>(form, "Grid")->horizontalHeader()->isSectionHidden(ColumnIndex("Bio")));
    EXPECT_TRUE(part<QTableView>(form, "Grid")->horizontalHeader()->isSectionHidden(ColumnIndex("Info")));
}

// A table of three rows keeps its games in rows 1 and 2, so the model shows two rows. The Status
// cell "4" becomes icon 4.
TEST_F(WindowTest, StartUpLoadsTheTableAndSettings) {
    GameTable saved;
    saved.setRowCount(3);
    saved.setCell(ColumnIndex("ROM"), 1, "abc");
    saved.setCell(ColumnIndex("Status"), 1, "4");
    saved.setCell(ColumnIndex("ROM"), 2, "xyz");
    saved.setCell(ColumnIndex("Bio"), 2, "long\nstory");
    WriteTableDataFile(saved, ctx.tableDataPath());
    // The ini file mixes key case and value forms. The assertions fix how each one reads:
    // AUTOEXTRACT=1 and BMP=0x1 read as true, while png=0 and GIF=yes read as false.
    dir.write("program/zarn.ini", "[zarn]\nexecutable = /no/such/mame\nAUTOEXTRACT=1\npng=0\nGIF=yes\nBMP=0x1\n");

    startUp();
    EXPECT_EQ(form->statusText(0), QStringLiteral("Gamelist loaded"));
    EXPECT_TRUE(form->TableReady);
    EXPECT_EQ(form->model().rowCount(), 2);
    EXPECT_EQ(form->table().icon(1), 4);
    EXPECT_EQ(form->table().cell(ColumnIndex("Bio"), 2), "long\nstory");
    const PathSettings s = form->paths();
    EXPECT_EQ(s.executable, "/no/such/mame");
    EXPECT_TRUE(s.autoExtract);
    EXPECT_FALSE(s.png);
    EXPECT_FALSE(s.gif);
    EXPECT_TRUE(s.bmp);
    EXPECT_EQ(form->table().columnWidth(0), 18);
    EXPECT_EQ(form->table().columnWidth(ColumnIndex("Description")), 100);
}

// A first line of "0,0" is reported as corrupt with one box. The table is not ready, but the steps
// after loading still run.
TEST_F(WindowTest, CorruptTableFileIsReportedAndStartUpGoesOn) {
    dir.write("program/zarn_data.dat", "0,0\r\n");
    startUp();
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(shownTexts()[0].toStdString().rfind("File contains no data or corrupt file " + ctx.tableDataPath() + ".", 0),
              0u)
        << shownTexts()[0].toStdString();
    EXPECT_FALSE(form->TableReady);
    // The later steps ran: Bio and Info are hidden.
    EXPECT_TRUE(part<QTableView>(form, "Grid")->horizontalHeader()->isSectionHidden(ColumnIndex("Bio")));
}

TEST_F(WindowTest, OverlongCellsInTheTableFileAreCutAndReported) {
    const std::string over(kMaxCellLength + 1, 'o');
    // The first line gives columns and rows, and each later line is column,row,text. Column 14,
    // row 1 holds one character over kMaxCellLength.
    dir.write("program/zarn_data.dat", "16,3\r\n1,1,abc\r\n14,1," + over + "\r\n1,2,xyz\r\n");
    startUp();
    const std::string message = CutCellsMessage(ctx.tableDataPath(), 1);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_EQ(shownTexts()[0].toStdString(), message);
    EXPECT_TRUE(w.ConsoleFrm->lines().contains(QString::fromStdString(message)));
    // The rest of the file and the start-up are as usual.
    EXPECT_TRUE(form->TableReady);
    // That overlong cell is in the Bio column and is cut to the limit. The rest of the file loads
    // as usual.
    EXPECT_EQ(form->table().cell(ColumnIndex("Bio"), 1), over.substr(0, kMaxCellLength));
    EXPECT_EQ(form->table().cell(ColumnIndex("ROM"), 2), "xyz");
}

// Saving right after a first run writes a two-row table whose first cell is the Status heading.
TEST_F(WindowTest, SaveTableDataNowWritesTheFile) {
    startUp();
    form->SaveTableDataNow1Click();
    const std::string expected = "Data saved to " + ctx.tableDataPath();
    EXPECT_EQ(form->statusText(0).toStdString(), expected);
    GameTable loaded;
    LoadTableData(ctx.tableDataPath(), loaded);
    EXPECT_EQ(loaded.rowCount(), 2);
    EXPECT_EQ(loaded.cell(0, 0), "Status");
}

namespace {

// The letter after the '&' of a caption, in upper case; 0 when it has none ("&&" is a plain "&").
QChar accessKey(const QString& caption) {
    // The loop stops one short of the end, since an '&' needs a following letter, so a trailing
    // '&' gives no key. For "Save && &Load", the pair at 5 and 6 is skipped by the extra ++i, and
    // the '&' at 8 yields 'L'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

} // namespace

// Every menu and every item has an access key of its own within its menu: a key shared by two
// does nothing but move between them, and Alt with a letter no menu owns falls through to the
// control that has the focus (the Category list jumped to "Rhythm").
TEST_F(WindowTest, EveryMenuAndItemHasAnAccessKeyOfItsOwn) {
    // Keys are compared in upper case, so "&a" and "&A" count as shared. Separators have no
    // caption and are skipped. SCOPED_TRACE names the caption that fails.
    startUp();
    std::set<QChar> menus;
    for (QAction* menuAction : form->menuBar()->actions()) {
        SCOPED_TRACE(menuAction->text().toStdString());
        const QChar key = accessKey(menuAction->text());
        EXPECT_FALSE(key.isNull());
        EXPECT_TRUE(menus.insert(key).second) << "shared key " << QString(key).toStdString();
        std::set<QChar> items;
        for (QAction* item : menuAction->menu()->actions()) {
            if (item->isSeparator())
                continue;
            SCOPED_TRACE(item->text().toStdString());
            const QChar itemKey = accessKey(item->text());
            EXPECT_FALSE(itemKey.isNull());
            EXPECT_TRUE(items.insert(itemKey).second) << "shared key " << QString(itemKey).toStdString();
        }
    }
    // The menu bar holds exactly six menus.
    EXPECT_EQ(menus.size(), 6u);
}
