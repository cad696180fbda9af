// The ROM availability check with today's MAME and the machine catalogue, on a rompath of real
// archives written by libzip and libarchive.
#include "catalogue/catalogue.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/list_stamp.h"
#include "logic/catalogue_support.h"
#include "logic/test_support.h"
#include "roms/archive_directory.h"
#include "roms/rom_availability.h"
#include "roms/set_availability.h"
#include "table/game_table.h"

#include <archive.h>
#include <archive_entry.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace zarn;
using namespace zarn::test;

namespace {

const int kStatus = ColumnIndex("Status");
const int kRom = ColumnIndex("ROM");
const int kSize = ColumnIndex("RomSize");

using Files = std::vector<std::pair<std::string, std::string>>;

// The files a set needs, named as the catalogue names them, each of its size.
Files romsOf(Catalogue& c, const std::string& set, bool byMergeName = false) {
    Files files;
    for (const RomFacts& rom : c.roms(set))
        if (rom.status != "nodump")
            files.emplace_back(byMergeName && !rom.merge.empty() ? rom.merge : rom.name,
                               std::string(static_cast<size_t>(rom.size), 'r'));
    return files;
}

Files without(Files files, const std::string& name) {
    std::erase_if(files, [&](const auto& f) { return f.first == name; });
    return files;
}

Files joined(Files a, const Files& b) {
    for (const auto& f : b)
        if (std::none_of(a.begin(), a.end(), [&](const auto& g) { return g.first == f.first; }))
            a.push_back(f);
    return a;
}

// The catalogue of the MAME 0.251 fixture and a rompath of two folders.
struct Fixture {
    TempDir dir;
    Catalogue catalogue;
    GameTable table;
    RecordingUi ui;
    std::string first, second;

    Fixture() {
        const std::string path = dir.folder() + kCatalogueFileName;
        EXPECT_EQ(BuildCatalogue(fixturePath("mame0251/catalogue.xml"), path), "");
        catalogue.open(path);
        first = dir.folder() + "roms/";
        second = dir.folder() + "more roms/";
        std::filesystem::create_directories(first);
        std::filesystem::create_directories(second);
    }
    void rows(const std::vector<std::string>& sets) {
        table.setRowCount(static_cast<int>(sets.size()) + 1);
        for (size_t i = 0; i < sets.size(); ++i)
            table.setCell(kRom, static_cast<int>(i) + 1, sets[i]);
    }
    void check() {
        RompathIndex rompath;
        ASSERT_TRUE(rompath.addFolder(first, nullptr));
        ASSERT_TRUE(rompath.addFolder(second, nullptr));
        ApplySetAvailability(table, rompath, catalogue, ui);
    }
    std::string status(int row) const { return table.cell(kStatus, row); }
    std::string size(int row) const { return table.cell(kSize, row); }
};

std::string kb(std::uintmax_t bytes) { return RomSizeText(static_cast<long long>(bytes)); }

} // namespace

