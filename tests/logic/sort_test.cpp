/*
 * Tests how clicked column headers become a list of sort keys, how a single cell is judged to be a
 * number, a date or text under a locale's decimal separator and date order, and how SortTable
 * reorders whole game rows by those keys. The helpers build a GameTable whose row 0 is the header
 * and whose games start at row 1, sort it, and read one column back from row 1 on. Each game's ROM
 * cell carries its starting index, so the tests can tell where each row ended up.
 */
#include "tools/sort.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

const int kRom = ColumnIndex("ROM");

// A table of games named by ROM with one more column filled from values.
GameTable tableWith(int column, const std::vector<std::string>& values) {
    GameTable table;
    table.setRowCount(static_cast<int>(values.size()) + 1);
    for (size_t i = 0; i < values.size(); ++i) {
        // The ROM cell records where the row started: the third value gets "g2". That is how
        // WholeRowsMoveWithHiddenCellsAndIcons traces the moves.
        table.setCell(kRom, static_cast<int>(i) + 1, "g" + std::to_string(i));
        table.setCell(column, static_cast<int>(i) + 1, values[i]);
    }
    return table;
}

std::vector<std::string> columnOf(const GameTable& table, int column) {
    std::vector<std::string> out;
    // Starts at 1 so the header row is never part of the result.
    for (int r = 1; r < table.rowCount(); ++r)
        out.push_back(table.cell(column, r));
    return out;
}

std::vector<std::string> sortedColumn(std::vector<std::string> values, bool descending = false,
                                      const SortLocale& locale = {}) {
    // In the Played column, values like "9.00Kb" sort as plain text, as NumbersTextsAndDates
    // shows, unlike in RomSize.
    const int column = ColumnIndex("Played");
    GameTable table = tableWith(column, values);
    SortTable(table, {{column, descending}}, locale);
    return columnOf(table, column);
}

using Texts = std::vector<std::string>;

} // namespace

TEST(SortKeys, ClicksAndShiftClicks) {
    SortKeyList keys;
    // A plain click on a new column replaces the list. A second plain click on the same column
    // flips its direction.
    UpdateSortKeys(keys, 2, false);
    EXPECT_EQ(keys, (SortKeyList{{2, false}}));
    UpdateSortKeys(keys, 2, false);
    EXPECT_EQ(keys, (SortKeyList{{2, true}}));
    UpdateSortKeys(keys, 2, false);
    EXPECT_EQ(keys, (SortKeyList{{2, false}}));
    // A shift-click on a column not yet in the list appends it, ascending, after the existing
    // keys.
    UpdateSortKeys(keys, 5, true);
    EXPECT_EQ(keys, (SortKeyList{{2, false}, {5, false}}));
    UpdateSortKeys(keys, 5, true); // reverses only B, in place
    EXPECT_EQ(keys, (SortKeyList{{2, false}, {5, true}}));
    UpdateSortKeys(keys, 2, true);
    EXPECT_EQ(keys, (SortKeyList{{2, true}, {5, true}}));
    // A plain click on a column already in the list still drops every other key.
    UpdateSortKeys(keys, 5, false); // B alone, ascending
    EXPECT_EQ(keys, (SortKeyList{{5, false}}));
    UpdateSortKeys(keys, 7, false);
    EXPECT_EQ(keys, (SortKeyList{{7, false}}));
}

