/*
 * Checks IniFile and the settings load and save built on it. IniFile reads a file when constructed
 * and matches section and key names in any case. readString, read, readInteger and readSection
 * answer from what was read, and write changes it until save puts it on disk. The Settings tests
 * go through LoadSettings and SaveSettings for PathSettings, using a TempDir laid out by
 * test::contextIn.
 */
#include "core/error.h"
#include "logic/test_support.h"
#include "settings/ini_file.h"
#include "settings/path_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zarn;
using zarn::test::TempDir;

// Blanks around the key and the value are dropped, and CR LF line ends are accepted.
TEST(IniFile, ReadsNamesWithoutRegardToCaseAndTrimsBlanks) {
    TempDir dir;
    const std::string path = dir.write("a.ini", "; comment\r\n[Other]\r\nkey=other\r\n[zarn]\r\n"
                                                "  Executable =  /usr/games/mame  \r\n"
                                                "empty=\r\nurl=a=b\r\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.readString("ZARN", "EXECUTABLE"), "/usr/games/mame");
    EXPECT_EQ(ini.readString("zArN", "executable"), "/usr/games/mame");
    EXPECT_EQ(ini.readString("ZARN", "url"), "a=b");       // the value is after the first '='
    EXPECT_EQ(ini.read("ZARN", "empty"), std::string());    // present but empty
    EXPECT_EQ(ini.read("ZARN", "key"), std::nullopt);       // belongs to another section
    // A section that isn't there gives the fallback, just as the missing file on the next line
    // does.
    EXPECT_EQ(ini.readString("NOPE", "key", "fallback"), "fallback");
    EXPECT_EQ(IniFile(dir.folder() + "missing.ini").readString("ZARN", "EXECUTABLE", "d"), "d");
}

// readSection keeps file order and duplicate keys, trims both sides and skips comment lines.
TEST(IniFile, ReadSectionGivesWhatReadWouldForEveryKey) {
    TempDir dir;
    const std::string path = dir.write("a.ini", "[NPlayers]\r\n; note\r\n Pacman = 2P alt \r\n"
                                                "sf2=2P sim\r\nsf2=later\r\n[other]\r\nx=1\r\n"
                                                "[nplayers]\r\nsecond=section\r\n");
    const IniFile ini(path);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Pacman", "2P alt"}, {"sf2", "2P sim"}, {"sf2", "later"}};
    EXPECT_EQ(ini.readSection("NPLAYERS"), expected); // the first section of that name only
    // Of two "sf2" lines, a single read gives the first one.
    EXPECT_EQ(ini.readString("NPlayers", "SF2"), "2P sim");
    EXPECT_TRUE(ini.readSection("missing").empty());
}

// Decimal with a sign or surrounding blanks and 0x or 0X hex are read. Anything else, "0x" alone
// or a value past long long (twenty nines) gives the fallback. "0xffffffff" is expected to come
// back as -1.
TEST(IniFile, IntegersAndBooleans) {
    struct Case {
        const char* value;
        long long expected; // fallback is 42
    };
    const Case cases[] = {
        {"0", 0},     {"17", 17},   {"-5", -5},     {"0x1", 1}, {"0X1f", 31}, {"yes", 42},
        {"", 42},     {"12abc", 42}, {"0x", 42},    {" 7 ", 7}, {"+3", 3},    {"0xffffffff", -1},
        {"99999999999999999999", 42},
    };
    TempDir dir;
    // Each case rewrites i.ini and opens a fresh IniFile, so no value carries over from the case
    // before.
    for (const Case& c : cases) {
        const IniFile ini(dir.write("i.ini", std::string("[S]\nk=") + c.value + "\n"));
        EXPECT_EQ(ini.readInteger("S", "k", 42), c.expected) << "value '" << c.value << "'";
    }
}

// Flags are read as integers, where zero is false and any other number is true. The defaults seen
// here are PNG and JPG on and GIF off.
TEST(IniFile, HandWrittenZarnSectionReadsAsTheUserMeantIt) {
    TempDir dir;
    const AppContext ctx = test::contextIn(dir);
    dir.write("program/zarn.ini", "[ZARN]\nPNG=0\nGIF=yes\nBMP=0x1\nexecutable=/opt/mame/mame\n");
    const PathSettings s = LoadSettings(ctx);
    EXPECT_FALSE(s.png);
    EXPECT_FALSE(s.gif); // not a number: the default
    EXPECT_TRUE(s.bmp);
    EXPECT_TRUE(s.jpg); // missing: the default
    EXPECT_EQ(s.executable, "/opt/mame/mame");

    // A path in double quotes, as earlier copies asked for one with blanks, names the file inside.
    dir.write("program/zarn.ini", "[ZARN]\nexecutable=\"/opt/my mame/mame\"\n");
    EXPECT_EQ(LoadSettings(ctx).executable, "/opt/my mame/mame");
    // A lone quote is not a pair, so it stays as the value.
    dir.write("program/zarn.ini", "[ZARN]\nexecutable=\"\n");
    EXPECT_EQ(LoadSettings(ctx).executable, "\"");
}

// After save no "w.ini.tmp" is left beside the file.
TEST(IniFile, WritingReplacesAppendsAndKeepsUnknownLines) {
    TempDir dir;
    const std::string path = dir.write("w.ini", "[A]\nx=1\n; keep me\nUnknown=stays\n\n[B]\ny=2\n");
    IniFile ini(path);
    ini.write("a", "X", "10");     // replaced in place, the file's spelling kept
    ini.write("A", "z", "new");    // appended at the end of its section
    ini.write("C", "w", "fresh");  // a new section at the end
    ini.save();
    // The new key goes after the section's last line, "Unknown=stays", and before the blank line.
    // [C] follows [B] with no blank line between.
    EXPECT_EQ(dir.read("w.ini"), "[A]\nx=10\n; keep me\nUnknown=stays\nz=new\n\n[B]\ny=2\n[C]\nw=fresh\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(IniFile, OverlongLinesKeepTheirStart) {
    TempDir dir;
    const std::string tail(IniFile::kMaxLineLength, 't');
    // Cut lines read as whole ones would: a value is read up to 2047 characters anyway. The CR of
    // a cut line's CR LF is past the cut, and still makes the file's line end CR LF.
    const std::string path = dir.write("long.ini", "[A]\nlong=" + tail + "\r\n" + std::string(100, ' ') + "k=" + tail +
                                                       "\nafter=1\n; note " + tail);
    IniFile ini(path);
    EXPECT_EQ(ini.readString("A", "long"), tail.substr(0, IniFile::kMaxValueLength));
    // The hundred leading blanks are dropped from the key, and the value is capped as on the line
    // above.
    EXPECT_EQ(ini.readString("A", "k"), tail.substr(0, IniFile::kMaxValueLength));
    EXPECT_EQ(ini.readString("A", "after"), "1");
    ini.write("A", "after", "2");
    ini.save();
    // "long=" takes 5 of the line's kMaxLineLength characters, so that many fewer t's survive. The
    // key line below loses 102 to its blanks and "k=", and the comment loses 7 to "; note ".
    const std::string cut = tail.substr(0, IniFile::kMaxLineLength - 5);
    EXPECT_EQ(dir.read("long.ini"), "[A]\r\nlong=" + cut + "\r\n" + std::string(100, ' ') + "k=" +
                                        tail.substr(0, IniFile::kMaxLineLength - 102) + "\r\nafter=2\r\n; note " +
                                        tail.substr(0, IniFile::kMaxLineLength - 7) + "\r\n");
}

// The file written is programDir plus programName plus ".ini", here program/frontend.ini. A key
// already in [ZARN] is kept ahead of the ones SaveSettings adds.
TEST(Settings, SaveWritesTheKeysInOrderAndReports) {
    TempDir dir;
    AppContext ctx = test::contextIn(dir);
    ctx.programName = "frontend"; // the message still names zarn.ini
    dir.write("program/frontend.ini", "[ZARN]\nMYKEY=mine\n");
    PathSettings s;
    s.executable = "/usr/games/mame";
    s.autoExtract = true;
    test::RecordingUi ui;
    SaveSettings(s, ctx, ui);
    EXPECT_EQ(ui.lastStatus(0), "Settings saved to " + ctx.programDir + "zarn.ini");
    // Strings are written even when empty, and flags are written as 1 or 0 in a fixed order.
    EXPECT_EQ(dir.read("program/frontend.ini"),
              "[ZARN]\nMYKEY=mine\nEXECUTABLE=/usr/games/mame\nARTWORK=\nCABINET=\nFLYERS=\n"
              "SNAPSHOT=\nHISTORY.DAT=\nAUTOEXTRACT=1\nPNG=1\nJPG=1\nTIF=0\nGIF=0\nBMP=0\nICO=0\n");
    // Loading what was saved gives back equal settings.
    EXPECT_EQ(LoadSettings(ctx), s);
}

// A program folder that doesn't exist makes SaveSettings throw Error with the settings path in its
// message.
TEST(Settings, RefusedWriteLeavesFileAndStatusAlone) {
    TempDir dir;
    AppContext ctx = test::contextIn(dir);
    ctx.programDir = dir.folder() + "no/such/folder/";
    test::RecordingUi ui;
    try {
        SaveSettings(PathSettings(), ctx, ui);
        FAIL() << "the save should have failed";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + ctx.settingsPath());
    }
    EXPECT_TRUE(ui.status[0].empty());
}
