/*
 * Drives the main window's table tools with real key, mouse and action events, then checks the
 * results: text search and its row highlight, sorting by header clicks with one or more keys,
 * header gestures that must not sort, the fixed Status column, stretching of the last shown
 * column, column widths saved by position, and game-list export. Each test first writes a game
 * table file through startWith, which starts the program and shows the window. It then reads back
 * table cells, the header's sort keys, status texts or exported files. Header gestures are placed
 * from section geometry, so they follow column moves and resizes.
 */
#include "windows/window_fixture.h"

#include "table/game_table_model.h"
#include "app/application.h"
#include "settings/ini_file.h"
#include "table/table_file.h"
#include "tools/game_header_view.h"
#include "tools/search_highlight.h"
#include "tools/table_tools.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSplitter>
#include <QTableView>
#include <QKeyEvent>

#include <fstream>
#include <sstream>

using namespace zarn;

namespace {

// Column numbers are looked up by header name, so setup and assertions address the same columns.
const int kStatus = ColumnIndex("Status"), kRom = ColumnIndex("ROM"), kDesc = ColumnIndex("Description"),
          kPlayed = ColumnIndex("Played"), kBio = ColumnIndex("Bio");

// One game's cells as startWith writes them; the Bio cell is built from rom.
struct Game {
    std::string status, rom, description, played;
};

// A key typed into a widget the way the system delivers it (through the application).
void keyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Press and release are both sent with sendEvent, which is synchronous, so the window has
    // handled the key by the time keyClick returns.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

// Binary mode keeps the CRLF line ends that the export checks search for. A file that cannot be
// opened yields an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fixture must call startWith before any helper below, because they all use header, which
// startWith sets.
class TableToolsTest : public WindowTest {
protected:
    // Saves the games as the table data file, starts up and shows the window.
    void startWith(const std::vector<Game>& games) {
        GameTable saved;
        // Games fill rows 1 to n and row 0 is never written, so five games give a row count of
        // six.
        saved.setRowCount(static_cast<int>(games.size()) + 1);
        for (size_t i = 0; i < games.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            saved.setCell(kStatus, r, games[i].status);
            saved.setCell(kRom, r, games[i].rom);
            saved.setCell(kDesc, r, games[i].description);
            saved.setCell(kPlayed, r, games[i].played);
            // Bio is derived from the ROM so that a test can check that Bio moves with its row
            // when the table is sorted.
            saved.setCell(kBio, r, "bio of " + games[i].rom);
        }
        // The file must be written before startUp so that start-up loads these games.
        WriteTableDataFile(saved, ctx.tableDataPath());
        startUp();
        form->resize(1000, 600);
        form->show();
        QApplication::processEvents();
        header = form->tools().header();
    }

    // Reads ROM cells in table order from row 1 on, which shows the order a sort produced.
    std::vector<std::string> roms() const {
        std::vector<std::string> out;
        for (int r = 1; r < form->table().rowCount(); ++r)
            out.push_back(form->table().cell(kRom, r));
        return out;
    }

    // The middle of a column's header cell, in header coordinates.
    QPoint middleOf(int logical) const {
        // The x coordinate is the section's viewport start plus half its width, and y is half the
        // header height. It is looked up by logical index, so the point follows a column after it
        // is moved.
        return {header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2, header->height() / 2};
    }

    void mouse(QEvent::Type type, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Press and move events report the left button as held; a release reports no button held.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, header->viewport()->mapToGlobal(pos), Qt::LeftButton, buttons, modifiers);
        // Events go to the header's viewport, which is the widget a QHeaderView receives its mouse
        // input through.
        QApplication::sendEvent(header->viewport(), &event);
    }
    void click(QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, pos, modifiers);
        mouse(QEvent::MouseButtonRelease, pos, modifiers);
    }
    // The pointer moves in ten equal steps; for example, going from x=100 to x=200 gives moves at
    // 110, 120 and so on up to 200.
    void drag(QPoint from, QPoint to) {
        mouse(QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 10; ++step)
            mouse(QEvent::MouseMove, from + (to - from) * step / 10);
        mouse(QEvent::MouseButtonRelease, to);
    }

    GameHeaderView* header = nullptr;
};