TEST(SetAvailability, EachWayMameFindsASet) {
    Fixture f;
    ASSERT_TRUE(f.catalogue.ready()) << f.catalogue.problem();
    Catalogue& c = f.catalogue;
    // A merged set: the parent's archive holds the clone's own ROMs too; the clone has none.
    writeZip(f.first + "puckman.zip", joined(romsOf(c, "puckman"), romsOf(c, "pacman", true)));
    // galaga as 7z; invaders as a folder of loose files; 18w twice in one folder, where the folder
    // comes first; leapstertv's 7z in the second folder loses to a folder in the first.
    write7z(f.first + "galaga.7z", romsOf(c, "galaga"));
    for (const auto& [name, bytes] : romsOf(c, "invaders"))
        f.dir.write("roms/invaders/" + name, bytes);
    for (const auto& [name, bytes] : romsOf(c, "18w"))
        f.dir.write("roms/18w/" + name, bytes);
    f.dir.write("roms/18w.zip", "not read: the folder is found first");
    f.dir.write("more roms/leapstertv.7z", "not read either");
    f.dir.write("roms/leapstertv/x.bin", "12345");
    f.rows({"pacman", "puckman", "galaga", "invaders", "18w", "pong", "leapstertv", "test420", "namco51"});
    f.check();

    EXPECT_EQ(f.status(1), "0");
    // The size of the clone's files in its parent's archive.
    std::int64_t pacmanBytes = 0;
    for (const RomFacts& rom : c.roms("pacman"))
        pacmanBytes += rom.size;
    EXPECT_EQ(f.size(1), kb(static_cast<std::uintmax_t>(pacmanBytes)));
    EXPECT_EQ(f.status(2), "0");
    EXPECT_EQ(f.size(2), kb(std::filesystem::file_size(f.first + "puckman.zip")));
    EXPECT_EQ(f.status(3), "0");
    EXPECT_EQ(f.size(3), kb(std::filesystem::file_size(f.first + "galaga.7z")));
    EXPECT_EQ(f.status(4), "0");
    EXPECT_EQ(f.size(4), "8.19Kb"); // four ROMs of 2048 bytes
    EXPECT_EQ(f.status(5), "0");
    // pong needs no file at all: there without an archive.
    EXPECT_EQ(f.status(6), "0");
    EXPECT_EQ(f.size(6), "0.00Kb");
    EXPECT_EQ(f.status(7), "0");
    EXPECT_EQ(f.size(7), "0.01Kb");
    EXPECT_EQ(f.status(8), "4");
    EXPECT_EQ(f.status(9), "4");
    EXPECT_EQ(f.table.icon(8), StatusNotFound);
    EXPECT_EQ(f.table.icon(1), StatusGood);
    // Only the sets that need files and were not found are listed.
    EXPECT_EQ(f.ui.console, (std::vector<std::string>{std::string(20, '-'), "The following romfiles were not found:",
                                                      "test420", "namco51",
                                                      "Some of theese games may still reside in other zips, you "
                                                      "should run a full verify to get more info.",
                                                      std::string(20, '-')}));
}

