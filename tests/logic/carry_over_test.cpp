#include "logic/test_support.h"
#include "table/carry_over.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

std::string cell(const GameTable& t, const char* column, int row) { return t.cell(ColumnIndex(column), row); }
void put(GameTable& t, const char* column, int row, const char* text) { t.setCell(ColumnIndex(column), row, text); }

// The user's table: a game with everything the user gathered, one checked but never played, one
// that MAME no longer lists, a second row of the first game's name, and the empty last row.
GameTable oldTable() {
    GameTable t = test::tableWithRoms({"pacman", "galaga", "gone", "pacman", ""});
    put(t, "Played", 1, "12");
    put(t, "Status", 1, "1");
    put(t, "RomSize", 1, "20480");
    put(t, "Bio", 1, "A maze game.");
    put(t, "Players", 1, "2P alt");
    put(t, "Category", 1, "Maze");
    put(t, "Description", 1, "Old description");
    put(t, "Played", 2, "0");
    put(t, "Status", 2, "4");
    put(t, "Played", 3, "3");
    put(t, "Played", 4, "99");
    put(t, "Status", 4, "0");
    return t;
}

// MAME's new list: the two games still listed (pacman now with a category of the list's own),
// a new game, and the rows as the import writes them.
GameTable freshList() {
    GameTable t = test::tableWithRoms({"galaga", "newgame", "pacman"});
    for (int row = 1; row <= 3; ++row)
        put(t, "Played", row, "0");
    put(t, "Description", 3, "Pac-Man");
    put(t, "Category", 3, "Maze / Collect");
    return t;
}

} // namespace

TEST(CarryOver, KeepsPlaysAndTextsByNameAndRomResultsOnlyFromTheSameMame) {
    for (const bool sameMame : {true, false}) {
        SCOPED_TRACE(sameMame ? "same MAME" : "another MAME");
        GameTable fresh = freshList();
        const CarryOverReport report = CarryOverUserData(oldTable(), fresh, sameMame);

        // pacman, row 3: the first old row of its name counts, never the second one's 99 plays.
        EXPECT_EQ(cell(fresh, "Played", 3), "12");
        EXPECT_EQ(cell(fresh, "Bio", 3), "A maze game.");
        EXPECT_EQ(cell(fresh, "Players", 3), "2P alt");
        // The list's own texts win.
        EXPECT_EQ(cell(fresh, "Category", 3), "Maze / Collect");
        EXPECT_EQ(cell(fresh, "Description", 3), "Pac-Man");
        EXPECT_EQ(cell(fresh, "Status", 3), sameMame ? "1" : "");
        EXPECT_EQ(cell(fresh, "RomSize", 3), sameMame ? "20480" : "");
        EXPECT_EQ(fresh.icon(3), sameMame ? 1 : kNoIcon);
        EXPECT_EQ(cell(fresh, "Status", 1), sameMame ? "4" : "");
        EXPECT_EQ(fresh.icon(1), sameMame ? 4 : kNoIcon);
        EXPECT_EQ(cell(fresh, "Played", 1), "0");
        // A game new to the list starts as the import made it.
        EXPECT_EQ(cell(fresh, "Played", 2), "0");
        EXPECT_EQ(cell(fresh, "Status", 2), "");
        EXPECT_EQ(fresh.rowCount(), 4);

        EXPECT_EQ(report.oldGames, 3);
        EXPECT_EQ(report.playCounts, 1);
        EXPECT_EQ(report.texts, 1);
        EXPECT_EQ(report.romResults, sameMame ? 2 : 0);
        EXPECT_EQ(report.romResultsDropped, sameMame ? 0 : 2);
        EXPECT_EQ(report.playCountsLost, 1);
    }
}

TEST(CarryOver, ConsoleLineSaysWhatWasKeptAndLost) {
    GameTable fresh = freshList();
    EXPECT_EQ(CarryOverLine(CarryOverUserData(oldTable(), fresh, false)),
              "Kept the play counts of 1 game, the ROM check results of 0 games and the Bio, Players or Category "
              "texts of 1 game; the ROM check results of 2 games were not kept, as another MAME version made the "
              "list; 1 game with plays is no longer in MAME's list");
    // A first refresh has nothing to keep and says nothing.
    GameTable first = freshList();
    const CarryOverReport none = CarryOverUserData(GameTable(), first, true);
    EXPECT_EQ(CarryOverLine(none), "");
    EXPECT_EQ(cell(first, "Played", 3), "0");
}

TEST(CarryOver, OldTableWithFewerColumnsGivesWhatItHas) {
    // A damaged data file may declare fewer columns than the program knows.
    GameTable old = test::tableWithRoms({"pacman"});
    put(old, "Played", 1, "5");
    put(old, "Status", 1, "0");
    old.setColumnCount(ColumnIndex("Played") + 1);
    GameTable fresh = freshList();
    const CarryOverReport report = CarryOverUserData(old, fresh, true);
    EXPECT_EQ(cell(fresh, "Played", 3), "5");
    EXPECT_EQ(cell(fresh, "Status", 3), "0");
    EXPECT_EQ(cell(fresh, "RomSize", 3), "");
    EXPECT_EQ(report.romResults, 1);
}
