/*
 * Checks ViewFilter, which picks the rows of a game table that pass a ViewFilters choice, along
 * with the free helpers for count text, category keys, driver status words, catalogue flags and
 * match ranking. The Filtered fixture gives the filter per-machine flags and favourites, then the
 * table built from kRows. Each test asks passingRows for row numbers and maps them back to set
 * names with roms, so expectations read as names in table order. The cases show how the flags, the
 * table's own Status and Clone Of cells, and favourites combine, and what happens to a game the
 * flags do not know.
 */
#include "catalogue/machine_facts.h"
#include "tools/view_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zarn;

namespace {

// One table row as text; the fields fill the ROM, Status, Clone Of, Category and Description
// columns in that order.
struct Row {
    const char* rom;
    const char* status;
    const char* cloneOf;
    const char* category;
    const char* description;
};

// Row 6 is the empty row an import leaves; "nocat" is a game the catalogue does not know.
const std::vector<Row> kRows = {
    {"pacman", "0", "", "Maze / Collect", "Pac-Man"},
    {"puckman", "3", "pacman", "Maze / Collect", "Puck Man (Japan)"},
    {"neogeo", "0", "", "", "Neo-Geo BIOS"},
    {"fruitm", "4", "", "Casino / Reels", "Fruit Machine"},
    {"sf2", "1", "", "Fighter / Versus * Mature *", "Street Fighter II"},
    {"", "0", "", "Maze", ""},
    {"nocat", "0", "pacman", "Maze", "Not In Catalogue"},
};

// Row 0 is left for the header, so the row count is rows.size() + 1 and entry i lands on row i +
// 1; with kRows that makes 8 rows, pacman on row 1 and nocat on row 7.
GameTable table(const std::vector<Row>& rows = kRows) {
    GameTable t;
    t.setRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        t.setCell(ColumnIndex("ROM"), r, rows[i].rom);
        t.setCell(ColumnIndex("Status"), r, rows[i].status);
        t.setCell(ColumnIndex("Clone Of"), r, rows[i].cloneOf);
        t.setCell(ColumnIndex("Category"), r, rows[i].category);
        t.setCell(ColumnIndex("Description"), r, rows[i].description);
    }
    return t;
}

MachineFlagMap flags() {
    MachineFlagMap f;
    // The fields go clone, mechanical, BIOS-or-device, driver status, players. A players value of
    // -1, as for neogeo, is what ViewFlagsOf gives a machine with no player count, so neogeo
    // passes no player filter. nocat has no entry here at all.
    f["pacman"] = {false, false, false, DriverStatus::Good, 2};
    f["puckman"] = {true, false, false, DriverStatus::Good, 2};
    f["neogeo"] = {false, false, true, DriverStatus::Good, -1};
    f["fruitm"] = {false, true, false, DriverStatus::Preliminary, 1};
    f["sf2"] = {false, false, false, DriverStatus::Imperfect, 2};
    return f;
}

// The fixture marks only sf2 and fruitm, so with favouritesOnly they are the only rows expected.
Favourites favourites() {
    Favourites fav;
    fav.set("sf2", true);
    fav.set("fruitm", true);
    fav.set("gone", true); // not in the table
    return fav;
}

// Keeps the order of the given row numbers, so the ordering that a test checks survives into the
// names.
std::vector<std::string> roms(const GameTable& t, const std::vector<int>& rows) {
    std::vector<std::string> out;
    for (int r : rows)
        out.push_back(t.cell(ColumnIndex("ROM"), r));
    return out;
}

struct Filtered : ::testing::Test {
    GameTable t = table();
    ViewFilter filter;
    void SetUp() override {
        filter.setFlags(flags());
        filter.setFavourites(favourites());
        // The table is given last; tests that reorder t afterwards call setTable again before
        // filtering.
        filter.setTable(t);
    }
    std::vector<std::string> passing(const ViewFilters& f) const { return roms(t, filter.passingRows(f)); }
};

} // namespace

