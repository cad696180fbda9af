/*
 * Tests filling a game table's Players column from nplayers.ini in the program folder.
 * ParseNPlayersIni reads only the [nplayers] section and matches its keys to ROM names without
 * regard to letter case. It returns Changed when it fills the column and Missing when the file is
 * absent. In the missing case it reports this through the UI and leaves the table as it was.
 */
#include "logic/test_support.h"
#include "media/nplayers_ini.h"
#include "table/game_table.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zarn;
using zarn::test::RecordingUi;
using zarn::test::TempDir;
using zarn::test::tableWithRoms;

namespace {

const int kRom = ColumnIndex("ROM");
const int kPlayers = ColumnIndex("Players");


} // namespace

TEST(NPlayersIni, FillsPlayersByTheIniRules) {
    TempDir dir;
    const AppContext ctx = zarn::test::contextIn(dir);
    // The sections around [nplayers] hold keys that must be ignored, including pacman in [Other]
    // and gone in [Another].
    dir.write("program/nplayers.ini", "; players per set\r\n[Other]\r\npacman=wrong\r\n"
                                      "[nplayers]\r\nPACMAN = 2P alt \r\nsf2=2P sim\r\nsf2=later\r\n"
                                      "dkong=1P\r\n[Another]\r\ngone=3P\r\n");
    GameTable t = tableWithRoms({"pacman", "sf2", "gone", "", "dkong"});
    // Pre-filled cells show which rows are overwritten. A ROM missing from the section has its
    // cell cleared, while the row without a ROM name keeps its text.
    t.setCell(kPlayers, 3, "stale");
    t.setCell(kPlayers, 4, "no ROM: kept");
    RecordingUi ui;
    ASSERT_EQ(ParseNPlayersIni(t, ctx, ui), ColumnImport::Changed);
    EXPECT_EQ(t.cell(kPlayers, 1), "2P alt"); // key in other letter case, blanks trimmed
    EXPECT_EQ(t.cell(kPlayers, 2), "2P sim"); // the first of a key twice
    EXPECT_EQ(t.cell(kPlayers, 3), "");       // only in another section: emptied
    EXPECT_EQ(t.cell(kPlayers, 4), "no ROM: kept");
    EXPECT_EQ(t.cell(kPlayers, 5), "1P");
    EXPECT_TRUE(ui.messages.empty());
}

TEST(NPlayersIni, OnlyTheProgramFolderIsLookedIn) {
    TempDir dir;
    const AppContext ctx = zarn::test::contextIn(dir);
    dir.write("work/nplayers.ini", "[NPlayers]\nabc=4P\n");
    const auto before = std::filesystem::current_path();
    // The file exists only in the current directory, so not finding it shows that only the program
    // folder is searched.
    std::filesystem::current_path(dir.path() / "work");
    GameTable t = tableWithRoms({"abc"});
    t.setCell(kPlayers, 1, "1P");
    RecordingUi ui;
    const bool found = ParseNPlayersIni(t, ctx, ui) != ColumnImport::Missing;
    std::filesystem::current_path(before);
    EXPECT_FALSE(found);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"nplayers.ini not found in current path"});
    EXPECT_EQ(t.cell(kPlayers, 1), "1P");
}