// These values give a different order for each sort key. Played holds numbers and one empty cell,
// descriptions mix upper and lower case, and "xyz" appears in the ROM of row 4 and the description
// of row 5.
const std::vector<Game> kGames = {
    {"0", "zaxxon", "Zaxxon", "10"},
    {"4", "pacman", "Pac-Man", "9"},
    {"", "apple", "apple Panic", ""},
    {"1", "xyzzy", "Adventure", "100"},
    {"3", "racer", "XYZ Racing", "2"},
};

} // namespace

TEST_F(TableToolsTest, SearchFromTheBeginningHighlightsAndNextGoesOn) {
    startWith(kGames);
    EXPECT_TRUE(part<QAction>(form, "FindBtn")->isEnabled());
    part<QLineEdit>(form, "FindBox")->setText(QStringLiteral("xyz"));
    keyClick(part<QLineEdit>(form, "FindBox"), Qt::Key_Return);
    EXPECT_EQ(form->statusText(0), QStringLiteral("Text found on row 4"));
    EXPECT_EQ(form->currentRow(), 4);
    // Model rows are table rows minus one, so model row 3 is table row 4, the xyzzy game.
    EXPECT_TRUE(part<QTableView>(form, "Grid")->selectionModel()->isRowSelected(3, {}));
    // The highlight marks the text in every shown cell of the row; the cells keep their texts.
    SearchHighlightDelegate* marks = form->tools().highlight();
    using Ranges = std::vector<std::pair<int, int>>;
    EXPECT_EQ(marks->ranges(form->model().index(3, kRom)), (Ranges{{0, 3}}));
    // "Adventure" does not contain the text, and row 5 is not the highlighted row, so both give no
    // ranges.
    EXPECT_EQ(marks->ranges(form->model().index(3, kDesc)), Ranges{});
    EXPECT_EQ(marks->ranges(form->model().index(4, kDesc)), Ranges{});
    EXPECT_EQ(form->table().cell(kRom, 4), "xyzzy");

    // F3 with a modifier goes on from the current row; the ROM column is done, so the
    // description of row 5 is found. No highlight then.
    keyClick(part<QTableView>(form, "Grid"), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(form->statusText(0), QStringLiteral("Text found on row 5"));
    EXPECT_EQ(form->currentRow(), 5);
    // A value of -1 means that no row is highlighted.
    EXPECT_EQ(marks->highlightedRow(), -1);

    // Find Next on the last row: nothing, the row stays.
    part<QAction>(form, "FindNextBtn")->trigger();
    EXPECT_EQ(form->statusText(0), QStringLiteral("Text not found"));
    EXPECT_EQ(form->currentRow(), 5);

    // Find Previous from row 5 goes back to the match on row 4.
    part<QAction>(form, "FindPrevBtn")->trigger();
    EXPECT_EQ(form->currentRow(), 4);
    form->setCurrentRow(1);
    // Nothing matches before row 1, so the search fails and the current row does not move.
    part<QAction>(form, "FindPrevBtn")->trigger();
    EXPECT_EQ(form->statusText(0), QStringLiteral("Text not found"));
    EXPECT_EQ(form->currentRow(), 1);
}

TEST_F(TableToolsTest, SearchWithoutMatchStillHighlightsTheCurrentRow) {
    startWith(kGames);
    form->setCurrentRow(2);
    part<QLineEdit>(form, "FindBox")->setText(QStringLiteral("9"));
    part<QAction>(form, "FindBtn")->trigger();
    EXPECT_EQ(form->statusText(0), QStringLiteral("Text not found"));
    EXPECT_EQ(form->currentRow(), 2);
    // Model row 1 is table row 2, pacman, whose Played cell is "9". The mark is placed there even
    // though the search reports no match.
    EXPECT_EQ(form->tools().highlight()->ranges(form->model().index(1, kPlayed)),
              (std::vector<std::pair<int, int>>{{0, 1}}));
    // Moving to another row drops the mark.
    form->setCurrentRow(3);
    EXPECT_EQ(form->tools().highlight()->highlightedRow(), -1);
}

TEST_F(TableToolsTest, HeaderClicksSortAscendingDescendingAscending) {
    startWith(kGames);
    form->setCurrentRow(2);
    const std::string selected = form->table().cell(kRom, 2);
    // The first click sorts ascending; the second, at 173, sorts descending; the third, at 175,
    // sorts ascending again.
    click(middleOf(kRom));
    EXPECT_EQ(roms(), (std::vector<std::string>{"apple", "pacman", "racer", "xyzzy", "zaxxon"}));
    // The selected game stays selected wherever the sort puts it.
    ASSERT_GT(form->currentRow(), 0);
    EXPECT_EQ(form->table().cell(kRom, form->currentRow()), selected);
    // The false flag goes with ascending order; the test at 198 shows true after the sort was
    // flipped to descending.
    EXPECT_EQ(header->sortKeys(), (SortKeyList{{kRom, false}}));
    click(middleOf(kRom));
    EXPECT_EQ(roms(), (std::vector<std::string>{"zaxxon", "xyzzy", "racer", "pacman", "apple"}));
    click(middleOf(kRom));
    EXPECT_EQ(roms(), (std::vector<std::string>{"apple", "pacman", "racer", "xyzzy", "zaxxon"}));
    EXPECT_EQ(form->cursorKind(), CursorKind::Normal);

    // Played sorts as numbers, empty first; Bio and icons go with their rows.
    click(middleOf(kPlayed));
    // The order is numeric: "" (apple), 2, 9, 10, 100. As text, the order would be 10, 100, 2, 9.
    EXPECT_EQ(roms(), (std::vector<std::string>{"apple", "racer", "pacman", "zaxxon", "xyzzy"}));
    EXPECT_EQ(form->table().cell(kBio, 3), "bio of pacman");
    // Row 3 is now pacman, whose Status was "4". Apple, with an empty Status, is on row 1 and has
    // no icon.
    EXPECT_EQ(form->table().icon(3), 4);
    EXPECT_EQ(form->table().icon(1), kNoIcon);

    // Description as text: upper case first.
    click(middleOf(kDesc));
    // Capitals sort before lower case, so "apple Panic" comes after "Zaxxon".
    EXPECT_EQ(roms(), (std::vector<std::string>{"xyzzy", "pacman", "racer", "zaxxon", "apple"}));
}

TEST_F(TableToolsTest, ShiftClickAddsASecondKey) {
    startWith({{"4", "b", "B", "1"}, {"0", "a", "A", "2"}, {"4", "c", "C", "3"}, {"0", "d", "D", "4"}});
    click(middleOf(kStatus));
    click(middleOf(kDesc), Qt::ShiftModifier);
    // Status groups rows 0 (a, d) and 4 (b, c), and Description orders each group ascending.
    EXPECT_EQ(roms(), (std::vector<std::string>{"a", "d", "b", "c"}));
    click(middleOf(kDesc), Qt::ShiftModifier);
    // A second Shift-click flips only the Description key, so each Status group is reversed within
    // itself.
    EXPECT_EQ(roms(), (std::vector<std::string>{"d", "a", "c", "b"}));
    EXPECT_EQ(header->sortKeys(), (SortKeyList{{kStatus, false}, {kDesc, true}}));
    // A plain click replaces every key with this column alone, sorted ascending.
    click(middleOf(kDesc));
    EXPECT_EQ(header->sortKeys(), (SortKeyList{{kDesc, false}}));
    EXPECT_EQ(roms(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(TableToolsTest, ClicksThatDoNotSort) {
    startWith(kGames);
    const auto before = roms();
    // Within 4 pixels of a border.
    const int left = header->sectionViewportPosition(kRom);
    // The point 2 pixels inside the section's left and right edges is within the 4-pixel border
    // zone.
    click({left + 2, header->height() / 2});
    click({left + header->sectionSize(kRom) - 2, header->height() / 2});
    // Released outside the header.
    mouse(QEvent::MouseButtonPress, middleOf(kRom));
    // The release lands 20 pixels below the header, outside it.
    mouse(QEvent::MouseButtonRelease, {middleOf(kRom).x(), header->height() + 20});
    EXPECT_EQ(roms(), before);
    EXPECT_TRUE(header->sortKeys().empty());
}

TEST_F(TableToolsTest, OneDataRowDoesNotSort) {
    startWith({{"0", "only", "Only", "1"}});
    click(middleOf(kRom));
    // With one data row, even the sort key is not recorded.
    EXPECT_TRUE(header->sortKeys().empty());
}

TEST_F(TableToolsTest, StatusNeitherMovesNorResizesOthersDo) {
    startWith(kGames);
    EXPECT_FALSE(header->GridColumnMove(kStatus));
    EXPECT_FALSE(header->GridColumnSize(kStatus));
    EXPECT_TRUE(header->GridColumnMove(kRom));
    // Dragging the Status header does nothing and sorts nothing.
    drag(middleOf(kStatus), middleOf(kDesc));
    EXPECT_EQ(header->visualIndex(kStatus), 0);
    // Dragging its right border does not resize it.
    const int border = header->sectionViewportPosition(kStatus) + header->sectionSize(kStatus) - 1;
    drag({border, 5}, {border + 60, 5});
    // Status keeps its width of 18 pixels after the drag.
    EXPECT_EQ(header->sectionSize(kStatus), 18);
    // Another column may go in front of Status; a drag is no click, so nothing sorts.
    drag(middleOf(kDesc), {2, header->height() / 2});
    EXPECT_EQ(header->visualIndex(kDesc), 0);
    EXPECT_EQ(header->visualIndex(kStatus), 1);
    EXPECT_TRUE(header->sortKeys().empty());
}

TEST_F(TableToolsTest, LastShownColumnStretches) {
    startWith(kGames);
    const auto shown = form->tools().shownColumnsInDisplayOrder();
    // Fourteen columns are shown; Bio is not one of them, as the export test also shows.
    ASSERT_EQ(shown.size(), 14u);
    auto total = [&] {
        int sum = 0;
        for (int c : shown)
            sum += header->sectionSize(c);
        return sum;
    };
    // The loaded layout is wider than the grid: the last column has the default width.
    ASSERT_GT(total() - header->sectionSize(shown.back()), part<QTableView>(form, "Grid")->viewport()->width());
    EXPECT_EQ(header->sectionSize(shown.back()), 64);
    // Narrow columns leave room, which the last one takes, less one pixel.
    for (size_t i = 1; i + 1 < shown.size(); ++i)
        header->resizeSection(shown[i], 20);
    EXPECT_EQ(total(), part<QTableView>(form, "Grid")->viewport()->width() - 1);
    // A wider table, a moved column: still filled.
    part<QSplitter>(form, "Splitter1")->setSizes({700, 300});
    QApplication::processEvents();
    EXPECT_GT(part<QTableView>(form, "Grid")->viewport()->width(), 600);
    EXPECT_EQ(total(), part<QTableView>(form, "Grid")->viewport()->width() - 1);
    // After this move a different column is last, and it must fill the remaining room.
    header->moveSection(header->visualIndex(shown.back()), 3);
    EXPECT_EQ(total(), part<QTableView>(form, "Grid")->viewport()->width() - 1);
    // When the others are wider than the table, the last gets the default width.
    header->resizeSection(kDesc, 3000);
    // The last column is looked up again because the move changed which column comes last.
    EXPECT_EQ(header->sectionSize(form->tools().shownColumnsInDisplayOrder().back()), 64);
}

TEST_F(TableToolsTest, ColumnSizesSavedByPositionAndLoadedAtStart) {
    startWith(kGames);
    EXPECT_TRUE(part<QAction>(form, "SaveColumnSizes1")->isEnabled());
    header->resizeSection(kRom, 77);
    header->moveSection(header->visualIndex(kDesc), 1); // Description now at position 1, ROM at 2
    form->SaveColumnSizes1Click();
    IniFile ini(ctx.columnSizesPath());
    // Keys are Col plus the display position; Status is at position 0 with 18 pixels.
    EXPECT_EQ(ini.readInteger("COLUMNSIZES", "Col0", -1), 18);
    EXPECT_EQ(ini.readInteger("COLUMNSIZES", "Col1", -1), header->sectionSize(kDesc));
    EXPECT_EQ(ini.readInteger("COLUMNSIZES", "Col2", -1), 77);
    EXPECT_EQ(ini.readInteger("COLUMNSIZES", "Col13", -1), header->sectionSize(ColumnIndex("Rom Of")));
    // The fourteen shown columns take Col0 to Col13, so there is no Col14.
    EXPECT_EQ(ini.read("COLUMNSIZES", "Col14"), std::nullopt);

    // The next start gives each saved width to whatever stands at that position: columns are
    // back in design order, so ROM (position 1) gets Description's width, Description 77.
    const int descWidth = header->sectionSize(kDesc);
    IniFile edit(ctx.columnSizesPath());
    // A blank value for Col5 must be written before the second window is built, which then reads
    // it at 292.
    edit.write("COLUMNSIZES", "Col5", "");
    edit.save();
    // The second window set shares the same context. Its form is deleted by hand at 297, because
    // the fixture deletes only its own form.
    AppWindows next = createAppWindows(ctx);
    runHandler([&] { next.Form1->FormShow(); });
    EXPECT_EQ(next.Form1->table().columnWidth(kRom), descWidth);
    EXPECT_EQ(next.Form1->table().columnWidth(kDesc), 77);
    EXPECT_EQ(next.Form1->table().columnWidth(5), 64); // no number: the default
    EXPECT_EQ(next.Form1->table().columnWidth(kStatus), 18);
    delete next.Form1;
}

TEST_F(TableToolsTest, ExportFollowsSortMovesAndTheChosenType) {
    startWith(kGames);
    click(middleOf(kRom));
    header->moveSection(header->visualIndex(kPlayed), 0);
    const std::string base = dir.folder() + "games.html";
    // The dialog answer is queued before triggering. The name ends in .html but the text type is
    // chosen, so the file written is games.html.txt.
    Dialogs::queueSaveFileName(QString::fromStdString(base), QStringLiteral("ascii text (*.txt)"));
    part<QAction>(form, "ExportGamelist1")->trigger();
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Extract Game Data")));
    const std::string text = readFile(base + ".txt");
    ASSERT_FALSE(text.empty());
    // Played first, then Status, ROM, Description ...; rows sorted by ROM.
    EXPECT_EQ(text.substr(0, text.find("\r\n")).substr(0, 21), "Played Status ROM    ");
    // Apple's Played and Status cells are empty. They fill 7 + 7 = 14 characters, so its line
    // begins with 14 spaces and then the ROM.
    EXPECT_NE(text.find("\r\n              apple  "), std::string::npos);
    EXPECT_LT(text.find("apple"), text.find("pacman"));
    // No Bio text appears in the export.
    EXPECT_EQ(text.find("bio of"), std::string::npos);

    Dialogs::queueSaveFileName(QString::fromStdString(base), QStringLiteral("html (*.html)"));
    part<QAction>(form, "ExportGamelist1")->trigger();
    const std::string html = readFile(base + ".html");
    // Odd rows take the grid's AlternateBase color, written as upper-case hex without the '#'.
    const std::string odd = part<QTableView>(form, "Grid")->palette().color(QPalette::AlternateBase).name().mid(1).toUpper().toStdString();
    EXPECT_NE(html.find("<td nowrap bgcolor=\"#" + odd + "\"><font color=\"#"), std::string::npos);
    EXPECT_LT(html.find(">apple<"), html.find(">pacman<"));

    Dialogs::queueSaveFileName(QString::fromStdString(base), QStringLiteral("xls (*.xls)"));
    part<QAction>(form, "ExportGamelist1")->trigger();
    // The xls file is checked only by its first four bytes.
    EXPECT_EQ(readFile(base + ".xls").substr(0, 4), std::string("\xD0\xCF\x11\xE0", 4));
    EXPECT_EQ(form->cursorKind(), CursorKind::Normal);

    // Cancelled: nothing happens.
    part<QAction>(form, "ExportGamelist1")->trigger();
}

TEST_F(TableToolsTest, ExportAsksBeforeReplacingAFile) {
    startWith(kGames);
    const std::string base = dir.folder() + "games";
    const std::string kept = dir.write("games.html", "an earlier export");
    // No: the file stays as it was.
    Dialogs::queueSaveFileName(QString::fromStdString(base), QStringLiteral("html (*.html)"));
    // The queued answer declines the question about replacing the file.
    Dialogs::queueAnswer(false);
    // The handler goes through run, so any error it raises becomes a shown message, as an event
    // would make it.
    run([&] { form->ExportGamelist1Click(); });
    EXPECT_TRUE(shownTexts().contains(QString::fromStdString(kept + " already exists.\nDo you want to replace it?")));
    EXPECT_EQ(readFile(kept), "an earlier export");
    // Yes: replaced by the export.
    Dialogs::queueSaveFileName(QString::fromStdString(base), QStringLiteral("html (*.html)"));
    Dialogs::queueAnswer(true);
    run([&] { form->ExportGamelist1Click(); });
    // After the yes answer, the earlier text has been replaced by the exported table.
    EXPECT_NE(readFile(kept).find(">apple<"), std::string::npos);
}

TEST_F(TableToolsTest, ExportToAMissingFolderShowsTheError) {
    startWith(kGames);
    const std::string base = dir.folder() + "missing/games";
    Dialogs::queueSaveFileName(QString::fromStdString(base), QStringLiteral("html (*.html)"));
    run([&] { form->ExportGamelist1Click(); });
    // The message gives the full path, including the .html added for the chosen type.
    EXPECT_TRUE(shownTexts().contains(QString::fromStdString("Cannot Create file " + base + ".html")));
}
