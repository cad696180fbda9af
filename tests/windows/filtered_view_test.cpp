/*
 * Tests how the main form's grid shows a filtered, reordered view of the game table while every
 * form call still names games by table row. The fixture's startWith writes a table data file with
 * games at rows 1 to n and an empty row after them, starts the form, then sizes and shows it so
 * layout-dependent checks have settled widgets. Filters are changed in three ways: through the
 * ViewFilters struct, through the view menu and bar widgets, or by simulated keys. Each test then
 * reads visibleGames() (table rows in view order), the count label, the status bar or files on
 * disk. Persistence tests save state, build a second AppWindows from the same context, run its
 * FormShow and check what it restored.
 */
#include "windows/window_fixture.h"

#include "app/application.h"
#include "settings/favourites.h"
#include "settings/ini_file.h"
#include "table/game_table_model.h"
#include "table/table_file.h"
#include "tools/game_filter_proxy.h"
#include "tools/view_bar.h"
#include "tools/view_menu.h"

#include <QComboBox>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QSplitter>
#include <QTableView>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace zarn;

namespace {

// Column indexes are looked up by header name once and shared by the fixture and the tests for
// reading and writing cells.
const int kStatus = ColumnIndex("Status"), kRom = ColumnIndex("ROM"), kDesc = ColumnIndex("Description");

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, so content
// comparisons against it fail instead of throwing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds a saved table of five games and small helpers that steer the form's view and read back its
// selection.
class FilteredViewTest : public WindowTest {
protected:
    // Saves the games (ROM, Description) and the empty row an import appends, then starts up.
    // Statuses and Clone Of cells, when given, go to the games in order.
    void startWith(const std::vector<std::pair<std::string, std::string>>& games,
                   const std::vector<std::string>& statuses = {}, const std::vector<std::string>& clones = {},
                   const std::vector<std::string>& categories = {}) {
        // Row 0 is left untouched, games go to rows 1 to n and row n+1 stays empty; for the five
        // games that makes 7 rows, as the first test asserts.
        GameTable saved;
        saved.setRowCount(static_cast<int>(games.size()) + 2);
        for (size_t i = 0; i < games.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            // Every game gets a status cell, blank when the list is shorter; Clone Of and Category
            // cells are written only when a value is given.
            saved.setCell(kStatus, r, i < statuses.size() ? statuses[i] : "");
            if (i < clones.size())
                saved.setCell(ColumnIndex("Clone Of"), r, clones[i]);
            if (i < categories.size())
                saved.setCell(ColumnIndex("Category"), r, categories[i]);
            saved.setCell(kRom, r, games[i].first);
            saved.setCell(kDesc, r, games[i].second);
        }
        // The file is written before startUp so the form loads it as its saved data.
        WriteTableDataFile(saved, ctx.tableDataPath());
        startUp();
        // A fixed size, then showing and processing events, lets layout and splitter sizes settle
        // before tests measure them.
        form->resize(1000, 600);
        form->show();
        QApplication::processEvents();
    }

    // Copies the current filters and replaces only the text, so menu and list filters already set
    // stay in force.
    void filterText(const char* text) {
        ViewFilters filters = form->view().filters();
        filters.text = text;
        form->view().setFilters(filters);
    }

    // currentGame is a table row; a row of 0 or below is treated as no selection and gives an
    // empty string.
    std::string currentRom() {
        const int row = form->currentGame();
        return row > 0 ? form->table().cell(kRom, row) : std::string();
    }

    // Row 1 pacman ... row 5 galaga.
    const std::vector<std::pair<std::string, std::string>> games = {
        {"pacman", "Pac-Man"},       {"galaga", "Galaga"},      {"mspacman", "Ms. Pac-Man"},
        {"dkong", "Donkey Kong"},    {"pacland", "Pac-Land"},
    };
};

} // namespace

// The trailing empty row 6 must be absent from the grid's model (5 rows, not 6) and refuse
// selection.
TEST_F(FilteredViewTest, TheEmptyRowAnImportAppendsIsNeverShown) {
    startWith(games);
    ASSERT_EQ(form->table().rowCount(), 7);
    EXPECT_EQ(part<QTableView>(form, "Grid")->model()->rowCount(), 5);
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{1, 2, 3, 4, 5}));
    form->selectGame(6);
    EXPECT_NE(form->currentGame(), 6);
}

