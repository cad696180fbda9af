/*
 * Tests the program's text-file readers and its import rules. The table of Readers gives, for each
 * file, sample text, a call that reads it and a one-line summary of the result. Two tests run
 * every Reader, once for a leading byte-order mark and once for a FIFO standing where the file
 * should be. Other tests check that a marked zarn.ini keeps its mark through a save, that a catver
 * or nplayers import naming no game of the table changes nothing, and that counts are written with
 * thousands separators.
 */
#include "core/bounded_lines.h"
#include "core/paths.h"
#include "logic/test_support.h"
#include "media/catver_ini.h"
#include "media/history_xml.h"
#include "media/nplayers_ini.h"
#include "settings/favourites.h"
#include "settings/ini_file.h"
#include "settings/path_settings.h"
#include "table/game_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace zarn;
using zarn::test::RecordingUi;
using zarn::test::TempDir;
using zarn::test::tableWithRoms;

namespace {

// Column numbers are looked up once, by header name, when the file's statics are set up.
const int kCategory = ColumnIndex("Category");
const int kPlayers = ColumnIndex("Players");
const int kBio = ColumnIndex("Bio");

// One text file the program reads: its name in the program folder, what it holds, and what the
// program makes of it, summed up in a line.
struct Reader {
    // The name of the file in the program folder.
    const char* file;
    std::string text;
    // Gets the context and the file's full path. Readers that find their file through ctx ignore
    // the path.
    std::function<std::string(const AppContext& ctx, const std::string& path, RecordingUi& ui)> read;
    std::string expected;
};

// Returns the text after the last '\n', or the whole text when there is none, because npos + 1
// wraps to 0.
std::string lastBioLine(const std::string& bio) { return bio.substr(bio.rfind('\n') + 1); }

const Reader kReaders[] = {
    {"zarn.ini", "[ZARN]\nEXECUTABLE=/opt/mame/mame\n",
     [](const AppContext& ctx, const std::string&, RecordingUi&) { return LoadSettings(ctx).executable; },
     "/opt/mame/mame"},
    {"zarn_favourites.txt", "pacman\r\nsf2\r\n",
     [](const AppContext&, const std::string& path, RecordingUi&) {
         // Sums up the load as the names, each followed by a space, then the count of bad lines.
         const FavouritesFile f = LoadFavourites(path);
         std::string names;
         for (const std::string& name : f.favourites.names())
             names += name + " ";
         return names + std::to_string(f.badLines) + " bad";
     },
     "pacman sf2 0 bad"},
    {"catver.ini", "[Category]\npacman=Maze / Collect\n",
     [](const AppContext& ctx, const std::string&, RecordingUi& ui) {
         GameTable t = tableWithRoms({"pacman"});
         ParseCatverIni(t, ctx, ui);
         return t.cell(kCategory, 1);
     },
     "Maze / Collect"},
    {"nplayers.ini", "[NPlayers]\npacman=2P alt\n",
     [](const AppContext& ctx, const std::string&, RecordingUi& ui) {
         GameTable t = tableWithRoms({"pacman"});
         ParseNPlayersIni(t, ctx, ui);
         return t.cell(kPlayers, 1);
     },
     "2P alt"},
    {"history.dat", "$info=pacman,\r\n$bio\r\n\r\nA maze game.\r\n$end\r\n",
     [](const AppContext&, const std::string& path, RecordingUi& ui) {
         GameTable t = tableWithRoms({"pacman"});
         ReadHistoryFile(t, path, ui);
         // The bio may start with other lines, so only its last line is compared.
         return lastBioLine(t.cell(kBio, 1));
     },
     "A maze game."},
    {"history.xml",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history><entry><systems><system name=\"pacman\"/></systems>"
     "<text>A maze game.</text></entry></history>\n",
     [](const AppContext&, const std::string& path, RecordingUi& ui) {
         GameTable t = tableWithRoms({"pacman"});
         ReadHistoryFile(t, path, ui);
         const std::string bio = t.cell(kBio, 1);
         // The bio's last character is dropped before its last line is taken. The expected text
         // shows the game's text comes just before that character.
         return lastBioLine(bio.substr(0, bio.size() - 1));
     },
     "A maze game."},
};

} // namespace

// A byte-order mark, as some editors on Windows write one, must not hide the file's first line.
TEST(TextFiles, AByteOrderMarkHidesNothing) {
    // Each reader runs twice, with and without the mark, each time in a fresh folder.
    for (const Reader& r : kReaders) {
        for (const bool mark : {false, true}) {
            SCOPED_TRACE(std::string(r.file) + (mark ? " with a byte-order mark" : ""));
            TempDir dir;
            const AppContext ctx = test::contextIn(dir);
            const std::string path =
                dir.write(std::string("program/") + r.file, (mark ? std::string(kUtf8ByteOrderMark) : "") + r.text);
            RecordingUi ui;
            EXPECT_EQ(r.read(ctx, path, ui), r.expected);
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
        }
    }
}

