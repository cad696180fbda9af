/*
 * Writes the input as catver.ini in a per-process program folder and builds a table whose ROM
 * names are four fixed names plus keys taken from the input, every row starting with the category
 * "old". ParseCatverIni then runs once; its result must match the number of messages, it must
 * write exactly one console line, and every changed row must hold a category found whole in the
 * input.
 */
#include "catver_ini_check.h"

#include "core/context.h"
#include "check.h"
#include "media/catver_ini.h"
#include "table/game_table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zarn::fuzz {

void checkCatverIni(std::string_view data) {
    AppContext ctx;
    ctx.programDir = scratchPath("catver") + "/";
    std::filesystem::create_directories(ctx.programDir);
    writeFile(ctx.programDir + "catver.ini", data);

    // A likely name, its upper case, an empty name and one surely absent, before the file's own
    // keys in both cases.
    std::vector<std::string> names = {"pacman", "PACMAN", "", "never_in_the_file"};
    for (std::string& name : keysOf(data))
        names.push_back(std::move(name));
    GameTable table;
    // Leaves only the appended rows, so row r holds names[r - 1] from row 1 on.
    table.clearGameRows();
    const int romColumn = ColumnIndex("ROM");
    const int categoryColumn = ColumnIndex("Category");
    for (const std::string& name : names) {
        const int row = table.appendRow();
        table.setCell(romColumn, row, name);
        table.setCell(categoryColumn, row, "old");
    }

    RecordingUi ui;
    const ColumnImport result = ParseCatverIni(table, ctx, ui);
    ZARN_CHECK(result != ColumnImport::Missing, "the file is there");
    // A file naming none of the games says so and changes nothing.
    ZARN_CHECK(ui.messages.size() == (result == ColumnImport::Changed ? 0u : 1u), "one message when nothing matched");
    ZARN_CHECK(ui.console.size() == 1, std::to_string(ui.console.size()) + " console lines");

    for (int row = 1; row < table.rowCount(); ++row) {
        const std::string& rom = table.cell(romColumn, row);
        const std::string& category = table.cell(categoryColumn, row);
        ZARN_CHECK(rom == names[static_cast<size_t>(row - 1)], "a ROM name changed");
        // Rows still holding "old" are taken as untouched; a category that is literally "old" in
        // the file is skipped the same way.
        if (category == "old")
            continue;
        ZARN_CHECK(!rom.empty(), "a row without a ROM name changed");
        // A category comes from the file, whole, on one line, and is no longer than the limit.
        ZARN_CHECK(!category.empty() && category.size() <= kMaxCategoryLength, std::to_string(category.size()));
        // The category must appear somewhere in the raw bytes, which is checked as a plain
        // substring.
        ZARN_CHECK(data.find(category) != std::string_view::npos, "a category the file does not hold");
        ZARN_CHECK(category.find('\n') == std::string::npos, "a category of two lines");
    }
    std::filesystem::remove_all(ctx.programDir);
}

} // namespace zarn::fuzz
