/*
 * Checks that ViewFilters and WindowSettings are written to and read back from an IniFile section
 * by section. The checks cover a full round trip that leaves other sections alone, defaults when
 * no file exists, and clamping of hand-edited values. They also check that written texts cannot
 * break into new lines or sections, and how the SizeList parser treats size lists.
 */
#include "logic/test_support.h"
#include "settings/ini_file.h"
#include "settings/view_settings.h"

#include <gtest/gtest.h>

using namespace zarn;
using zarn::test::TempDir;

TEST(ViewSettings, RoundTripThroughTheFileKeepingOtherSections) {
    TempDir dir;
    // The file already holds [ZARN] and [COLUMNSIZES], which writing must leave as they are.
    const std::string path = dir.write("zarn.ini", "[ZARN]\nEXECUTABLE=/usr/games/mame\n[COLUMNSIZES]\nCol0=20\n");
    ViewFilters view;
    view.text = "ms pac";
    view.availableOnly = view.workingOnly = view.hideClones = true;
    view.hideMechanical = view.hideBiosAndDevices = view.favouritesOnly = true;
    view.category = "Maze / Collect";
    view.players = 2;
    WindowSettings window;
    window.left = -8;
    window.top = 30;
    window.width = 1280;
    window.height = 720;
    window.maximized = true;
    window.consoleVisible = true;
    window.gridSplitter = "900,372";
    window.pictureSplitter = "500,200";
    window.columnWidths = "20,80,300,40,160,60,40,60,120,60,60,50,120,60,64,64";
    {
        IniFile ini(path);
        WriteViewFilters(view, ini);
        WriteWindowSettings(window, ini);
        ini.save();
    }
    const IniFile ini(path);
    EXPECT_EQ(ReadViewFilters(ini), view);
    EXPECT_EQ(ReadWindowSettings(ini), window);
    EXPECT_EQ(ini.readString("ZARN", "EXECUTABLE"), "/usr/games/mame");
    EXPECT_EQ(ini.readInteger("COLUMNSIZES", "Col0", 0), 20);
    // One key per member, each written once, in the table's order.
    const std::string text = ini.text();
    // [VIEW] starts with FilterText and AvailableOnly and ends with Players, and [WINDOW] follows
    // straight after, starting with Left.
    EXPECT_NE(text.find("[VIEW]\nFilterText=ms pac\nAvailableOnly=1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Players=2\n[WINDOW]\nLeft=-8\n"), std::string::npos) << text;
    EXPECT_EQ(ViewFilterFields().size(), 9u);
    EXPECT_EQ(WindowSettingFields().size(), 9u);
}

TEST(ViewSettings, NothingSavedGivesTheDefaults) {
    TempDir dir;
    const IniFile none(dir.folder() + "none.ini");
    EXPECT_EQ(ReadViewFilters(none), ViewFilters());
    const WindowSettings w = ReadWindowSettings(none);
    EXPECT_EQ(w, WindowSettings());
    EXPECT_FALSE(w.hasGeometry());
}

TEST(ViewSettings, HandEditedValuesAreLimited) {
    TempDir dir;
    std::string tooManyWidths = "64";
    for (int i = 1; i < 65; ++i)
        tooManyWidths += ",64";
    // The sections and keys are written in lower case here, and they are still found: players=99
    // is read and limited to 16.
    const IniFile ini(dir.write("zarn.ini",
                                "[view]\nplayers=99\nAvailableOnly=yes\nCategory= Maze \n"
                                "[window]\nLeft=999999\nTop=-999999\nWidth=-5\nHeight=0x7fffffff\n"
                                "Splitter1=450,abc\nSplitter2= -5 , 20000 \n"
                                "ColumnWidths=" + tooManyWidths + "\n"));
    const ViewFilters v = ReadViewFilters(ini);
    EXPECT_EQ(v.players, 16);
    EXPECT_FALSE(v.availableOnly); // no number: the default
    EXPECT_EQ(v.category, "Maze");
    const WindowSettings w = ReadWindowSettings(ini);
    // Positions and sizes are kept within -20000..20000, and a negative width becomes 0. With a
    // width of 0, hasGeometry is false.
    EXPECT_EQ(w.left, 20000);
    EXPECT_EQ(w.top, -20000);
    EXPECT_EQ(w.width, 0);
    EXPECT_EQ(w.height, 20000);
    EXPECT_FALSE(w.hasGeometry());
    EXPECT_EQ(w.gridSplitter, "");        // not a list of numbers: the built-in layout
    // Each splitter size is limited to 0..10000, so -5 becomes 0 and 20000 becomes 10000.
    EXPECT_EQ(w.pictureSplitter, "0,10000");
    // The list holds 65 widths.
    EXPECT_EQ(w.columnWidths, "");        // more widths than any table has columns
}

TEST(ViewSettings, TextsStayOneLine) {
    TempDir dir;
    const std::string path = dir.folder() + "zarn.ini";
    ViewFilters view;
    view.text = "pac\nInjected=1\r";
    view.category = "Maze\n[WINDOW]";
    IniFile ini(path);
    WriteViewFilters(view, ini);
    ini.save();
    const ViewFilters back = ReadViewFilters(IniFile(path));
    // The line break became a space and the trailing carriage return is gone, so the text stays on
    // one key line.
    EXPECT_EQ(back.text, "pac Injected=1");
    EXPECT_EQ(back.category, "Maze [WINDOW]");
    // The "[WINDOW]" inside the category did not start a section.
    EXPECT_EQ(ReadWindowSettings(IniFile(path)), WindowSettings());
}

TEST(ViewSettings, SizeLists) {
    const IntRange limits{0, 100};
    const struct {
        const char* text;
        std::vector<int> sizes;
    } cases[] = {
        {"", {}},          {"1,2", {1, 2}},   {" 3 , 4 ", {3, 4}}, {"1,,2", {}},   {"1,", {}},
        {",1", {}},        {"x", {}},         {"1.5", {}},         {"250", {100}}, {"-1", {0}},
        {"1,2,3,4", {}},   // more than three
        {"99999999999999999999", {}},
    };
    // SizeList gives an empty list for an empty part, a non-integer, a number too big to read, or
    // more sizes than the maximum (3 here). Otherwise each size is clamped into the limits: 250
    // becomes 100 and -1 becomes 0.
    for (const auto& c : cases)
        EXPECT_EQ(SizeList(c.text, limits, 3), c.sizes) << c.text;
    EXPECT_EQ(SizeListText({450, 0, 12}), "450,0,12");
    EXPECT_EQ(SizeListText({}), "");
}