TEST(SetAvailability, MergedCloneNeedsEveryRomAndAReadableParent) {
    struct Case {
        const char* what;
        bool damagedParent;
        bool dropOwnRom;
        bool dropSharedRom;
        const char* status;
    };
    const Case cases[] = {
        {"a ROM of its own is missing", false, true, false, "4"},
        {"a ROM shared with the parent is missing", false, false, true, "4"},
        {"the parent's archive cannot be read", true, false, false, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        Files files = joined(romsOf(f.catalogue, "puckman"), romsOf(f.catalogue, "pacman", true));
        if (c.dropOwnRom)
            files = without(files, "pacman.6e");
        if (c.dropSharedRom)
            files = without(files, "pm1-4.4a"); // pacman's 82s126.4a merges into it
        if (c.damagedParent)
            f.dir.write("roms/puckman.zip", "PK\x03\x04 this is no zip archive");
        else
            writeZip(f.first + "puckman.zip", files);
        f.rows({"pacman"});
        f.check();
        EXPECT_EQ(f.status(1), c.status);
        const bool named = std::any_of(f.ui.console.begin(), f.ui.console.end(), [&](const std::string& line) {
            return line.starts_with(f.first + "puckman.zip cannot be read: ");
        });
        EXPECT_EQ(named, c.damagedParent);
    }
}

TEST(SetAvailability, ArchivesThatCannotBeReadGetCodeOneAndAreNamedWithTheReason) {
    Fixture f;
    f.dir.write("roms/galaga.zip", std::string(3000, 'x'));
    f.dir.write("roms/invaders.7z", "7z\xBC\xAF\x27\x1C then nothing sensible");
    f.rows({"galaga", "invaders"});
    f.check();
    EXPECT_EQ(f.status(1), "1");
    EXPECT_EQ(f.status(2), "1");
    EXPECT_EQ(f.table.icon(1), StatusNotWorking);
    ASSERT_GE(f.ui.console.size(), 2u);
    EXPECT_EQ(f.ui.console[0], f.first + "galaga.zip cannot be read: " + ReadArchiveDirectory(f.first + "galaga.zip").error);
    EXPECT_TRUE(f.ui.console[1].starts_with(f.first + "invaders.7z cannot be read: ")) << f.ui.console[1];
    EXPECT_GT(f.ui.console[1].size(), (f.first + "invaders.7z cannot be read: ").size());
    // Not listed as missing: they are there, only damaged.
    EXPECT_EQ(std::count(f.ui.console.begin(), f.ui.console.end(), "galaga"), 0);
}

TEST(ArchiveDirectory, NamesAndSizesFromZipAnd7z) {
    TempDir dir;
    const Files files = {{"a.bin", std::string(100, 'a')}, {"b.bin", std::string(3000, 'b')}};
    writeZip(dir.folder() + "x.zip", files);
    write7z(dir.folder() + "x.7z", files);
    for (const char* name : {"x.zip", "x.7z"}) {
        SCOPED_TRACE(name);
        const ArchiveDirectory d = ReadArchiveDirectory(dir.folder() + name);
        ASSERT_TRUE(d.readable) << d.error;
        EXPECT_EQ(d.sizeOf("a.bin"), 100);
        EXPECT_EQ(d.sizeOf("b.bin"), 3000);
        EXPECT_FALSE(d.holds("c.bin"));
    }
    const ArchiveDirectory missing = ReadArchiveDirectory(dir.folder() + "gone.zip");
    EXPECT_FALSE(missing.readable);
    EXPECT_FALSE(missing.error.empty());
}

// With today's MAME and no catalogue to read, the check is the one it always was, and says how
// to get the better one.
TEST(SetAvailability, WithoutACatalogueTheCheckLooksForZipsAndSaysWhy) {
    TempDir dir;
    const AppContext ctx = contextIn(dir);
    const std::string roms = dir.folder() + "roms";
    std::filesystem::create_directories(roms);
    dir.write("roms/pong.7z", "x");
    const std::string exe = writeModernMame(dir, "mame dir/mame", showconfigWith({{"rompath", roms}}));
    GameTable table;
    table.setRowCount(2);
    table.setCell(kRom, 1, "pong");
    RecordingUi ui;
    Catalogue none(dir.folder() + "missing.sqlite");
    RomNameSet names;
    ASSERT_TRUE(CheckRomAvailability(table, exe, names, ctx, ui, &none));
    EXPECT_EQ(table.cell(kStatus, 1), "4");
    ASSERT_FALSE(ui.console.empty());
    EXPECT_EQ(ui.console[0], "Refresh the game list to find sets in .7z archives and folders, clones in their "
                             "parent's archive, and machines that need no ROM file");
}

// A catalogue made from another list is not used to judge the table's sets: the check is the one
// without a catalogue, and the console says it is out of date.
TEST(SetAvailability, ACatalogueOfAnotherListIsNotUsed) {
    TempDir dir;
    const AppContext ctx = contextIn(dir);
    const std::string roms = dir.folder() + "roms";
    std::filesystem::create_directories(roms);
    const std::string exe = writeModernMame(dir, "mame dir/mame", showconfigWith({{"rompath", roms}}));
    GameTable table;
    table.setRowCount(2);
    table.setCell(kRom, 1, "pong"); // needs no ROM file, as the catalogue knows
    struct Case {
        const char* what;
        bool madeForTable;
        const char* status;
    };
    const Case cases[] = {
        {"made with the table's list", true, "0"},
        {"made from another list", false, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.folder() + kCatalogueFileName;
        ASSERT_EQ(BuildCatalogue(fixturePath("mame0251/catalogue.xml"), path, c.madeForTable ? &table : nullptr), "");
        Catalogue catalogue(path);
        ASSERT_TRUE(catalogue.ready()) << catalogue.problem();
        RecordingUi ui;
        RomNameSet names;
        ASSERT_TRUE(CheckRomAvailability(table, exe, names, ctx, ui, &catalogue));
        EXPECT_EQ(table.cell(kStatus, 1), c.status);
        const bool saysOutOfDate =
            std::find(ui.console.begin(), ui.console.end(), CatalogueOutOfDateText(catalogue)) != ui.console.end();
        EXPECT_EQ(saysOutOfDate, !c.madeForTable);
    }
}