// The window has to be active, or focus checks after key clicks would not be meaningful.
TEST_F(FilteredViewTest, DownInTheFilterBoxGoesToTheBestMatch) {
    startWith(games);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QLineEdit* box = form->viewBar().filterBox();
    form->viewBar().focusFilter();
    QTest::keyClicks(box, QStringLiteral("pacland"));
    // Down moves from the box into the grid and selects the best match; "pacland" matches only
    // Pac-Land.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(currentRom(), "pacland");
    EXPECT_TRUE(part<QTableView>(form, "Grid")->hasFocus());
    // Nothing shown: the grid takes the focus all the same, and no game is chosen.
    form->viewBar().focusFilter();
    // Text that no game matches leaves the view empty, yet Down still hands focus to the grid.
    QTest::keyClicks(box, QStringLiteral("zzz"));
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_TRUE(part<QTableView>(form, "Grid")->hasFocus());
}

// selectGame and visibleGames speak in table rows, while the grid's currentIndex is a view row:
// with "pac" the view is 1, 5, 3, so table row 3 sits at view row 2.
TEST_F(FilteredViewTest, GamesAreSpokenOfByTableRowWhateverTheirPlaceInTheView) {
    startWith(games);
    filterText("pac");
    // pacman and pacland start with the text, so they come before Ms. Pac-Man.
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{1, 5, 3}));
    form->selectGame(3);
    EXPECT_EQ(part<QTableView>(form, "Grid")->currentIndex().row(), 2);
    EXPECT_EQ(currentRom(), "mspacman");
    // A hidden game cannot be selected; the selection stays where it was.
    form->selectGame(2);
    EXPECT_EQ(currentRom(), "mspacman");
    // Widening the view keeps the selected game, now at another view row.
    filterText("");
    EXPECT_EQ(currentRom(), "mspacman");
    EXPECT_EQ(part<QTableView>(form, "Grid")->currentIndex().row(), 2);
}

// Find walks the view, not the table: with view 1, 5, 3 it finds pacman, then pacland, then
// mspacman, then reports not found and keeps the selection; Previous goes back to pacland.
TEST_F(FilteredViewTest, FindSearchesOnlyTheShownGamesInViewOrder) {
    startWith(games);
    filterText("pac");
    // "a" is in every ROM shown; the view's second row is pacland (it starts with the filter
    // text), the table's second is galaga.
    part<QLineEdit>(form, "FindBox")->setText(QStringLiteral("a"));
    part<QAction>(form, "FindBtn")->trigger();
    EXPECT_EQ(currentRom(), "pacman");
    part<QAction>(form, "FindNextBtn")->trigger();
    // The reported row counts view rows from 1: pacland is second in the view though it is table
    // row 5.
    EXPECT_EQ(form->statusText(0), QStringLiteral("Text found on row 2"));
    EXPECT_EQ(currentRom(), "pacland");
    part<QAction>(form, "FindNextBtn")->trigger();
    EXPECT_EQ(currentRom(), "mspacman");
    part<QAction>(form, "FindNextBtn")->trigger();
    EXPECT_EQ(form->statusText(0), QStringLiteral("Text not found"));
    EXPECT_EQ(currentRom(), "mspacman");
    part<QAction>(form, "FindPrevBtn")->trigger();
    EXPECT_EQ(currentRom(), "pacland");
    // A game the filter hides is not found.
    part<QLineEdit>(form, "FindBox")->setText(QStringLiteral("galaga"));
    part<QAction>(form, "FindBtn")->trigger();
    EXPECT_EQ(form->statusText(0), QStringLiteral("Text not found"));
}

TEST_F(FilteredViewTest, ExportWritesTheShownGamesInViewOrder) {
    startWith(games);
    filterText("pac");
    const std::string base = dir.folder() + "shown";
    // The name is queued without extension; the chosen ascii text filter makes the file land at
    // base plus ".txt", which is what is read back.
    Dialogs::queueSaveFileName(QString::fromStdString(base), QStringLiteral("ascii text (*.txt)"));
    part<QAction>(form, "ExportGamelist1")->trigger();
    const std::string text = readFile(base + ".txt");
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find("pacman"), std::string::npos);
    EXPECT_NE(text.find("mspacman"), std::string::npos);
    EXPECT_NE(text.find("pacland"), std::string::npos);
    EXPECT_EQ(text.find("galaga"), std::string::npos);
    EXPECT_EQ(text.find("dkong"), std::string::npos);
    // Header plus three games, no line for the empty row.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
}

