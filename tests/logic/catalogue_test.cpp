/*
 * Tests the catalogue built from fixture lists. It is checked against Qt's reader field by field,
 * bulk queries are checked against per-machine queries, and facts kept for the modern and 0.87
 * list shapes are checked one by one. It also covers parent chains with loops, cut and oversized
 * lists, the writer's commit, discard and failure paths, the states and messages of unreadable
 * files, and the list stamp that ties a catalogue to one game table. The Built helper builds a
 * catalogue into a fresh folder and opens it, and tests check its error and ready() before
 * querying.
 */
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/list_stamp.h"
#include "catalogue/machine_lines.h"
#include "logic/catalogue_support.h"
#include "logic/test_support.h"
#include "mame/list_import.h"
#include "table/game_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace zarn;
using zarn::test::TempDir;

namespace {

// Turns string literals into the vector type that the catalogue's name lists compare against.
std::vector<std::string> names(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

// A catalogue built from a fixture list in a fresh folder.
class Built {
public:
    // dir is declared before path, so it is built first and dir.folder() is valid here. Reordering
    // the members would break this initializer.
    explicit Built(const std::string& fixture) : path(dir.folder() + kCatalogueFileName) {
        error = test::BuildCatalogue(test::fixturePath(fixture), path);
        // The catalogue is opened even when building failed, so tests check error and ready()
        // themselves.
        catalogue.open(path);
    }
    TempDir dir;
    std::string path;
    std::string error;
    Catalogue catalogue;
};

// Reads the whole file as raw bytes, and gives an empty string for a missing file.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// The catalogue of each list shape holds, field by field, what Qt's XML reader reads from the same
// file: every machine (devices included), its ROMs and its disks, in the list's order.
TEST(CatalogueFromList, EveryFieldIsWhatAnXmlReaderReads) {
    // One fixture of the old "game" shape and one of today's "machine" shape.
    for (const char* fixture : {"catalogue_087.xml", "mame0251/catalogue.xml"}) {
        SCOPED_TRACE(fixture);
        const auto expected = test::ReadListWithQt(test::fixturePath(fixture));
        // At least seven machines, so the field-by-field comparison cannot pass on a nearly empty
        // list.
        ASSERT_GE(expected.size(), 7u);
        Built built(fixture);
        ASSERT_EQ(built.error, "");
        ASSERT_TRUE(built.catalogue.ready()) << built.catalogue.problem();
        for (const auto& [name, machine] : expected) {
            SCOPED_TRACE(name);
            const std::optional<MachineFacts> facts = built.catalogue.machine(name);
            ASSERT_TRUE(facts);
            EXPECT_EQ(*facts, machine.facts);
            EXPECT_EQ(built.catalogue.roms(name), machine.roms);
            EXPECT_EQ(built.catalogue.disks(name), machine.disks);
        }
        const std::vector<MachineFlags> flags = built.catalogue.allFlags();
        // allFlags holds exactly one entry per machine the reference reader found, devices
        // included.
        ASSERT_EQ(flags.size(), expected.size());
        for (const MachineFlags& f : flags) {
            const MachineFacts& m = expected.at(f.name).facts;
            EXPECT_EQ(std::tie(f.cloneOf, f.romOf, f.isBios, f.isDevice, f.isMechanical, f.runnable, f.driverStatus,
                               f.players, f.romCount, f.diskCount),
                      std::tie(m.cloneOf, m.romOf, m.isBios, m.isDevice, m.isMechanical, m.runnable, m.driverStatus,
                               m.players, m.romCount, m.diskCount))
                << f.name;
        }
    }
}

// Reading every machine's files in one pass gives what the queries for each machine give.
TEST(CatalogueFromList, AllFilesAtOnceAreEachMachinesFiles) {
    for (const char* fixture : {"catalogue_087.xml", "mame0251/catalogue.xml"}) {
        SCOPED_TRACE(fixture);
        Built built(fixture);
        ASSERT_TRUE(built.catalogue.ready()) << built.catalogue.problem();
        const std::vector<MachineFlags> flags = built.catalogue.allFlags();
        const std::vector<MachineFiles> all = built.catalogue.allFiles();
        ASSERT_EQ(all.size(), flags.size());
        size_t roms = 0;
        // allFiles is expected in the same order as allFlags, so entries are matched by index.
        for (size_t i = 0; i < all.size(); ++i) {
            const MachineFiles& m = all[i];
            SCOPED_TRACE(m.name);
            EXPECT_EQ(m.name, flags[i].name);
            const std::vector<std::string> chain = built.catalogue.parentChain(m.name);
            // The parent of a machine's files is the first set of its parent chain, or empty when
            // it has none.
            EXPECT_EQ(m.parent, chain.empty() ? std::string() : chain.front());
            EXPECT_EQ(m.deviceRefs, built.catalogue.machine(m.name)->deviceRefs);
            std::vector<RomFacts> expected = built.catalogue.roms(m.name);
            // The bulk read carries no sha1 or bios, so those are blanked before comparing with
            // the per-machine query.
            for (RomFacts& rom : expected)
                rom.sha1 = rom.bios = "";
            EXPECT_EQ(m.roms, expected);
            EXPECT_EQ(m.disks, built.catalogue.disks(m.name));
            roms += m.roms.size();
        }
        // Guards against a pass in which every machine had no ROMs.
        EXPECT_GT(roms, 0u);
    }
}

// What both readers could get wrong alike, and what the fixtures are there to show.
TEST(CatalogueFromList, TodaysListKeepsWhatEachKindOfMachineNeeds) {
    Built built("mame0251/catalogue.xml");
    Catalogue& c = built.catalogue;
    ASSERT_TRUE(c.ready()) << c.problem();
    EXPECT_EQ(c.build(), "0.251 (unknown)");
    EXPECT_FALSE(c.oldShape());

    // A clone whose shared ROMs carry their name in the parent.
    const std::vector<RomFacts> pacman = c.roms("pacman");
    ASSERT_EQ(pacman.size(), 10u);
    // The fields are name, size, crc, sha1, merge, bios, status and optional. The merge name is
    // what the ROM is called in the parent set.
    EXPECT_EQ(pacman[6], (RomFacts{"82s123.7f", 32, "2fc650bd", "8d0268dee78e47c712202b0ec4f1f51109b1f2a5",
                                   "pm1-1.7f", "", "good", false}));
    const MachineFacts p = *c.machine("pacman");
    EXPECT_EQ(std::tie(p.cloneOf, p.romOf, p.driverStatus, p.emulation, p.savestate),
              std::tie("puckman", "puckman", "good", "good", "supported"));
    // Turned by 90 degrees: seen as 224 wide and 288 high.
    EXPECT_EQ(std::tie(p.screens, p.screenType, p.screenRotate, p.screenVertical, p.screenWidth, p.screenHeight),
              std::make_tuple(1, "raster", 90, true, 224, 288));
    // The fixture gives no button count, so it stays -1.
    EXPECT_EQ(std::tie(p.players, p.coins, p.buttons), std::make_tuple(2, 2, -1));
    EXPECT_EQ(p.controls, names({"joy4way"}));
    EXPECT_EQ(p.deviceRefs, names({"z80", "ls259", "watchdog", "gfxdecode", "palette", "screen", "speaker", "namco"}));

    // A device is in the catalogue with its ROMs; a BIOS with its disk; a game with its CHDs.
    const MachineFacts namco51 = *c.machine("namco51");
    EXPECT_TRUE(namco51.isDevice);
    EXPECT_FALSE(namco51.runnable);
    EXPECT_EQ(c.roms("namco51").at(0).name, "51xx.bin");
    EXPECT_TRUE(c.machine("lindbios")->isBios);
    EXPECT_EQ(c.machine("lindbios")->biosSets, names({"bios0", "bios1", "bios2"}));
    EXPECT_EQ(c.disks("2spicy").size(), 2u);
    EXPECT_EQ(c.disks("2spicy")[1], (DiskFacts{"dvp-0027a", "da1aacee9e32e813844f4d434981e69cc5c80682", "", "good", false}));
    EXPECT_EQ(c.machine("test420")->romCount, 1);
    EXPECT_EQ(c.roms("test420")[0].status, "baddump");
    EXPECT_EQ(c.machine("leapstertv")->softwareLists, names({"leapster"}));

    const MachineFacts wheeler = *c.machine("18w");
    EXPECT_TRUE(wheeler.isMechanical);
    EXPECT_EQ(wheeler.controls, names({"paddle", "pedal"}));
    EXPECT_EQ(wheeler.buttons, 3);
    // A mechanical machine with no display element has no screens.
    EXPECT_EQ(wheeler.screens, 0);

    const MachineFacts pong = *c.machine("pong");
    EXPECT_EQ(std::tie(pong.romCount, pong.diskCount), std::make_tuple(0, 0));
    // Texts decoded.
    const MachineFacts hide = *c.machine("hideseek");
    EXPECT_EQ(hide.description, "Hide & Seek");
    EXPECT_EQ(hide.manufacturer, "<unknown>");
    // An unknown name gives no facts and an empty ROM list rather than an error.
    EXPECT_FALSE(c.machine("nosuchgame"));
    EXPECT_TRUE(c.roms("nosuchgame").empty());
}

TEST(CatalogueFromList, MameO87ListKeepsItsOwnFields) {
    Built built("catalogue_087.xml");
    Catalogue& c = built.catalogue;
    ASSERT_TRUE(c.ready()) << c.problem();
    EXPECT_EQ(c.build(), "0.87 (Aug 11 2004)");
    EXPECT_TRUE(c.oldShape());

    const MachineFacts puck = *c.machine("puckman");
    EXPECT_EQ(std::tie(puck.driverStatus, puck.color, puck.sound, puck.savestate),
              std::tie("good", "good", "good", ""));
    // Its size is given as seen; it gives no rotation.
    EXPECT_EQ(std::tie(puck.screenRotate, puck.screenVertical, puck.screenWidth, puck.screenHeight),
              std::make_tuple(-1, true, 224, 288));
    EXPECT_EQ(std::tie(puck.players, puck.buttons, puck.coins), std::make_tuple(2, 1, 2));
    EXPECT_EQ(puck.controls, names({"joy4way"}));

    // A BIOS set is one that cannot run.
    const MachineFacts neogeo = *c.machine("neogeo");
    EXPECT_TRUE(neogeo.isBios);
    // The old shape marks a BIOS through runnable="no", so it is also not runnable.
    EXPECT_FALSE(neogeo.runnable);
    EXPECT_EQ(neogeo.biosSets, names({"euro", "us"}));
    EXPECT_EQ(c.roms("mslug")[0].bios, "euro");
    EXPECT_EQ(c.roms("mslug")[4].status, "baddump");
    // A ROM with nodump status has a size but no crc or sha1.
    EXPECT_EQ(c.roms("kinst")[1], (RomFacts{"u10-l1", 524288, "", "", "", "", "nodump", false}));
    EXPECT_EQ(c.disks("kinst").at(0).name, "kinst");
    EXPECT_EQ(c.machine("kinst")->manufacturer, "Rare & Nintendo!");

    const MachineFacts invaders = *c.machine("invaders");
    EXPECT_EQ(invaders.sampleOf, "invaders");
    EXPECT_EQ(invaders.samples, names({"0", "1", "UFO & shot"}));
    const MachineFacts zed = *c.machine("zed");
    EXPECT_EQ(zed.description, "Tom & Jerry <prototype> \"Zed\" '99");
    EXPECT_EQ(std::tie(zed.screenType, zed.screenWidth, zed.screenHeight), std::make_tuple("vector", 0, 0));
}

TEST(Catalogue, ParentChainFollowsRomOfAndStopsAtALoop) {
    Built built("catalogue_087.xml");
    EXPECT_EQ(built.catalogue.parentChain("pacman"), names({"puckman"}));
    EXPECT_EQ(built.catalogue.parentChain("mslug"), names({"neogeo"}));
    EXPECT_TRUE(built.catalogue.parentChain("puckman").empty());
    EXPECT_TRUE(built.catalogue.parentChain("nosuchgame").empty());

    TempDir dir;
    // a points to b by romof, b to c by romof, and c back to a by cloneof only. d names itself.
    const std::string list = dir.write("loop.xml", "<mame build=\"x\">\n"
                                                   "\t<game name=\"a\" cloneof=\"b\" romof=\"b\">\n\t</game>\n"
                                                   "\t<game name=\"b\" romof=\"c\">\n\t</game>\n"
                                                   "\t<game name=\"c\" cloneof=\"a\">\n\t</game>\n"
                                                   "\t<game name=\"d\" cloneof=\"d\">\n\t</game>\n</mame>\n");
    ASSERT_EQ(test::BuildCatalogue(list, dir.folder() + "loop.sqlite"), "");
    Catalogue loop(dir.folder() + "loop.sqlite");
    // romof first, cloneof when there is no romof, and never a set twice.
    EXPECT_EQ(loop.parentChain("a"), names({"b", "c"}));
    EXPECT_TRUE(loop.parentChain("d").empty());
}

// A machine whose end never comes (a list cut short) is left out, and a text cut at a piece's
// end is kept as far as it goes.
TEST(Catalogue, MachineWithoutItsEndIsLeftOut) {
    TempDir dir;
    // The second machine never closes, and neither does the root element.
    const std::string list = dir.write("cut.xml", "<mame build=\"x\">\n\t<machine name=\"whole\">\n"
                                                  "\t\t<rom name=\"w.bin\" size=\"1\"/>\n\t</machine>\n"
                                                  "\t<machine name=\"cut\">\n\t\t<rom name=\"c.bin\" size=\"1\"/>\n");
    ASSERT_EQ(test::BuildCatalogue(list, dir.folder() + "c.sqlite"), "");
    Catalogue c(dir.folder() + "c.sqlite");
    ASSERT_EQ(c.allFlags().size(), 1u);
    EXPECT_EQ(c.roms("whole").size(), 1u);
    EXPECT_FALSE(c.machine("cut"));
}

// A damaged or hostile list cannot make one machine hold more than memory allows.
TEST(Catalogue, OneMachineHoldsAtMostItsLimitOfFiles) {
    TempDir dir;
    std::string list = "<mame build=\"x\">\n\t<machine name=\"huge\">\n";
    // Ten ROMs past the limit. The kept ROMs must end at r(limit - 1), so the surplus at the end
    // is dropped, not the start.
    for (size_t i = 0; i < kMaxFilesPerMachine + 10; ++i)
        list += "\t\t<rom name=\"r" + std::to_string(i) + "\" size=\"1\"/>\n";
    // kMaxListBytes / 8 device names, each at least 7 characters, so that their joined text
    // reaches the byte limit.
    for (size_t i = 0; i < kMaxListBytes / 8; ++i)
        list += "\t\t<device_ref name=\"device" + std::to_string(i) + "\"/>\n";
    list += "\t</machine>\n</mame>\n";
    const std::string path = dir.write("huge.xml", list);
    ASSERT_EQ(test::BuildCatalogue(path, dir.folder() + "h.sqlite"), "");
    Catalogue c(dir.folder() + "h.sqlite");
    const std::optional<MachineFacts> huge = c.machine("huge");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->romCount, static_cast<int>(kMaxFilesPerMachine));
    EXPECT_EQ(c.roms("huge").back().name, "r" + std::to_string(kMaxFilesPerMachine - 1));
    // The joined names must end within 64 bytes either side of kMaxListBytes, so they are cut
    // close to the limit, not far short of it.
    EXPECT_LE(JoinNames(huge->deviceRefs).size(), kMaxListBytes + 64);
    EXPECT_GT(JoinNames(huge->deviceRefs).size(), kMaxListBytes - 64);
}

// A refresh that does not commit leaves the catalogue in use exactly as it was, and no new file.
TEST(CatalogueWriter, OnlyACommitReplacesTheCatalogue) {
    Built old("catalogue_087.xml");
    ASSERT_EQ(old.error, "");
    const std::string before = fileBytes(old.path);
    const std::vector<std::string> lines = {"<mame build=\"new\">", "\t<machine name=\"newgame\">", "\t</machine>"};
    // When false, discard is called. When true, the writer is only destroyed. In both cases the
    // ".new" file written beside the catalogue must be gone and the old bytes unchanged.
    for (const bool destroyOnly : {false, true}) {
        CatalogueWriter writer;
        ASSERT_TRUE(writer.begin(old.path)) << writer.error();
        EXPECT_TRUE(std::filesystem::exists(old.path + ".new"));
        for (const std::string& line : lines)
            writer.acceptLine(line);
        if (!destroyOnly)
            writer.discard();
    }
    EXPECT_FALSE(std::filesystem::exists(old.path + ".new"));
    EXPECT_EQ(fileBytes(old.path), before);
    Catalogue still(old.path);
    EXPECT_TRUE(still.machine("puckman"));
    EXPECT_FALSE(still.machine("newgame"));

    CatalogueWriter writer;
    ASSERT_TRUE(writer.begin(old.path));
    for (const std::string& line : lines)
        writer.acceptLine(line);
    ASSERT_TRUE(writer.commit()) << writer.error();
    // The build comes from the root line alone, and one machine is counted even with no closing
    // "</mame>" line.
    EXPECT_EQ(writer.machines(), 1);
    Catalogue replaced(old.path);
    EXPECT_TRUE(replaced.machine("newgame"));
    EXPECT_FALSE(replaced.machine("puckman"));
    EXPECT_EQ(replaced.build(), "new");
}

TEST(CatalogueWriter, FailuresNameTheFileAndKeepTheOldOne) {
    TempDir dir;
    // No folder to write in.
    CatalogueWriter nowhere;
    // The folder does not exist, so begin fails and the error names the ".new" file. Lines
    // accepted after that do nothing, and commit returns false.
    EXPECT_FALSE(nowhere.begin(dir.folder() + "gone/zarn_catalog.sqlite"));
    EXPECT_NE(nowhere.error().find(dir.folder() + "gone/zarn_catalog.sqlite.new"), std::string::npos) << nowhere.error();
    nowhere.acceptLine("\t<machine name=\"a\">");
    EXPECT_FALSE(nowhere.commit());

    // The place of the catalogue is taken by a folder that cannot be replaced.
    const std::string path = dir.folder() + "taken";
    dir.write("taken/keep.txt", "mine");
    CatalogueWriter writer;
    // begin succeeds because it writes beside the target. Only commit fails, on the folder in the
    // way, which keeps its contents, and the ".new" file is removed.
    ASSERT_TRUE(writer.begin(path));
    writer.acceptLine("\t<machine name=\"a\">");
    writer.acceptLine("\t</machine>");
    EXPECT_FALSE(writer.commit());
    EXPECT_NE(writer.error().find(path), std::string::npos) << writer.error();
    EXPECT_EQ(dir.read("taken/keep.txt"), "mine");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

// Missing, old and damaged catalogues read as nothing, with a reason that names the file.
TEST(Catalogue, UnreadableFilesGiveAReasonAndNoFacts) {
    Built good("mame0251/catalogue.xml");
    ASSERT_TRUE(good.catalogue.ready());
    const std::string bytes = fileBytes(good.path);
    good.catalogue.close();

    struct Case {
        const char* what;
        std::string content; // nothing written when "-"
        CatalogueState state;
        const char* says;
    };
    std::string oldVersion = bytes;
    oldVersion[60 + 3] = 0; // user_version, kept big-endian at offset 60 of the header
    // The version before catalogues kept the identity of their game list.
    std::string previousVersion = bytes;
    // Byte 63 is the low byte of user_version. Version 0 reads as damaged, version 1 as old.
    previousVersion[60 + 3] = 1;
    // A real SQLite file with the current version number but a machine table of the wrong columns.
    std::string otherTables;
    {
        TempDir scratch;
        sql::Db db;
        ASSERT_TRUE(db.open(scratch.folder() + "x.sqlite", false));
        const std::string sql =
            "CREATE TABLE machine (name TEXT); PRAGMA user_version=" + std::to_string(kCatalogueVersion) + ";";
        ASSERT_TRUE(db.exec(sql.c_str()));
        db.close();
        otherTables = fileBytes(scratch.folder() + "x.sqlite");
    }
    const Case cases[] = {
        {"missing", "-", CatalogueState::Missing, " is missing"},
        {"empty file", "", CatalogueState::Damaged, " is damaged (not a catalogue"},
        {"text file", "<mame build=\"0.251\">\n", CatalogueState::Damaged, " is damaged (not a catalogue"},
        {"header only", bytes.substr(0, 100), CatalogueState::Damaged, " is damaged ("},
        {"version 0", oldVersion, CatalogueState::Damaged, " is damaged (not a catalogue"},
        {"version 1", previousVersion, CatalogueState::Old, " was written by another version of the program"},
        {"other tables", otherTables, CatalogueState::Damaged, " is damaged (its tables are not a catalogue's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.folder() + kCatalogueFileName;
        if (c.content != "-")
            dir.write(kCatalogueFileName, c.content);
        Catalogue catalogue(path);
        EXPECT_EQ(catalogue.state(), c.state);
        // The problem must begin with the file's path followed by the case's phrase.
        EXPECT_EQ(catalogue.problem().find(path + c.says), 0u) << catalogue.problem();
        EXPECT_FALSE(catalogue.machine("pacman"));
        // Each query on an unready catalogue gives nothing.
        EXPECT_TRUE(catalogue.allFlags().empty());
        EXPECT_TRUE(catalogue.parentChain("pacman").empty());
    }

    TempDir dir;
    std::string newer = bytes;
    // A version above the program's own also reads as Old, with the same "another version"
    // wording.
    newer[60 + 3] = static_cast<char>(kCatalogueVersion + 1);
    dir.write("newer.sqlite", newer);
    Catalogue other(dir.folder() + "newer.sqlite");
    EXPECT_EQ(other.state(), CatalogueState::Old);
    EXPECT_EQ(other.problem(), dir.folder() + "newer.sqlite was written by another version of the program");
    EXPECT_FALSE(other.machine("pacman"));
}

// A list's identity is its set names, not their order nor the empty row a refresh leaves at the
// end; any name more, less or changed makes another list.
TEST(ListStamp, IsTheSetNamesInAnyOrder) {
    // Sets fill rows 1 onward. The row count leaves room for them, and row 0 is never written.
    const auto tableOf = [](std::initializer_list<const char*> sets) {
        GameTable table;
        table.setRowCount(static_cast<int>(sets.size()) + 1);
        int row = 0;
        for (const char* set : sets)
            table.setCell(ColumnIndex("ROM"), ++row, set);
        return table;
    };
    const std::string stamp = ListStampOf(tableOf({"pacman", "puckman", "galaga"}));
    struct Case {
        const char* what;
        GameTable table;
        bool same;
    };
    const Case cases[] = {
        {"sorted", tableOf({"galaga", "pacman", "puckman"}), true},
        {"with an empty last row", tableOf({"pacman", "puckman", "galaga", ""}), true},
        {"one set more", tableOf({"pacman", "puckman", "galaga", "pong"}), false},
        {"one set less", tableOf({"pacman", "puckman"}), false},
        {"a set renamed", tableOf({"pacman", "puckmana", "galaga"}), false},
        {"a set twice instead of another", tableOf({"pacman", "pacman", "galaga"}), false},
        {"names split otherwise", tableOf({"pacmanp", "uckman", "galaga"}), false},
        {"no set", tableOf({}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ListStampOf(c.table) == stamp, c.same) << ListStampOf(c.table);
    }
}

// The catalogue keeps the identity of the list of the table made with it, and fits that table only.
TEST(ListStamp, TheCatalogueFitsTheTableOfItsOwnList) {
    const std::string list = test::fixturePath("mame0251/catalogue.xml");
    GameTable own;
    own.clearGameRows();
    GameListParser parser(own);
    ASSERT_TRUE(ParseCaptureFile(list, parser));
    ASSERT_GT(own.rowCount(), 2);
    GameTable other = own;
    // Row 1's set name is changed, giving a table of another list.
    other.setCell(ColumnIndex("ROM"), 1, "another");

    Built built("mame0251/catalogue.xml");
    ASSERT_EQ(built.error, "");
    EXPECT_EQ(built.catalogue.listStamp(), ListStampOf(own));
    EXPECT_TRUE(CatalogueFits(built.catalogue, own));
    EXPECT_FALSE(CatalogueFits(built.catalogue, other));
    EXPECT_EQ(CatalogueOutOfDateText(built.catalogue),
              built.path + " is out of date: it was made from another game list than the table's");

    // A writer never told the list's identity makes a catalogue that fits no table.
    CatalogueWriter writer;
    const std::string unstamped = built.dir.folder() + "unstamped.sqlite";
    ASSERT_TRUE(writer.begin(unstamped));
    writer.acceptLine("<mame build=\"0.251\">");
    writer.acceptLine("\t<machine name=\"pacman\">");
    writer.acceptLine("\t</machine>");
    writer.acceptLine("</mame>");
    ASSERT_TRUE(writer.commit()) << writer.error();
    GameTable pacman;
    pacman.setCell(ColumnIndex("ROM"), 1, "pacman");
    Catalogue read(unstamped);
    ASSERT_TRUE(read.ready()) << read.problem();
    EXPECT_FALSE(CatalogueFits(read, pacman));
}
