/*
 * Checks GameListParser, which takes a game listing one line at a time and turns each closed game
 * or machine element into a GameTable row. It also checks the helpers around it: ReplaceAll,
 * ClockText and CaptureReader, which cuts a capture file into line pieces for ParseCaptureFile to
 * hand to a parser. clearGameRows keeps the header at row 0, so the first game lands in row 1.
 * rowCells compares whole rows as header-to-text maps holding only the filled cells, so a field
 * that shouldn't be there shows up as a difference.
 */
#include "logic/test_support.h"
#include "mame/list_import.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

using namespace zarn;
using zarn::test::TempDir;

namespace {

// Parses the lines into a fresh table and returns it.
GameTable parse(const std::vector<std::string>& lines) {
    GameTable table;
    // The header row survives this, which is why the expected row counts are one more than the
    // games.
    table.clearGameRows();
    GameListParser parser(table);
    for (const std::string& line : lines)
        parser.parseLine(line);
    return table;
}

// The column is looked up by its header text, so a renamed header breaks the lookup.
std::string cell(const GameTable& t, const char* column, int row) { return t.cell(ColumnIndex(column), row); }

// The cells a game row gets, by header.
std::map<std::string, std::string> rowCells(const GameTable& t, int row) {
    std::map<std::string, std::string> cells;
    // Empty cells are left out, so an expected map names only the columns a game fills.
    for (int c = 0; c < kColumnCount; ++c)
        if (!t.cell(c, row).empty())
            cells[std::string(ColumnHeaders[c])] = t.cell(c, row);
    return cells;
}

// Parses a fixture list into table the way the import reads its capture; returns the games seen.
int parseFixture(const std::string& name, GameTable& table) {
    table.clearGameRows();
    GameListParser parser(table);
    // Each piece of the fixture file is passed to the parser, and the games it counted are
    // returned for the caller to check.
    EXPECT_TRUE(ParseCaptureFile(test::fixturePath(name), parser));
    return parser.gamesSeen();
}

std::vector<std::string> pieces(const std::string& path) {
    CaptureReader reader;
    EXPECT_TRUE(reader.open(path));
    std::vector<std::string> out;
    std::string_view piece;
    // Pieces are copied out one by one until next reports the end.
    while (reader.next(piece))
        out.emplace_back(piece);
    return out;
}

} // namespace

// The second CPU line replaces the first, and 1789772 Hz is shown as "1.79 Mhz". The video line
// gives both Type and Resolution as width x height. Played is "0" for a new row.
TEST(GameListParser, WorkedExampleGivesItsRow) {
    const GameTable t = parse({
        "\t<game name=\"abc\" sourcefile=\"a.c\" cloneof=\"abd\" romof=\"abd\">",
        "\t\t<description>Alpha (set 2)</description>",
        "\t\t<year>1981</year>",
        "\t\t<manufacturer>Maker</manufacturer>",
        "\t\t<chip type=\"cpu\" name=\"Z80\" clock=\"3072000\"/>",
        "\t\t<chip type=\"cpu\" name=\"Z80\" clock=\"1789772\"/>",
        "\t\t<video screen=\"raster\" orientation=\"vertical\" width=\"224\" height=\"288\"/>",
        "\t</game>",
    });
    ASSERT_EQ(t.rowCount(), 2);
    const std::map<std::string, std::string> expected = {
        {"ROM", "abc"},          {"Clone Of", "abd"},   {"Rom Of", "abd"},
        {"Description", "Alpha (set 2)"}, {"Year", "1981"}, {"Manufacturer", "Maker"},
        {"CPU", "Z80 1.79 Mhz"}, {"Type", "raster"},    {"Resolution", "224x288"},
        {"Played", "0"},
    };
    EXPECT_EQ(rowCells(t, 1), expected);
    EXPECT_EQ(cell(t, "Status", 0), "Status"); // the header row stays
}

