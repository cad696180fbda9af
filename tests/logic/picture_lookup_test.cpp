/*
 * Checks how a table row finds its game's picture. FindPicture tries the set's ROM name and then
 * its Clone Of parent in one folder, with each ticked extension in a fixed order. LocatePicture
 * also looks at MAME's numbered snapshots in a folder named after the set, and at zip packs read
 * through a PictureArchives object. That object keeps an index per zip and builds it again only
 * when the zip changes. PreparePictureArchives fills the object on Qt's global thread pool.
 * Smaller tests cover the folder chosen for each tab, snapshot numbers, and the zip that goes with
 * a folder.
 */
#include "logic/test_support.h"
#include "media/picture_archive.h"
#include "media/picture_lookup.h"
#include "settings/path_settings.h"
#include "table/game_table.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

using namespace zarn;
using zarn::test::TempDir;

namespace {

// Row 0 holds the headers, row 1 the parent, and row 2 a clone of it. Row 3 has an empty ROM name,
// so four rows are valid in all.
GameTable cloneTable() {
    GameTable t;
    t.writeHeaders();
    t.setRowCount(4);
    t.setCell(ColumnIndex("ROM"), 1, "parent");
    t.setCell(ColumnIndex("ROM"), 2, "clone");
    t.setCell(ColumnIndex("Clone Of"), 2, "parent");
    t.setCell(ColumnIndex("ROM"), 3, "");
    return t;
}

// All six boxes are ticked, yet the lookup never tests the .tif name, as the recorded list below
// shows.
PathSettings allTypes() {
    PathSettings p;
    p.jpg = p.png = p.gif = p.bmp = p.ico = p.tif = true;
    return p;
}

} // namespace

TEST(PictureLookup, FirstTickedExtensionThenTheParent) {
    TempDir dir;
    const std::string folder = dir.folder() + "snap";
    dir.write("snap/parent.png", "p");
    dir.write("snap/parent.jpg", "j");
    dir.write("snap/clone.tif", "t");
    dir.write("snap/clone.gif", "g");
    const GameTable t = cloneTable();
    PathSettings p; // jpg and png ticked

    EXPECT_EQ(FindPicture(t, 1, folder, p), folder + "/parent.jpg");
    // A folder given with a trailing separator still yields a single separator before the file
    // name.
    EXPECT_EQ(FindPicture(t, 1, folder + "/", p), folder + "/parent.jpg"); // one separator only
    p.jpg = false;
    EXPECT_EQ(FindPicture(t, 1, folder, p), folder + "/parent.png");
    // The clone's own .gif is not ticked and .tif never counts, so the parent's picture is taken.
    p.tif = true;
    // The clone has .tif and .gif files. .gif is not ticked, and .tif is skipped even though
    // ticked, so the clone has no picture and the parent's .png is taken.
    EXPECT_EQ(FindPicture(t, 2, folder, p), folder + "/parent.png");
    p.gif = true;
    EXPECT_EQ(FindPicture(t, 2, folder, p), folder + "/clone.gif");
    EXPECT_EQ(PictureCaption(folder + "/parent.png"), "parent.png");

    PathSettings none;
    none.png = false;
    none.jpg = false;
    none.tif = true;
    // Only .tif is ticked, and since it never counts, nothing is found even though the parent's
    // files exist.
    EXPECT_EQ(FindPicture(t, 1, folder, none), "");
    EXPECT_EQ(FindPicture(t, 2, dir.folder() + "no_such_folder", allTypes()), "");
}

