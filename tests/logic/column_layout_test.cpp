#include "table/column_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace zarn;

namespace {

// A font in miniature: fractional advances, a few kerning pairs, and characters outside ASCII
// drawn wide, with the grid's margins around every text. Counts what it is asked to draw.
struct FakeFont {
    int draws = 0;
    static constexpr int kMargins = 6;

    static double advance(unsigned char c) {
        if (c >= 0x80)
            return 5.5; // each byte of a UTF-8 sequence, which the estimate leaves to drawing
        if (c == 'i' || c == 'l' || c == '.')
            return 2.6;
        if (c == 'W' || c == 'M')
            return 9.4;
        if (c >= '0' && c <= '9')
            return 6.3;
        return 5.7 + (c % 5) * 0.3;
    }

    int width(std::string_view text) {
        ++draws;
        static const std::map<std::pair<char, char>, double> kerning = {{{'A', 'V'}, -1.4}, {{'r', 'n'}, 1.6}};
        double w = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            w += advance(static_cast<unsigned char>(text[i]));
            if (i + 1 < text.size()) {
                const auto k = kerning.find({text[i], text[i + 1]});
                if (k != kerning.end())
                    w += k->second;
            }
        }
        return text.empty() ? kMargins : kMargins + static_cast<int>(std::lround(w));
    }
    TextWidthFn fn() {
        return [this](std::string_view t) { return width(t); };
    }
};

GameTable tableOf(const std::vector<std::string>& cells, int column) {
    GameTable t;
    t.setRowCount(static_cast<int>(cells.size()) + 1);
    for (size_t i = 0; i < cells.size(); ++i)
        t.setCell(column, static_cast<int>(i) + 1, cells[i]);
    return t;
}

// Every text drawn, the widest taken: what the layout must match.
int drawnWidest(const GameTable& t, int column, FakeFont& font) {
    int widest = 0;
    for (int r = 0; r < t.rowCount(); ++r) {
        std::string_view text = t.cell(column, r);
        text = text.substr(0, text.find('\n'));
        if (!text.empty())
            widest = std::max(widest, font.width(text));
    }
    return widest + 2;
}

} // namespace

TEST(ColumnLayoutTest, EachColumnFitsItsWidestFirstLine) {
    const int year = ColumnIndex("Year");
    struct Case {
        const char* what;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {"the header is the widest", {"1", "22", ""}},
        {"narrow letters make the longer text the narrower", {"iiiiiiiiiiil", "MWMW", "abcde"}},
        {"only the first line counts", {"Ab\nMMMMMMMMMMMMMMMMMMMMMMMM", "Abcdefg"}},
        {"a text outside ASCII is drawn", {"Pac-Man", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"}},
        {"a kerning pair that widens a text judged narrower", {"xyzxyzxyzxy", "rnrnrnrnrn"}},
        {"a kerning pair that narrows the text judged widest", {"AVAVAVAVAVAV", "AAAAAAAAAAVV", "BBBBBBBBBBBB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameTable t = tableOf(c.cells, year);
        FakeFont font;
        SizeColumnsToText(t, font.fn(), 0);
        FakeFont brute;
        EXPECT_EQ(t.columnWidth(year), drawnWidest(t, year, brute));
    }
}

TEST(ColumnLayoutTest, ManyLikeTextsAreDrawnOnlyWhereTheWidestMayBe) {
    // 20,000 sizes as the ROM check writes them, all judged alike, and one wider.
    const int size = ColumnIndex("RomSize");
    std::vector<std::string> cells;
    for (int i = 0; i < 20000; ++i)
        cells.push_back(std::to_string(1000 + i % 9000) + ".50Kb");
    cells.push_back("123456.50Kb");
    GameTable t = tableOf(cells, size);
    FakeFont font;
    SizeColumnsToText(t, font.fn(), 0);
    FakeFont brute;
    EXPECT_EQ(t.columnWidth(size), drawnWidest(t, size, brute));
    // Besides the characters measured once, a handful of texts per column, not one per row.
    const int characterDraws = 1 + 2 * 95;
    EXPECT_LT(font.draws, t.columnCount() * (characterDraws + 10));
}

TEST(ColumnLayoutTest, TheLayoutFixesSomeWidthsAndSizesTheRest) {
    GameTable t = tableOf({"Galaxian Part X", "1979"}, ColumnIndex("Description"));
    t.setCell(ColumnIndex("ROM"), 1, "galaxian");
    FakeFont font;
    ApplyColumnLayout(t, font.fn(), 0);
    EXPECT_EQ(t.columnWidth(ColumnIndex("Description")), 100);
    EXPECT_EQ(t.columnWidth(ColumnIndex("Status")), 18);
    FakeFont brute;
    EXPECT_EQ(t.columnWidth(ColumnIndex("ROM")), drawnWidest(t, ColumnIndex("ROM"), brute));
    // A column with nothing but its header fits the header.
    EXPECT_EQ(t.columnWidth(ColumnIndex("Clone Of")), brute.width("Clone Of") + 2);
}