TEST(GameListParser, FixtureListRowForRow) {
    GameTable table;
    // Three games in the fixture give three rows plus the header.
    ASSERT_EQ(parseFixture("listxml_087.xml", table), 3);
    ASSERT_EQ(table.rowCount(), 4);

    using Row = std::map<std::string, std::string>;
    EXPECT_EQ(rowCells(table, 1),
              (Row{{"ROM", "abc"}, {"Clone Of", "abd"}, {"Rom Of", "abd"}, {"Description", "Alpha (set 2)"},
                   {"Year", "1981"}, {"Manufacturer", "Maker"}, {"CPU", "Z80 1.79 Mhz"}, {"Type", "raster"},
                   {"Resolution", "224x288"}, {"Played", "0"}, {"Category", "Shooter"},
                   {"Info", "Recommended Games:\n- Beta & Gamma\n- Delta"}}));
    // The year after the end line is outside a game and ignored; the manufacturer there is taken
    // and lands in the next row; no cloneof here, although the game before had one.
    EXPECT_EQ(rowCells(table, 2),
              (Row{{"ROM", "abd"}, {"Description", "Alpha (set 1)"}, {"Year", "1980"},
                   {"Manufacturer", "Late Maker"}, {"CPU", "M6809 18.43 Mhz"}, {"Type", "vector"},
                   {"Played", "0"}}));
    // Character references are decoded in every text, not only in the info text.
    EXPECT_EQ(rowCells(table, 3),
              (Row{{"ROM", "zed"}, {"Rom Of", "zbios"}, {"Description", "Zed & Co"}, {"Year", "19??"},
                   {"Manufacturer", "<unknown>"}, {"CPU", "I8086"}, {"Type", "raster"},
                   {"Resolution", "320x240"}, {"Played", "0"}}));
}

// Newer listings use machine and display elements, and the isdevice entries produce no row.
TEST(GameListParser, TodaysMachinesWithDisplaysAndNoDevices) {
    GameTable table;
    // darius, pacman, pong and puckman; the 21 devices after them get no row.
    ASSERT_EQ(parseFixture("mame0251/listxml.xml", table), 4);
    ASSERT_EQ(table.rowCount(), 5);

    using Row = std::map<std::string, std::string>;
    // Three screens: the first is shown. The last CPU line wins, as in every list.
    EXPECT_EQ(rowCells(table, 1),
              (Row{{"ROM", "darius"}, {"Description", "Darius (World, rev 2)"}, {"Year", "1986"},
                   {"Manufacturer", "Taito Corporation Japan"}, {"CPU", "Zilog Z80 4.00 Mhz"},
                   {"Type", "raster"}, {"Resolution", "288x224"}, {"Played", "0"}}));
    EXPECT_EQ(rowCells(table, 2),
              (Row{{"ROM", "pacman"}, {"Clone Of", "puckman"}, {"Rom Of", "puckman"},
                   {"Description", "Pac-Man (Midway)"}, {"Year", "1980"}, {"Manufacturer", "Namco (Midway license)"},
                   {"CPU", "Zilog Z80 3.07 Mhz"}, {"Type", "raster"}, {"Resolution", "288x224"}, {"Played", "0"}}));
    EXPECT_EQ(cell(table, "ROM", 3), "pong");
    // A 1000000000 Hz clock is 1000 MHz, printed with two decimals.
    EXPECT_EQ(cell(table, "CPU", 3), "Netlist CPU Device 1000.00 Mhz");
    EXPECT_EQ(cell(table, "Resolution", 3), "454x262");
    EXPECT_EQ(cell(table, "ROM", 4), "puckman");
}

