/*
 * Tests how the emulator's capabilities are learned and used. CapabilitiesFrom parses the answers
 * to help, usage and showconfig queries, here taken from saved 0.251 fixtures. The result picks
 * the list and verify arguments and the list time limit, and decides which option arguments
 * survive AdaptOptionArgs. Further tests cover parsing config and usage text, checking set names
 * and expanding path lists. ProbeMame runs the executable, caches the answer per executable and
 * asks again when the file changes. Anything that gives no usable answer counts as 0.87. Probing
 * tests end with ForgetMameProbes so cached entries do not reach later tests.
 */
#include "logic/test_support.h"

#include "mame/mame_capabilities.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace zarn;
using namespace zarn::test;

namespace {

// Reads a fixture whole, in binary mode, so line endings stay exactly as captured.
std::string fixture(const std::string& name) {
    std::ifstream in(fixturePath("mame0251/" + name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A function-local static, so every test shares one parsed object and the fixtures are read only
// on first use.
const MameCapabilities& mame0251() {
    static const MameCapabilities caps =
        CapabilitiesFrom(fixture("help.txt"), fixture("showusage.txt"), fixture("showconfig.txt"));
    return caps;
}

// The option arguments of a game start with the options dialog's defaults and "Use these settings" on.
const std::vector<std::string> kDefaultOptionArgs = {
    "-noscanlines", "-hwstretch", "-switchres", "-switchbpp", "-nowindow", "-full_screen_brightness", "1",
    "-gamma", "1", "-use_bezels", "-use_overlays", "-use_backdrops", "-nonorotate", "-noror", "-norol",
    "-noautoror", "-noautorol", "-noflipy", "-noflipx", "-nomouse", "-nojoystick", "-nolightgun",
    "-nosteadykey", "-nokeyboard_leds", "-samplerate", "44100", "-volume", "0", "-cheat"};

// Counts the lines of a file. A missing file gives 0, because the first getline already fails.
int linesIn(const std::string& path) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

// Sets HOME for one scope and puts the earlier value back when destroyed, so path expansion sees a
// known home folder.
class HomeVariable {
public:
    explicit HomeVariable(const std::string& value) {
        if (const char* old = std::getenv("HOME"))
            saved_ = old;
        ::setenv("HOME", value.c_str(), 1);
    }
    ~HomeVariable() { ::setenv("HOME", saved_.c_str(), 1); }

private:
    std::string saved_;
};

} // namespace

TEST(MameCapabilities, ReadsTodaysMameFromItsAnswers) {
    const MameCapabilities& caps = mame0251();
    // The fixture's answers mark it modern, and knows() reflects the option names found in them.
    // Names the options dialog still writes, such as hwstretch, are unknown to it.
    EXPECT_TRUE(caps.modern());
    EXPECT_EQ(caps.version, "0.251");
    EXPECT_EQ(caps.displayName(), "MAME v0.251");
    for (const char* known : {"rompath", "listxml", "verifyroms", "brightness", "window", "volume", "createconfig"})
        EXPECT_TRUE(caps.knows(known)) << known;
    for (const char* unknown : {"verifysets", "sortname", "hwstretch", "full_screen_brightness", "Options"})
        EXPECT_FALSE(caps.knows(unknown)) << unknown;
    // The older verify and sort switches are absent, which is what steers the argument choices
    // checked at the end of this test.
    EXPECT_FALSE(caps.knowsVerifySets());
    EXPECT_FALSE(caps.knowsSortName());
    // On/off switches are told by their 0 or 1 value; a path or a word is no switch.
    for (const char* on_off : {"window", "mouse", "cheat", "ror", "skip_gameinfo"})
        EXPECT_TRUE(caps.switches.contains(on_off)) << on_off;
    for (const char* valued : {"rompath", "brightness", "samplerate", "effect", "snapname"})
        EXPECT_FALSE(caps.switches.contains(valued)) << valued;
    // Values come from showconfig with their quotes removed. A key shown without a value and a key
    // not present at all both read as empty.
    EXPECT_EQ(caps.configValue("rompath"), "$HOME/mame/roms;/usr/local/share/games/mame/roms;/usr/share/games/mame/roms");
    EXPECT_EQ(caps.configValue("state"), "");
    EXPECT_EQ(caps.configValue("no such option"), "");

    // A modern emulator is asked for the list alone, with a 300-second limit, and verifies with
    // -verifyroms.
    EXPECT_EQ(ListArgumentsFor(caps), std::vector<std::string>{"-listxml"});
    EXPECT_EQ(ListLimitSecondsFor(caps), 300);
    EXPECT_EQ(VerifyArgumentsFor(caps), std::vector<std::string>{"-verifyroms"});
}

TEST(MameCapabilities, AMameThatAnswersNothingIsTaken087) {
    // MAME 0.87 may print a game list, an error or nothing at all for these questions.
    const std::pair<const char*, const char*> answers[] = {
        {"", ""},
        {"M.A.M.E. v0.87 (Feb 15 2005) - Multiple Arcade Machine Emulator\n", "Error: unknown option\n"},
        {"garbage\x01\x02", "-\n--\n- x\n-abc/def\n"},
    };
    // No answer here parses as modern, so the older arguments apply: -sortname before -listxml
    // with a 55-second limit, and "*" followed by -verifysets.
    for (const auto& [help, usage] : answers) {
        const MameCapabilities caps = CapabilitiesFrom(help, usage, "");
        EXPECT_FALSE(caps.modern()) << help;
        EXPECT_TRUE(caps.knowsVerifySets());
        EXPECT_EQ(ListArgumentsFor(caps), (std::vector<std::string>{"-sortname", "-listxml"}));
        EXPECT_EQ(ListLimitSecondsFor(caps), 55);
        EXPECT_EQ(VerifyArgumentsFor(caps), (std::vector<std::string>{"*", "-verifysets"}));
    }
    EXPECT_EQ(CapabilitiesFrom(answers[1].first, "", "").version, "0.87");
}

TEST(MameCapabilities, ParsesConfigValuesAndUsageNames) {
    // Lines starting with # are skipped. Each remaining line splits into a key and the rest, with
    // surrounding blanks, quotes and a trailing carriage return trimmed. Indented lines still
    // count, and a lone key maps to an empty value, giving 4 entries.
    const auto config = ParseShowConfig("#\n# CORE\n#\nrompath   \"/my roms;/other\"\r\nstate     \n  window 1\nlone\n");
    EXPECT_EQ(config.at("rompath"), "/my roms;/other");
    EXPECT_EQ(config.at("state"), "");
    EXPECT_EQ(config.at("window"), "1");
    EXPECT_EQ(config.at("lone"), "");
    EXPECT_EQ(config.size(), 4u);

    // Only lines whose first character is a dash and whose name uses plain name characters count.
    // The header, the indented line, the one with a slash and the commented line are dropped,
    // leaving rompath and w.
    const auto names = ParseShowUsage("Usage: mame [options]\n-rompath   path\n-w\n -indented x\n-bad/name x\n#-comment\n");
    EXPECT_EQ(names, (std::set<std::string, std::less<>>{"rompath", "w"}));
}

TEST(AdaptOptionArgs, KeepsWhatTodaysMameKnowsAndNamesTheRest) {
    // Known options keep their place and value, and some are renamed to a current name:
    // -full_screen_brightness becomes -brightness and -nonorotate becomes -rotate. Each unknown
    // option goes to leftOut as its own group.
    const AdaptedOptions adapted = AdaptOptionArgs(kDefaultOptionArgs, mame0251());
    EXPECT_EQ(adapted.arguments,
              (std::vector<std::string>{"-switchres", "-nowindow", "-brightness", "1", "-gamma", "1", "-rotate",
                                        "-noror", "-norol", "-noautoror", "-noautorol", "-noflipy", "-noflipx",
                                        "-nomouse", "-nojoystick", "-nolightgun", "-nosteadykey", "-samplerate",
                                        "44100", "-volume", "0", "-cheat"}));
    EXPECT_EQ(adapted.leftOut,
              (std::vector<std::vector<std::string>>{{"-noscanlines"}, {"-hwstretch"}, {"-switchbpp"}, {"-use_bezels"},
                                                     {"-use_overlays"}, {"-use_backdrops"}, {"-nokeyboard_leds"}}));
    // LeftOutLine joins the groups after a prefix that uses the capabilities' display name.
    EXPECT_EQ(LeftOutLine(adapted, mame0251()),
              "Options unknown to MAME v0.251, left out: -noscanlines -hwstretch -switchbpp -use_bezels "
              "-use_overlays -use_backdrops -nokeyboard_leds");
}

TEST(AdaptOptionArgs, ValuesStayWithTheirOptions) {
    using Words = std::vector<std::string>;
    const struct {
        const char* name;
        Words args;
        Words kept;
        std::vector<Words> leftOut;
    } cases[] = {
        {"a value that starts with a dash is still a value", {"-volume", "-32", "-cheat"}, {"-volume", "-32", "-cheat"}, {}},
        {"unknown options leave with their values, known ones keep theirs",
         {"-direct3d", "-d3dtexmanage", "-d3dscan", "50", "-d3dfilter", "0", "-d3deffect", "rgb3", "-window"},
         {"-window"},
         {{"-direct3d"}, {"-d3dtexmanage"}, {"-d3dscan", "50"}, {"-d3dfilter", "0"}, {"-d3deffect", "rgb3"}}},
        {"paths with blanks stay whole",
         {"-rompath", "/my roms", "-snapshot_directory", "/my snaps", "-nowindow"},
         {"-rompath", "/my roms", "-snapshot_directory", "/my snaps", "-nowindow"},
         {}},
        {"a value left out goes whole with its option",
         {"-d3deffect", "my effect", "-window"},
         {"-window"},
         {{"-d3deffect", "my effect"}}},
        {"controller", {"-ctrlr", "hotrod", "-steadykey"}, {"-ctrlr", "hotrod", "-steadykey"}, {}},
        {"-noX only for an on/off X", {"-nosamplerate", "1", "-norotate"}, {"-norotate"}, {{"-nosamplerate", "1"}}},
        {"nothing", {}, {}, {}},
    };
    // Whether the next word is a value depends on the option. A valued option takes the next word
    // even when it starts with a dash, as -volume -32 shows. An on/off option takes none. An
    // unknown option takes the next word only when it does not start with a dash, so -direct3d
    // stands alone while -d3dscan takes 50.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AdaptedOptions adapted = AdaptOptionArgs(c.args, mame0251());
        EXPECT_EQ(adapted.arguments, c.kept);
        EXPECT_EQ(adapted.leftOut, c.leftOut);
    }
    // With nothing left out, the line is empty rather than a bare prefix.
    EXPECT_EQ(LeftOutLine(AdaptOptionArgs({"-window"}, mame0251()), mame0251()), "");
    // The console names a value with blanks in quotes, so it reads as one.
    EXPECT_EQ(LeftOutLine(AdaptOptionArgs({"-d3deffect", "my effect", "-switchbpp"}, mame0251()), mame0251()),
              "Options unknown to MAME v0.251, left out: -d3deffect 'my effect' -switchbpp");
}

TEST(AdaptOptionArgs, Mame087GetsTheArgumentsUnchanged) {
    // A default-constructed capabilities object gets the arguments back unchanged, with nothing
    // left out.
    const MameCapabilities mame087;
    const AdaptedOptions adapted = AdaptOptionArgs(kDefaultOptionArgs, mame087);
    EXPECT_EQ(adapted.arguments, kDefaultOptionArgs);
    EXPECT_TRUE(adapted.leftOut.empty());
}

TEST(SetNameProblem, OnlyNamesMameReadsAsASetPass) {
    // Ordinary set names pass with an empty result, including digits, capitals, dots, plus signs
    // and inner dashes.
    for (const char* fine : {"pacman", "1942", "sf2ce", "mspacman_s", "Pacman", "a.b", "c+d", "tron-a"})
        EXPECT_EQ(SetNameProblem(fine), "") << fine;
    // Each kind of problem has its own message. A control character is shown as ? so the message
    // stays on one line.
    const struct {
        std::string name;
        const char* problem;
    } cases[] = {
        {"pacman -script x.lua", "The ROM name \"pacman -script x.lua\" holds a blank"},
        {"-createconfig", "The ROM name \"-createconfig\" starts with \"-\", so MAME would take it for an option"},
        {"-", "The ROM name \"-\" starts with \"-\", so MAME would take it for an option"},
        {"pac\"man", "The ROM name \"pac\"man\" holds a quotation mark"},
        {"pac'man", "The ROM name \"pac'man\" holds a quotation mark"},
        {"../pacman", "The ROM name \"../pacman\" holds a path separator"},
        {"roms\\pacman", "The ROM name \"roms\\pacman\" holds a path separator"},
        {"pac\nman", "The ROM name \"pac?man\" holds a control character"},
        {"pac\tman", "The ROM name \"pac?man\" holds a control character"},
        {"pac*", "The ROM name \"pac*\" holds \"*\", which no MAME set name holds"},
        {"pac$HOME", "The ROM name \"pac$HOME\" holds \"$\", which no MAME set name holds"},
        {"p\xc3\xa4" "cman", "The ROM name \"p\xc3\xa4" "cman\" holds a character that no MAME set name holds"},
        {"", "The ROM name \"\" is empty"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetNameProblem(c.name), c.problem) << c.name;
}

TEST(ExpandMamePathList, ExpandsHomeVariablesAndRelativeFolders) {
    // HOME and a test variable get known values, and the test variable is removed again at the
    // end.
    HomeVariable home("/home/ann");
    ::setenv("ZARN_TEST_DRIVE", "/mnt/d", 1);
    // $NAME and a leading ~ take values from the environment, and an unset variable expands to
    // nothing. Empty and blank entries are dropped. Relative entries are joined to the given
    // folder without normalising, so ./more becomes /opt/mame/./more and ~ alone becomes the home
    // folder.
    const struct {
        const char* list;
        std::vector<std::string> folders;
    } cases[] = {
        {"$HOME/mame/roms;/usr/local/share/games/mame/roms", {"/home/ann/mame/roms", "/usr/local/share/games/mame/roms"}},
        {"~/roms;~;roms;./more", {"/home/ann/roms", "/home/ann", "/opt/mame/roms", "/opt/mame/./more"}},
        {"$ZARN_TEST_DRIVE/roms;;  ;$ZARN_TEST_UNSET_VARIABLE/x", {"/mnt/d/roms", "/x"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandMamePathList(c.list, "/opt/mame/"), c.folders) << c.list;
    ::unsetenv("ZARN_TEST_DRIVE");
}

TEST(ProbeMame, AsksOncePerExecutableAndAgainWhenItChanges) {
    TempDir dir;
    // The number of lines in mame.questions measures how often the executable was asked: 3 after
    // the first probe.
    const std::string mame = writeModernMame(dir, "mame");
    const std::string questions = dir.folder() + "mame.questions";

    const MameCapabilities& first = ProbeMame(mame);
    EXPECT_TRUE(first.modern());
    EXPECT_EQ(first.version, "0.251");
    EXPECT_EQ(linesIn(questions), 3);
    // The second probe returns the same cached object, and the count stays at 3, so the executable
    // was not run again.
    EXPECT_EQ(&ProbeMame(mame), &first);
    EXPECT_EQ(linesIn(questions), 3);

    // A new MAME at the same path is asked again.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    writeModernMame(dir, "mame", "rompath /elsewhere\n");
    // The pause and the explicit timestamp give the rewritten file a modification time that
    // differs from the cached one. The new showconfig answer then shows in configValue, and the
    // count rises to 6.
    std::filesystem::last_write_time(mame, std::filesystem::file_time_type::clock::now());
    EXPECT_EQ(ProbeMame(mame).configValue("rompath"), "/elsewhere");
    EXPECT_EQ(linesIn(questions), 6);
    // Empties the cache so later tests start without these entries.
    ForgetMameProbes();
}

TEST(ProbeMame, TheStandIn087AMissingFileAndAHangingProgramCountAs087) {
    TempDir dir;
    // fakeMamePath(), a path that does not exist and a text file that cannot run all come back as
    // not modern rather than raising an error.
    EXPECT_FALSE(ProbeMame(fakeMamePath()).modern());
    EXPECT_FALSE(ProbeMame(dir.folder() + "missing").modern());
    EXPECT_FALSE(ProbeMame(dir.write("not-a-program", "text")).modern());

    const std::string hanging = dir.write("hangs", "#!/bin/sh\nexec sleep 30\n");
    // Owner rights make the sleeping script executable, so the probe really starts it and must
    // give up on it.
    std::filesystem::permissions(hanging, std::filesystem::perms::owner_all);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ProbeMame(hanging).modern());
    // Within its budget (and the kill), never the 30 s the program would take.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ForgetMameProbes();
}
