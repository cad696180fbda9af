/*
 * Tests where the emulator's ini file is found, opened and created. EditMameIni enters the
 * executable's folder, works out the ini path and hands it to an opener given by the caller,
 * showing a busy cursor meanwhile. For a modern emulator, the first inipath folder reported by
 * showconfig decides the path, and CreateMameIni runs -createconfig so the file lands there. These
 * calls change the process's current directory, so the fixture restores it after every test.
 */
#include "emulator/mame_ini.h"

#include "logic/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zarn;
using zarn::test::RecordingUi;
using zarn::test::TempDir;

namespace {

// The mame.ini commands move the current directory; every test gets the old one back.
class MameIniTest : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the old directory is current
    // again before TempDir removes the folder the test may still be in.
    MameIniTest() : saved(std::filesystem::current_path()) {}
    ~MameIniTest() override { std::filesystem::current_path(saved); }

    std::filesystem::path saved;
    TempDir dir;
};

} // namespace

TEST(MameIniPathTest, ReplacesOnlyTheExtensionOfTheFileName) {
    // Only the extension of the file name is replaced, and dots in folder names stay. A name
    // without a dot gains .ini, and an empty path gives ".ini". For example, mame.tar.gz becomes
    // mame.tar.ini.
    const struct {
        const char* executable;
        const char* ini;
    } cases[] = {
        {"/opt/mame/mame", "/opt/mame/mame.ini"},
        {"/opt/mame/mame.bin", "/opt/mame/mame.ini"},
        {"/opt/my.mame/mame", "/opt/my.mame/mame.ini"},
        {"/opt/my.mame/mame64.exe", "/opt/my.mame/mame64.ini"},
        {"/opt/mame/mame.tar.gz", "/opt/mame/mame.tar.ini"},
        {"mame", "mame.ini"},
        {"", ".ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MameIniPath(c.executable), c.ini) << c.executable;
}

TEST_F(MameIniTest, EditOpensTheIniBesideMameAndEntersItsFolder) {
    std::filesystem::create_directories(dir.path() / "my.mame");
    const std::string executable = dir.folder() + "my.mame/mame";
    RecordingUi ui;
    std::vector<std::string> opened;
    // The opener is a callback, so the test records the path instead of starting an editor.
    EditMameIni(executable, ui, [&](const std::string& path) { opened.push_back(path); });

    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], dir.folder() + "my.mame/mame.ini");
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), dir.path() / "my.mame"));
    // The busy cursor is set first and the normal one put back afterwards.
    EXPECT_EQ(ui.cursors, (std::vector<CursorKind>{CursorKind::Busy, CursorKind::Normal}));
    // Nothing is said about the file, which does not even exist.
    EXPECT_TRUE(ui.console.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.status[0].empty());
}

TEST_F(MameIniTest, EditWithARelativePathOpensTheFileItNamedBeforeTheFolderChange) {
    std::filesystem::create_directories(dir.path() / "emu");
    std::filesystem::current_path(dir.path());
    RecordingUi ui;
    std::string opened;
    // The relative path is resolved against the directory that was current before the call, so the
    // opened path still points into emu after the folder change.
    EditMameIni("emu/mame.bin", ui, [&](const std::string& path) { opened = path; });
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), dir.path() / "emu"));
    EXPECT_EQ(std::filesystem::path(opened), std::filesystem::current_path() / "mame.ini");
}

TEST_F(MameIniTest, EditWithoutAPathStaysWhereItIsAndOpensDotIni) {
    std::filesystem::current_path(dir.path());
    RecordingUi ui;
    std::string opened;
    // An empty path has no folder to enter, and the ini name is then just the extension.
    EditMameIni("", ui, [&](const std::string& path) { opened = path; });
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), dir.path()));
    EXPECT_EQ(std::filesystem::path(opened), std::filesystem::current_path() / ".ini");
}

TEST_F(MameIniTest, AMissingMameFolderLeavesTheCurrentDirectoryAlone) {
    std::filesystem::current_path(dir.path());
    // A folder that does not exist is not an error; the current directory simply stays where it
    // was.
    EnterMameFolder(dir.folder() + "gone/mame");
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), dir.path()));
}

TEST_F(MameIniTest, TodaysMameKeepsMameIniInItsFirstInipathFolder) {
    const std::string iniFolder = dir.folder() + "home/.mame/";
    // inipath names two folders, and only the first is used. The executable's own folder has a
    // blank in its name.
    const std::string mame = zarn::test::writeModernMame(
        dir, "mame dir/mame", zarn::test::showconfigWith({{"inipath", iniFolder + ";/etc/mame"}}));
    RecordingUi ui;
    std::vector<std::string> opened;
    EditMameIni(mame, ui, [&](const std::string& path) { opened.push_back(path); });
    EXPECT_EQ(opened, std::vector<std::string>{iniFolder + "mame.ini"});
    // The current directory still becomes the executable's folder, not the ini folder.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), dir.path() / "mame dir"));

    // -createconfig runs in that folder, made for it, so MAME writes mame.ini there.
    EXPECT_EQ(CreateMameIni(mame, ui), CreateConfigOutcome::Finished);
    EXPECT_TRUE(std::filesystem::is_regular_file(iniFolder + "mame.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "mame dir/mame.ini"));
    // The path has a blank, so the console quotes it.
    EXPECT_EQ(ui.console, (std::vector<std::string>{std::string(19, '-'), "Calling \"'" + mame + "' -createconfig\""}));
    // Once -createconfig is done, the current directory is the executable's folder again.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), dir.path() / "mame dir"));
}

TEST(MameIni, CreateConfigSaysWhereItWroteOrWhyNot) {
    TempDir dir;
    const std::string written = dir.write("mame.ini", "# made\n");
    const std::string absent = dir.folder() + "other/mame.ini";
    // The text depends on the outcome and, for Finished, on whether the ini file exists. It says
    // the file was written if present, or that the emulator ended without writing it if absent.
    // NotStarted names the executable rather than the ini file.
    const struct {
        CreateConfigOutcome outcome;
        std::string ini;
        std::string says;
    } cases[] = {
        {CreateConfigOutcome::Finished, written, "mame.ini written to " + written},
        {CreateConfigOutcome::Finished, absent, "MAME ended without writing " + absent},
        {CreateConfigOutcome::StillRunning, absent, "MAME is still writing " + absent},
        {CreateConfigOutcome::NotStarted, absent, "MAME could not be started: /opt/mame/mame"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateConfigText(c.outcome, c.ini, "/opt/mame/mame"), c.says);
}