TEST_F(FilteredViewTest, TheFilterBoxNarrowsAsOneTypesAndEscapeClearsIt) {
    startWith(games);
    QLabel* count = form->viewBar().countLabel();
    QLineEdit* box = form->viewBar().filterBox();
    EXPECT_EQ(count->text(), QStringLiteral("5 games"));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    part<QTableView>(form, "Grid")->setFocus();
    // Ctrl+F on the form, while the grid has focus, must move focus to the filter box.
    QTest::keyClick(form, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(box->hasFocus());
    // Each key narrows: "m" matches Ms. Pac-Man and Pac-Man's "Man", "ms" Ms. Pac-Man alone; the set
    // name that starts with it comes first.
    QTest::keyClicks(box, QStringLiteral("m"));
    // "m" starts mspacman's ROM and is in Pac-Man's description, so both show; the ROM that starts
    // with the text comes first, giving 3 then 1.
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{3, 1}));
    EXPECT_EQ(count->text(), QStringLiteral("2 of 5 games"));
    QTest::keyClicks(box, QStringLiteral("s"));
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{3}));
    EXPECT_EQ(count->text(), QStringLiteral("1 of 5 games"));
    // The text becomes "ms kong", which no game matches; the label still shows the total as "0 of
    // 5 games".
    QTest::keyClicks(box, QStringLiteral(" kong"));
    EXPECT_TRUE(form->visibleGames().empty());
    EXPECT_EQ(count->text(), QStringLiteral("0 of 5 games"));

    // Escape clears the text, shows all games again with the plain count and returns focus to the
    // grid.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(form->visibleGames().size(), 5u);
    EXPECT_EQ(count->text(), QStringLiteral("5 games"));
    EXPECT_TRUE(part<QTableView>(form, "Grid")->hasFocus());
}

TEST_F(FilteredViewTest, ViewMenuFiltersCombineAndClearFiltersEndsThemAll) {
    // pacman has its ROMs, galaga is incomplete, mspacman is a clone found, dkong missing, pacland found.
    startWith(games, {"0", "4", "3", "1", "0"}, {"", "", "pacman", "", ""});
    // With these statuses Available only keeps rows 1, 3 and 5; Hide clones then drops mspacman,
    // the only game with Clone Of set.
    ViewMenu& menu = form->viewMenu();
    // No catalogue: the filters needing its flags are disabled and say why.
    for (QAction* needsFlags : {menu.workingOnly, menu.hideMechanical, menu.hideBios}) {
        EXPECT_FALSE(needsFlags->isEnabled());
        EXPECT_FALSE(needsFlags->toolTip().isEmpty());
    }
    EXPECT_TRUE(menu.availableOnly->isEnabled());
    EXPECT_TRUE(menu.hideClones->isEnabled());

    menu.availableOnly->trigger();
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{1, 3, 5}));
    menu.hideClones->trigger();
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{1, 5}));
    form->viewBar().filterBox()->setText(QStringLiteral("pacl"));
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{5}));
    EXPECT_EQ(form->viewBar().countLabel()->text(), QStringLiteral("1 of 5 games"));
    // Unticking Hide clones would bring mspacman back, but "pacl" does not match it, so the view
    // stays at row 5.
    menu.hideClones->trigger(); // unticked: the clone comes back only if the text lets it
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{5}));

    // Clear filters unticks every menu filter and empties the text box, restoring the plain count.
    menu.clearFilters->trigger();
    EXPECT_FALSE(menu.availableOnly->isChecked());
    EXPECT_FALSE(menu.hideClones->isChecked());
    EXPECT_TRUE(form->viewBar().filterBox()->text().isEmpty());
    EXPECT_EQ(form->visibleGames().size(), 5u);
    EXPECT_EQ(form->viewBar().countLabel()->text(), QStringLiteral("5 games"));
}

// With no statuses set, Available only hides all games and the status bar points at the ROM check;
// a filter that hides nothing still switches the label to "N of M games".
TEST_F(FilteredViewTest, AvailableOnlyBeforeAnyRomCheckSaysSo) {
    startWith(games);
    // A filter that hides nothing still counts as on.
    form->viewMenu().hideClones->trigger();
    EXPECT_EQ(form->viewBar().countLabel()->text(), QStringLiteral("5 of 5 games"));
    form->viewMenu().availableOnly->trigger();
    EXPECT_TRUE(form->visibleGames().empty());
    EXPECT_TRUE(form->statusText(0).contains(QStringLiteral("ROM check")));
}

