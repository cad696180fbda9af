// The View filters over a generated table of 45,000 games with per-machine flags: laying the rows
// out (after each load, import or sort), the strictest combination of filters, and keys typed into
// the filter box through the grid's proxy with a table view attached. Each against a bare loop
// over the same rows in the same run.
#include "bench_support.h"

#include "table/game_table_model.h"
#include "tools/game_filter_proxy.h"
#include "tools/view_filter.h"

#include <QApplication>
#include <QTableView>

#include <algorithm>
#include <random>

using namespace zarn;

namespace {

constexpr int kGames = 45000;

// Shares like today's MAME: a third of the machines mechanical, one in a hundred a BIOS, fewer
// than half with a good driver.
MachineFlagMap generateFlags(const GameTable& table) {
    std::mt19937 rng(20);
    const auto pick = [&](unsigned n) { return static_cast<int>(rng() % n); };
    MachineFlagMap flags;
    const int rom = ColumnIndex("ROM");
    for (int r = 1; r < table.rowCount(); ++r) {
        if (table.cell(rom, r).empty())
            continue;
        MachineViewFlags f;
        f.isClone = !table.cell(ColumnIndex("Clone Of"), r).empty();
        f.isMechanical = pick(3) == 0;
        f.isBiosOrDevice = pick(100) == 0;
        const int driver = pick(20);
        f.driver = driver < 9 ? DriverStatus::Good : driver < 11 ? DriverStatus::Imperfect : DriverStatus::Preliminary;
        f.players = 1 + pick(4);
        flags.emplace(table.cell(rom, r), f);
    }
    return flags;
}

Favourites generateFavourites(const GameTable& table) {
    Favourites fav;
    for (int r = 1; r < table.rowCount(); r += 90)
        fav.set(table.cell(ColumnIndex("ROM"), r), true);
    return fav;
}

// What the simplest look at every row costs: its ROM and Description cells read once.
double bareLoop(const GameTable& table) {
    const int rom = ColumnIndex("ROM");
    const int description = ColumnIndex("Description");
    size_t sum = 0;
    const double seconds = bench::bestSeconds(9, [&] {
        for (int r = 1; r < table.rowCount(); ++r)
            sum += table.cell(rom, r).size() + (table.cell(description, r).empty() ? 0 : table.cell(description, r)[0] == 'S');
    });
    // Printed nowhere, but used, so the loop is not optimised away.
    volatile size_t keep = sum;
    (void)keep;
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GameTable table = bench::generateTable(kGames);
    const MachineFlagMap flags = generateFlags(table);
    const Favourites favourites = generateFavourites(table);
    const double baseline = bareLoop(table);

    ViewFilter filter;
    filter.setFlags(flags);
    filter.setFavourites(favourites);
    const double layout = bench::bestSeconds(5, [&] { filter.setTable(table); });
    bench::reportRatio("view-filter-layout-45k", layout, baseline);

    ViewFilters strictest;
    strictest.availableOnly = strictest.workingOnly = strictest.hideClones = true;
    strictest.hideMechanical = strictest.hideBiosAndDevices = strictest.favouritesOnly = true;
    strictest.category = "Shooter";
    strictest.players = 2;
    strictest.text = "s";
    size_t passed = 0;
    const double strict = bench::bestSeconds(9, [&] { passed = filter.passingRows(strictest).size(); });
    bench::reportRatio("view-filter-strictest-45k", strict, baseline);

    // Keys typed into the box, with the grid's model, proxy and a shown table view; each key
    // counts until the view has laid itself out again.
    GameTableModel model(table);
    GameFilterProxy proxy(model);
    proxy.setFlags(flags);
    proxy.setFavourites(favourites);
    QTableView view;
    view.setModel(&proxy);
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    const auto typeKey = [&](const char* before, const char* typed) {
        double best = 1e30;
        for (int i = 0; i < 5; ++i) {
            ViewFilters f;
            f.text = before;
            proxy.setFilters(f);
            QApplication::processEvents();
            f.text = typed;
            best = std::min(best, bench::bestSeconds(1, [&] {
                proxy.setFilters(f);
                QApplication::processEvents();
            }));
        }
        return best;
    };
    // The first key looks at every row; a further key only at the rows shown.
    bench::reportRatio("view-filter-first-key-45k", typeKey("", "d"), baseline);
    bench::reportRatio("view-filter-next-key-45k", typeKey("d", "dr"), baseline);
    // Deleting a key widens the view again: every row is looked at.
    bench::reportRatio("view-filter-backspace-45k", typeKey("dr", "d"), baseline);
    bench::reportValue("view-filter-strictest-45k-games", static_cast<double>(passed), "games");
    return 0;
}
