/*
 * Tests for checking whether a table's ROMs exist in a MAME ROM folder, and for the text that
 * shows a ROM's size. A RomFixture sets up a temporary MAME folder holding an executable and a
 * roms folder, plus a GameTable whose rows name ROMs. Each test writes archives, runs
 * CheckRomAvailability, then checks the table's Status, RomSize and icon cells, the console lines,
 * the UI messages, the collected folder entries and whether table data was saved. The failure
 * cases are a missing roms folder, a roms path that is a file, and rompath folders read from a
 * MAME whose showconfig lists them.
 */
#include "logic/test_support.h"

#include "roms/rom_availability.h"
#include "table/game_table.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zarn;
using namespace zarn::test;

namespace {

const int kStatus = ColumnIndex("Status");
const int kRom = ColumnIndex("ROM");
const int kSize = ColumnIndex("RomSize");

// A MAME folder with a roms folder, and a table whose rows name the given ROMs.
struct RomFixture {
    TempDir dir;
    // ctx is declared after dir, so member initialisation builds it from a temporary folder that
    // already exists; swapping the two declarations would pass contextIn an unconstructed TempDir.
    AppContext ctx = contextIn(dir);
    RecordingUi ui;
    GameTable table;
    std::string exe;

    RomFixture() {
        exe = dir.write("mame dir/mame", "#!/bin/sh\n");
        std::filesystem::create_directories(dir.path() / "mame dir/roms");
    }
    // The archive holds bytes copies of 'z', so its file size equals bytes; for example, 2048
    // reads back as 2.05Kb.
    void archive(const std::string& name, size_t bytes) { dir.write("mame dir/roms/" + name, std::string(bytes, 'z')); }
    void rows(const std::vector<std::string>& roms) {
        // Row 0 gets no name and the ROMs fill rows 1 upward, so three names give four rows.
        table.setRowCount(static_cast<int>(roms.size()) + 1);
        for (size_t i = 0; i < roms.size(); ++i)
            table.setCell(kRom, static_cast<int>(i) + 1, roms[i]);
    }
};

} // namespace

// The text is bytes divided by 1000, shown with two decimals: 2048 gives 2.048, shown as 2.05Kb,
// and 5 gives 0.005, shown as 0.01Kb.
TEST(RomSizeText, KilobytesOfAThousandWithTwoDecimals) {
    const std::pair<long long, const char*> cases[] = {
        {2048, "2.05Kb"}, {0, "0.00Kb"}, {1000, "1.00Kb"}, {5, "0.01Kb"},
        // Archives past 2 GB must not wrap into negative sizes.
        {3000000000LL, "3000000.00Kb"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(RomSizeText(bytes), text) << bytes;
}

// The executable's file name is replaced by roms; a bare name with no folder gives a relative
// "roms".
TEST(RomFolder, IsRomsBesideTheExecutable) {
    EXPECT_EQ(RomFolderOf("/usr/games/mame"), "/usr/games/roms");
    EXPECT_EQ(RomFolderOf("/opt/my mame/mame"), "/opt/my mame/roms");
    EXPECT_EQ(RomFolderOf("mame"), "roms");
}

TEST(CheckRomAvailability, GivesEveryRowZeroOrFourAndListsTheMissing) {
    RomFixture f;
    f.archive("abc.zip", 2048);
    f.archive("ABC2.ZIP", 10);  // the row is abc2: case differs, not found
    f.archive("readme.txt", 3);
    // A folder named like an archive counts as found, but its size is not read, so row 4 keeps
    // "old".
    std::filesystem::create_directories(f.dir.path() / "mame dir/roms/dirset.zip");
    f.rows({"abc", "abc2", "gone", "dirset", "verified", ""});
    f.table.setCell(kSize, 3, "9.99Kb");    // gone: sized by an earlier check
    f.table.setCell(kSize, 4, "old");       // dirset: a folder has no size to read
    f.table.setCell(kStatus, 5, "1");       // verified: an earlier verification's result
    f.table.setIcon(5, 1);
    f.archive("verified.zip", 1);

    RomNameSet names;
    // Found rows get status 0 and the size of their .zip. Missing rows get 4 and keep any earlier
    // size. An earlier status of 1 is overwritten with 0.
    ASSERT_TRUE(CheckRomAvailability(f.table, f.exe, names, f.ctx, f.ui));

    // The row without a ROM name names no archive: it keeps no status and no icon.
    struct Expect { int row; const char* status; const char* size; };
    for (const Expect& e : {Expect{1, "0", "2.05Kb"}, Expect{2, "4", ""}, Expect{3, "4", "9.99Kb"},
                            Expect{4, "0", "old"}, Expect{5, "0", "0.00Kb"}, Expect{6, "", ""}}) {
        EXPECT_EQ(f.table.cell(kStatus, e.row), e.status) << e.row;
        EXPECT_EQ(f.table.icon(e.row), StatusIconFor(e.status)) << e.row;
        EXPECT_EQ(f.table.cell(kSize, e.row), e.size) << e.row;
    }

    // Missing names are listed with .zip appended, in row order, between dash lines, and the save
    // path is printed last.
    const std::vector<std::string> expectedConsole = {
        "--------------------",
        "The following romfiles were not found:",
        "abc2.zip",
        "gone.zip",
        "Some of theese games may still reside in other zips, you should run a full verify to get more info.",
        "--------------------",
        "Data saved to " + f.ctx.tableDataPath(),
    };
    EXPECT_EQ(f.ui.console, expectedConsole);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(std::filesystem::exists(f.ctx.tableDataPath()));

    // Every entry goes in unfiltered, the folder's own two included.
    const RomNameSet expectedNames = {".", "..", "ABC2.ZIP", "abc.zip", "dirset.zip", "readme.txt", "verified.zip"};
    EXPECT_EQ(names, expectedNames);
}

TEST(CheckRomAvailability, MissingRomFolderGivesOneMessageAndChangesNothing) {
    RomFixture f;
    std::filesystem::remove_all(f.dir.path() / "mame dir/roms");
    f.rows({"abc"});
    f.table.setCell(kStatus, 1, "1");
    f.table.setIcon(1, 1);
    // The table is copied before the call so the status cell can be compared afterwards.
    const GameTable before = f.table;

    RomNameSet names;
    EXPECT_FALSE(CheckRomAvailability(f.table, f.exe, names, f.ctx, f.ui));
    // The message is the system's error text followed by the full path of the folder.
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{"No such file or directory: " + f.dir.folder() + "mame dir/roms"});
    EXPECT_TRUE(f.ui.console.empty());
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(std::filesystem::exists(f.ctx.tableDataPath()));
    EXPECT_EQ(f.table.cell(kStatus, 1), before.cell(kStatus, 1));
    EXPECT_EQ(f.table.icon(1), 1);
}

TEST(CheckRomAvailability, RomsThatIsAFileIsReportedWithTheSystemText) {
    RomFixture f;
    std::filesystem::remove_all(f.dir.path() / "mame dir/roms");
    f.dir.write("mame dir/roms", "not a folder");
    RomNameSet names;
    EXPECT_FALSE(CheckRomAvailability(f.table, f.exe, names, f.ctx, f.ui));
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{"Not a directory: " + f.dir.folder() + "mame dir/roms"});
    EXPECT_TRUE(f.ui.console.empty());
}

