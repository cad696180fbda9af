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
    const auto lines = static_cast<int>(std::count(data.begin(), data.end(), '\n')) + 1;
    ZARN_CHECK(read.badLines >= 0 && read.badLines <= lines, std::to_string(read.badLines));
    ZARN_CHECK(static_cast<int>(read.favourites.size()) + read.badLines <= lines, "more names than lines");
    for (const std::string& name : read.favourites.names()) {
        ZARN_CHECK(Favourites::isValidName(name), name);
        ZARN_CHECK(data.find(name) != std::string_view::npos, "a name the file does not hold");
    }

    // What was kept saves and reads back the same, without a bad line.
    SaveFavourites(read.favourites, path);
    const FavouritesFile again = LoadFavourites(path);
    ZARN_CHECK(again.favourites == read.favourites, "the saved list reads back differently");
    ZARN_CHECK(again.badLines == 0, std::to_string(again.badLines));
    std::filesystem::remove(path);
}

} // namespace zarn::fuzz
