/*
 * Checks the word search: WordIndex is built from a GameTable and answers, row by row, whether a
 * WordQuery matches. A row matches when every typed word starts some word of its ROM, Description,
 * Manufacturer or Year cell. Words are split on anything but letters and digits and compared in
 * upper case. Latin-1 bytes are read as their UTF-8 letters. The index is a snapshot of the table
 * as it was built, so reordering the table needs a rebuild. WordQuery::narrows tells whether a new
 * query can only shrink an earlier query's matches.
 */
#include "tools/word_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zarn;

namespace {

// The fields fill the ROM, Description, Manufacturer and Year columns, the ones the search covers.
struct Game {
    const char* rom;
    const char* description;
    const char* manufacturer;
    const char* year;
};

// Both cafe rows spell the same accented letter, once in UTF-8 and once as a single Latin-1 byte.
const std::vector<Game> kGames = {
    {"mspacman", "Ms. Pac-Man", "Midway / General Computer Corporation", "1981"},
    {"pacman", "Pac-Man (Midway)", "Namco (Midway license)", "1980"},
    {"20pacgal", "Ms. Pac-Man/Galaga - Class of 1981 Reunion (V1.08)", "Namco / Cosmodog", "2000"},
    {"dkong", "Donkey Kong (US set 1)", "Nintendo of America", "1981"},
    {"dkongjp", "Donkey Kong (Japan set 3)", "Nintendo", "1981"},
    {"cdkong", "Cheeky Kong", "bootleg", "1983"},
    {"1942", "1942 (Revision B)", "Capcom", "1984"},
    {"1943", "1943: The Battle of Midway (Euro)", "Capcom", "1987"},
    {"oldgame", "Old Game", "Nobody", "1942"},
    {"cafe", "Caf\xc3\xa9 Racer", "Soci\xc3\xa9t\xc3\xa9 G\xc3\xa9n\xc3\xa9rale", "1990"}, // UTF-8
    {"cafe1", "Caf\xe9 Latin", "Someone", "1991"},                                      // Latin-1 bytes
};

// Row 0 is the header, so game i goes on row i + 1. Category and CPU are filled too, so tests can
// show they are not searched.
GameTable table() {
    GameTable t;
    t.setRowCount(static_cast<int>(kGames.size()) + 1);
    for (size_t i = 0; i < kGames.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        t.setCell(ColumnIndex("ROM"), row, kGames[i].rom);
        t.setCell(ColumnIndex("Description"), row, kGames[i].description);
        t.setCell(ColumnIndex("Manufacturer"), row, kGames[i].manufacturer);
        t.setCell(ColumnIndex("Year"), row, kGames[i].year);
        // Columns the filter does not search.
        t.setCell(ColumnIndex("Category"), row, "Maze / Shooter");
        t.setCell(ColumnIndex("CPU"), row, "Z80");
    }
    return t;
}

std::vector<std::string> matching(const WordIndex& index, const GameTable& t, const std::string& typed) {
    const WordQuery query(typed);
    std::vector<std::string> roms;
    // Row 0, the header, is asked as well; it never matches, so it adds no name.
    for (int row = 0; row < t.rowCount(); ++row) {
        if (index.matches(row, query))
            roms.push_back(t.cell(ColumnIndex("ROM"), row));
    }
    return roms;
}

} // namespace