TEST(PictureLookup, TestsAtMostTenFilesInOrderAndNoneForEmptyNames) {
    const GameTable t = cloneTable();
    std::vector<std::string> tested;
    // A file test that records every path asked about and reports each as absent. The lookup
    // therefore goes through every candidate, and their order can be compared.
    const FileTest record = [&](const std::string& path) {
        tested.push_back(path);
        return false;
    };
    EXPECT_EQ(FindPicture(t, 2, "/pics", allTypes(), record), "");
    const std::vector<std::string> expected = {
        "/pics/clone.jpg",  "/pics/clone.png",  "/pics/clone.gif",  "/pics/clone.bmp",
        "/pics/clone.ico",  "/pics/parent.jpg", "/pics/parent.png", "/pics/parent.gif",
        "/pics/parent.bmp", "/pics/parent.ico"};
    // Five extensions for the clone are followed by the same five for the parent, in the order
    // jpg, png, gif, bmp, ico. That makes ten, with .tif never among them.
    EXPECT_EQ(tested, expected);

    // Empty ROM and Clone Of, the header row and rows past the end test nothing.
    for (int row : {0, 3, 4, 100, -1}) {
        tested.clear();
        EXPECT_EQ(FindPicture(t, row, "/pics", allTypes(), record), "");
        EXPECT_TRUE(tested.empty()) << "row " << row;
    }
}

TEST(PictureLookup, FolderByTab) {
    PathSettings p;
    p.snapshot = "s";
    p.artwork = "a";
    p.cabinet = "c";
    p.flyers = "f";
    EXPECT_EQ(PictureFolder(p, 0), "s");
    EXPECT_EQ(PictureFolder(p, 1), "a");
    EXPECT_EQ(PictureFolder(p, 2), "c");
    EXPECT_EQ(PictureFolder(p, 3), "f");
    // Tabs 0 to 3 give the snapshot, artwork, cabinet and flyers folders in that order. Any other
    // index gives an empty folder.
    EXPECT_EQ(PictureFolder(p, -1), "");
}

namespace {

// An empty expected file means nothing is to be found. When entry is empty, file names a picture
// file rather than a zip.
struct LayoutCase {
    const char* name;
    std::vector<std::string> files;                          // under the test folder
    std::vector<std::pair<std::string, std::string>> zip;    // snap.zip's entries; none: no zip
    int row;                                                 // 1 parent, 2 clone of parent
    bool png;                                                // the ".png" box
    std::string folderBox;                                   // relative to the test folder
    std::string file, entry, caption;                        // expected; file relative
};

} // namespace

TEST(PictureLookup, MameLayoutsAndZipPacksForTheSetThenItsParent) {
    // The newest numbered snapshot is the highest number, 0010, even though 0003 comes after it in
    // the list. The .jpg, the name with a leading letter and notes.txt are not numbered PNGs. In a
    // zip, entries under the set's folder count the same way. A picture of the set itself comes
    // before any picture of the parent, but a flat name of either comes before a numbered
    // snapshot. Inside a zip, .jpg is tried before .png. With the png box off, numbered snapshots
    // are skipped.
    const std::vector<LayoutCase> cases = {
        {"newest numbered snapshot",
         {"snap/clone/0000.png", "snap/clone/0002.png", "snap/clone/0010.png", "snap/clone/0003.png",
          "snap/clone/0011.jpg", "snap/clone/x0012.png", "snap/clone/notes.txt"},
         {}, 2, true, "snap", "snap/clone/0010.png", "", "clone/0010.png"},
        {"parent's numbered snapshot", {"snap/parent/0001.png"}, {}, 2, true, "snap",
         "snap/parent/0001.png", "", "parent/0001.png"},
        {"the flat lookup, parent included, comes first", {"snap/parent.png", "snap/clone/0000.png"}, {},
         2, true, "snap", "snap/parent.png", "", "parent.png"},
        {"zip beside the folder", {"snap/other.png"}, {{"clone.png", "c"}}, 2, true, "snap", "snap.zip",
         "clone.png", "clone.png"},
        {"zip instead of the folder", {},
         {{"clone/0000.png", "0"}, {"clone/0004.png", "4"}, {"clone/0001.png", "1"}, {"clone/0009.jpg", "j"}},
         2, true, "snap", "snap.zip", "clone/0004.png", "clone/0004.png"},
        {"parent in the zip", {}, {{"parent.png", "p"}, {"other/0000.png", "o"}}, 2, true, "snap", "snap.zip",
         "parent.png", "parent.png"},
        {"the set in the zip before the parent's numbered snapshot", {"snap/parent/0000.png"},
         {{"clone.png", "c"}}, 2, true, "snap", "snap.zip", "clone.png", "clone.png"},
        {"types in their order inside the zip", {}, {{"clone.png", "p"}, {"clone.jpg", "j"}}, 2, true, "snap",
         "snap.zip", "clone.jpg", "clone.jpg"},
        {"numbered snapshots are PNG: not without the box", {"snap/clone/0000.png"},
         {{"clone/0001.png", "1"}, {"parent.jpg", "j"}}, 2, false, "snap", "snap.zip", "parent.jpg", "parent.jpg"},
        {"the folder box naming the zip", {}, {{"parent/0000.png", "0"}}, 1, true, "snap.zip", "snap.zip",
         "parent/0000.png", "parent/0000.png"},
        {"a zip of someone else's set only", {}, {{"clone2.png", "x"}, {"clon/0000.png", "x"}}, 2, true, "snap",
         "", "", ""},
        {"nothing anywhere", {"snap/readme.txt"}, {}, 2, true, "snap", "", "", ""},
    };
    const GameTable t = cloneTable();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const std::string& f : c.files)
            dir.write(f, "picture");
        if (!c.zip.empty())
            zarn::test::writeZip(dir.folder() + "snap.zip", c.zip);
        PathSettings types;
        types.png = c.png;
        PictureArchives archives;
        // One PictureArchives per case, so no zip index is carried from one case's folder to the
        // next.
        const PictureSource s = LocatePicture(t, c.row, dir.folder() + c.folderBox, types, archives);
        EXPECT_EQ(s.file, c.file.empty() ? "" : dir.folder() + c.file);
        EXPECT_EQ(s.entry, c.entry);
        EXPECT_EQ(s.caption, c.caption);
        EXPECT_EQ(s.found(), !c.file.empty());
        if (!s.entry.empty()) {
            std::string bytes;
            // The entry found is read back through the same archives object and must give the
            // bytes stored under that name.
            ASSERT_TRUE(archives.read(s.file, s.entry, bytes));
            const auto stored = std::find_if(c.zip.begin(), c.zip.end(),
                                             [&](const auto& e) { return e.first == s.entry; });
            EXPECT_EQ(bytes, stored->second);
        }
    }
}