// A FIFO of a data file's name would make a reader wait for ever for a writer; each is refused at
// once, naming the file. The test finishing is the proof that nothing waited.
TEST(TextFiles, AFifoInPlaceOfAFileIsRefusedAtOnce) {
    for (const Reader& r : kReaders) {
        SCOPED_TRACE(r.file);
        TempDir dir;
        const AppContext ctx = test::contextIn(dir);
        const std::string path = ctx.programDir + r.file;
        // The FIFO takes the file's own place. A reader that opened it to read would block with no
        // writer.
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        RecordingUi ui;
        const std::string read = r.read(ctx, path, ui);
        EXPECT_NE(read, r.expected);
        // zarn.ini and the favourites file report through their own problem text, while the other
        // readers show exactly one message on the Ui.
        if (r.file == std::string("zarn.ini")) {
            EXPECT_EQ(IniFile(path).problem(), path + " is not a regular file");
        } else if (r.file == std::string("zarn_favourites.txt")) {
            EXPECT_EQ(LoadFavourites(path).problem, "Unable to read " + path + ": it is not a regular file");
        } else {
            EXPECT_EQ(ui.messages, std::vector<std::string>{path + " is not a regular file"});
        }
        // The FIFO is still there after the reader has run.
        EXPECT_EQ(entryKind(path), EntryKind::Special);
    }
}

// A zarn.ini saved by the program after a byte-order mark keeps it once, and reads back whole.
TEST(TextFiles, SettingsWithAByteOrderMarkSurviveASave) {
    TempDir dir;
    const std::string path =
        dir.write("zarn.ini", std::string(kUtf8ByteOrderMark) + "[ZARN]\r\nEXECUTABLE=/opt/mame/mame\r\n[MINE]\r\nx=1\r\n");
    IniFile ini(path);
    ini.write("ZARN", "TableMameVersion", "0.251");
    ini.write("WINDOW", "Width", "800");
    EXPECT_TRUE(ini.save());
    EXPECT_EQ(dir.read("zarn.ini"), std::string(kUtf8ByteOrderMark) +
                                        "[ZARN]\r\nEXECUTABLE=/opt/mame/mame\r\nTableMameVersion=0.251\r\n[MINE]\r\n"
                                        "x=1\r\n[WINDOW]\r\nWidth=800\r\n");
    const IniFile again(path);
    EXPECT_EQ(again.readString("ZARN", "EXECUTABLE"), "/opt/mame/mame");
    EXPECT_EQ(again.readString("ZARN", "TableMameVersion"), "0.251");
}

// An import whose file names no game of the table (a wrong or damaged file) changes no cell and
// says so, rather than reporting the table saved; nplayers.ini would otherwise empty the column.
TEST(TextFiles, AnImportNamingNoGameChangesNothing) {
    struct Case {
        const char* file;
        std::string text;
        std::function<ColumnImport(GameTable&, const AppContext&, RecordingUi&)> import;
        int column;
    };
    const Case cases[] = {
        {"catver.ini", "[Category]\nnotagame=Maze\n[VerAdded]\ng1=0.30\n",
         [](GameTable& t, const AppContext& ctx, RecordingUi& ui) { return ParseCatverIni(t, ctx, ui); }, kCategory},
        {"nplayers.ini", "[NPlayers]\nnotagame=2P alt\n[Other]\ng1=1P\n",
         [](GameTable& t, const AppContext& ctx, RecordingUi& ui) { return ParseNPlayersIni(t, ctx, ui); }, kPlayers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        const AppContext ctx = test::contextIn(dir);
        dir.write(std::string("program/") + c.file, c.text);
        GameTable t;
        t.writeHeaders();
        // 1,235 rows are the header plus 1,234 games, which gives the "1,234" in the message.
        t.setRowCount(1235);
        for (int row = 1; row < t.rowCount(); ++row) {
            t.setCell(ColumnIndex("ROM"), row, "g" + std::to_string(row));
            t.setCell(c.column, row, "old " + std::to_string(row));
        }
        RecordingUi ui;
        EXPECT_EQ(c.import(t, ctx, ui), ColumnImport::Unchanged);
        // g1 does appear in each file, but only in another section, so it doesn't count as a named
        // game.
        EXPECT_EQ(ui.messages, std::vector<std::string>{std::string(c.file) + " names none of the 1,234 games; nothing changed"});
        for (int row = 1; row < t.rowCount(); ++row)
            ASSERT_EQ(t.cell(c.column, row), "old " + std::to_string(row)) << "row " << row;
    }
}

TEST(TextFiles, CountsAreWrittenWithThousandsSeparated) {
    // The cases sit on both sides of each three-digit group boundary, up to two separators.
    const std::pair<unsigned long long, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {39446, "39,446"}, {100000, "100,000"}, {1234567, "1,234,567"},
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(CountText(count), text);
}
