/*
 * Checks where AppContext puts its files. When the program folder is writable, the files go beside
 * the program; otherwise they go to the XDG config and data folders or their HOME fallbacks. It
 * also checks which system folders are never treated as portable. Each test builds a Layout in a
 * temporary folder, with the XDG variables pointed inside it. useFiles saves settings and a table
 * through the context and reads the settings back, and the tests then check which folders received
 * files.
 */
#include "core/context.h"
#include "logic/test_support.h"
#include "media/nplayers_ini.h"
#include "settings/path_settings.h"
#include "table/table_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using namespace zarn;
using zarn::test::RecordingUi;
using zarn::test::ScopedEnv;
using zarn::test::TempDir;
namespace fs = std::filesystem;

namespace {

// A program folder holding an executable "zarn", and user folders for XDG, all under dir.
struct Layout {
    // Members initialize in declaration order, so dir exists before exe is written into it and
    // before the XDG paths are formed from it.
    TempDir dir;
    std::string exe = dir.write("program/zarn", "");
    // Both XDG variables point inside dir, so a test that falls back to them stays within the
    // temporary folder.
    ScopedEnv config{"XDG_CONFIG_HOME", dir.folder() + "config"};
    ScopedEnv data{"XDG_DATA_HOME", dir.folder() + "data"};

    // The temp folder is given without a trailing slash; the first test expects it back with one.
    AppContext context() const { return AppContext::forProgram(exe, dir.folder() + "temp"); }
    // Lists the names in the program folder so a test can confirm that nothing was written beside
    // the program.
    std::vector<std::string> programFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path() / "program"))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

// Saves settings and the table and reads nplayers.ini, as a session would.
void useFiles(const AppContext& ctx) {
    RecordingUi ui;
    PathSettings settings;
    settings.executable = "/usr/games/mame";
    // Saves settings first, then the table, so the last status message is the table's.
    SaveSettings(settings, ctx, ui);
    GameTable table = zarn::test::tableWithRoms({"galaga", "pacman"});
    SaveTableData(table, ctx, ui);
    EXPECT_EQ(LoadSettings(ctx).executable, "/usr/games/mame");
    EXPECT_EQ(ui.lastStatus(0), "Data saved to " + ctx.tableDataPath());
}

} // namespace

TEST(AppContextFolders, AWritableProgramFolderKeepsEveryFileBesideTheProgram) {
    Layout l;
    const AppContext ctx = l.context();
    const std::string program = l.dir.folder() + "program/";
    EXPECT_TRUE(ctx.portable());
    EXPECT_EQ(ctx.programDir, program);
    EXPECT_EQ(ctx.programName, "zarn");
    EXPECT_EQ(ctx.tempDir, l.dir.folder() + "temp/");
    EXPECT_EQ(ctx.settingsPath(), program + "zarn.ini");
    EXPECT_EQ(ctx.columnSizesPath(), program + "zarn.ini");
    EXPECT_EQ(ctx.tableDataPath(), program + "zarn_data.dat");
    EXPECT_EQ(ctx.dataFilePath("nplayers.ini"), program + "nplayers.ini");

    useFiles(ctx);
    EXPECT_TRUE(fs::exists(program + "zarn.ini"));
    EXPECT_TRUE(fs::exists(program + "zarn_data.dat"));
    // The user's folders are not even made.
    EXPECT_FALSE(fs::exists(l.dir.path() / "config"));
    EXPECT_FALSE(fs::exists(l.dir.path() / "data"));
}

TEST(AppContextFolders, AReadOnlyProgramFolderPutsTheFilesInTheXdgFolders) {
    Layout l;
    // Leaves only read and execute bits, so the folder is no longer writable.
    fs::permissions(l.dir.path() / "program", fs::perms::owner_read | fs::perms::owner_exec |
                                                  fs::perms::group_read | fs::perms::group_exec |
                                                  fs::perms::others_read | fs::perms::others_exec);
    const AppContext ctx = l.context();
    const std::string config = l.dir.folder() + "config/zarn/";
    const std::string data = l.dir.folder() + "data/zarn/";
    EXPECT_FALSE(ctx.portable());
    // The program folder stays what it is: Auto Fill still looks for MAME beside the program.
    EXPECT_EQ(ctx.programDir, l.dir.folder() + "program/");
    EXPECT_EQ(ctx.settingsPath(), config + "zarn.ini");
    EXPECT_EQ(ctx.columnSizesPath(), config + "zarn.ini");
    EXPECT_EQ(ctx.tableDataPath(), data + "zarn_data.dat");
    EXPECT_EQ(ctx.dataFilePath("nplayers.ini"), data + "nplayers.ini");
    // Made on first use, empty.
    EXPECT_TRUE(fs::is_directory(config));
    EXPECT_TRUE(fs::is_directory(data));

    useFiles(ctx);
    EXPECT_TRUE(fs::exists(config + "zarn.ini"));
    EXPECT_TRUE(fs::exists(data + "zarn_data.dat"));
    // Only the executable remains, so every file went to the XDG folders.
    EXPECT_EQ(l.programFolder(), std::vector<std::string>{"zarn"});

    // nplayers.ini is looked for beside the table.
    l.dir.write("data/zarn/nplayers.ini", "[NPlayers]\ngalaga=2P alt\n");
    GameTable table = zarn::test::tableWithRoms({"galaga"});
    RecordingUi ui;
    // ParseNPlayersIni is expected to find the file in the data folder and fill in the Players
    // cell.
    EXPECT_EQ(ParseNPlayersIni(table, ctx, ui), ColumnImport::Changed);
    EXPECT_EQ(table.cell(ColumnIndex("Players"), 1), "2P alt");
}

TEST(AppContextFolders, WithoutXdgVariablesTheHomeFoldersServe) {
    Layout l;
    // nullopt unsets the variables, leaving only HOME to derive the folders from.
    ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv noData("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", l.dir.folder() + "home");
    // Removes the write bits instead of setting exact permissions, which is another way to reach a
    // read-only folder.
    fs::permissions(l.dir.path() / "program", fs::perms::owner_write | fs::perms::group_write |
                                                  fs::perms::others_write,
                    fs::perm_options::remove);
    const AppContext ctx = l.context();
    EXPECT_EQ(ctx.settingsPath(), l.dir.folder() + "home/.config/zarn/zarn.ini");
    EXPECT_EQ(ctx.tableDataPath(), l.dir.folder() + "home/.local/share/zarn/zarn_data.dat");
}

TEST(AppContextFolders, TheSystemsProgramFoldersAreNeverPortable) {
    // The list includes forms with and without a trailing slash.
    for (const char* folder : {"/usr/bin/", "/usr/bin", "/usr/games/", "/usr/local/bin/", "/bin/"})
        EXPECT_TRUE(isSystemProgramFolder(folder)) << folder;
    TempDir dir;
    // /usr/ itself, a folder under /opt, and a temporary folder are all not system program
    // folders.
    for (const std::string& folder : {std::string("/opt/zarn/"), dir.folder(), std::string("/usr/")})
        EXPECT_FALSE(isSystemProgramFolder(folder)) << folder;
    EXPECT_TRUE(isWritableFolder(dir.folder()));
    // A folder that does not exist does not count as writable.
    EXPECT_FALSE(isWritableFolder(dir.folder() + "missing/"));
}