// A FIFO would make the image reader (or libzip) wait for a writer for ever: it is never a
// picture, and the lookup goes on past it.
TEST(PictureLookup, AFifoIsPassedOver) {
    struct Case {
        const char* name;
        const char* fifo;
        const char* picture; // a real picture beside it
        std::string found;   // expected, relative; empty for nothing
    };
    const Case cases[] = {
        {"named like the set's picture", "snap/clone.png", "snap/parent.png", "snap/parent.png"},
        {"among the numbered snapshots", "snap/clone/0005.png", "snap/clone/0001.png", "snap/clone/0001.png"},
        {"named like the zip", "snap.zip", "snap/readme.txt", ""},
    };
    const GameTable t = cloneTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write(c.picture, "picture");
        // The FIFO takes the name the lookup would try first. The checks below show the lookup
        // goes past it to the real picture.
        ASSERT_EQ(::mkfifo((dir.folder() + c.fifo).c_str(), 0600), 0);
        PathSettings types;
        types.png = true;
        PictureArchives archives;
        const PictureSource s = LocatePicture(t, 2, dir.folder() + "snap", types, archives);
        EXPECT_EQ(s.file, c.found.empty() ? "" : dir.folder() + c.found);
        std::string bytes;
        // Reading the FIFO as a zip fails at once instead of waiting for a writer.
        EXPECT_FALSE(archives.read(dir.folder() + c.fifo, "clone.png", bytes));
    }
}

