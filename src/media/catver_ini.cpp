/*
 * Reads the Category section of catver.ini into a map keyed by lower-case set name, then copies
 * each listed category into the table's Category column. ReadCatverIni splits the text at line
 * feeds and tracks whether the last section header named "category" in any case. It passes each
 * line of that section to takeLine, which skips comments and blank lines and counts malformed
 * ones. ParseCatverIni locates the file, reads it, and looks up every row's ROM name in lower
 * case; its ColumnImport result tells the caller whether the table changed.
 */
#include "media/catver_ini.h"

#include "core/context.h"
#include "core/paths.h"
#include "core/ui.h"
#include "core/blanks.h"
#include "settings/ini_file.h"
#include "table/game_table.h"

#include <algorithm>
#include <string_view>

namespace zarn {

namespace {

// Only ASCII A to Z are folded, so "PacMan" matches "pacman" while bytes above 0x7F stay
// unchanged.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
    return lower;
}

// Any byte at or below 0x20 (space, tab, control) rejects a key, since a set name is a single
// word.
bool hasBlankOrControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

// Tabs are allowed in a value; other control bytes and DEL mark the line as bad.
bool hasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t') || b == 0x7F;
    });
}

// One line inside the Category section.
void takeLine(std::string_view line, CatverCategories& out) {
    line = TrimBlanks(line);
    if (line.empty() || line.front() == ';')
        return;
    // A line without "=" gets an empty key and value, so it is counted as bad rather than silently
    // dropped.
    const size_t eq = line.find('=');
    const std::string_view key = eq == std::string_view::npos ? std::string_view() : TrimBlanks(line.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : TrimBlanks(line.substr(eq + 1));
    if (key.empty() || value.empty() || hasBlankOrControl(key) || hasControl(value) ||
        value.size() > kMaxCategoryLength) {
        ++out.badLines;
        return;
    }
    out.byRom.emplace(lowerCase(key), std::string(value)); // the first of a name wins
}

} // namespace

CatverCategories ReadCatverIni(const std::string& path) {
    CatverCategories out;
    const IniFile ini(path);
    out.problem = ini.problem();
    const std::string text = ini.text();
    bool inCategory = false;
    size_t at = 0;
    while (at < text.size()) {
        const size_t lf = text.find('\n', at);
        const size_t end = lf == std::string::npos ? text.size() : lf;
        const std::string_view line = TrimBlanks(std::string_view(text).substr(at, end - at));
        // After a last line with no line feed, end + 1 exceeds the size and the loop stops.
        at = end + 1;
        // A "[" line with no "]" is not a header; inside Category it falls through and is counted
        // as bad.
        if (!line.empty() && line.front() == '[') {
            const size_t close = line.find(']');
            if (close != std::string_view::npos) {
                // "[ Category ]" starts the section; any other header, such as "[VerAdded]", ends
                // it.
                inCategory = lowerCase(TrimBlanks(line.substr(1, close - 1))) == "category";
                continue;
            }
        }
        if (inCategory)
            takeLine(line, out);
    }
    return out;
}

ColumnImport ParseCatverIni(GameTable& table, const AppContext& ctx, Ui& ui) {
    const std::string path = ctx.dataFilePath("catver.ini");
    if (entryKind(path) == EntryKind::Missing) {
        ui.showMessage("catver.ini not found in current path");
        return ColumnImport::Missing;
    }
    // A table lacking either column is left alone, with no message shown.
    const int romColumn = ColumnIndex("ROM");
    const int categoryColumn = ColumnIndex("Category");
    if (romColumn < 0 || categoryColumn < 0 || romColumn >= table.columnCount() ||
        categoryColumn >= table.columnCount())
        return ColumnImport::Unchanged;

    const CatverCategories categories = ReadCatverIni(path);
    if (!categories.problem.empty()) {
        ui.showMessage(categories.problem);
        return ColumnImport::Unchanged;
    }
    int filled = 0;
    // Row 0 is not a game, which is why the count in the message below is rowCount() - 1.
    for (int row = 1; row < table.rowCount(); ++row) {
        const std::string& rom = table.cell(romColumn, row);
        if (rom.empty())
            continue;
        const auto it = categories.byRom.find(lowerCase(rom));
        if (it == categories.byRom.end())
            continue;
        table.setCell(categoryColumn, row, it->second);
        ++filled;
    }
    std::string report = "catver.ini: a category for " + std::to_string(filled) + " games";
    if (categories.badLines > 0)
        report += ", " + std::to_string(categories.badLines) + " bad lines skipped";
    ui.appendConsoleLine(report);
    // The console line has already been written even when nothing matched.
    if (filled == 0) {
        ui.showMessage(NamesNoGameText("catver.ini", table.rowCount() - 1));
        return ColumnImport::Unchanged;
    }
    return ColumnImport::Changed;
}

} // namespace zarn