// The empty row 6 is in no expected list, even with no filter set. For "working", Good and
// Imperfect pass while Preliminary fruitm fails. nocat, with no flags, fails "working" but is
// still hidden as a clone through its own Clone Of cell.
TEST_F(Filtered, EachFilterAloneAndCombined) {
    using R = std::vector<std::string>;
    // Starts from a default ViewFilters and applies one edit, so each case states only what it
    // turns on.
    const auto with = [](auto change) {
        ViewFilters f;
        change(f);
        return f;
    };
    const struct {
        const char* name;
        ViewFilters filters;
        R roms;
    } cases[] = {
        {"none", {}, {"pacman", "puckman", "neogeo", "fruitm", "sf2", "nocat"}},
        {"available (0 or 3)", with([](auto& f) { f.availableOnly = true; }), {"pacman", "puckman", "neogeo", "nocat"}},
        // A game the catalogue does not know is not known to work.
        {"working", with([](auto& f) { f.workingOnly = true; }), {"pacman", "puckman", "neogeo", "sf2"}},
        // Without flags, the table's own Clone Of tells nocat is a clone.
        {"hide clones", with([](auto& f) { f.hideClones = true; }), {"pacman", "neogeo", "fruitm", "sf2"}},
        {"hide mechanical", with([](auto& f) { f.hideMechanical = true; }), {"pacman", "puckman", "neogeo", "sf2", "nocat"}},
        {"hide BIOS", with([](auto& f) { f.hideBiosAndDevices = true; }), {"pacman", "puckman", "fruitm", "sf2", "nocat"}},
        {"favourites", with([](auto& f) { f.favouritesOnly = true; }), {"fruitm", "sf2"}},
        {"main category", with([](auto& f) { f.category = "Maze"; }), {"pacman", "puckman", "nocat"}},
        {"sub-category", with([](auto& f) { f.category = "Maze / Collect"; }), {"pacman", "puckman"}},
        {"mature game in its category", with([](auto& f) { f.category = "Fighter / Versus"; }), {"sf2"}},
        {"category of no game", with([](auto& f) { f.category = "Shooter"; }), {}},
        {"two players", with([](auto& f) { f.players = 2; }), {"pacman", "puckman", "sf2"}},
        {"one player", with([](auto& f) { f.players = 1; }), {"fruitm"}},
        {"text", with([](auto& f) { f.text = "pu"; }), {"puckman"}},
        {"text in title", with([](auto& f) { f.text = "fighter"; }), {"sf2"}},
        {"strictest",
         with([](auto& f) {
             // Traced over the rows: available keeps pacman, puckman, neogeo and nocat; working
             // drops nocat; hiding clones drops puckman; hiding BIOS drops neogeo; two players,
             // the Maze category and the text "pac" all keep pacman.
             f.availableOnly = f.workingOnly = f.hideClones = f.hideMechanical = f.hideBiosAndDevices = true;
             f.players = 2;
             f.category = "Maze";
             f.text = "pac";
         }),
         {"pacman"}},
        {"working favourites by text",
         with([](auto& f) {
             // fruitm is Preliminary and fails workingOnly; sf2 is Imperfect and passes, and
             // "street" starts a word of its title.
             f.workingOnly = f.favouritesOnly = true;
             f.text = "street";
         }),
         {"sf2"}},
        {"available favourites", with([](auto& f) { f.availableOnly = f.favouritesOnly = true; }), {}},
    };
    // The final case expects nothing because the favourites carry status 4 and 1, and neither is 0
    // or 3. Each case is run twice, once over every row and once over the six rows from
    // passingRows({}) as candidates. Both runs must agree.
    for (const auto& c : cases) {
        EXPECT_EQ(passing(c.filters), c.roms) << c.name;
        // Candidates from a wider filter give the same rows.
        EXPECT_EQ(roms(t, filter.passingRows(c.filters, filter.passingRows({}))), c.roms) << c.name;
    }
}

TEST_F(Filtered, RowsFollowTheTableOrderAfterASort) {
    // Starting at begin() + 1 keeps the header on row 0; the data rows become nocat, the empty
    // row, sf2, fruitm, neogeo, puckman, pacman, and the expected lists follow that order.
    std::reverse(t.rows().begin() + 1, t.rows().end());
    filter.setTable(t);
    ViewFilters f;
    f.favouritesOnly = true;
    EXPECT_EQ(passing(f), (std::vector<std::string>{"sf2", "fruitm"}));
    f = {};
    f.hideClones = true;
    f.workingOnly = true;
    EXPECT_EQ(passing(f), (std::vector<std::string>{"sf2", "neogeo", "pacman"}));
}

