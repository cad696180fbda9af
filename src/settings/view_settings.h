#pragma once

#include "settings/setting_fields.h"

#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// The filters of the View menu, the filter box and its two drop-down lists, as the user chose
// them. Kept in the VIEW section of zarn.ini; tools/view_filter applies them to the table.
struct ViewFilters {
    std::string text;            // the filter box
    bool availableOnly = false;  // Status 0 or 3
    bool workingOnly = false;    // driver status good or imperfect
    bool hideClones = false;
    bool hideMechanical = false;
    bool hideBiosAndDevices = false;
    bool favouritesOnly = false;
    std::string category;        // empty: every category
    int players = 0;             // 0: any number of players

    bool operator==(const ViewFilters&) const = default;
};

inline constexpr IntRange kPlayersRange{0, 16};

// The window's place and layout, kept in the WINDOW section of zarn.ini and restored at start.
// A width or height of 0 means nothing was saved: the window keeps its built-in size. Splitter
// sizes and column widths are lists of numbers ("450,352"); an empty list keeps the built-in
// layout.
struct WindowSettings {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    bool consoleVisible = false;
    std::string gridSplitter;    // Splitter1: the grid beside the picture and texts
    std::string pictureSplitter; // Splitter2: the picture above the texts
    std::string columnWidths;    // one width per table column, in the table's column order

    bool hasGeometry() const { return width > 0 && height > 0; }

    bool operator==(const WindowSettings&) const = default;
};

inline constexpr IntRange kWindowPositionRange{-20000, 20000};
inline constexpr IntRange kWindowSizeRange{0, 20000};
// A splitter pane or a column, in pixels.
inline constexpr IntRange kPaneSizeRange{0, 10000};
inline constexpr size_t kMaxSplitterPanes = 8;
// More than the table's columns, so a list from a wider table still reads; the window applies
// the widths of the columns it has.
inline constexpr size_t kMaxListedColumns = 64;

inline constexpr const char* kViewSection = "VIEW";
inline constexpr const char* kWindowSection = "WINDOW";

SettingFields<ViewFilters> ViewFilterFields();
SettingFields<WindowSettings> WindowSettingFields();

// Missing keys give the defaults, numbers are limited to their ranges, and a list of sizes that
// does not read as numbers is dropped (read as empty), so the window keeps its built-in layout.
ViewFilters ReadViewFilters(const IniFile& ini);
WindowSettings ReadWindowSettings(const IniFile& ini);
// Write every key of the section in the table's order. Line breaks and other control characters
// in the texts become blanks, so that a value stays one line of the file.
void WriteViewFilters(const ViewFilters& filters, IniFile& ini);
void WriteWindowSettings(const WindowSettings& window, IniFile& ini);

// A list of sizes as the WINDOW section keeps it, and back. Reading gives nothing when the text
// holds more than maxCount entries or an entry that is not a whole number; numbers outside limits
// are brought to the nearest limit.
std::vector<int> SizeList(std::string_view text, IntRange limits, size_t maxCount);
std::string SizeListText(const std::vector<int>& sizes);

} // namespace zarn
