/*
 * Tests three steps of refreshing the game list: the check that decides whether a freshly read
 * list replaces the table, the parser's reading of the build and of a closing line that really
 * ends the output, and the storing of the table's emulator version in the settings file. The first
 * test feeds IncompleteListMessage run outcomes made by ended(). The parser test feeds lines in
 * the order the emulator prints them. The settings test prepares a file before calling
 * SaveTableMameVersion.
 */
#include "core/error.h"
#include "logic/test_support.h"
#include "mame/list_import.h"
#include "mame/list_refresh.h"
#include "mame/run_captured.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

using namespace zarn;

namespace {

// Builds a RunEnd for a process that did start. When crashed is set, exitCode carries the signal
// number, as the SIGKILL row below shows with its "signal 9" text.
RunEnd ended(int exitCode, bool crashed = false) {
    RunEnd end;
    end.started = true;
    end.exitCode = exitCode;
    end.crashed = crashed;
    return end;
}

} // namespace

TEST(ListRefresh, OnlyACleanClosedListWithGamesIsTaken) {
    // Every refusal ends with this same sentence naming the data file and the kept output. An
    // accepted list gets an empty string instead, so the tail is appended only to non-empty
    // expectations.
    const std::string tail = " The table and /p/zarn_data.dat are left as they were; what MAME printed is kept in "
                             "/t/zarn_gamelist.txt - check console.";
    struct Case {
        const char* name;
        RunEnd end;
        bool closed;
        int games;
        std::string message; // empty: the list is taken
    };
    // Only the first row has exit code 0, a closing line and at least one game. A bad exit, a
    // signal or a failed start is reported in place of a missing closing line, as the half-list
    // and killed rows show. The game count always follows, written "1 game was" or "N games were".
    const Case cases[] = {
        {"whole list", ended(0), true, 3, ""},
        {"exit code 1", ended(1), true, 3,
         "The game list is incomplete and was not taken: MAME ended with exit code 1; 3 games were read."},
        {"half a list, exit 1", ended(1), false, 1,
         "The game list is incomplete and was not taken: MAME ended with exit code 1; 1 game was read."},
        {"killed", ended(SIGKILL, true), false, 2,
         "The game list is incomplete and was not taken: MAME was ended by signal 9 (Killed); 2 games were read."},
        {"no closing line", ended(0), false, 4,
         "The game list is incomplete and was not taken: MAME ended with exit code 0, but its list stops before "
         "the closing </mame> line; 4 games were read."},
        {"no game", ended(0), true, 0,
         "The game list is incomplete and was not taken: MAME ended with exit code 0, but its list holds no "
         "game; 0 games were read."},
        {"not started", RunEnd(), true, 2,
         "The game list is incomplete and was not taken: MAME could not be started; 2 games were read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IncompleteListMessage(c.end, c.closed, c.games, "/p/zarn_data.dat", "/t/zarn_gamelist.txt"),
                  c.message.empty() ? "" : c.message + tail);
    }
}

TEST(ListRefresh, ParserSeesTheBuildAndTheClosingLineAfterTheLastGame) {
    GameTable table;
    table.clearGameRows();
    GameListParser parser(table);
    parser.parseLine("<?xml version=\"1.0\"?>");
    parser.parseLine("<!ELEMENT mame (machine+)>");
    // The build comes from the root element's attribute. MameVersionOfBuild keeps only the leading
    // version number, so "0.251 (unknown)" gives "0.251".
    parser.parseLine("<mame build=\"0.251 (unknown)\" debug=\"no\" mameconfig=\"10\">");
    EXPECT_EQ(parser.build(), "0.251 (unknown)");
    EXPECT_EQ(MameVersionOfBuild(parser.build()), "0.251");
    // A closing line in the middle of the output does not make what follows whole.
    parser.parseLine("</mame>");
    // A machine opened after an early closing line clears the closed state, and the machine's own
    // closing tag does not set it again.
    parser.parseLine("\t<machine name=\"a\">");
    EXPECT_FALSE(parser.listClosed());
    parser.parseLine("\t</machine>");
    EXPECT_FALSE(parser.listClosed());
    // Only a closing line that comes after the last machine sets listClosed.
    parser.parseLine("</mame>");
    EXPECT_TRUE(parser.listClosed());
    EXPECT_EQ(MameVersionOfBuild("0.87 (Aug 11 2004)"), "0.87");
    // An empty build gives an empty version rather than an error.
    EXPECT_EQ(MameVersionOfBuild(""), "");
}

TEST(ListRefresh, TableVersionIsKeptInTheSettingsFileBesideOtherKeys) {
    test::TempDir dir;
    const AppContext ctx = test::contextIn(dir);
    // With no settings file yet, the stored version reads as empty.
    EXPECT_EQ(LoadTableMameVersion(ctx), "");
    // Other keys and sections are written first, so the check below shows the key being added at
    // the end of [ZARN], before [STATS], with everything else left in place.
    dir.write("program/zarn.ini", "[ZARN]\nEXECUTABLE=/usr/games/mame\n[STATS]\nGOOD=3\n");
    SaveTableMameVersion(ctx, "0.251");
    EXPECT_EQ(LoadTableMameVersion(ctx), "0.251");
    EXPECT_EQ(dir.read("program/zarn.ini"),
              "[ZARN]\nEXECUTABLE=/usr/games/mame\nTableMameVersion=0.251\n[STATS]\nGOOD=3\n");
    // A settings file that cannot be written says so and stays as it was.
    std::filesystem::remove(ctx.settingsPath());
    // A directory with the settings file's name makes the write fail whatever the user's rights,
    // and SaveTableMameVersion reports that by throwing Error.
    std::filesystem::create_directories(ctx.settingsPath());
    EXPECT_THROW(SaveTableMameVersion(ctx, "0.252"), Error);
}