TEST(SortCells, WayOfComparingComesFromTheCell) {
    // The default locale reads "." as the decimal separator and dates as month/day/year, as the
    // cases below and the Dates test rely on.
    const SortLocale dot;
    SortLocale comma;
    comma.decimalSeparator = ',';
    struct Case {
        const char* cell;
        const SortLocale& locale;
        CellKind kind;
    } cases[] = {
        {"10", dot, CellKind::Number},       {"-3.5", dot, CellKind::Number},
        {"3,5", comma, CellKind::Number},    {"3,5", dot, CellKind::Text},
        {"1.2.3", dot, CellKind::Text},
        {"10.00Kb", dot, CellKind::Text},    {"19??", dot, CellKind::Text},
        {"-", dot, CellKind::Text},          {"", dot, CellKind::Text},
        {"1/2/1999", dot, CellKind::Date},   {"12/31/99 10:00", dot, CellKind::Date},
        {"ab/2", dot, CellKind::Text},       {"a1/2", dot, CellKind::Date},       {"123/4", dot, CellKind::Text},
        {"1/", dot, CellKind::Text},         {"Zebra", dot, CellKind::Text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyCell(c.cell, c.locale), c.kind) << c.cell;
    EXPECT_DOUBLE_EQ(CellNumber("3,25", comma), 3.25);
    EXPECT_DOUBLE_EQ(CellNumber("-12", dot), -12.0);
}

TEST(SortCells, Dates) {
    SortLocale dmy;
    dmy.dateOrder = SortLocale::DateOrder::DayMonthYear;
    const SortLocale mdy;
    // Counting from day 0: 12/31/1899 is day 1, so 1/1/1900 is day 2.
    EXPECT_DOUBLE_EQ(CellDate("1/1/1900", mdy), 2.0); // day 0 is 1899-12-30
    // Under day/month/year, "2/1/2000" is 2 January, before 1 February. Under month/day/year it is
    // 1 February, after 2 January.
    EXPECT_LT(CellDate("2/1/2000", dmy), CellDate("1/2/2000", dmy));
    EXPECT_GT(CellDate("2/1/2000", mdy), CellDate("1/2/2000", mdy));
    // A time adds a fraction of a day, so 12:00 adds 0.5. "12:00 AM" is midnight and adds nothing.
    EXPECT_DOUBLE_EQ(CellDate("1/1/2000 12:00", mdy) - CellDate("1/1/2000", mdy), 0.5);
    EXPECT_DOUBLE_EQ(CellDate("1/1/2000 12:00 AM", mdy), CellDate("1/1/2000", mdy));
    // A date or time that cannot exist, or trailing text, yields 0.0 rather than a partial value.
    EXPECT_DOUBLE_EQ(CellDate("13/1/2000", mdy), 0.0);   // no thirteenth month
    EXPECT_DOUBLE_EQ(CellDate("2/30/2000", mdy), 0.0);
    EXPECT_DOUBLE_EQ(CellDate("1/1/2000 25:00", mdy), 0.0);
    EXPECT_DOUBLE_EQ(CellDate("1/1/2000 junk", mdy), 0.0);
    // A two-digit year 99 is read as 1999.
    EXPECT_DOUBLE_EQ(CellDate("1/1/99", mdy), CellDate("1/1/1999", mdy));
}

TEST(Sort, NumbersTextsAndDates) {
    // By value, 9 comes before 10 and 100, where text order would put "10" and "100" first.
    EXPECT_EQ(sortedColumn({"10", "9", "100", "0"}), (Texts{"0", "9", "10", "100"}));
    EXPECT_EQ(sortedColumn({"10", "9", "100", "0"}, true), (Texts{"100", "10", "9", "0"}));
    EXPECT_EQ(sortedColumn({"9.00Kb", "10.00Kb", "100.50Kb"}), (Texts{"10.00Kb", "100.50Kb", "9.00Kb"}));
    // Texts compare by byte: the empty cell first, then upper case before lower case.
    EXPECT_EQ(sortedColumn({"apple", "Zebra", "", "Apple", "zebra"}), (Texts{"", "Apple", "Zebra", "apple", "zebra"}));
    // Empty cells come before numbers.
    EXPECT_EQ(sortedColumn({"3", "", "1", ""}), (Texts{"", "", "1", "3"}));
    EXPECT_EQ(sortedColumn({"-2", "1.5", "-10", "1.25"}), (Texts{"-10", "-2", "1.25", "1.5"}));
    // 2/1/1999 is 1 February, so it precedes 12/31/1999 although its text would not.
    EXPECT_EQ(sortedColumn({"12/31/1999", "1/1/2000", "2/1/1999"}), (Texts{"2/1/1999", "12/31/1999", "1/1/2000"}));
    SortLocale comma;
    comma.decimalSeparator = ',';
    // With a comma separator, "2,25" is 2.25, below 2.5.
    EXPECT_EQ(sortedColumn({"2,5", "10", "2,25"}, false, comma), (Texts{"2,25", "2,5", "10"}));
}

// Sizes and years sort by what they stand for, not as texts: 5.00Kb before 35.36Kb, and a year
// with unknown digits after the years it may be. Other texts in those columns still sort as text.
TEST(Sort, SizesAndYearsByValue) {
    struct Case {
        const char* column;
        Texts input;
        Texts ascending;
    };
    const Case cases[] = {
        {"RomSize", {"35.36Kb", "5.00Kb", "", "1234.50Kb", "0.00Kb"}, {"", "0.00Kb", "5.00Kb", "35.36Kb", "1234.50Kb"}},
        {"RomSize", {"10,50Kb", "9,75Kb"}, {"9,75Kb", "10,50Kb"}},
        {"RomSize", {"2.00Mb", "999.00Kb", "junk"}, {"999.00Kb", "2.00Mb", "junk"}},
        {"Year", {"19??", "1985", "198?", "1979", "1990", "", "unknown"}, {"", "1979", "1985", "198?", "1990", "19??", "unknown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const int column = ColumnIndex(c.column);
        GameTable table = tableWith(column, c.input);
        SortTable(table, {{column, false}}, {});
        EXPECT_EQ(columnOf(table, column), c.ascending);
        // Descending is the exact reverse of ascending, empty and text cells included.
        SortTable(table, {{column, true}}, {});
        EXPECT_EQ(columnOf(table, column), Texts(c.ascending.rbegin(), c.ascending.rend()));
    }
}

TEST(Sort, MixedColumnIsConsistent) {
    // Kinds that meet in one column still give one order, whatever the input order.
    const Texts expected{"", "0", "9", "10", "1/2/2000", "19??", "x"};
    Texts input = {"x", "10", "19??", "", "9", "1/2/2000", "0"};
    // Each of the seven rotations is a different starting order, and every one must give the same
    // result. Otherwise the comparison between kinds would not be consistent.
    for (int i = 0; i < 7; ++i) {
        std::rotate(input.begin(), input.begin() + 1, input.end());
        EXPECT_EQ(sortedColumn(input), expected);
    }
}

TEST(Sort, WholeRowsMoveWithHiddenCellsAndIcons) {
    const int desc = ColumnIndex("Description"), bio = ColumnIndex("Bio"), info = ColumnIndex("Info");
    GameTable table = tableWith(desc, {"Ccc", "Aaa", "Bbb"});
    for (int r = 1; r <= 3; ++r) {
        table.setCell(bio, r, "bio of " + table.cell(desc, r) + "\nline 2");
        table.setCell(info, r, "info " + table.cell(desc, r));
        // Each icon equals its starting row, so row 2 ("Aaa") carries icon 2 wherever it moves.
        table.setIcon(r, r);
    }
    SortTable(table, {{desc, false}}, {});
    EXPECT_EQ(columnOf(table, desc), (Texts{"Aaa", "Bbb", "Ccc"}));
    EXPECT_EQ(columnOf(table, bio), (Texts{"bio of Aaa\nline 2", "bio of Bbb\nline 2", "bio of Ccc\nline 2"}));
    EXPECT_EQ(columnOf(table, info), (Texts{"info Aaa", "info Bbb", "info Ccc"}));
    // "Aaa" was row 2 with ROM g1, so the ROM cells prove whole rows moved, not just the sorted
    // column.
    EXPECT_EQ(columnOf(table, kRom), (Texts{"g1", "g2", "g0"}));
    EXPECT_EQ(table.icon(1), 2);
    EXPECT_EQ(table.icon(2), 3);
    EXPECT_EQ(table.icon(3), 1);
    EXPECT_EQ(table.cell(desc, 0), "Description"); // the header row stays first
}

TEST(Sort, SecondKeyOrdersWithinEqualFirstKeys) {
    const int year = ColumnIndex("Year"), maker = ColumnIndex("Manufacturer");
    GameTable table = tableWith(year, {"1982", "1981", "1982", "1981"});
    table.setCell(maker, 1, "Bally");
    table.setCell(maker, 2, "Atari");
    table.setCell(maker, 3, "Atari");
    table.setCell(maker, 4, "Namco");
    // Year ascending, then maker descending within each year. The two 1981 rows give Namco before
    // Atari.
    SortTable(table, {{year, false}, {maker, true}}, {});
    EXPECT_EQ(columnOf(table, year), (Texts{"1981", "1981", "1982", "1982"}));
    EXPECT_EQ(columnOf(table, maker), (Texts{"Namco", "Atari", "Bally", "Atari"}));
}

TEST(Sort, TooFewRowsOrKeysLeaveTheTable) {
    GameTable one = tableWith(kRom, {"b"});
    // A single game has nothing to reorder.
    SortTable(one, {{kRom, false}}, {});
    EXPECT_EQ(columnOf(one, kRom), (Texts{"b"}));
    GameTable two = tableWith(kRom, {"b", "a"});
    // Neither an empty key list nor a key on column 99 changes the row order.
    SortTable(two, {}, {});
    SortTable(two, {{99, false}}, {});
    EXPECT_EQ(columnOf(two, kRom), (Texts{"b", "a"}));
}
