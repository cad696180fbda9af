#include "core/error.h"
#include "core/paths.h"
#include "emulator/mame_options.h"
#include "logic/test_support.h"
#include "mame/list_refresh.h"
#include "roms/statistics.h"
#include "settings/ini_file.h"
#include "settings/path_settings.h"
#include "tools/column_sizes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using namespace zarn;
using zarn::test::RecordingUi;
using zarn::test::TempDir;

namespace {

namespace fs = std::filesystem;

const std::string kUserSettings = "[ZARN]\nEXECUTABLE=/opt/mame/mame\nTableMameVersion=0.251\n[MINE]\nnote=keep\n";

// How a zarn.ini that exists comes to be unreadable.
struct Unreadable {
    const char* name;
    // Makes the unreadable zarn.ini at path; false (and the test skipped) where it cannot be.
    std::function<bool(const std::string& path)> make;
    // Whether what is at path is still what make put there, untouched.
    std::function<bool(const std::string& path)> intact;
};

bool bytesAre(const std::string& path, const std::string& bytes) {
    ::chmod(path.c_str(), 0600);
    std::string data;
    const bool same = readWholeFile(path, data) && data == bytes;
    ::chmod(path.c_str(), 0);
    return same;
}

const Unreadable kUnreadable[] = {
    {"a folder",
     [](const std::string& path) {
         fs::create_directory(path);
         return true;
     },
     [](const std::string& path) { return fs::is_directory(path) && fs::is_empty(path); }},
    {"a FIFO", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; },
     [](const std::string& path) { return entryKind(path) == EntryKind::Special; }},
    {"a file without read permission",
     [](const std::string& path) {
         // Root reads whatever the permissions say.
         if (::geteuid() == 0)
             return false;
         std::FILE* f = std::fopen(path.c_str(), "wb");
         std::fwrite(kUserSettings.data(), 1, kUserSettings.size(), f);
         std::fclose(f);
         return ::chmod(path.c_str(), 0) == 0;
     },
     [](const std::string& path) { return bytesAre(path, kUserSettings); }},
};

// Every road by which the program writes its settings file, as a session would take them.
void saveEverything(const AppContext& ctx, RecordingUi& ui) {
    SaveSettings(PathSettings{}, ctx, ui);
    SaveStatistics(VerifyCounters{}, ctx);
    SaveTableMameVersion(ctx, "0.260");
    SaveColumnSizes(ctx.columnSizesPath(), {18, 120, 40});
    MameOptions options;
    SaveMameOptions(options, ctx);
    IniFile ini(ctx.settingsPath());
    ini.write("WINDOW", "Width", "800");
    ini.write("VIEW", "Text", "pac");
    EXPECT_FALSE(ini.save());
}

} // namespace

TEST(UnreadableSettings, ToldAtStartAndNeverWrittenOver) {
    for (const Unreadable& u : kUnreadable) {
        SCOPED_TRACE(u.name);
        TempDir dir;
        const AppContext ctx = test::contextIn(dir);
        const std::string path = ctx.settingsPath();
        if (!u.make(path)) {
            std::cout << "[ SKIPPED  ] " << u.name << ": root reads it whatever its permissions\n";
            continue;
        }
        RecordingUi ui;
        EXPECT_FALSE(CheckSettingsReadable(ctx, ui));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].find(path), std::string::npos) << ui.messages[0];
        EXPECT_NE(ui.messages[0].find("nothing is written to it"), std::string::npos) << ui.messages[0];
        EXPECT_EQ(IniFile::WriteRefusal(path), ui.messages[0]);

        // Told once: the saves that follow are refused without a second message.
        saveEverything(ctx, ui);
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.lastStatus(0), "Settings not saved: " + path +
                                         " could not be read, so it is not written until the program is started again");
        EXPECT_TRUE(u.intact(path));
        EXPECT_FALSE(fs::exists(path + ".tmp"));
        ::chmod(path.c_str(), 0600); // so the folder can be removed
    }
}

TEST(UnreadableSettings, WithoutTheStartCheckTheFirstSaveSaysWhy) {
    TempDir dir;
    const AppContext ctx = test::contextIn(dir);
    const std::string path = ctx.settingsPath();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    IniFile ini(path); // returns at once: a FIFO is never opened to be read
    EXPECT_EQ(ini.problem(), path + " is not a regular file");
    ini.write("WINDOW", "Width", "800");
    try {
        ini.save();
        FAIL() << "the first refused save must say why";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), IniFile::WriteRefusal(path));
        EXPECT_EQ(std::string(e.what()).rfind(path + " is not a regular file. ", 0), 0u) << e.what();
    }
    EXPECT_FALSE(ini.save());
    EXPECT_EQ(entryKind(path), EntryKind::Special);
    // Once nothing stands at the path, nothing can be lost: the next save makes the file.
    fs::remove(path);
    IniFile later(path);
    EXPECT_TRUE(later.problem().empty());
    later.write("ZARN", "EXECUTABLE", "/usr/games/mame");
    EXPECT_TRUE(later.save());
    EXPECT_EQ(IniFile(path).readString("ZARN", "EXECUTABLE"), "/usr/games/mame");
}

TEST(UnreadableSettings, ReadableOrMissingFilesAreNotReported) {
    TempDir dir;
    const AppContext ctx = test::contextIn(dir);
    RecordingUi ui;
    EXPECT_TRUE(CheckSettingsReadable(ctx, ui)); // missing: the defaults, and a first save makes it
    SaveTableMameVersion(ctx, "0.251");
    EXPECT_TRUE(CheckSettingsReadable(ctx, ui));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(LoadTableMameVersion(ctx), "0.251");
}
