/*
 * Tests for AutoFillPaths, which fills path settings that are empty or name nothing that exists
 * from files and folders it finds, and for ProposedHistoryPath, which offers a history file beside
 * MAME only when one exists there. Each test builds a temporary tree with the Folders fixture,
 * creates the files or folders a case needs, and checks which candidate is chosen. A "prog/"
 * folder stands for the program's folder and a "mame/" folder for a MAME install. Settings already
 * naming an existing path are expected to survive every call.
 */
#include "logic/test_support.h"
#include "settings/auto_fill.h"
#include "mame/mame_capabilities.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zarn;
using zarn::test::TempDir;

namespace {

// A temporary tree with "prog/" and "mame/" created up front. Both strings end in a slash, so file
// and folder names are appended to them directly.
struct Folders {
    TempDir dir;
    std::string prog;
    std::string mame;
    Folders() {
        prog = dir.folder() + "prog/";
        mame = dir.folder() + "mame/";
        std::filesystem::create_directories(prog);
        std::filesystem::create_directories(mame);
    }
    void folder(const std::string& path) const { std::filesystem::create_directories(path); }
    // TempDir::write takes a name relative to its folder, so the temp-folder prefix is cut off.
    // For example, dir.folder() + "prog/mame.exe" becomes "prog/mame.exe". The path must therefore
    // start with dir.folder().
    void file(const std::string& path) const { dir.write(path.substr(dir.folder().size()), "x"); }
    // The search path is empty by default, so an executable can only be found in the program
    // folder unless a test passes folders.
    AutoFillPlaces places(std::vector<std::string> searchPath = {}) const {
        return {prog, searchPath, MameOptionFolders};
    }
};

} // namespace

TEST(AutoFill, PrefersTheNamesInTheirOrder) {
    Folders f;
    f.file(f.prog + "mame.exe");
    f.file(f.prog + "mamepp.exe");
    PathSettings s;
    // Both names exist and mamepp.exe is chosen, so the fixed order of candidate names decides,
    // not the order in which the files were made.
    ASSERT_TRUE(AutoFillPaths(s, f.places(), nullptr));
    EXPECT_EQ(s.executable, f.prog + "mamepp.exe");
}

TEST(AutoFill, FindsMameOnTheSearchPathLast) {
    Folders f;
    const std::string bin = f.dir.folder() + "bin";
    f.file(bin + "/mame");
    PathSettings s;
    // An empty entry and a folder that does not exist come first on the search path. Both are
    // passed over, and bin is still searched.
    ASSERT_TRUE(AutoFillPaths(s, f.places({"", f.dir.folder() + "empty", bin}), nullptr));
    EXPECT_EQ(s.executable, bin + "/mame");

    // Once a mame sits in the program folder, it beats the same name on the search path, which is
    // searched last.
    f.file(f.prog + "mame");
    PathSettings beside;
    ASSERT_TRUE(AutoFillPaths(beside, f.places({bin}), nullptr));
    EXPECT_EQ(beside.executable, f.prog + "mame");
}

TEST(AutoFill, NothingFoundChangesNothing) {
    Folders f;
    f.folder(f.prog + "snap");
    PathSettings s;
    s.executable = f.prog + "missing.exe";
    const PathSettings before = s;
    std::string error;
    // A snap folder exists, yet with no executable found the call fails and leaves every field as
    // it was, the missing executable name included.
    EXPECT_FALSE(AutoFillPaths(s, f.places(), &error));
    EXPECT_EQ(error, "Unable to guess a mame executable inside " + f.prog);
    EXPECT_EQ(s, before);
}

TEST(AutoFill, FoldersAndHistoryByCandidateOrder) {
    Folders f;
    f.file(f.mame + "mame");
    f.folder(f.mame + "snap");
    f.folder(f.prog + "snapshots");
    f.folder(f.prog + "artwork");
    f.folder(f.mame + "cab");
    f.folder(f.prog + "cab");
    f.file(f.prog + "history.dat");
    PathSettings s;
    s.executable = f.mame + "mame"; // an existing executable is kept
    s.flyers = "/somewhere/else";    // no candidate exists: kept
    ASSERT_TRUE(AutoFillPaths(s, f.places(), nullptr));
    EXPECT_EQ(s.executable, f.mame + "mame");
    // "mame/snap" wins over "prog/snapshots", and "mame/cab" over "prog/cab": the MAME folder is
    // tried before the program folder. Artwork and history are found only in the program folder,
    // so they come from there.
    EXPECT_EQ(s.snapshot, f.mame + "snap");
    EXPECT_EQ(s.artwork, f.prog + "artwork");
    EXPECT_EQ(s.cabinet, f.mame + "cab");
    EXPECT_EQ(s.flyers, "/somewhere/else");
    EXPECT_EQ(s.history, f.prog + "history.dat");
}

