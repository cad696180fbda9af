#pragma once

#include <set>
#include <string>
#include <string_view>

namespace zarn {

struct AppContext;

inline constexpr const char* kFavouritesFileName = "zarn_favourites.txt";

// The user's favourite games by ROM name. They are the user's data, kept apart from the table in
// zarn_favourites.txt beside it (one name per line), so that a refresh of the list or a new MAME
// never touches them. The file is the user's too: lines naming no game (comments, notes) are kept
// where they are, and it may be edited while the program runs.
class Favourites {
public:
    // A name is at most this long and holds no blanks or control characters (ROM names are short
    // words).
    static constexpr size_t kMaxNameLength = 256;

    bool contains(std::string_view rom) const { return names_.find(rom) != names_.end(); }
    // Marks or unmarks the game; false when the name could not be kept in the file (see isValidName).
    bool set(std::string_view rom, bool favourite);
    // Marks an unmarked game, unmarks a marked one; returns whether it is marked now.
    bool toggle(std::string_view rom);

    size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    const std::set<std::string, std::less<>>& names() const { return names_; }

    static bool isValidName(std::string_view rom);

    bool operator==(const Favourites&) const = default;

private:
    std::set<std::string, std::less<>> names_;
};

// What loading the favourites file found.
struct FavouritesFile {
    // A bigger file is refused whole rather than read in part: a list of every game ever made is
    // a few megabytes.
    static constexpr size_t kMaxBytes = size_t(64) << 20;

    Favourites favourites;
    int badLines = 0;    // lines naming no game, kept as they are (blank lines are not counted)
    bool found = false;  // the file exists
    // Why an existing file could not be read, naming it; empty when it was read. The caller must
    // then not save over it, or the user's list would be lost.
    std::string problem;
    // The file's bytes as read (a byte-order mark included): a change is made to them.
    std::string text;
};

// The favourites file: beside the table, in the folder of the user's files.
std::string FavouritesPath(const AppContext& ctx);

// Reads the file; a missing file gives no favourites and no problem. Never throws for damage.
FavouritesFile LoadFavourites(const std::string& path);

// The text of a favourites file with one game marked (a line of its own added at the end, unless
// a line names it already) or unmarked (every line naming it taken out). Every other line stays
// as it is.
std::string FavouritesTextWith(std::string_view text, std::string_view rom, bool favourite);

// Marks or unmarks one game in the file as it is on disk at this moment, so that names added by
// hand meanwhile are kept with the lines naming no game, and writes it through a temporary file
// renamed over it. Returns the file as now written. Throws Error naming the file when it cannot
// be read (nothing is written then), when the name cannot be kept in it, or ("Unable to write to "
// + path) when the system refuses the write; the old file then stays whole.
FavouritesFile SaveFavourite(const std::string& path, std::string_view rom, bool favourite);

} // namespace zarn