// "dkong" matches dkong and dkongjp but not cdkong, because it only appears inside that word.
// "1942" finds oldgame through its Year cell. "an" sits inside words such as "Man" but starts none
// of them.
TEST(WordFilter, EveryTypedWordMustStartAWordOfTheSearchedCells) {
    const GameTable t = table();
    const WordIndex index(t);
    using R = std::vector<std::string>;
    const R everything = {"mspacman", "pacman", "20pacgal", "dkong", "dkongjp", "cdkong",
                          "1942",     "1943",   "oldgame",  "cafe",  "cafe1"};
    const struct {
        const char* typed;
        R roms;
    } cases[] = {
        {"ms pac", {"mspacman", "20pacgal"}},          // "Ms. Pac-Man": punctuation splits words
        {"MS. PAC-MAN", {"mspacman", "20pacgal"}},     // any letter case, punctuation typed too
        {"pac", {"mspacman", "pacman", "20pacgal"}},   // word starts of titles, and the set name
        {"dkong", {"dkong", "dkongjp"}},               // not cdkong: only inside its word
        {"kong", {"dkong", "dkongjp", "cdkong"}},
        {"an", {}},                                    // inside "Man", "Nintendo": never
        {"1942", {"1942", "oldgame"}},                 // the set and title, and the year
        {"194", {"1942", "1943", "oldgame"}},
        {"midway", {"mspacman", "pacman", "1943"}},    // manufacturer and title
        {"capcom 1987", {"1943"}},
        {"pac zzz", {}},                               // every word must match
        {"caf\xc3\xa9", {"cafe", "cafe1"}},            // UTF-8 typed; the Latin-1 cell decodes alike
        {"CAF\xc3\x89", {"cafe", "cafe1"}},            // upper-case accented letter
        {"g\xc3\xa9n\xc3\xa9", {"cafe"}},
        {"maze", {}},                                  // Category is not searched
        {"z80", {}},
        {"", everything},                              // nothing typed: every game
        {" -- ", everything},                          // no letter or digit: every game
    };
    for (const auto& c : cases)
        EXPECT_EQ(matching(index, t, c.typed), c.roms) << "typed: " << c.typed;
}

TEST(WordFilter, HeaderRowAndRowsOutsideTheIndexNeverMatch) {
    const GameTable t = table();
    const WordIndex index(t);
    // The header row does not match, even its own text "rom" or an empty query.
    EXPECT_FALSE(index.matches(0, WordQuery("rom")));
    EXPECT_FALSE(index.matches(0, WordQuery("")));
    // Rows outside 1..rowCount-1 match nothing rather than reading past the index.
    EXPECT_FALSE(index.matches(-1, WordQuery("")));
    EXPECT_FALSE(index.matches(t.rowCount(), WordQuery("")));
    EXPECT_EQ(index.rowCount(), t.rowCount());
}

TEST(WordFilter, IndexFollowsTheTableOnlyWhenRebuilt) {
    GameTable t = table();
    WordIndex index(t);
    // Rows 1 and 4 held mspacman and dkong before the swap.
    std::swap(t.rows()[1], t.rows()[4]); // a sort moves rows
    // Until build is called again, the index still describes the old order, with mspacman on row
    // 1.
    EXPECT_TRUE(index.matches(1, WordQuery("ms pac")));
    index.build(t);
    EXPECT_TRUE(index.matches(4, WordQuery("ms pac")));
    EXPECT_TRUE(index.matches(1, WordQuery("dkong")));
}

TEST(WordFilter, FoldedWords) {
    EXPECT_EQ(FoldedWords("Ms. Pac-Man"), (std::vector<std::string>{"MS", "PAC", "MAN"}));
    EXPECT_EQ(FoldedWords("1943: The Battle"), (std::vector<std::string>{"1943", "THE", "BATTLE"}));
    // The Latin-1 byte for é becomes the two UTF-8 bytes of upper-case É.
    EXPECT_EQ(FoldedWords("\xe9t\xe9"), std::vector<std::string>{"\xc3\x89T\xc3\x89"}); // Latin-1 in, UTF-8 out
    EXPECT_EQ(FoldedWords(" ,.- "), std::vector<std::string>{});
}

TEST(WordFilter, NarrowingQueries) {
    const struct {
        const char* now;
        const char* before;
        bool narrows;
    } cases[] = {
        {"pac", "pa", true},   {"pac man", "pac", true}, {"pac", "", true},
        {"pa", "pac", false},  {"ms", "pac", false},     {"ms pac", "pac ms", true},
    };
    // A query narrows an earlier one when each earlier word is a prefix of some word now typed, in
    // any order. So "ms pac" narrows "pac ms", and "pa" does not narrow "pac".
    for (const auto& c : cases)
        EXPECT_EQ(WordQuery(c.now).narrows(WordQuery(c.before)), c.narrows) << c.now << " / " << c.before;
}
