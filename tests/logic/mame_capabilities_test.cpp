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

std::string fixture(const std::string& name) {
    std::ifstream in(fixturePath("mame0251/" + name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const MameCapabilities& mame0251() {
    static const MameCapabilities caps =
        CapabilitiesFrom(fixture("help.txt"), fixture("showusage.txt"), fixture("showconfig.txt"));
    return caps;
}

// The option text of a game start with the options dialog's defaults and "Use these settings" on.
const std::string kDefaultOptionArgs =
    " -noscanlines  -hwstretch  -switchres  -switchbpp  -nowindow  -full_screen_brightness 1  -gamma 1 "
    " -use_bezels  -use_overlays  -use_backdrops  -nonorotate  -noror  -norol  -noautoror  -noautorol "
    " -noflipy  -noflipx  -nomouse  -nojoystick  -nolightgun  -nosteadykey  -nokeyboard_leds "
    " -samplerate 44100  -volume 0  -cheat ";

int linesIn(const std::string& path) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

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
    EXPECT_TRUE(caps.modern());
    EXPECT_EQ(caps.version, "0.251");
    EXPECT_EQ(caps.displayName(), "MAME v0.251");
    for (const char* known : {"rompath", "listxml", "verifyroms", "brightness", "window", "volume", "createconfig"})
        EXPECT_TRUE(caps.knows(known)) << known;
    for (const char* unknown : {"verifysets", "sortname", "hwstretch", "full_screen_brightness", "Options"})
        EXPECT_FALSE(caps.knows(unknown)) << unknown;
    EXPECT_FALSE(caps.knowsVerifySets());
    EXPECT_FALSE(caps.knowsSortName());
    // On/off switches are told by their 0 or 1 value; a path or a word is no switch.
    for (const char* on_off : {"window", "mouse", "cheat", "ror", "skip_gameinfo"})
        EXPECT_TRUE(caps.switches.contains(on_off)) << on_off;
    for (const char* valued : {"rompath", "brightness", "samplerate", "effect", "snapname"})
        EXPECT_FALSE(caps.switches.contains(valued)) << valued;
    EXPECT_EQ(caps.configValue("rompath"), "$HOME/mame/roms;/usr/local/share/games/mame/roms;/usr/share/games/mame/roms");
    EXPECT_EQ(caps.configValue("state"), "");
    EXPECT_EQ(caps.configValue("no such option"), "");

    EXPECT_EQ(ListArgumentsFor(caps), " -listxml");
    EXPECT_EQ(ListLimitSecondsFor(caps), 300);
    EXPECT_EQ(VerifyArgumentsFor(caps), " -verifyroms");
}

TEST(MameCapabilities, AMameThatAnswersNothingIsTaken087) {
    // MAME 0.87 may print a game list, an error or nothing at all for these questions.
    const std::pair<const char*, const char*> answers[] = {
        {"", ""},
        {"M.A.M.E. v0.87 (Feb 15 2005) - Multiple Arcade Machine Emulator\n", "Error: unknown option\n"},
        {"garbage\x01\x02", "-\n--\n- x\n-abc/def\n"},
    };
    for (const auto& [help, usage] : answers) {
        const MameCapabilities caps = CapabilitiesFrom(help, usage, "");
        EXPECT_FALSE(caps.modern()) << help;
        EXPECT_TRUE(caps.knowsVerifySets());
        EXPECT_EQ(ListArgumentsFor(caps), " -sortname -listxml");
        EXPECT_EQ(ListLimitSecondsFor(caps), 55);
        EXPECT_EQ(VerifyArgumentsFor(caps), " * -verifysets");
    }
    EXPECT_EQ(CapabilitiesFrom(answers[1].first, "", "").version, "0.87");
}

TEST(MameCapabilities, ParsesConfigValuesAndUsageNames) {
    const auto config = ParseShowConfig("#\n# CORE\n#\nrompath   \"/my roms;/other\"\r\nstate     \n  window 1\nlone\n");
    EXPECT_EQ(config.at("rompath"), "/my roms;/other");
    EXPECT_EQ(config.at("state"), "");
    EXPECT_EQ(config.at("window"), "1");
    EXPECT_EQ(config.at("lone"), "");
    EXPECT_EQ(config.size(), 4u);

    const auto names = ParseShowUsage("Usage: mame [options]\n-rompath   path\n-w\n -indented x\n-bad/name x\n#-comment\n");
    EXPECT_EQ(names, (std::set<std::string, std::less<>>{"rompath", "w"}));
}

TEST(AdaptOptionArgs, KeepsWhatTodaysMameKnowsAndNamesTheRest) {
    const AdaptedOptions adapted = AdaptOptionArgs(kDefaultOptionArgs, mame0251());
    EXPECT_EQ(adapted.text, " -switchres -nowindow -brightness 1 -gamma 1 -rotate -noror -norol -noautoror -noautorol"
                            " -noflipy -noflipx -nomouse -nojoystick -nolightgun -nosteadykey -samplerate 44100"
                            " -volume 0 -cheat ");
    EXPECT_EQ(adapted.leftOut, (std::vector<std::string>{"-noscanlines", "-hwstretch", "-switchbpp", "-use_bezels",
                                                          "-use_overlays", "-use_backdrops", "-nokeyboard_leds"}));
    EXPECT_EQ(LeftOutLine(adapted, mame0251()),
              "Options unknown to MAME v0.251, left out: -noscanlines -hwstretch -switchbpp -use_bezels "
              "-use_overlays -use_backdrops -nokeyboard_leds");
}

TEST(AdaptOptionArgs, ValuesStayWithTheirOptions) {
    const struct {
        const char* args;
        const char* kept;
        std::vector<std::string> leftOut;
    } cases[] = {
        // A value that starts with a dash is still a value.
        {" -volume -32  -cheat ", " -volume -32 -cheat ", {}},
        // Unknown options leave with their values, known ones keep theirs.
        {" -direct3d  -d3dtexmanage  -d3dscan 50  -d3dfilter 0  -d3deffect  rgb3  -window ", " -window ",
         {"-direct3d", "-d3dtexmanage", "-d3dscan 50", "-d3dfilter 0", "-d3deffect rgb3"}},
        // A quoted path stays one word; an unquoted one falls apart and its pieces stay with it.
        {" -rompath \"/my roms\"  -snapshot_directory /my snaps  -nowindow ",
         " -rompath \"/my roms\" -snapshot_directory /my snaps -nowindow ", {}},
        {" -ctrlr hotrod -steadykey ", " -ctrlr hotrod -steadykey ", {}},
        // -noX only for an on/off X.
        {" -nosamplerate 1 -norotate ", " -norotate ", {"-nosamplerate 1"}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        const AdaptedOptions adapted = AdaptOptionArgs(c.args, mame0251());
        EXPECT_EQ(adapted.text, c.kept) << c.args;
        EXPECT_EQ(adapted.leftOut, c.leftOut) << c.args;
    }
    EXPECT_EQ(LeftOutLine(AdaptOptionArgs(" -window ", mame0251()), mame0251()), "");
}

TEST(AdaptOptionArgs, Mame087GetsTheTextUnchanged) {
    const MameCapabilities mame087;
    const AdaptedOptions adapted = AdaptOptionArgs(kDefaultOptionArgs, mame087);
    EXPECT_EQ(adapted.text, kDefaultOptionArgs);
    EXPECT_TRUE(adapted.leftOut.empty());
}

TEST(ExpandMamePathList, ExpandsHomeVariablesAndRelativeFolders) {
    HomeVariable home("/home/ann");
    ::setenv("ZARN_TEST_DRIVE", "/mnt/d", 1);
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
    const std::string mame = writeModernMame(dir, "mame");
    const std::string questions = dir.folder() + "mame.questions";

    const MameCapabilities& first = ProbeMame(mame);
    EXPECT_TRUE(first.modern());
    EXPECT_EQ(first.version, "0.251");
    EXPECT_EQ(linesIn(questions), 3);
    EXPECT_EQ(&ProbeMame(mame), &first);
    EXPECT_EQ(linesIn(questions), 3);

    // A new MAME at the same path is asked again.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    writeModernMame(dir, "mame", "rompath /elsewhere\n");
    std::filesystem::last_write_time(mame, std::filesystem::file_time_type::clock::now());
    EXPECT_EQ(ProbeMame(mame).configValue("rompath"), "/elsewhere");
    EXPECT_EQ(linesIn(questions), 6);
    ForgetMameProbes();
}

TEST(ProbeMame, TheStandIn087AMissingFileAndAHangingProgramCountAs087) {
    TempDir dir;
    EXPECT_FALSE(ProbeMame(fakeMamePath()).modern());
    EXPECT_FALSE(ProbeMame(dir.folder() + "missing").modern());
    EXPECT_FALSE(ProbeMame(dir.write("not-a-program", "text")).modern());

    const std::string hanging = dir.write("hangs", "#!/bin/sh\nexec sleep 30\n");
    std::filesystem::permissions(hanging, std::filesystem::perms::owner_all);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ProbeMame(hanging).modern());
    // Within its budget (and the kill), never the 30 s the program would take.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ForgetMameProbes();
}
