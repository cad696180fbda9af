// What the user arranged stays as they left it: the console and the column widths across a
// restart, the widths across a refresh, and the selected game through filtering, sorting and
// refresh.
#include "windows/window_fixture.h"

#include "app/application.h"
#include "console/console_window.h"
#include "settings/ini_file.h"
#include "settings/paths_dialog.h"
#include "table/game_table_model.h"
#include "table/table_file.h"
#include "tools/game_filter_proxy.h"
#include "tools/sort.h"
#include "tools/view_bar.h"
#include "tools/view_menu.h"
#include "tools/view_state.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <cstdlib>

using namespace zarn;

namespace {

const int kRom = ColumnIndex("ROM"), kDesc = ColumnIndex("Description"), kYear = ColumnIndex("Year");
const int kStatus = ColumnIndex("Status"), kBio = ColumnIndex("Bio");

class ViewLayoutTest : public WindowTest {
protected:
    ~ViewLayoutTest() override {
        ::unsetenv("FAKE_MAME_LISTXML_GAMES");
        ::unsetenv("FAKE_MAME_LISTXML_FILE");
    }

    void showWindow() {
        form->resize(1000, 600);
        form->show();
        QApplication::processEvents();
    }

    // 300 games g001 ... g300 (table rows 1 to 300), every third a clone of the game before it,
    // the years counting down so that sorting by year turns the table round.
    void startWithGames() {
        GameTable saved;
        saved.setRowCount(301);
        for (int r = 1; r <= 300; ++r) {
            char rom[8];
            std::snprintf(rom, sizeof rom, "g%03d", r);
            saved.setCell(kRom, r, rom);
            saved.setCell(kDesc, r, std::string("Game ") + rom);
            saved.setCell(kYear, r, std::to_string(2300 - r));
            if (r % 3 == 0)
                saved.setCell(ColumnIndex("Clone Of"), r, saved.cell(kRom, r - 1));
        }
        WriteTableDataFile(saved, ctx.tableDataPath());
        startUp();
        showWindow();
    }

    void refreshWithFakeMame(int games) {
        part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(test::fakeMamePath()));
        ::setenv("FAKE_MAME_LISTXML_GAMES", std::to_string(games).c_str(), 1);
        run([&] { form->Readgames1Click(); });
        ASSERT_TRUE(form->TableReady);
    }


    std::string currentRom() const {
        const int row = form->currentGame();
        return row > 0 ? form->table().cell(kRom, row) : std::string();
    }

    // The selected cell lies inside the grid's visible area.
    bool selectionInSight() const {
        const QModelIndex current = part<QTableView>(form, "Grid")->currentIndex();
        return current.isValid() && part<QTableView>(form, "Grid")->viewport()->rect().contains(part<QTableView>(form, "Grid")->visualRect(current));
    }

    int shownWidth(int column) const { return part<QTableView>(form, "Grid")->horizontalHeader()->sectionSize(column); }
};

} // namespace

TEST_F(ViewLayoutTest, ConsoleAndColumnWidthsAreKeptForTheNextStart) {
    startWithGames();
    EXPECT_FALSE(w.ConsoleFrm->isOpen());
    form->ShowConsoleClick();
    // The user drags the borders of two columns.
    part<QTableView>(form, "Grid")->horizontalHeader()->resizeSection(kDesc, 230);
    part<QTableView>(form, "Grid")->horizontalHeader()->resizeSection(kYear, 57);
    form->saveViewState();
    const IniFile ini(ctx.settingsPath());
    EXPECT_EQ(ini.readString("WINDOW", "ConsoleVisible"), "1");
    const std::vector<int> widths = SizeList(ini.readString("WINDOW", "ColumnWidths"), kPaneSizeRange, 64);
    ASSERT_EQ(widths.size(), 16u);
    EXPECT_EQ(widths[static_cast<size_t>(kDesc)], 230);
    EXPECT_EQ(widths[static_cast<size_t>(kYear)], 57);

    AppWindows next = createAppWindows(ctx);
    runHandler([&] { next.Form1->FormShow(); });
    const QHeaderView* header = part<QTableView>(next.Form1, "Grid")->horizontalHeader();
    EXPECT_TRUE(next.ConsoleFrm->isOpen());
    EXPECT_EQ(header->sectionSize(kDesc), 230);
    EXPECT_EQ(header->sectionSize(kYear), 57);
    EXPECT_EQ(next.Form1->table().columnWidth(kStatus), 18);
    EXPECT_TRUE(header->isSectionHidden(kBio));
    // Closing the console alone is worth keeping too.
    next.Form1->ShowConsoleClick();
    next.Form1->saveViewState();
    EXPECT_EQ(IniFile(ctx.settingsPath()).readString("WINDOW", "ConsoleVisible"), "0");
    delete next.Form1;
}

