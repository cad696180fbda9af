#include "core/error.h"
#include "logic/test_support.h"
#include "settings/favourites.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zarn;
using zarn::test::TempDir;

TEST(Favourites, MarkUnmarkSaveAndLoadBack) {
    TempDir dir;
    const AppContext ctx = zarn::test::contextIn(dir);
    const std::string path = FavouritesPath(ctx);
    EXPECT_EQ(path, ctx.programDir + "zarn_favourites.txt");
    AppContext installed = ctx;
    installed.configDir = dir.folder() + "config/";
    installed.dataDir = dir.folder() + "data/";
    EXPECT_EQ(FavouritesPath(installed), dir.folder() + "data/zarn_favourites.txt"); // beside the table

    Favourites fav;
    EXPECT_TRUE(fav.toggle("pacman"));
    EXPECT_TRUE(fav.toggle("dkong"));
    EXPECT_TRUE(fav.toggle("sf2"));
    EXPECT_FALSE(fav.toggle("sf2")); // unmarked again
    EXPECT_FALSE(fav.set("two words", true));
    EXPECT_FALSE(fav.toggle(""));
    SaveFavourites(fav, path);
    EXPECT_EQ(dir.read("program/zarn_favourites.txt"), "dkong\npacman\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    const FavouritesFile loaded = LoadFavourites(path);
    EXPECT_TRUE(loaded.found);
    EXPECT_EQ(loaded.badLines, 0);
    EXPECT_TRUE(loaded.problem.empty());
    EXPECT_EQ(loaded.favourites, fav);

    // Unmarking the last one leaves an empty file, not the old list.
    fav.set("dkong", false);
    fav.set("pacman", false);
    SaveFavourites(fav, path);
    EXPECT_TRUE(LoadFavourites(path).favourites.empty());
}

TEST(Favourites, DamagedFileKeepsItsGoodLinesAndCountsTheRest) {
    TempDir dir;
    const std::string text = std::string("pacman\r\n\n  sf2 \t\nbad name\n\x01" "ctl\n") +
                             std::string(300, 'a') + "\n" + std::string("\0\0\0\n", 4) +
                             std::string(3 << 20, 'z') + "\npacman\nmslug";
    const FavouritesFile loaded = LoadFavourites(dir.write("fav.txt", text));
    EXPECT_TRUE(loaded.found);
    EXPECT_TRUE(loaded.problem.empty());
    EXPECT_EQ(loaded.favourites.names(), (std::set<std::string, std::less<>>{"mslug", "pacman", "sf2"}));
    EXPECT_EQ(loaded.badLines, 5); // the blank name, the control character, two long lines, the NULs
}

TEST(Favourites, MissingFileAndFolderInItsPlace) {
    TempDir dir;
    const FavouritesFile missing = LoadFavourites(dir.folder() + "none.txt");
    EXPECT_FALSE(missing.found);
    EXPECT_TRUE(missing.problem.empty());
    EXPECT_TRUE(missing.favourites.empty());

    std::filesystem::create_directory(dir.path() / "folder.txt");
    const FavouritesFile folder = LoadFavourites(dir.folder() + "folder.txt");
    EXPECT_TRUE(folder.found);
    EXPECT_EQ(folder.problem.rfind("Unable to read " + dir.folder() + "folder.txt: ", 0), 0u) << folder.problem;
}

TEST(Favourites, FailedSaveLeavesTheOldFileWhole) {
    TempDir dir;
    const std::string path = dir.write("fav.txt", "pacman\n");
    // The temporary file cannot be made: a folder has its name.
    std::filesystem::create_directory(path + ".tmp");
    Favourites fav;
    fav.set("dkong", true);
    try {
        SaveFavourites(fav, path);
        FAIL() << "a failed save must throw";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    EXPECT_EQ(dir.read("fav.txt"), "pacman\n");
}
