/*
 * Tests the filtering proxy that sits between GameTableModel and a view: it hides rows that fail
 * the current ViewFilters, maps view rows to table rows and back, forwards cell changes and
 * carries favourite marks. Each test builds a fresh table of five games plus the trailing empty
 * row, wraps it in the model and then the proxy, and attaches a QAbstractItemModelTester in fatal
 * mode, so any break of the item-model rules fails the test at once. Table rows count from 1
 * because row 0 is the header, while model rows count from 0, so table row r is model row r - 1.
 */
#include "table/game_table_model.h"
#include "tools/game_filter_proxy.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zarn;

namespace {

// Column numbers are looked up by header name, so the tests follow whatever column order
// ColumnIndex defines.
const int kRom = ColumnIndex("ROM");
const int kStatus = ColumnIndex("Status");

// One game's text for the three cells the filters in these tests read.
struct Game {
    const char* rom;
    const char* status;
    const char* description;
};

// Fills table rows 1..n from games in order and leaves row 0 to the header; the six entries of
// kGames give a table of seven rows.
GameTable makeTable(const std::vector<Game>& games) {
    GameTable t;
    t.setRowCount(static_cast<int>(games.size()) + 1);
    for (size_t i = 0; i < games.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        t.setCell(kRom, r, games[i].rom);
        t.setCell(kStatus, r, games[i].status);
        t.setCell(ColumnIndex("Description"), r, games[i].description);
    }
    return t;
}

// The last row is the empty one an import appends.
const std::vector<Game> kGames = {
    {"pacman", "0", "Pac-Man"},        {"mspacman", "4", "Ms. Pac-Man"}, {"galaga", "0", "Galaga"},
    {"sf2", "3", "Street Fighter II"}, {"dkong", "1", "Donkey Kong"},   {"", "", ""},
};

// Members are initialised in declaration order, so the table exists before the model built from
// it, the model before the proxy, and the proxy before the tester that watches it.
struct ProxyTest : ::testing::Test {
    GameTable table = makeTable(kGames);
    GameTableModel model{table};
    GameFilterProxy proxy{model};
    QAbstractItemModelTester tester{&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal};

    // Reads the ROM column through the proxy, view row by view row, so the result is exactly what
    // a view would list, in the same order.
    std::vector<std::string> shown() const {
        std::vector<std::string> roms;
        for (int v = 0; v < proxy.rowCount(); ++v)
            roms.push_back(proxy.data(proxy.index(v, kRom), Qt::DisplayRole).toString().toStdString());
        return roms;
    }
    // Copies the proxy's current filters and replaces only the text, so settings such as
    // availableOnly stay as they are.
    ViewFilters text(const char* typed) const {
        ViewFilters f = proxy.filters();
        f.text = typed;
        return f;
    }
    // Linear search from row 1, skipping the header; returns -1 when no row holds that ROM.
    int tableRowOfRom(const std::string& rom) const {
        for (int r = 1; r < table.rowCount(); ++r)
            if (table.cell(kRom, r) == rom)
                return r;
        return -1;
    }
};

} // namespace

TEST_F(ProxyTest, ShowsThePassingGamesInTableOrderAndMapsRowsBothWays) {
    using R = std::vector<std::string>;
    EXPECT_EQ(shown(), (R{"pacman", "mspacman", "galaga", "sf2", "dkong"})); // never the empty row
    ViewFilters available;
    available.availableOnly = true;
    proxy.setFilters(available);
    // mspacman (status 4) and dkong (status 1) drop out, while status 0 and 3 pass.
    EXPECT_EQ(shown(), (R{"pacman", "galaga", "sf2"}));
    // These are table rows, not view rows: pacman at 1, galaga at 3, sf2 at 4.
    EXPECT_EQ(proxy.visibleTableRows(), (std::vector<int>{1, 3, 4}));
    // Round trip for each shown row: view row to table row and back, and view index to source
    // index, whose row is one less than the table row, and back again.
    for (int v = 0; v < proxy.rowCount(); ++v) {
        const int tableRow = proxy.tableRowOf(v);
        EXPECT_EQ(proxy.viewRowOf(tableRow), v);
        const QModelIndex source = proxy.mapToSource(proxy.index(v, kRom));
        EXPECT_EQ(source.row() + 1, tableRow);
        EXPECT_EQ(proxy.mapFromSource(source), proxy.index(v, kRom));
    }
    EXPECT_EQ(proxy.viewRowOf(2), -1); // mspacman is hidden
    // Model row 1 is table row 2, mspacman, so it has no place in the view.
    EXPECT_FALSE(proxy.mapFromSource(model.index(1, kRom)).isValid());
    // Only three rows are shown, so view row 3 is out of range.
    EXPECT_EQ(proxy.tableRowOf(3), -1);
    EXPECT_EQ(proxy.headerData(kRom, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ROM"));

    // A sort is a reset of the table model: the view follows the new table order.
    model.bulkChange([&] { std::reverse(table.rows().begin() + 1, table.rows().end()); });
    // Reversing rows 1..end also moves the empty last row up to row 1; it stays hidden, and the
    // available games come out in their new order.
    EXPECT_EQ(shown(), (R{"sf2", "galaga", "pacman"}));
    // tableRowOfRom searches the reordered table, so this shows the mapping was rebuilt after the
    // reset rather than kept from before.
    EXPECT_EQ(proxy.tableRowOf(0), tableRowOfRom("sf2"));
}

TEST_F(ProxyTest, EachKeyNarrowsLikeAFreshPass) {
    // Counts viewChanged emissions across all seven filter updates below.
    QSignalSpy changed(&proxy, &GameFilterProxy::viewChanged);
    for (const char* typed : {"p", "pa", "pac", "pac m", "pac", "", "ms  pac"}) {
        proxy.setFilters(text(typed));
        // Each incremental result must equal a full passingRows run over the same filters, whether
        // the text grew, shrank or was cleared.
        EXPECT_EQ(proxy.visibleTableRows(), proxy.viewFilter().passingRows(text(typed))) << typed;
    }
    // The last text, with its two spaces, leaves only mspacman.
    EXPECT_EQ(shown(), std::vector<std::string>{"mspacman"});
    // Only the keys that changed the rows shown announce it: "p", "", "ms  pac".
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ProxyTest, SelectionStaysOnItsGameWhileShown) {
    QTableView view;
    view.setModel(&proxy);
    const int sf2 = tableRowOfRom("sf2");
    // Both the current index and the selection are set, so each can be checked on its own after
    // filtering.
    view.setCurrentIndex(proxy.index(proxy.viewRowOf(sf2), kRom));
    view.selectRow(proxy.viewRowOf(sf2));

    proxy.setFilters(text("street")); // sf2 moves to view row 0
    ASSERT_EQ(proxy.rowCount(), 1);
    // The current index is mapped back through the proxy, so this checks that it still points at
    // sf2's table row.
    EXPECT_EQ(proxy.tableRowOf(view.currentIndex().row()), sf2);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, {}));

    proxy.setFilters(text("")); // back at view row 3
    EXPECT_EQ(proxy.tableRowOf(view.currentIndex().row()), sf2);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(proxy.viewRowOf(sf2), {}));

    proxy.setFilters(text("galaga")); // hidden: nothing is selected rather than another game
    EXPECT_FALSE(view.currentIndex().isValid());
    EXPECT_FALSE(view.selectionModel()->hasSelection());
}