// The window reads the tabs' zips on a worker at start; a selection then finds the index ready.
TEST(PictureLookup, PreparedZipsAreIndexedBeforeTheFirstLookup) {
    TempDir dir;
    zarn::test::writeZip(dir.folder() + "snap.zip", {{"parent.png", "p"}}, true);
    zarn::test::writeZip(dir.folder() + "flyers.zip", {{"parent.png", "f"}}, true);
    PathSettings paths;
    paths.snapshot = dir.folder() + "snap";
    paths.flyers = dir.folder() + "flyers.zip"; // a box may name the zip itself
    paths.artwork = dir.folder() + "no_such_folder";
    auto archives = std::make_shared<PictureArchives>();
    // The indexing runs on the global pool, and waitForDone blocks until it ends. Two indexes are
    // built: snap.zip found next to the snap folder, and flyers.zip named by its box. The missing
    // artwork folder adds none.
    PreparePictureArchives(archives, paths);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(archives->indexBuilds(), 2);
    const GameTable t = cloneTable();
    EXPECT_EQ(LocatePicture(t, 2, paths.snapshot, paths, *archives).entry, "parent.png");
    EXPECT_EQ(LocatePicture(t, 2, paths.flyers, paths, *archives).entry, "parent.png");
    // The two lookups built no further index, because they used those made beforehand.
    EXPECT_EQ(archives->indexBuilds(), 2);
}

TEST(PictureLookup, AZipIsIndexedOnceAndAgainOnlyWhenItChanges) {
    TempDir dir;
    const std::string zip = dir.folder() + "snap.zip";
    zarn::test::writeZip(zip, {{"parent.png", "old"}}, true);
    const GameTable t = cloneTable();
    PathSettings types;
    PictureArchives archives;
    // Three lookups of the same unchanged zip cost a single index build.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LocatePicture(t, 2, dir.folder() + "snap", types, archives).entry, "parent.png");
    EXPECT_EQ(archives.indexBuilds(), 1);

    // A new pack with the clone's own picture replaces the old one.
    zarn::test::writeZip(dir.folder() + "new.zip", {{"parent.png", "new"}, {"clone/0002.png", "two"}}, true);
    std::filesystem::rename(dir.folder() + "new.zip", zip);
    const PictureSource s = LocatePicture(t, 2, dir.folder() + "snap", types, archives);
    // The new pack holds the clone's own numbered snapshot, which comes before the parent's
    // picture. This shows the new index is in use and was built a second time.
    EXPECT_EQ(s.entry, "clone/0002.png");
    EXPECT_EQ(archives.indexBuilds(), 2);
    std::string bytes;
    EXPECT_TRUE(archives.read(zip, "parent.png", bytes));
    EXPECT_EQ(bytes, "new");
    EXPECT_FALSE(archives.read(zip, "missing.png", bytes));

    // A damaged or vanished zip finds nothing and reads nothing, quietly.
    dir.write("snap.zip", "PK\x03\x04 not really a zip");
    EXPECT_FALSE(LocatePicture(t, 2, dir.folder() + "snap", types, archives).found());
    EXPECT_FALSE(archives.read(zip, "parent.png", bytes));
    std::filesystem::remove(zip);
    EXPECT_FALSE(LocatePicture(t, 2, dir.folder() + "snap", types, archives).found());
}

// Only the exact lower-case extension after a run of decimal digits gives a number, and the run
// may be longer than four digits. An empty name part, letters, a sign, a missing or different
// extension, or a number too long to fit all give -1.
TEST(PictureLookup, SnapshotNumbersAsMameWritesThem) {
    const std::vector<std::pair<std::string, long long>> cases = {
        {"0000.png", 0}, {"0123.png", 123}, {"12345.png", 12345}, {".png", -1}, {"12a.png", -1},
        {"0001.PNG", -1}, {"0001.png.bak", -1}, {"-001.png", -1}, {"0001", -1},
        {"9999999999999999999999.png", -1}};
    for (const auto& [name, number] : cases)
        EXPECT_EQ(SnapshotNumber(name, ".png"), number) << name;
}

TEST(PictureLookup, TheZipOfAFolder) {
    // A trailing separator is dropped before ".zip" is added, and a name already ending in ".zip"
    // is kept. The root folder and an empty name have no zip.
    EXPECT_EQ(PictureZipFor("/pics/snap"), "/pics/snap.zip");
    EXPECT_EQ(PictureZipFor("/pics/snap/"), "/pics/snap.zip");
    EXPECT_EQ(PictureZipFor("/pics/snap.zip"), "/pics/snap.zip");
    EXPECT_EQ(PictureZipFor("/"), "");
    EXPECT_EQ(PictureZipFor(""), "");
}