// The device's description, maker, CPU and display must all be dropped when its element closes.
// The game's display has no width or height, so it gets no Resolution.
TEST(GameListParser, NothingOfADeviceLandsInTheNextGame) {
    const GameTable t = parse({
        "\t<machine name=\"dev\" sourcefile=\"d.cpp\" isdevice=\"yes\" runnable=\"no\">",
        "\t\t<description>A Device</description>",
        "\t\t<manufacturer>Device Maker</manufacturer>",
        "\t\t<chip type=\"cpu\" tag=\"c\" name=\"DevCPU\" clock=\"1000000\"/>",
        "\t\t<display tag=\"s\" type=\"lcd\" rotate=\"0\" width=\"10\" height=\"20\" />",
        "\t</machine>",
        "\t<machine name=\"game\" sourcefile=\"g.cpp\">",
        "\t\t<description>A Game</description>",
        "\t\t<display tag=\"screen\" type=\"vector\" rotate=\"0\" flipx=\"no\" refresh=\"40.000000\" />",
        "\t</machine>",
    });
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(rowCells(t, 1), (std::map<std::string, std::string>{
                                  {"ROM", "game"}, {"Description", "A Game"}, {"Type", "vector"}, {"Played", "0"}}));
}

// Text outside a game element is discarded, not kept for the next game.
TEST(GameListParser, DescriptionAndYearCountOnlyInsideAGame) {
    const GameTable t = parse({
        "\t\t<description>Before</description>",
        "\t\t<year>1900</year>",
        "\t<game name=\"one\">",
        "\t</game>",
        "\t\t<description>After</description>",
        "\t<game name=\"two\">",
        "\t</game>",
    });
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(cell(t, "Description", 1), "");
    EXPECT_EQ(cell(t, "Year", 1), "");
    EXPECT_EQ(cell(t, "Description", 2), "");
}

// Category is the text after "Category: " up to the next line feed. Info runs from "Recommended
// Games" to the first empty line, or to the end of the history text. &#10; becomes a line feed
// before any of that is searched.
TEST(GameListParser, HistoryLines) {
    struct Case {
        const char* line;
        const char* category;
        const char* info;
    };
    // The Maze case stops at the line feed after it.
    const Case cases[] = {
        {"\t\t<history>Text&#10;&#10;Category: Maze&#10;</history>", "Maze", ""},
        {"\t\t<history>No category here</history>", "", ""},
        // No empty line after the phrase: info runs to the end of the history text.
        {"\t\t<history>Recommended Games:&#10;- Beta&#10;- Gamma</history>", "",
         "Recommended Games:\n- Beta\n- Gamma"},
        {"\t\t<history>Recommended Games:&#10;- Beta&#10;&#10;- not this</history>", "", "Recommended Games:\n- Beta"},
        // The line feed replacement runs first, so an escaped reference survives as text.
        {"\t\t<history>Recommended Games: A&amp;#10;B</history>", "", "Recommended Games: A&#10;B"},
        // What follows the end of the history element is not looked at.
        {"\t\t<history>text</history>Category: Late&#10;Recommended Games", "", ""},
        // An empty pair before the phrase does not cut it.
        {"\t\t<history>&#10;&#10;Recommended Games: x", "", "Recommended Games: x"},
        {"\t\t<history>Category: ", "", ""},
        // Every reference is decoded in the info text, once.
        {"\t\t<history>Recommended Games: &lt;A&gt; &quot;B&quot; caf&#233; &#x21;</history>", "",
         "Recommended Games: <A> \"B\" caf\xC3\xA9 !"},
        {"\t\t<history>Category: Shooter / Fly &#x27;n&#39; Shoot&#10;</history>", "Shooter / Fly 'n' Shoot", ""},
    };
    // Each history line is wrapped in a one-line game, so its results are in row 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const GameTable t = parse({"\t<game name=\"g\">", c.line, "\t</game>"});
        EXPECT_EQ(cell(t, "Category", 1), c.category);
        EXPECT_EQ(cell(t, "Info", 1), c.info);
    }
}

