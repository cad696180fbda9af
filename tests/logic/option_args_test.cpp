/*
 * Checks the MAME command-line arguments made from a MameOptions record. BuildOptionArgs gives
 * them as one text, and OptionArgumentList gives them as a list of separate arguments. Each test
 * starts from withSettings, changes a few fields, and then compares the text exactly or looks for
 * fragments that must or must not appear. Every fragment keeps a blank on each side, so
 * neighbouring arguments meet with two blanks. This lets one substring check both an argument and
 * its place among its neighbours.
 */
#include "emulator/option_args.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

using namespace zarn;

namespace {

// Only the master switch is turned on and every other field keeps its default, so the first test's
// expected text is the text of the defaults.
MameOptions withSettings() {
    MameOptions o;
    o.useSettings = true;
    return o;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(BuildOptionArgs, MissingKeyValuesGiveTheWorkedExample) {
    // Each piece is one fragment with its own blanks. A value fragment such as " -gamma " + "1" +
    // " " ends with a blank after the number, so the next fragment follows after two blanks.
    const std::string expected = std::string(" -noscanlines ") + " -hwstretch " + " -switchres " + " -switchbpp " +
                                 " -nowindow " + " -full_screen_brightness " + "1" + " " + " -gamma " + "1" + " " +
                                 " -use_bezels " + " -use_overlays " + " -use_backdrops " + " -nonorotate " +
                                 " -noror " + " -norol " + " -noautoror " + " -noautorol " + " -noflipy " +
                                 " -noflipx " + " -nomouse " + " -nojoystick " + " -nolightgun " + " -nosteadykey " +
                                 " -nokeyboard_leds " + " -samplerate " + "44100" + " " + " -volume " + "0" + " " +
                                 " -cheat ";
    EXPECT_EQ(BuildOptionArgs(withSettings()), expected);
}

// Every field that would add an argument is set here, to show that the switch alone decides and
// that nothing leaks through.
TEST(BuildOptionArgs, MasterSwitchOffGivesNothingWhateverElseIsSet) {
    MameOptions o;
    o.useSettings = false;
    o.snapDirUse = o.romPathUse = o.direct3d = o.useController = o.skipGameInfo = true;
    o.controllerName = "hotrod";
    o.effects = 3;
    EXPECT_EQ(BuildOptionArgs(o), "");
}

// present holds substrings that must appear, and each can span several arguments to fix their
// order and spacing. absent holds substrings that must appear nowhere in the text.
struct EdgeCase {
    const char* name;
    std::function<void(MameOptions&)> change;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

TEST(BuildOptionArgs, EdgeCases) {
    // Brightness and gamma are given in tenths: brightness 15 gives "1.5", brightness 1 gives
    // "0.1", and gamma 20 gives "2". volDb 0 is written as -32, so volDb is not passed through as
    // it stands. A controller name of one character adds no -ctrlr. A name kept while
    // useController is off adds nothing at all.
    const std::vector<EdgeCase> cases = {
        {"artwork off", [](MameOptions& o) { o.artwork = false; },
         {" -gamma 1  -noartwork  -nonorotate "},
         {"bezels", "overlays", "backdrops"}},
        {"artwork on, its parts off",
         [](MameOptions& o) { o.bezels = o.overlays = o.backdrops = false; },
         {" -nouse_bezels  -nouse_overlays  -nouse_backdrops "},
         {"-noartwork"}},
        {"effects 0 and d3dfilter 0",
         [](MameOptions& o) {
             o.effects = 0;
             o.direct3d = true;
             o.d3dFilter = 0;
         },
         {" -d3dfilter 0 "},
         {"-effect "}},
        {"no effect selected, no filter selected",
         [](MameOptions& o) {
             o.effects = -1;
             o.direct3d = true;
             o.d3dFilter = -1;
             o.d3dEffect = -1;
         },
         {" -direct3d  -d3dtexmanage  -d3dscan 100 "},
         {"-effect ", "-d3dfilter", "-d3deffect"}},
        {"direct3d off hides every d3d argument",
         [](MameOptions& o) {
             o.direct3d = false;
             o.d3dTexManage = true;
             o.d3dFilter = 2;
             o.d3dEffect = 5;
             o.d3dScanlines = 50;
         },
         {},
         {"-direct3d", "-d3dtexmanage", "-d3dscan", "-d3dfilter", "-d3deffect", "d3d"}},
        {"direct3d on, everything",
         [](MameOptions& o) {
             o.direct3d = true;
             o.d3dTexManage = false;
             o.d3dScanlines = 0;
             o.d3dFilter = 4;
             o.d3dEffect = 1;
         },
         {" -cheat  -direct3d  -nod3dtexmanage  -d3dscan 0  -d3dfilter 4  -d3deffect sharp "},
         {}},
        {"controller name of one character",
         [](MameOptions& o) {
             o.useController = true;
             o.controllerName = "h";
         },
         {" -nolightgun  -nosteadykey "},
         {"-ctrlr"}},
        {"controller hotrod joins the next argument with one blank",
         [](MameOptions& o) {
             o.useController = true;
             o.controllerName = "hotrod";
         },
         {" -nolightgun  -ctrlr hotrod -nosteadykey "},
         {}},
        {"controller name kept when not wanted",
         [](MameOptions& o) { o.controllerName = "hotrod"; },
         {},
         {"-ctrlr", "hotrod"}},
        {"brightness 15 and volume 0",
         [](MameOptions& o) {
             o.brightness = 15;
             o.volDb = 0;
         },
         {" -full_screen_brightness 1.5 ", " -volume -32 "},
         {}},
        {"gamma 2 and brightness 1",
         [](MameOptions& o) {
             o.gamma = 20;
             o.brightness = 1;
         },
         {" -full_screen_brightness 0.1  -gamma 2  -use_bezels "},
         {}},
        {"snapshot c:\\ and a rom path, taken as they stand",
         [](MameOptions& o) {
             o.snapDirUse = o.romPathUse = true;
             // snapDirUse is on but snapshotDir keeps its default, which comes out as "c:\\". Both
             // paths are written as they stand, even with blanks, and no quoting is added.
             o.romPath = "/my roms";
         },
         {" -snapshot_directory c:\\  -rompath /my roms  -noscanlines "},
         {}},
        {"paths not used",
         [](MameOptions& o) {
             o.snapDirUse = false;
             o.romPath = "/roms";
         },
         {},
         {"-snapshot_directory", "-rompath", "c:\\"}},
        {"every switch on",
         [](MameOptions& o) {
             o.scanLines = o.window = o.noRotate = o.ror = o.rol = o.autoRor = o.autoRol = o.flipY = o.flipX = true;
             o.hwStretch = o.switchRes = o.switchBpp = false;
             o.mouse = o.joystick = o.lightgun = o.steadyKey = o.ledEmul = true;
             o.cheats = false;
             o.skipGameInfo = o.skipDisclaimer = true;
             o.sampleRate = "48000";
         },
         {" -scanlines  -nohwstretch  -noswitchres  -noswitchbpp  -window ",
          " -norotate  -ror  -rol  -autoror  -autorol  -flipy  -flipx  -mouse  -joystick  -lightgun  -steadykey "
          " -keyboard_leds  -samplerate 48000  -volume 0  -nocheat  -skip_gameinfo  -skip_disclaimer "},
         {}},
    };
    // Each case starts again from withSettings, so one case's changes never reach the next.
    for (const EdgeCase& c : cases) {
        MameOptions o = withSettings();
        c.change(o);
        const std::string args = BuildOptionArgs(o);
        for (const std::string& part : c.present)
            EXPECT_TRUE(contains(args, part)) << c.name << ": missing [" << part << "] in [" << args << "]";
        for (const std::string& part : c.absent)
            EXPECT_FALSE(contains(args, part)) << c.name << ": unexpected [" << part << "] in [" << args << "]";
    }
}

// Effect index 0 adds nothing, and indices 1 to 7 add the fragments listed here in that order.
TEST(BuildOptionArgs, EveryEffectFragment) {
    const std::vector<std::string> effects = {
        "", " -effect scan25 ", " -effect scan50 ", " -effect scan75 ",
        " -effect rgb3 ", " -effect rgb4 ", " -effect rgb6 ", " -effect rgb16 ",
    };
    for (int i = 0; i < static_cast<int>(effects.size()); ++i) {
        MameOptions o = withSettings();
        // For index 0 the check becomes " -noflipx  -nomouse ", which proves that no effect
        // fragment sits between them.
        o.effects = i;
        // The effect sits between the flip and the mouse arguments.
        EXPECT_TRUE(contains(BuildOptionArgs(o), " -noflipx " + effects[i] + " -nomouse ")) << i;
    }

    // Some d3d fragments carry two blanks before the value. The list test further down shows that
    // the argument list still holds the bare value.
    const std::vector<std::string> d3d = {
        "",
        " -d3deffect sharp ",
        " -d3deffect scan25 ",
        " -d3deffect scan50 ",
        " -d3deffect scan75 ",
        " -d3deffect scan75v ",
        " -d3deffect rgbmicro ",
        " -d3deffect  rgbtiny ",
        " -d3deffect  rgb3 ",
        " -d3deffect  rgb4 ",
        " -d3deffect  rgb4v ",
        " -d3deffect  rgb6 ",
        " -d3deffect  rgb16 ",
        " -d3deffect  rgbminmask ",
        " -d3deffect  dotmedmask ",
        " -d3deffect  rgbmedmask ",
        " -d3deffect  dotmedbright ",
        " -d3deffect  rgbmaxbright ",
        " -d3deffect  apperturegrille ",
        " -d3deffect  auto ",
    };
    for (int i = 0; i < static_cast<int>(d3d.size()); ++i) {
        MameOptions o = withSettings();
        o.direct3d = true;
        // The base text is taken before d3dEffect is changed, so it holds the default d3dEffect,
        // which adds no fragment. The only difference must then be the fragment appended at the
        // end.
        const std::string args = BuildOptionArgs(o);
        o.d3dEffect = i;
        // The effect is the last fragment.
        EXPECT_EQ(BuildOptionArgs(o), args + d3d[i]) << i;
    }
}

// std::search checks that the run appears in the list as consecutive elements in this order. A
// value that holds blanks or semicolons, is empty, or looks like further options stays one
// element.
TEST(OptionArgumentList, ValuesFromTheSetStayWholeAndTheListFollowsTheText) {
    using Words = std::vector<std::string>;
    const struct {
        const char* name;
        std::function<void(MameOptions&)> change;
        Words run; // a run of arguments that must appear in this order, side by side
    } cases[] = {
        {"folders with blanks",
         [](MameOptions& o) {
             o.snapDirUse = o.romPathUse = true;
             o.snapshotDir = "/home/ann/my snaps";
             o.romPath = "/my roms;/more roms";
         },
         {"-snapshot_directory", "/home/ann/my snaps", "-rompath", "/my roms;/more roms", "-noscanlines"}},
        {"a controller name with a blank", [](MameOptions& o) {
             o.useController = true;
             o.controllerName = "hot rod";
         },
         {"-nolightgun", "-ctrlr", "hot rod", "-nosteadykey"}},
        {"an empty folder stays an argument", [](MameOptions& o) {
             o.snapDirUse = true;
             o.snapshotDir = "";
         },
         {"-snapshot_directory", "", "-noscanlines"}},
        {"a value that looks like options", [](MameOptions& o) {
             o.romPathUse = true;
             o.romPath = "x -script x.lua";
         },
         {"-rompath", "x -script x.lua", "-noscanlines"}},
        {"fixed values with two blanks", [](MameOptions& o) {
             o.direct3d = true;
             // Index 7 is the fragment " -d3deffect  rgbtiny ", and the list must hold just
             // "rgbtiny" after "-d3deffect".
             o.d3dEffect = 7;
         },
         {"-d3deffect", "rgbtiny"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MameOptions o = withSettings();
        c.change(o);
        const Words list = OptionArgumentList(o);
        EXPECT_NE(std::search(list.begin(), list.end(), c.run.begin(), c.run.end()), list.end())
            << testing::PrintToString(list);
    }

    // Without values that hold blanks, the list is the text's words.
    MameOptions o = withSettings();
    o.direct3d = o.useController = true;
    o.controllerName = "hotrod";
    o.effects = 2;
    // d3dEffect 12 is the two-blank fragment " -d3deffect  rgb16 ". Reading words with >>
    // collapses any run of blanks, so the split text and the list must still match word for word.
    o.d3dEffect = 12;
    Words words;
    std::istringstream text(BuildOptionArgs(o));
    for (std::string word; text >> word;)
        words.push_back(word);
    EXPECT_EQ(OptionArgumentList(o), words);

    o.useSettings = false;
    // With the master switch off, the list is empty just as the text is.
    EXPECT_TRUE(OptionArgumentList(o).empty());
}
