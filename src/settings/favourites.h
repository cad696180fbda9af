#pragma once

#include <set>
#include <string>
#include <string_view>

namespace zarn {

struct AppContext;

inline constexpr const char* kFavouritesFileName = "zarn_favourites.txt";

// The user's favourite games by ROM name. They are the user's data, kept apart from the table in
// zarn_favourites.txt beside it (one name per line), so that a refresh of the list or a new MAME
// never touches them.
class Favourites {
public:
    // A name is at most this long and holds no blanks or control characters (ROM names are short
    // words); a longer line in the file is damage.
    static constexpr size_t kMaxNameLength = 256;
    // As many names as a table holds games; further names of a damaged file count as bad lines.
    static constexpr size_t kMaxNames = 500000;

    bool contains(std::string_view rom) const { return names_.find(rom) != names_.end(); }
    // Marks or unmarks the game; false when the name could not be kept in the file (see isValidName).
    bool set(std::string_view rom, bool favourite);
    // Marks an unmarked game, unmarks a marked one; returns whether it is marked now.
    bool toggle(std::string_view rom);

    size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    const std::set<std::string, std::less<>>& names() const { return names_; }

    // The file's text: the names in order, each on a line of its own.
    std::string text() const;

    static bool isValidName(std::string_view rom);

    bool operator==(const Favourites&) const = default;

private:
    std::set<std::string, std::less<>> names_;
};

// What loading the favourites file found.
struct FavouritesFile {
    Favourites favourites;
    int badLines = 0;    // lines skipped: no valid name on them (blank lines are not counted)
    bool found = false;  // the file exists
    // Why an existing file could not be read, naming it; empty when it was read. The caller must
    // then not save over it, or the user's list would be lost.
    std::string problem;
};

// The favourites file: beside the table, in the folder of the user's files.
std::string FavouritesPath(const AppContext& ctx);

// Reads the file; a missing file gives no favourites and no problem. Never throws for damage.
FavouritesFile LoadFavourites(const std::string& path);

// Writes the file through a temporary file renamed over it, so the old list stays whole whatever
// happens. Throws Error("Unable to write to " + path) when the system refuses.
void SaveFavourites(const Favourites& favourites, const std::string& path);

} // namespace zarn