TEST(AutoFill, ExistingEntriesAreLeftAlone) {
    Folders f;
    f.file(f.mame + "mame");
    f.folder(f.mame + "snap");
    f.file(f.mame + "history.dat");
    const std::string mySnaps = f.dir.folder() + "mysnaps";
    const std::string myHistory = f.dir.folder() + "my.dat";
    f.folder(mySnaps);
    f.file(myHistory);
    PathSettings s;
    s.executable = f.mame + "mame";
    s.snapshot = mySnaps;
    s.history = myHistory;
    ASSERT_TRUE(AutoFillPaths(s, f.places(), nullptr));
    // Both entries name existing paths, so they are kept even though a snap folder and history.dat
    // exist beside MAME.
    EXPECT_EQ(s.snapshot, mySnaps);
    EXPECT_EQ(s.history, myHistory);

    s.history = f.dir.folder() + "gone.dat"; // names a missing file: replaced
    ASSERT_TRUE(AutoFillPaths(s, f.places(), nullptr));
    // The missing file is replaced by the one found beside the MAME executable.
    EXPECT_EQ(s.history, f.mame + "history.dat");
}

TEST(AutoFill, ProposedHistoryPath) {
    PathSettings s;
    // With no executable there is no folder to look in. An executable in a folder that does not
    // exist gives nothing either.
    EXPECT_EQ(ProposedHistoryPath(s), "");
    // Nothing there: no path to nothing is proposed.
    s.executable = "/opt/nowhere/mame";
    EXPECT_EQ(ProposedHistoryPath(s), "");
}

TEST(AutoFill, TodaysMameNamesItsOwnSnapshotAndArtworkFolders) {
    Folders f;
    const std::string snaps = f.dir.folder() + "home/.mame/snap";
    const std::string art = f.dir.folder() + "share/artwork";
    f.folder(snaps);
    f.folder(art);
    f.folder(f.mame + "cab");
    // The executable written here reports its configuration, and it names a snapshot folder and a
    // two-folder artpath joined by ';'. The first folder of that artpath is never created.
    const std::string config = zarn::test::showconfigWith(
        {{"snapshot_directory", snaps}, {"artpath", f.dir.folder() + "home/mame/artwork;" + art}});
    PathSettings s;
    s.executable = zarn::test::writeModernMame(f.dir, "mame/mame", config);
    ASSERT_TRUE(AutoFillPaths(s, f.places(), nullptr));
    EXPECT_EQ(s.snapshot, snaps);
    // The first artpath folder does not exist, so the second, existing one is taken. The cabinet
    // folder is not named by the configuration, so it is still found beside MAME.
    EXPECT_EQ(s.artwork, art);
    EXPECT_EQ(s.cabinet, f.mame + "cab");

    // The usual places come first, and a box naming an existing folder is never touched.
    f.folder(f.mame + "snap");
    const std::string mine = f.dir.folder() + "my art";
    f.folder(mine);
    PathSettings t;
    t.executable = s.executable;
    t.artwork = mine;
    ASSERT_TRUE(AutoFillPaths(t, f.places(), nullptr));
    // Once "mame/snap" exists, it is preferred over the folder the configuration names. The
    // artwork entry, set to an existing folder with a space in its name, stays.
    EXPECT_EQ(t.snapshot, f.mame + "snap");
    EXPECT_EQ(t.artwork, mine);
}

TEST(AutoFill, HistoryXmlWhereNoHistoryDatIs) {
    Folders f;
    f.file(f.mame + "mame");
    f.file(f.mame + "history.xml");
    f.file(f.prog + "history.dat");
    PathSettings s;
    s.executable = f.mame + "mame";
    ASSERT_TRUE(AutoFillPaths(s, f.places(), nullptr));
    // history.xml beside MAME beats history.dat in the program folder, so the folder order is
    // checked before the file name.
    EXPECT_EQ(s.history, f.mame + "history.xml"); // the MAME folder first

    f.file(f.mame + "history.dat"); // both in one folder: history.dat
    // Cleared first, because an entry naming the existing history.xml would otherwise be left
    // alone.
    s.history.clear();
    ASSERT_TRUE(AutoFillPaths(s, f.places(), nullptr));
    EXPECT_EQ(s.history, f.mame + "history.dat");

    Folders g;
    g.file(g.mame + "mame");
    g.file(g.prog + "history.xml");
    PathSettings t;
    t.executable = g.mame + "mame";
    ASSERT_TRUE(AutoFillPaths(t, g.places(), nullptr));
    // Only a history.xml in the program folder: it is still found.
    EXPECT_EQ(t.history, g.prog + "history.xml");
}

TEST(AutoFill, ProposedHistoryPathIsAnExistingFileBesideMame) {
    Folders f;
    PathSettings s;
    s.executable = f.mame + "mame";
    // ProposedHistoryPath looks only beside the executable, and prefers history.dat to history.xml
    // once both exist. Once the history entry holds any path, it proposes nothing.
    EXPECT_EQ(ProposedHistoryPath(s), ""); // neither exists
    f.file(f.mame + "history.xml");
    EXPECT_EQ(ProposedHistoryPath(s), f.mame + "history.xml");
    f.file(f.mame + "history.dat");
    EXPECT_EQ(ProposedHistoryPath(s), f.mame + "history.dat");
    s.history = "/x/history.dat";
    EXPECT_EQ(ProposedHistoryPath(s), "");
}