// Ctrl+D on the grid marks the selected game and writes the favourites file at once, one ROM name
// per line.
TEST_F(FilteredViewTest, CtrlDMarksTheSelectedGameSavesAtOnceAndSurvivesARestart) {
    startWith(games);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->selectGame(4);
    part<QTableView>(form, "Grid")->setFocus();
    QTest::keyClick(part<QTableView>(form, "Grid"), Qt::Key_D, Qt::ControlModifier);
    const std::string path = FavouritesPath(ctx);
    EXPECT_EQ(readFile(path), "dkong\n");
    // The mark shows through the proxy's FavouriteRole and as a decoration on the ROM cell.
    const QModelIndex dkong = part<QTableView>(form, "Grid")->currentIndex();
    EXPECT_TRUE(part<QTableView>(form, "Grid")->model()->data(dkong, GameFilterProxy::FavouriteRole).toBool());
    EXPECT_FALSE(part<QTableView>(form, "Grid")->model()->data(dkong.siblingAtColumn(kRom), Qt::DecorationRole).isNull());

    // The tool-bar button does the same.
    form->selectGame(1);
    part<QAction>(form, "ToggleFavourite1")->trigger();
    EXPECT_EQ(readFile(path), "dkong\npacman\n");
    form->viewMenu().favouritesOnly->trigger();
    // With Favourites only on, just the two marked games, rows 1 and 4, remain.
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{1, 4}));
    // Unmarking with "Favourites only" on takes the game out of the view.
    part<QAction>(form, "ToggleFavourite1")->trigger();
    EXPECT_EQ(readFile(path), "dkong\n");
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{4}));

    // A second set of windows built from the same context reads the favourites file on FormShow;
    // its form is deleted here because the fixture only manages w.
    AppWindows next = createAppWindows(ctx);
    runHandler([&] { next.Form1->FormShow(); });
    EXPECT_TRUE(next.Form1->view().viewFilter().isFavourite("dkong"));
    EXPECT_FALSE(next.Form1->view().viewFilter().isFavourite("pacman"));
    delete next.Form1;
}

// A folder at the favourites path makes the file unreadable; toggling must report the path and
// leave both the folder and the game's mark untouched.
TEST_F(FilteredViewTest, AnUnreadableFavouritesFileIsNeverSavedOver) {
    const std::string path = FavouritesPath(ctx);
    std::filesystem::create_directories(path); // a folder where the file should be
    startWith(games);
    form->selectGame(1);
    run([&] { form->ToggleFavourite1Click(); });
    ASSERT_FALSE(shownTexts().isEmpty());
    EXPECT_TRUE(shownTexts().last().contains(QString::fromStdString(FavouritesPath(ctx))));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(form->view().viewFilter().isFavourite("pacman"));
}

// catver.ini is read from the program folder after start-up; only the [Category] section fills
// cells, so the [VerAdded] pacman entry is ignored.
TEST_F(FilteredViewTest, CatverIniFillsTheCategoryColumnAndIsSaved) {
    startWith(games);
    const int category = ColumnIndex("Category");
    // Keys match ROMs without regard to case (PACMAN fills pacman), values are kept whole with
    // their markers, a line with no equals sign is skipped, and an empty value or unlisted game
    // leaves the cell blank.
    dir.write("program/catver.ini", ";; comment\n[VerAdded]\npacman = 0.1\n[Category]\n"
                                    "PACMAN = Maze / Collect\n"
                                    "galaga=Shooter / Flying Vertical * Mature *\n"
                                    "this line has no equals sign\n"
                                    "dkong=\n");
    run([&] { form->Readcatverini1Click(); });
    EXPECT_EQ(form->table().cell(category, 1), "Maze / Collect");
    EXPECT_EQ(form->table().cell(category, 2), "Shooter / Flying Vertical * Mature *");
    EXPECT_EQ(form->table().cell(category, 5), "");
    // Reading the file saves the table straight away, as the status text and the reload below
    // confirm.
    EXPECT_EQ(form->statusText(0).toStdString(), "Data saved to " + ctx.tableDataPath());
    // The saved table holds the categories.
    GameTable saved;
    LoadTableData(ctx.tableDataPath(), saved);
    EXPECT_EQ(saved.cell(category, 1), "Maze / Collect");
    // The view filters on them at once.
    ViewFilters filters = form->view().filters();
    // "Shooter" picks galaga, whose category "Shooter / Flying Vertical * Mature *" has Shooter as
    // its main part.
    filters.category = "Shooter";
    form->view().setFilters(filters);
    QApplication::processEvents();
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{2}));
}