TEST_F(ProxyTest, ChangedCellsAreForwardedAndFiltersApplyToThemAgain) {
    ViewFilters available;
    available.availableOnly = true;
    proxy.setFilters(available);
    // The spy is attached after setFilters, so it counts only the cell changes below.
    QSignalSpy cells(&proxy, &QAbstractItemModel::dataChanged);

    // A cell no filter looks at: forwarded, the rows stay.
    const int galaga = tableRowOfRom("galaga");
    table.setCell(ColumnIndex("Played"), galaga, "3");
    model.cellChanged(ColumnIndex("Played"), galaga);
    ASSERT_EQ(cells.count(), 1);
    // The forwarded index is in view coordinates: galaga's view row in the Played column.
    EXPECT_EQ(cells.at(0).at(0).value<QModelIndex>(), proxy.index(proxy.viewRowOf(galaga), ColumnIndex("Played")));
    // A hidden row's cell is not announced.
    table.setCell(ColumnIndex("Played"), tableRowOfRom("dkong"), "1");
    model.cellChanged(ColumnIndex("Played"), tableRowOfRom("dkong"));
    EXPECT_EQ(cells.count(), 1);

    // Status cells change, one by one as a check would: the view follows once events run.
    const int dkong = tableRowOfRom("dkong");
    table.setCell(kStatus, dkong, "0");
    model.cellChanged(kStatus, dkong);
    table.setCell(kStatus, galaga, "4");
    model.cellChanged(kStatus, galaga);
    QCoreApplication::processEvents();
    // dkong now passes with status 0 and galaga fails with status 4, giving pacman, sf2 and dkong
    // in table order.
    EXPECT_EQ(shown(), (std::vector<std::string>{"pacman", "sf2", "dkong"}));
}

TEST_F(ProxyTest, FavouritesAreMarkedAndFilterable) {
    QPixmap star(8, 8);
    star.fill(Qt::yellow);
    // A plain filled pixmap is enough, since the DecorationRole checks below only test for a
    // non-null value.
    proxy.setFavouriteIcon(QIcon(star));
    Favourites fav;
    fav.set("galaga", true);
    proxy.setFavourites(fav);
    const int galagaView = proxy.viewRowOf(tableRowOfRom("galaga"));
    // FavouriteRole is checked on column 2, while the icon is read from the ROM column.
    EXPECT_TRUE(proxy.data(proxy.index(galagaView, 2), GameFilterProxy::FavouriteRole).toBool());
    EXPECT_FALSE(proxy.data(proxy.index(galagaView, kRom), Qt::DecorationRole).isNull());
    // View row 0 is pacman, which is not a favourite, so neither the role nor the icon is set.
    EXPECT_FALSE(proxy.data(proxy.index(0, 2), GameFilterProxy::FavouriteRole).toBool());
    EXPECT_TRUE(proxy.data(proxy.index(0, kRom), Qt::DecorationRole).isNull());

    ViewFilters favourites;
    favourites.favouritesOnly = true;
    proxy.setFilters(favourites);
    EXPECT_EQ(shown(), std::vector<std::string>{"galaga"});
    // setFavourite takes a table row, and the favourites-only view updates without another
    // setFilters call.
    proxy.setFavourite(tableRowOfRom("dkong"), true);
    EXPECT_EQ(shown(), (std::vector<std::string>{"galaga", "dkong"}));
    proxy.setFavourite(tableRowOfRom("galaga"), false);
    EXPECT_EQ(shown(), std::vector<std::string>{"dkong"});
}
