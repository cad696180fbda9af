/*
 * Checks the one-line summary built from a machine's facts. Each case starts from the vertical
 * raster game made by game(), alters it with a lambda and compares the rendered line. The cases
 * show which parts drop out when a field is empty, zero or negative. They also show the fixed
 * order: emulation, then players and controls, then the screen, then the BIOS, CHD, mechanical or
 * device notes.
 */
#include "catalogue/machine_summary.h"

#include <gtest/gtest.h>

using namespace zarn;

namespace {

// The baseline game. Each case gets a fresh copy of it, so changes never carry over between cases.
MachineFacts game() {
    MachineFacts m;
    m.name = "g";
    m.driverStatus = "imperfect";
    m.emulation = "imperfect";
    m.savestate = "unsupported";
    m.screens = 1;
    m.screenType = "raster";
    m.screenRotate = 90;
    m.screenVertical = true;
    m.screenWidth = 224;
    m.screenHeight = 288;
    m.players = 2;
    m.buttons = 1;
    m.controls = {"joy4way"};
    return m;
}

} // namespace

TEST(MachineSummary, OneLineOfWhatMameSays) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*change)(MachineFacts&);
        const char* line;
    };
    const Case cases[] = {
        {"a game of today", [](MachineFacts&) {},
         "Emulation: imperfect; save states unsupported. 2 players, joy4way, 1 button. Screen: vertical raster 224x288."},
        {"MAME 0.87's driver line", [](MachineFacts& m) { m.savestate.clear(); m.color = "good"; m.sound = "imperfect"; },
         "Emulation: imperfect; color good; sound imperfect. 2 players, joy4way, 1 button. Screen: vertical raster "
         "224x288."},
        {"several screens, controls and buttons",
         [](MachineFacts& m) {
             // With more than one screen, the first screen's size is shown followed by the count.
             // A false screenVertical prints "horizontal".
             m.screens = 3;
             m.screenVertical = false;
             m.screenWidth = 288;
             m.screenHeight = 224;
             m.players = 1;
             m.buttons = 3;
             m.controls = {"paddle", "pedal"};
         },
         "Emulation: imperfect; save states unsupported. 1 player, paddle, pedal, 3 buttons. Screen: horizontal "
         "raster 288x224 (the first of 3)."},
        {"a vector screen has no size", [](MachineFacts& m) { m.screenType = "vector"; m.screenWidth = m.screenHeight = 0; },
         "Emulation: imperfect; save states unsupported. 2 players, joy4way, 1 button. Screen: vertical vector."},
        {"a BIOS that needs a CHD",
         [](MachineFacts& m) {
             m.isBios = true;
             m.diskCount = 1;
             m.players = 0;
             // Zero players prints "No players", while a negative button count with no controls
             // leaves out the whole controls part.
             m.buttons = -1;
             m.controls.clear();
             // Zero screens prints "No screen" in place of a type and size.
             m.screens = 0;
         },
         "Emulation: imperfect; save states unsupported. No players. No screen. BIOS. Needs a CHD."},
        {"a mechanical machine without a driver line",
         [](MachineFacts& m) {
             m.isMechanical = true;
             m.driverStatus.clear();
             // Negative players drops the player count while controls and buttons stay. An empty
             // driverStatus drops the whole emulation sentence.
             m.players = -1;
         },
         "joy4way, 1 button. Screen: vertical raster 224x288. Mechanical."},
        {"a device", [](MachineFacts& m) { m = MachineFacts{}; m.isDevice = true; }, "Device."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The device case replaces the whole struct, so only "Device." is left in its line.
        MachineFacts m = game();
        c.change(m);
        EXPECT_EQ(MachineSummary(m), c.line);
    }
}