// Widening the window by 400 leaves the second splitter pane's width unchanged and gives more than
// 300 of the extra pixels to the grid pane.
TEST_F(FilteredViewTest, AGrowingWindowGivesTheGridTheExtraWidth) {
    startWith(games);
    const QList<int> before = part<QSplitter>(form, "Splitter1")->sizes();
    form->resize(1400, 600);
    QApplication::processEvents();
    const QList<int> after = part<QSplitter>(form, "Splitter1")->sizes();
    EXPECT_EQ(after[1], before[1]);
    EXPECT_GT(after[0], before[0] + 300);
}

// Settings are written before start-up; WorkingOnly is saved as on but stays off because no
// catalogue is loaded.
TEST_F(FilteredViewTest, WindowSplittersAndFiltersAreKeptForTheNextStart) {
    {
        IniFile ini(ctx.settingsPath());
        ini.write("WINDOW", "Left", "40");
        ini.write("WINDOW", "Top", "30");
        ini.write("WINDOW", "Width", "1100");
        ini.write("WINDOW", "Height", "700");
        ini.write("WINDOW", "Splitter2", "200,150");
        ini.write("VIEW", "FilterText", "pac");
        ini.write("VIEW", "HideClones", "1");
        ini.write("VIEW", "WorkingOnly", "1"); // no catalogue: stays off
        ini.save();
    }
    // The restored "pac" plus Hide clones drops the clone mspacman, leaving rows 1 and 5.
    startWith(games, {}, {"", "", "pacman", "", ""});
    // startWith resizes after start-up; the restored size is checked on the saved file below.
    EXPECT_EQ(form->viewBar().filterBox()->text(), QStringLiteral("pac"));
    EXPECT_TRUE(form->viewMenu().hideClones->isChecked());
    EXPECT_FALSE(form->viewMenu().workingOnly->isChecked());
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{1, 5}));
    EXPECT_EQ(form->viewBar().countLabel()->text(), QStringLiteral("2 of 5 games"));

    form->resize(1200, 650);
    part<QSplitter>(form, "Splitter1")->setSizes({800, 380});
    QApplication::processEvents();
    // The sizes are read back after events are processed, since the splitter may not keep exactly
    // the 800 and 380 requested; the saved value is compared against these.
    const QList<int> splitter = part<QSplitter>(form, "Splitter1")->sizes();
    form->viewBar().filterBox()->setText(QStringLiteral("ms"));
    // saveViewState writes window size, splitter sizes and filters, which the next FormShow
    // restores.
    form->saveViewState();

    AppWindows next = createAppWindows(ctx);
    runHandler([&] { next.Form1->FormShow(); });
    EXPECT_EQ(next.Form1->size(), QSize(1200, 650));
    EXPECT_EQ(next.Form1->viewBar().filterBox()->text(), QStringLiteral("ms"));
    EXPECT_TRUE(next.Form1->view().filters().hideClones);
    const IniFile saved(ctx.settingsPath());
    EXPECT_EQ(saved.readString("WINDOW", "Splitter1"),
              std::to_string(splitter[0]) + "," + std::to_string(splitter[1]));
    delete next.Form1;
}

namespace {

// The items of a list, joined by "|".
QString itemsOf(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    // Joined so a whole list can be compared with one string, e.g. "Any|1|2".
    return items.join(QLatin1Char('|'));
}

// Picks an item the way the keyboard does, one step at a time from the item shown.
void stepTo(QComboBox* list, const QString& item) {
    // findText matches whole text with case by default; a missing item stops this helper instead
    // of looping.
    const int target = list->findText(item);
    ASSERT_GE(target, 0) << item.toStdString();
    // Moves one item per key press, so every item passed through is selected in turn as the
    // keyboard would do.
    while (list->currentIndex() != target)
        QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}

} // namespace