TEST_F(Filtered, OneFavouriteChangedWithoutAPass) {
    ViewFilters f;
    f.favouritesOnly = true;
    // setFavourite takes a row number and changes that game's mark by its set name without a new
    // filtering pass.
    filter.setFavourite(1, true);  // pacman
    filter.setFavourite(5, false); // sf2
    // Row 6 has no set name, so the call marks nothing and the result is unchanged.
    filter.setFavourite(6, true);  // the empty row: no game to mark
    EXPECT_EQ(passing(f), (std::vector<std::string>{"pacman", "fruitm"}));
    EXPECT_TRUE(filter.isFavourite("pacman"));
    EXPECT_FALSE(filter.isFavourite("sf2"));
    // The change is kept when the rows are laid out again.
    filter.setTable(t);
    // The marks outlive setTable because they belong to set names, not rows.
    EXPECT_EQ(passing(f), (std::vector<std::string>{"pacman", "fruitm"}));
}

TEST_F(Filtered, ChoicesCountsAndStatus) {
    // Each category appears once, sorted, with its main part before " / " as a choice of its own.
    // The mature marker of sf2 is dropped, and the empty Category of neogeo adds nothing.
    EXPECT_EQ(filter.categoryChoices(), (std::vector<std::string>{"Casino", "Casino / Reels", "Fighter",
                                                                  "Fighter / Versus", "Maze", "Maze / Collect"}));
    // Player counts come only from the flags; neogeo's -1 adds no choice.
    EXPECT_EQ(filter.playerChoices(), (std::vector<int>{1, 2}));
    // Seven data rows less the empty one.
    EXPECT_EQ(filter.gameCount(), 6);
    EXPECT_TRUE(filter.hasFlags());
    EXPECT_TRUE(filter.anyStatusKnown());

    ViewFilter bare;
    // Status cells "" and "x" hold no known status, and no flags have been given yet.
    bare.setTable(table({{"abc", "", "", "", ""}, {"def", "x", "", "", ""}}));
    EXPECT_FALSE(bare.anyStatusKnown());
    EXPECT_FALSE(bare.hasFlags());
    // A catalogue without machines gives nothing to filter by either.
    bare.setFlags({});
    EXPECT_FALSE(bare.hasFlags());
    // An empty flag map still counts as having no flags, and it offers no player counts.
    EXPECT_TRUE(bare.playerChoices().empty());
    // Without flags, the filters that need them let nothing through rather than guess.
    ViewFilters working;
    working.workingOnly = true;
    EXPECT_TRUE(bare.passingRows(working).empty());
}

// FiltersNarrow is false for a default choice and for text with no letter or digit. GameCountText
// gives the plain total when nothing narrows, and "shown of total" when something does.
TEST(ViewFilterText, CountsAndKeys) {
    ViewFilters f;
    EXPECT_FALSE(FiltersNarrow(f));
    EXPECT_EQ(GameCountText(f, 6, 6), "6 games");
    f.text = " - ";
    EXPECT_FALSE(FiltersNarrow(f));
    f.text = "pac";
    EXPECT_TRUE(FiltersNarrow(f));
    EXPECT_EQ(GameCountText(f, 2, 45000), "2 of 45000 games");
    f = {};
    f.players = 3;
    EXPECT_TRUE(FiltersNarrow(f));

    // CategoryKey trims the outer spaces and drops the "* Mature *" marker.
    EXPECT_EQ(CategoryKey("  Fighter / Versus * Mature *  "), "Fighter / Versus");
    EXPECT_EQ(CategoryKey("Maze"), "Maze");
    EXPECT_EQ(CategoryKey(""), "");

    // The words are matched without regard to letter case, and only whole words count, so
    // "goodish" is Unknown.
    EXPECT_EQ(DriverStatusFrom("good"), DriverStatus::Good);
    EXPECT_EQ(DriverStatusFrom("Imperfect"), DriverStatus::Imperfect);
    EXPECT_EQ(DriverStatusFrom("preliminary"), DriverStatus::Preliminary);
    EXPECT_EQ(DriverStatusFrom(""), DriverStatus::Unknown);
    EXPECT_EQ(DriverStatusFrom("goodish"), DriverStatus::Unknown);
}

