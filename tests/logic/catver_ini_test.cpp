/*
 * Tests that ParseCatverIni fills the Category column from the [Category] section of catver.ini,
 * matching each row's ROM name, and that ReadCatverIni reads damaged files without failing. Each
 * good line sets one game's category and each bad line is counted and skipped. The counts go to
 * the console of a RecordingUi, and a missing file goes to its messages. The file is looked up
 * through the AppContext: contextIn reads it from the program folder, and a set data folder takes
 * its place.
 */
#include "logic/test_support.h"
#include "media/catver_ini.h"
#include "table/game_table.h"

#include <gtest/gtest.h>

using namespace zarn;
using zarn::test::RecordingUi;
using zarn::test::TempDir;
using zarn::test::tableWithRoms;

namespace {

// Column of the table that ParseCatverIni writes; every cell check below reads it.
const int kCategory = ColumnIndex("Category");

// Shaped like the files users download: a header comment, folder sections, then Category and
// VerAdded; with the odd lines damaged or hand-edited files have.
const std::string kCatver =
    ";; CatVer 0.251 / 01-Jan-23 / MAME 0.251 ;;\r\n"
    "\r\n"
    "[FOLDER_SETTINGS]\r\n"
    "RootFolderIcon custom\r\n"
    "[ROOT_FOLDER]\r\n"
    "\r\n"
    "[Category]\r\n"
    "pacman=Maze / Collect\r\n"
    "PUCKMAN = Maze / Collect \r\n"              // letter case and blanks around '='
    "sf2=Fighter / Versus * Mature *\r\n"        // the Mature marker stays in the text
    "sf2=Later / Wins\r\n"                       // the first of a name wins
    "this line has no equals sign\r\n"           // bad
    "=Orphan / Category\r\n"                     // bad: no name
    "emptycat=\r\n"                              // bad: no category
    "bad name=Shooter\r\n"                       // bad: a blank inside the name
    "ctl=Sho\x01oter\r\n"                        // bad: a control character
    "dkong=" + std::string(300, 'x') + "\r\n"    // bad: longer than any category
    "; a comment\r\n"
    "\t \r\n"
    "[VerAdded]\r\n"
    "pacman=0.30\r\n"
    "gone=.37b\r\n";

} // namespace

// Six lines of kCatver are bad: no '=', no name, no category, a blank in the name, a control
// character, and a 300-character category. Rows 1 to 3 get a category, and PUCKMAN matches row 2's
// puckman despite its case and surrounding blanks. Rows 4 to 7 keep what they had, because no good
// [Category] line names them.
TEST(CatverIni, FillsCategoryByNameAndCountsBadLines) {
    TempDir dir;
    const AppContext ctx = zarn::test::contextIn(dir);
    dir.write("program/catver.ini", kCatver);
    GameTable t = tableWithRoms({"pacman", "puckman", "sf2", "gone", "", "dkong", "ctl"});
    t.setCell(kCategory, 4, "Kept From The List");
    t.setCell(kCategory, 5, "no ROM: kept");
    t.setCell(kCategory, 6, "Platform");
    RecordingUi ui;
    ASSERT_EQ(ParseCatverIni(t, ctx, ui), ColumnImport::Changed);
    EXPECT_EQ(t.cell(kCategory, 1), "Maze / Collect");
    EXPECT_EQ(t.cell(kCategory, 2), "Maze / Collect");
    EXPECT_EQ(t.cell(kCategory, 3), "Fighter / Versus * Mature *");
    EXPECT_EQ(t.cell(kCategory, 4), "Kept From The List"); // only in VerAdded
    EXPECT_EQ(t.cell(kCategory, 5), "no ROM: kept");
    EXPECT_EQ(t.cell(kCategory, 6), "Platform");           // its line was bad
    EXPECT_EQ(t.cell(kCategory, 7), "");
    EXPECT_EQ(ui.console, std::vector<std::string>{"catver.ini: a category for 3 games, 6 bad lines skipped"});
    EXPECT_TRUE(ui.messages.empty());
}

// With a data folder set, data/catver.ini is read and program/catver.ini is ignored, so the cell
// gets Maze and not Wrong.
TEST(CatverIni, InstalledProgramReadsItBesideTheTable) {
    TempDir dir;
    AppContext ctx = zarn::test::contextIn(dir);
    ctx.configDir = dir.folder() + "config/";
    ctx.dataDir = dir.folder() + "data/";
    dir.write("program/catver.ini", "[Category]\npacman=Wrong\n");
    dir.write("data/catver.ini", "[Category]\npacman=Maze\n");
    GameTable t = tableWithRoms({"pacman"});
    RecordingUi ui;
    ASSERT_EQ(ParseCatverIni(t, ctx, ui), ColumnImport::Changed);
    EXPECT_EQ(t.cell(kCategory, 1), "Maze");
}

// contextIn looks only in the program folder, so the file at the top of the temporary folder is
// not found and row 1 keeps Old.
TEST(CatverIni, MissingFileIsReportedAndChangesNothing) {
    TempDir dir;
    const AppContext ctx = zarn::test::contextIn(dir);
    dir.write("catver.ini", kCatver); // beside, not in the program folder
    GameTable t = tableWithRoms({"pacman"});
    t.setCell(kCategory, 1, "Old");
    RecordingUi ui;
    EXPECT_EQ(ParseCatverIni(t, ctx, ui), ColumnImport::Missing);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"catver.ini not found in current path"});
    EXPECT_EQ(t.cell(kCategory, 1), "Old");
}

TEST(CatverIni, DamagedFilesReadWithoutHarm) {
    TempDir dir;
    // Each case gives a file's text, the number of ROMs expected in byRom and the number of bad
    // lines expected.
    const struct {
        const char* name;
        std::string text;
        size_t categories;
        int bad;
    } cases[] = {
        {"no Category section", "[VerAdded]\npacman=0.30\n", 0, 0},
        {"binary junk", std::string("\0\x01\xff[Category\n\0\0=\0\n", 16), 0, 0},
        {"NUL bytes in the section", std::string("[Category]\nab\0c=Maze\nok=Maze\n", 29), 1, 1},
        {"endless line in the section", "[category]\nok=Maze\n" + std::string(200000, 'y') + "=z\nlast=Maze", 2, 1},
        {"no line end at all", "[Category]\npacman=Maze", 1, 0},
    };
    // The same catver.ini is overwritten for each case, and dir.write returns the path that
    // ReadCatverIni is given.
    for (const auto& c : cases) {
        const CatverCategories read = ReadCatverIni(dir.write("catver.ini", c.text));
        EXPECT_EQ(read.byRom.size(), c.categories) << c.name;
        EXPECT_EQ(read.badLines, c.bad) << c.name;
    }
    // A path to no file gives an empty map rather than an error.
    EXPECT_TRUE(ReadCatverIni(dir.folder() + "none.ini").byRom.empty());
}