TEST_F(ViewLayoutTest, WidthsThatDoNotReadKeepTheLoadedLayout) {
    {
        IniFile ini(ctx.settingsPath());
        ini.write("WINDOW", "ColumnWidths", "18,80,wide");
        ini.save();
    }
    startWithGames();
    EXPECT_EQ(shownWidth(kDesc), 100);
    EXPECT_EQ(form->table().columnWidth(kStatus), 18);
}

TEST_F(ViewLayoutTest, TheSelectedGameStaysSelectedAndInSightThroughFilteringAndSorting) {
    startWithGames();
    form->selectGame(rowOf("g250"));
    ASSERT_EQ(currentRom(), "g250");

    // Filtering: the game keeps its place in the selection wherever it now stands.
    form->viewMenu().hideClones->trigger();
    EXPECT_EQ(currentRom(), "g250");
    EXPECT_TRUE(selectionInSight());
    form->viewBar().filterBox()->setText(QStringLiteral("g2"));
    EXPECT_EQ(currentRom(), "g250");
    EXPECT_TRUE(selectionInSight());
    // Hidden by a filter, then shown again: it comes back selected.
    form->viewBar().filterBox()->setText(QStringLiteral("g1"));
    EXPECT_EQ(currentRom(), "");
    form->viewMenu().clearFilters->trigger();
    EXPECT_EQ(currentRom(), "g250");
    EXPECT_TRUE(selectionInSight());

    // Sorting the table moves the game to another row; the selection goes with it, the widths stay.
    part<QTableView>(form, "Grid")->horizontalHeader()->resizeSection(kDesc, 177);
    form->model().bulkChange([&] { SortTable(form->table(), {{kYear, false}}, SortLocale{}); });
    ASSERT_EQ(form->table().cell(kRom, 1), "g300");
    EXPECT_EQ(rowOf("g250"), 51);
    EXPECT_EQ(currentRom(), "g250");
    EXPECT_TRUE(selectionInSight());
    EXPECT_EQ(shownWidth(kDesc), 177);
}

TEST_F(ViewLayoutTest, ARefreshKeepsTheColumnWidthsAndTheSelectedGame) {
    startUp();
    showWindow();
    refreshWithFakeMame(400);
    // The first refresh of an empty table lays the columns out for its games.
    EXPECT_EQ(shownWidth(kDesc), 100);
    part<QTableView>(form, "Grid")->horizontalHeader()->resizeSection(kDesc, 230);
    part<QTableView>(form, "Grid")->horizontalHeader()->resizeSection(kRom, 90);
    form->selectGame(rowOf("g00350"));
    ASSERT_EQ(currentRom(), "g00350");

    refreshWithFakeMame(400);
    EXPECT_EQ(shownWidth(kDesc), 230);
    EXPECT_EQ(shownWidth(kRom), 90);
    EXPECT_EQ(form->table().columnWidth(kDesc), 230);
    EXPECT_EQ(currentRom(), "g00350");
    EXPECT_TRUE(selectionInSight());
}

// A first start opens on a good share of the screen; a small screen keeps the built-in size.
TEST(FirstStart, TheWindowTakesFourFifthsOfALargeScreen) {
    const QSize builtIn(807, 500);
    const struct {
        QRect screen;
        QSize size;
    } cases[] = {
        {QRect(0, 0, 1920, 1080), QSize(1536, 864)},
        {QRect(0, 28, 1280, 772), QSize(1024, 617)},
        {QRect(0, 0, 1024, 600), QSize(819, 500)},
        {QRect(0, 0, 800, 600), builtIn},
        {QRect(), builtIn},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstStartSize(builtIn, c.screen), c.size) << c.screen.width() << "x" << c.screen.height();
}