// Decoding reaches every text cell and the chip name. &#57; is the digit 9 and &#x2014; comes out
// as its UTF-8 bytes.
TEST(GameListParser, TextCellsAreDecoded) {
    const GameTable t = parse({"\t<machine name=\"g\">", "\t\t<description>Asuka &amp; Asuka &#x2014; 2</description>",
                               "\t\t<year>19&#57;9</year>", "\t\t<manufacturer>&lt;unknown&gt;</manufacturer>",
                               "\t\t<chip type=\"cpu\" tag=\"m\" name=\"R&amp;D &quot;X&quot;\" clock=\"1000000\"/>",
                               "\t</machine>"});
    EXPECT_EQ(cell(t, "Description", 1), "Asuka & Asuka \xE2\x80\x94 2");
    EXPECT_EQ(cell(t, "Year", 1), "1999");
    EXPECT_EQ(cell(t, "Manufacturer", 1), "<unknown>");
    EXPECT_EQ(cell(t, "CPU", 1), "R&D \"X\" 1.00 Mhz");
}

// The CPU cell is the chip name followed by ClockText of the clock. A missing clock leaves the
// name alone, and a clock that isn't a number counts as zero. An unquoted name, a chip that isn't
// a CPU or a cut line gives nothing.
TEST(GameListParser, CpuAndVideoLines) {
    struct Case {
        const char* line;
        const char* column;
        const char* expected;
    };
    const Case cases[] = {
        {"\t\t<chip type=\"cpu\" name=\"M68000\" clock=\"18432000\"/>", "CPU", "M68000 18.43 Mhz"},
        {"\t\t<chip type=\"cpu\" name=\"I8086\"/>", "CPU", "I8086"},
        {"\t\t<chip type=\"cpu\" name=\"Tiny\" clock=\"500000\"/>", "CPU", "Tiny 0.50 Mhz"},
        {"\t\t<chip type=\"cpu\" name=\"Big\" clock=\"1234567890\"/>", "CPU", "Big 1234.57 Mhz"},
        {"\t\t<chip type=\"cpu\" name=\"Odd\" clock=\"fast\"/>", "CPU", "Odd 0.00 Mhz"},
        {"\t\t<chip type=\"cpu\" name=Z80 clock=\"1\"/>", "CPU", ""},
        {"\t\t<chip type=\"audio\" name=\"AY8910\" clock=\"1789772\"/>", "CPU", ""},
        {"\t\t<chip type=\"cpu\" name=\"", "CPU", ""},
        {"\t\t<video screen=\"raster\" width=\"256\"/>", "Resolution", "256x"},
        {"\t\t<video screen=\"vector\" height=\"256\"/>", "Resolution", ""},
        {"\t\t<video screen=\"vector\" height=\"256\"/>", "Type", "vector"},
        {"\t\t<video width=", "Resolution", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const GameTable t = parse({"\t<game name=\"g\">", c.line, "\t</game>"});
        EXPECT_EQ(cell(t, c.column, 1), c.expected);
    }
}

// A clockless CPU line still replaces the earlier one. The second game must show none of the first
// game's clone, CPU, history or video fields.
TEST(GameListParser, LastCpuWinsAndFieldsResetAfterEachGame) {
    const GameTable t = parse({
        "\t<game name=\"a\" cloneof=\"p\" romof=\"p\">",
        "\t\t<chip type=\"cpu\" name=\"Z80\" clock=\"4000000\"/>",
        "\t\t<chip type=\"cpu\" name=\"M6502\"/>",
        "\t\t<history>Category: Sports&#10;Recommended Games: b</history>",
        "\t\t<video screen=\"raster\" width=\"1\" height=\"2\"/>",
        "\t</game>",
        "\t<game name=\"b\">",
        "\t</game>",
    });
    EXPECT_EQ(cell(t, "CPU", 1), "M6502");
    EXPECT_EQ(rowCells(t, 2), (std::map<std::string, std::string>{{"ROM", "b"}, {"Played", "0"}}));
}

TEST(GameListParser, UnclosedGamesWriteNoRowAndOddLinesAreIgnored) {
    GameTable table;
    table.clearGameRows();
    std::vector<int> seen;
    // The callback is handed a count of the games seen so far.
    GameListParser parser(table, [&](int n) { seen.push_back(n); });
    for (const char* line : {"", "\t", "\t<", "<game name=\"x\">", " \t<game name=\"y\">", "\t<game name=",
                             "\t<game name=\"ok\">", "\t</game>", "\t<game name=\"cut\">",
                             "\t\t<description>Half"})
        parser.parseLine(line);
    // Three calls with a rising count, yet only "ok", closed by its end line, gets a row. "cut" is
    // left open.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(cell(table, "ROM", 1), "ok");
    EXPECT_TRUE(parser.inGame());
    // A description cut off before its closing tag is still held in the open record.
    EXPECT_EQ(parser.record().description, "Half");
}

// The search goes on after each inserted replacement, so "aaa" with a to aa stops at six a's.
// "&amp;amp;" is decoded only once.
TEST(ReplaceAll, ReplacedTextIsNotSearchedAgain) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"&amp;amp;", "&amp;", "&", "&amp;"},
        {"x&#10;&#10;y", "&#10;", "\n", "x\n\ny"},
        {"none", "&", "+", "none"},
        {"", "a", "b", ""},
        {"abab", "ab", "", ""},
    };
    for (const Case& c : cases) {
        std::string buffer = c.text;
        ReplaceAll(buffer, c.search, c.replacement);
        EXPECT_EQ(buffer, c.expected) << c.text;
    }
}