TEST(ViewFilterFlags, FromTheCatalogue) {
    std::vector<MachineFlags> machines(5);
    machines[0].name = "pacman";
    machines[0].driverStatus = "good";
    machines[0].players = 2;
    machines[1].name = "puckman";
    machines[1].cloneOf = "pacman";
    machines[1].driverStatus = "imperfect";
    machines[2].name = "neogeo";
    machines[2].isBios = true;
    machines[3].name = "z80";
    machines[3].isDevice = true;
    machines[3].runnable = false;
    machines[4].name = "fruitm";
    machines[4].isMechanical = true;
    machines[4].driverStatus = "preliminary";
    // Each of the five machines gets an entry, including the device z80, which is not runnable.
    const MachineFlagMap flags = ViewFlagsOf(machines);
    ASSERT_EQ(flags.size(), 5u);
    const auto& pacman = flags.at("pacman");
    EXPECT_FALSE(pacman.isClone || pacman.isMechanical || pacman.isBiosOrDevice);
    EXPECT_EQ(pacman.driver, DriverStatus::Good);
    EXPECT_EQ(pacman.players, 2);
    EXPECT_TRUE(flags.at("puckman").isClone);
    EXPECT_EQ(flags.at("puckman").driver, DriverStatus::Imperfect);
    // puckman was given no player count, so its flags carry -1.
    EXPECT_EQ(flags.at("puckman").players, -1);
    EXPECT_TRUE(flags.at("neogeo").isBiosOrDevice);
    // A device is flagged the same way as a BIOS.
    EXPECT_TRUE(flags.at("z80").isBiosOrDevice);
    EXPECT_TRUE(flags.at("fruitm").isMechanical);
    EXPECT_EQ(flags.at("fruitm").driver, DriverStatus::Preliminary);
}

// Typing a set name or title puts that game first, then the games whose set name or title starts
// with the text; the rest keep the table's order behind them.
TEST(ViewFilterRanking, ExactThenPrefixThenTheRest) {
    const std::vector<Row> rows = {
        {"20pacgal", "", "", "", "Pac-Man's Arcade Party"},
        {"galagao", "", "galaga", "", "Galaga (Namco rev. B)"},
        {"bgalaga", "", "galaga", "", "Battle Galaga"},
        {"galaga", "", "", "", "Galaga"},
        {"gallag", "", "galaga", "", "Gallag"},
        {"mspacman", "", "", "", "Ms. Pac-Man"},
        {"mspacmnf", "", "mspacman", "", "Ms. Pac-Man (speedup hack)"},
        {"pacman", "", "", "", "Pac-Man"},
    };
    const GameTable t = table(rows);
    ViewFilter filter;
    filter.setTable(t);
    const struct {
        const char* typed;
        std::vector<std::string> shown;
    } cases[] = {
        {"galaga", {"galaga", "galagao", "bgalaga"}},
        {"GAL", {"galagao", "galaga", "gallag", "bgalaga"}},
        {"ms pac", {"mspacman", "mspacmnf"}},
        {"pac-man", {"pacman", "20pacgal", "mspacman", "mspacmnf"}}, // "Pac-Man's Arcade Party" starts with it
        {"mspacman", {"mspacman"}},
        {"", {"20pacgal", "galagao", "bgalaga", "galaga", "gallag", "mspacman", "mspacmnf", "pacman"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ViewFilters f;
        f.text = c.typed;
        std::vector<int> shown = filter.passingRows(f);
        // RankMatches reorders the rows in place. A set name or title equal to the text comes
        // first, then those starting with it, then the rest in table order. For "galaga": galaga
        // is exact, the set name galagao starts with it, and bgalaga only has "Galaga" as a later
        // word of its title. gallag does not pass at all.
        RankMatches(shown, t, f.text);
        EXPECT_EQ(roms(t, shown), c.shown);
        // The order does not depend on the order the rows came in.
        std::reverse(shown.begin(), shown.end());
        // Ranking the reversed list must give the same order, so the ranking does not depend on
        // the order of its input.
        RankMatches(shown, t, f.text);
        if (!f.text.empty()) {
            EXPECT_EQ(roms(t, shown), c.shown);
        }
    }
}
