#include "core/bounded_lines.h"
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

    // Each change is written at once, a new name at the end.
    SaveFavourite(path, "pacman", true);
    SaveFavourite(path, "sf2", true);
    SaveFavourite(path, "dkong", true);
    const FavouritesFile written = SaveFavourite(path, "sf2", false);
    EXPECT_EQ(dir.read("program/zarn_favourites.txt"), "pacman\ndkong\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(written.favourites, fav);

    const FavouritesFile loaded = LoadFavourites(path);
    EXPECT_TRUE(loaded.found);
    EXPECT_EQ(loaded.badLines, 0);
    EXPECT_TRUE(loaded.problem.empty());
    EXPECT_EQ(loaded.favourites, fav);

    // Unmarking the last one leaves an empty file, not the old list.
    SaveFavourite(path, "dkong", false);
    SaveFavourite(path, "pacman", false);
    EXPECT_EQ(dir.read("program/zarn_favourites.txt"), "");
    EXPECT_TRUE(LoadFavourites(path).favourites.empty());
    EXPECT_THROW(SaveFavourite(path, "two words", true), Error);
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
    EXPECT_EQ(loaded.text, text);  // every byte, to be written back around a change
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
    try {
        SaveFavourite(path, "dkong", true);
        FAIL() << "a failed save must throw";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    EXPECT_EQ(dir.read("fav.txt"), "pacman\n");
}

// The file is the user's: comments, notes and names the program cannot read stay where they are
// when one game is marked or unmarked.
TEST(Favourites, AChangeKeepsEveryOtherLineInPlace) {
    const std::string bom(kUtf8ByteOrderMark);
    const struct {
        const char* what;
        std::string text;
        const char* rom;
        bool favourite;
        std::string expected;
    } cases[] = {
        {"added at the end", "# mine\nsf2 (the best)\npacman\n", "dkong", true, "# mine\nsf2 (the best)\npacman\ndkong\n"},
        {"already named: as it was", "# mine\n  dkong \t\n", "dkong", true, "# mine\n  dkong \t\n"},
        {"a last line without LF ended first", "pacman", "dkong", true, "pacman\ndkong\n"},
        {"CR LF kept", "; list\r\npacman\r\n", "dkong", true, "; list\r\npacman\r\ndkong\r\n"},
        {"an empty file", "", "dkong", true, "dkong\n"},
        {"a mark alone", bom, "dkong", true, bom + "dkong\n"},
        {"every line naming it taken out", "dkong\n# note\n dkong\r\nsf2 (the best)\ndkong", "dkong", false,
         "# note\nsf2 (the best)\n"},
        {"a note naming it stays", "dkong is great\n\ndkong\n", "dkong", false, "dkong is great\n\n"},
        {"the mark stays when the first line goes", bom + "dkong\npacman\n", "dkong", false, bom + "pacman\n"},
        {"not there: as it was", "# mine\npacman\n", "dkong", false, "# mine\npacman\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FavouritesTextWith(c.text, c.rom, c.favourite), c.expected);
    }
}

// The program toggles against the file as it is on disk at that moment, so that names the user
// added by hand while it ran are kept, with every line it does not understand.
TEST(Favourites, RoundTripWithCommentsOddLinesAndAHandEdit) {
    TempDir dir;
    const std::string original = "# my favourites\nsf2 (the best)\r\npacman\n\nbad\x01name\n";
    const std::string path = dir.write("fav.txt", original);
    const FavouritesFile loaded = LoadFavourites(path);
    EXPECT_EQ(loaded.favourites.names(), (std::set<std::string, std::less<>>{"pacman"}));
    EXPECT_EQ(loaded.badLines, 3); // the comment, the note, the control character

    SaveFavourite(path, "dkong", true);
    EXPECT_EQ(dir.read("fav.txt"), original + "dkong\n");

    // The user adds a name while the program runs.
    dir.write("fav.txt", dir.read("fav.txt") + "mslug\n");
    const FavouritesFile now = SaveFavourite(path, "pacman", false);
    EXPECT_EQ(dir.read("fav.txt"), "# my favourites\nsf2 (the best)\r\n\nbad\x01name\ndkong\nmslug\n");
    EXPECT_EQ(now.favourites.names(), (std::set<std::string, std::less<>>{"dkong", "mslug"}));
    EXPECT_EQ(LoadFavourites(path).favourites, now.favourites);
}

// No name is dropped for being one too many; a file too big to hold is refused whole and never
// written over.
TEST(Favourites, NoSilentCap) {
    TempDir dir;
    std::string many;
    for (int i = 0; i < 600001; ++i)
        many += "g" + std::to_string(i) + "\n";
    const std::string path = dir.write("fav.txt", many);
    EXPECT_EQ(LoadFavourites(path).favourites.size(), 600001u);
    const FavouritesFile marked = SaveFavourite(path, "pacman", true);
    EXPECT_EQ(marked.favourites.size(), 600002u);
    EXPECT_EQ(dir.read("fav.txt"), many + "pacman\n");

    const std::string huge = dir.write("huge.txt", "pacman\n");
    std::filesystem::resize_file(huge, FavouritesFile::kMaxBytes + 1);
    const FavouritesFile refused = LoadFavourites(huge);
    EXPECT_TRUE(refused.favourites.empty());
    EXPECT_EQ(refused.problem.rfind("Unable to read " + huge + ": it is larger than 64 MB", 0), 0u) << refused.problem;
    EXPECT_THROW(SaveFavourite(huge, "dkong", true), Error);
    EXPECT_EQ(std::filesystem::file_size(huge), FavouritesFile::kMaxBytes + 1);
}