// The result has a leading space, megahertz with two decimals and the sign kept: 1789772 Hz gives
// " 1.79 Mhz".
TEST(ClockText, SinglePrecisionTwoDecimals) {
    EXPECT_EQ(ClockText(18432000), " 18.43 Mhz");
    EXPECT_EQ(ClockText(1789772), " 1.79 Mhz");
    EXPECT_EQ(ClockText(0), " 0.00 Mhz");
    EXPECT_EQ(ClockText(-4000000), " -4.00 Mhz");
}

// Lines split at LF, and a CR just before it is dropped. A lone CR and an embedded NUL stay in the
// piece. The 70000-character line comes out as 29999, 29999 and 10002 x's, and the blank line
// between CR LF pairs gives an empty piece.
TEST(CaptureReader, PiecesLikeATextModeRead) {
    TempDir dir;
    const std::string longLine(70000, 'x');
    const std::string exact(kCapturePieceLimit, 'y');
    const std::string justFits(kCapturePieceLimit - 1, 'z');
    const std::string path = dir.write(
        "cap.txt", std::string("one\r\ntwo\nbin\0ary\r\n\r\n", 20) + longLine + "\r\n" + exact + "\n" + justFits + "\r\nlone\rcr\nlast");
    const std::vector<std::string> got = pieces(path);
    const std::vector<std::string> expected = {
        "one", "two", std::string("bin\0ary", 7), "",
        std::string(29999, 'x'), std::string(29999, 'x'), std::string(70000 - 2 * 29999, 'x'),
        exact, "", // a line of exactly the limit leaves its line feed as an empty piece
        justFits, "lone\rcr", "last",
    };
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << "piece " << i;
}

TEST(CaptureReader, CtrlZEndsTheTextAndEmptyOrMissingFiles) {
    TempDir dir;
    // Byte 0x1a ends the text, so "b" is kept and everything after it is ignored. An empty file
    // yields no pieces.
    EXPECT_EQ(pieces(dir.write("z.txt", std::string("a\nb\x1a" "c\nd\n"))), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(pieces(dir.write("empty.txt", "")).empty());

    // Lines across the read block boundary come out whole.
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big += "line " + std::to_string(i) + "\n";
    const std::vector<std::string> lines = pieces(dir.write("big.txt", big));
    ASSERT_EQ(lines.size(), 200000u);
    // Every 7919th line is spot-checked for its number.
    for (int i = 0; i < 200000; i += 7919)
        EXPECT_EQ(lines[i], "line " + std::to_string(i));

    CaptureReader reader;
    int error = 0;
    // A file that can't be opened makes open return false and report the errno through the
    // pointer.
    EXPECT_FALSE(reader.open(dir.folder() + "missing.txt", &error));
    EXPECT_EQ(error, ENOENT);
}