TEST(CheckRomAvailability, TodaysMameListsEveryRompathFolderInOrder) {
    RomFixture f;
    // Folders of MAME's own settings: a missing one is skipped, a relative one is the MAME folder's.
    const std::string first = f.dir.folder() + "first roms";
    const std::string second = f.dir.folder() + "mame dir/more roms";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    // both.zip sits in two rompath folders, holding 3000 and 1000 bytes; row 1 gets 3.00Kb, so the
    // folder listed first wins.
    f.dir.write("first roms/both.zip", std::string(3000, 'a'));
    f.dir.write("mame dir/more roms/both.zip", std::string(1000, 'b'));
    f.dir.write("mame dir/more roms/second.zip", std::string(2000, 'c'));
    f.dir.write("mame dir/roms/beside.zip", "not searched: MAME's own settings say where its roms are");
    f.exe = writeModernMame(f.dir, "mame dir/mame",
                            showconfigWith({{"rompath", "\"" + f.dir.folder() + "gone;" + first + ";more roms\""}}));
    f.rows({"both", "second", "beside"});

    RomNameSet names;
    ASSERT_TRUE(CheckRomAvailability(f.table, f.exe, names, f.ctx, f.ui));
    EXPECT_TRUE(f.ui.messages.empty());
    struct Expect { int row; const char* status; const char* size; };
    // beside.zip exists only in the roms folder beside the executable, which is not searched, so
    // row 3 is missing and gets 4.
    for (const Expect& e : {Expect{1, "0", "3.00Kb"}, Expect{2, "0", "2.00Kb"}, Expect{3, "4", ""}}) {
        EXPECT_EQ(f.table.cell(kStatus, e.row), e.status) << e.row;
        EXPECT_EQ(f.table.cell(kSize, e.row), e.size) << e.row;
    }
    // Names are collected only from the rompath folders that were searched.
    EXPECT_TRUE(names.contains("second.zip"));
    EXPECT_FALSE(names.contains("beside.zip"));
}

TEST(CheckRomAvailability, TodaysMameWithNoRompathFolderGivesOneMessage) {
    RomFixture f;
    f.exe = writeModernMame(f.dir, "mame dir/mame",
                            showconfigWith({{"rompath", f.dir.folder() + "gone;" + f.dir.folder() + "gone too"}}));
    f.rows({"abc"});
    RomNameSet names;
    EXPECT_FALSE(CheckRomAvailability(f.table, f.exe, names, f.ctx, f.ui));
    // Each folder tried is named with what went wrong with it.
    EXPECT_EQ(f.ui.messages, std::vector<std::string>{"No such file or directory: " + f.dir.folder() + "gone\n" +
                                                      "No such file or directory: " + f.dir.folder() + "gone too"});
    EXPECT_TRUE(f.ui.console.empty());
    // When no folder can be read, nothing is written to the console and no table data is saved.
    EXPECT_FALSE(std::filesystem::exists(f.ctx.tableDataPath()));
}
