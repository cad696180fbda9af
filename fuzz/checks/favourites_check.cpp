/*
 * Writes the input as a favourites file, loads it and checks the names and bad-line count against
 * the raw bytes. It then marks a name the file lacks, reads it back and unmarks it, checking that
 * each save keeps the earlier lines and the other names.
 */
#include "favourites_check.h"

#include "check.h"
#include "settings/favourites.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace zarn::fuzz {

void checkFavourites(std::string_view data) {
    const std::string path = scratchPath("zarn_favourites.txt");
    writeFile(path, data);
    const FavouritesFile read = LoadFavourites(path);
    ZARN_CHECK(read.found && read.problem.empty(), read.problem);
    // Newlines plus one: empty input counts 1 line, "a\nb" counts 2.
    const auto lines = static_cast<int>(std::count(data.begin(), data.end(), '\n')) + 1;
    ZARN_CHECK(read.badLines >= 0 && read.badLines <= lines, std::to_string(read.badLines));
    // Each name and each bad line needs a line of its own, so together they cannot outnumber the
    // lines.
    ZARN_CHECK(static_cast<int>(read.favourites.size()) + read.badLines <= lines, "more names than lines");
    for (const std::string& name : read.favourites.names()) {
        ZARN_CHECK(Favourites::isValidName(name), name);
        ZARN_CHECK(data.find(name) != std::string_view::npos, "a name the file does not hold");
    }

    // The loaded text must be the file's bytes exactly, not a cleaned copy.
    ZARN_CHECK(read.text == data, "the text read differs from the file");

    // Marking a name the file lacks adds its line and changes no other; unmarking it again leaves
    // the names as they were.
    const std::string rom = "zz_fuzz_mark";
    // Only when the name is absent, so that marking really adds a line.
    if (!read.favourites.contains(rom)) {
        const FavouritesFile marked = SaveFavourite(path, rom, true);
        const FavouritesFile again = LoadFavourites(path);
        ZARN_CHECK(again.favourites == marked.favourites && again.favourites.contains(rom),
                   "the marked list reads back differently");
        ZARN_CHECK(again.badLines == read.badLines, std::to_string(again.badLines));
        // The earlier text must stay as a prefix, so the new line is only added after it.
        ZARN_CHECK(again.text.starts_with(read.text), "a line of the file changed");
        const FavouritesFile unmarked = SaveFavourite(path, rom, false);
        ZARN_CHECK(unmarked.favourites == read.favourites, "unmarking changed other names");
        ZARN_CHECK(LoadFavourites(path).favourites == read.favourites, "the unmarked list reads back differently");
    }
    std::filesystem::remove(path);
}

} // namespace zarn::fuzz