TEST_F(FilteredViewTest, CategoryAndPlayersListsNarrowTogetherWithTheOtherFilters) {
    // Categories go to rows 1 to 4 and pacland's is empty; no Clone Of cells are set in this test.
    startWith(games, {}, {}, {"Maze / Collect", "Shooter / Flying Vertical * Mature *", "Maze / Collect",
                              "Platform / Climb", ""});
    QComboBox* category = form->viewBar().categoryList();
    QComboBox* players = form->viewBar().playersList();
    // The categories of the table, main ones too, the mature marker left out; no catalogue, no players.
    EXPECT_EQ(itemsOf(category), QStringLiteral("Any|Maze|Maze / Collect|Platform|Platform / Climb|Shooter|"
                                                "Shooter / Flying Vertical"));
    EXPECT_TRUE(category->isEnabled());
    EXPECT_FALSE(players->isEnabled());
    EXPECT_TRUE(players->toolTip().contains(QStringLiteral("Read GameInfo from mame")));

    stepTo(category, QStringLiteral("Maze"));
    // "Maze" covers both "Maze / Collect" games, rows 1 and 3.
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{1, 3}));
    EXPECT_EQ(form->viewBar().countLabel()->text(), QStringLiteral("2 of 5 games"));
    stepTo(category, QStringLiteral("Shooter / Flying Vertical"));
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{2}));

    // The catalogue's player counts arrive: the list offers them, ascending.
    MachineFlagMap flags;
    // pacman and galaga get 2 players, the other three 1; once setFlags delivers them the players
    // list is enabled and offers the distinct counts ascending, keeping the chosen category.
    for (const auto& [rom, count] : {std::pair{"pacman", 2}, {"galaga", 2}, {"mspacman", 1}, {"dkong", 1}, {"pacland", 1}})
        flags[rom].players = count;
    form->view().setFlags(flags);
    EXPECT_TRUE(players->isEnabled());
    EXPECT_EQ(itemsOf(players), QStringLiteral("Any|1|2"));
    EXPECT_EQ(category->currentText(), QStringLiteral("Shooter / Flying Vertical"));

    stepTo(category, QStringLiteral("Maze"));
    stepTo(players, QStringLiteral("1"));
    // Maze and 1 player leave only mspacman, since pacman is a 2-player game.
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{3}));
    stepTo(category, QStringLiteral("Any"));
    // Any category with 1 player shows rows 3, 4 and 5.
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{3, 4, 5}));
    form->viewMenu().hideClones->trigger();
    form->viewBar().filterBox()->setText(QStringLiteral("pac"));
    // No game here is a clone, so Hide clones hides nothing; "pac" keeps pacland and mspacman,
    // pacland first because its ROM starts with the text.
    EXPECT_EQ(form->visibleGames(), (std::vector<int>{5, 3}));

    form->viewMenu().clearFilters->trigger();
    EXPECT_EQ(category->currentText(), QStringLiteral("Any"));
    EXPECT_EQ(players->currentText(), QStringLiteral("Any"));
    EXPECT_EQ(form->visibleGames().size(), 5u);
    // Clear filters resets both lists to "Any" and leaves the filters equal to a default
    // ViewFilters.
    EXPECT_EQ(form->view().filters(), ViewFilters{});
}

TEST_F(FilteredViewTest, TheChosenCategoryIsKeptForTheNextStartEvenWithoutItsGames) {
    // Only pacman and galaga get categories, so "Shooter" selects galaga alone.
    startWith(games, {}, {}, {"Maze / Collect", "Shooter"});
    stepTo(form->viewBar().categoryList(), QStringLiteral("Shooter"));
    form->saveViewState();
    // The chosen category is saved under VIEW/Category when the view state is saved.
    EXPECT_EQ(IniFile(ctx.settingsPath()).readString("VIEW", "Category"), "Shooter");

    AppWindows next = createAppWindows(ctx);
    runHandler([&] { next.Form1->FormShow(); });
    EXPECT_EQ(next.Form1->viewBar().categoryList()->currentText(), QStringLiteral("Shooter"));
    EXPECT_EQ(next.Form1->visibleGames(), (std::vector<int>{2}));
    // A category no game is in any more still shows, so the empty view explains itself.
    next.Form1->table().setCell(ColumnIndex("Category"), 2, "");
    next.Form1->model().bulkChange([] {});
    EXPECT_TRUE(next.Form1->visibleGames().empty());
    EXPECT_EQ(next.Form1->viewBar().categoryList()->currentText(), QStringLiteral("Shooter"));
    delete next.Form1;
}
