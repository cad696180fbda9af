/*
 * Binds the VIEW and WINDOW sections to their structs through two field tables, which drive the
 * generic reading, writing and clamping. Reading also passes each size list through SizeList and
 * then SizeListText. A list that does not parse becomes empty, and one with blanks or out-of-range
 * numbers comes back in the form "450,352". Writing clamps the numbers and turns control
 * characters in the texts into blanks, so each value stays one line. ViewFilterFields and
 * WindowSettingFields hand the same tables out, so other code uses the same control names.
 */
#include "settings/view_settings.h"

#include "settings/ini_file.h"

#include <charconv>

namespace zarn {

namespace {

// The controls are those the window builds for these settings.
using V = ViewFilters;
// Only Players has limits. The texts and flags are stored as read, apart from the line flattening
// done on write.
const SettingField<ViewFilters> kViewFields[] = {
    {"FilterText", "FilterEdit", &V::text},
    {"AvailableOnly", "Availableonly1", &V::availableOnly},
    {"WorkingOnly", "Workingonly1", &V::workingOnly},
    {"HideClones", "Hideclones1", &V::hideClones},
    {"HideMechanical", "Hidemechanical1", &V::hideMechanical},
    {"HideBiosDevices", "HideBIOSanddevices1", &V::hideBiosAndDevices},
    {"FavouritesOnly", "Favouritesonly1", &V::favouritesOnly},
    {"Category", "CategoryBox", &V::category},
    {"Players", "PlayersBox", &V::players, kPlayersRange},
};

using W = WindowSettings;
// The string rows carry no limits. Their lists are checked as a whole by normalList after
// ReadFields.
const SettingField<WindowSettings> kWindowFields[] = {
    {"Left", "Form1", &W::left, kWindowPositionRange},
    {"Top", "Form1", &W::top, kWindowPositionRange},
    {"Width", "Form1", &W::width, kWindowSizeRange},
    {"Height", "Form1", &W::height, kWindowSizeRange},
    {"Maximized", "Form1", &W::maximized},
    {"ConsoleVisible", "ConsoleFrm", &W::consoleVisible},
    {"Splitter1", "Splitter1", &W::gridSplitter},
    {"Splitter2", "Splitter2", &W::pictureSplitter},
    {"ColumnWidths", "Grid", &W::columnWidths},
};

// Only bytes below 0x20 and 0x7F are replaced. Bytes 0x80 and above are kept, so multi-byte UTF-8
// text passes through unchanged.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    }
    return text;
}

// The list as it reads back: limited, or empty when it is no list of numbers.
std::string normalList(const std::string& text, IntRange limits, size_t maxCount) {
    // Examples with kPaneSizeRange: " 450 , 352" gives "450,352", "450,x" gives "", and "20000"
    // gives "10000".
    return SizeListText(SizeList(text, limits, maxCount));
}

} // namespace

SettingFields<ViewFilters> ViewFilterFields() { return kViewFields; }
SettingFields<WindowSettings> WindowSettingFields() { return kWindowFields; }

ViewFilters ReadViewFilters(const IniFile& ini) {
    return ReadFields<ViewFilters>(ini, kViewSection, kViewFields);
}

WindowSettings ReadWindowSettings(const IniFile& ini) {
    WindowSettings w = ReadFields<WindowSettings>(ini, kWindowSection, kWindowFields);
    // ReadFields clamps only int members, so the lists need this separate check.
    w.gridSplitter = normalList(w.gridSplitter, kPaneSizeRange, kMaxSplitterPanes);
    w.pictureSplitter = normalList(w.pictureSplitter, kPaneSizeRange, kMaxSplitterPanes);
    w.columnWidths = normalList(w.columnWidths, kPaneSizeRange, kMaxListedColumns);
    return w;
}

void WriteViewFilters(const ViewFilters& filters, IniFile& ini) {
    // Clamped again on write, so the file never holds an out-of-range number, whatever the caller
    // passes.
    ViewFilters v = ClampFields<ViewFilters>(filters, kViewFields);
    v.text = oneLine(std::move(v.text));
    v.category = oneLine(std::move(v.category));
    WriteFields<ViewFilters>(v, ini, kViewSection, kViewFields);
}

void WriteWindowSettings(const WindowSettings& window, IniFile& ini) {
    WindowSettings w = ClampFields<WindowSettings>(window, kWindowFields);
    // The lists are only flattened here, not checked. A bad list still gets written and is then
    // dropped at the next read.
    w.gridSplitter = oneLine(std::move(w.gridSplitter));
    w.pictureSplitter = oneLine(std::move(w.pictureSplitter));
    w.columnWidths = oneLine(std::move(w.columnWidths));
    WriteFields<WindowSettings>(w, ini, kWindowSection, kWindowFields);
}

// Empty text gives an empty list. Each entry between commas is trimmed of blanks and must parse
// completely; "10,,20" has an empty entry and gives {}. The count check runs before push_back, so
// entry number maxCount+1 drops the whole list.
std::vector<int> SizeList(std::string_view text, IntRange limits, size_t maxCount) {
    std::vector<int> sizes;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        long long value = 0;
        // A number too large for long long makes from_chars fail, which drops the list. Any other
        // value is clamped.
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (item.empty() || error != std::errc() || end != item.data() + item.size() || sizes.size() == maxCount)
            return {};
        sizes.push_back(ClampToRange(value, limits));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
        // "1,2," ends here with nothing left after the comma.
        if (text.empty())
            return {}; // a trailing comma: an entry is missing
    }
    return sizes;
}

// Entries are joined with a comma and no blank, and an empty vector gives "".
std::string SizeListText(const std::vector<int>& sizes) {
    std::string text;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0)
            text.push_back(',');
        text += std::to_string(sizes[i]);
    }
    return text;
}

} // namespace zarn
