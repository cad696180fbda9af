#pragma once

#include "settings/favourites.h"
#include "settings/view_settings.h"
#include "table/game_table.h"
#include "tools/word_filter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zarn {

// MAME's word on how well a driver works.
enum class DriverStatus : std::uint8_t { Unknown, Good, Imperfect, Preliminary };

// "good", "imperfect" or "preliminary" (any letter case); anything else is Unknown.
DriverStatus DriverStatusFrom(std::string_view text);

// What the View filters need to know of one machine beyond the table's columns. The machine
// catalogue supplies these; without it there are none, and the filters that need them are off.
struct MachineViewFlags {
    bool isClone = false;
    bool isMechanical = false;
    bool isBiosOrDevice = false;
    DriverStatus driver = DriverStatus::Unknown;
    int players = -1; // -1: MAME does not say
};

// The flags of every machine, by ROM name.
using MachineFlagMap = std::unordered_map<std::string, MachineViewFlags>;

struct MachineFlags;
// The flags as the catalogue reads them for all machines at once. A machine MAME cannot run on its
// own counts with the BIOS sets and devices.
MachineFlagMap ViewFlagsOf(const std::vector<MachineFlags>& machines);

// The tooltip of a filter that waits for the machine catalogue.
inline constexpr const char* kNeedsCatalogueText =
    "Needs the machine list: use Game Data > Read GameInfo from mame first";

// Whether the filters narrow the table at all (a filter text without a letter or digit does not).
bool FiltersNarrow(const ViewFilters& filters);

// The status bar's count: "N of M games" while the filters narrow the table, "M games" otherwise.
std::string GameCountText(const ViewFilters& filters, int shown, int games);

// The Category cell as the Category list offers it: blanks trimmed and a "* Mature *" marker left
// out, so that a mature game sits in the category of its kind.
std::string CategoryKey(std::string_view cell);

// Puts the rows that best answer the typed text first, for the user looking for one game: those
// whose set name or title is the text (in its words, any case), then those whose set name or
// title starts with it, then the rest; each group in table order. Without a text, rows stay as
// they are.
void RankMatches(std::vector<int>& rows, const GameTable& table, std::string_view typed);

// Applies the filters to the game table. What the filters test of each row is laid out once per
// change of the table (or of the flags or favourites), so that applying them, as on every key
// typed into the filter box, is one pass over small arrays. The rows passing keep the table's
// order; a row without a ROM name (such as the empty row an import leaves) never passes.
class ViewFilter {
public:
    // Lays out the rows of the table as it is now; the flags and favourites given before are laid
    // out again for the new row order. Call after every change of rows or of the searched cells
    // (import, load, sort, ROM check, catver.ini).
    void setTable(const GameTable& table);
    void setFlags(MachineFlagMap flags);
    void setFavourites(const Favourites& favourites);
    // One game marked or unmarked, without a pass over the table.
    void setFavourite(int tableRow, bool favourite);

    bool isFavourite(std::string_view rom) const { return favourites_.contains(rom); }
    const Favourites& favourites() const { return favourites_; }

    // Whether flags were given (the catalogue is there).
    bool hasFlags() const { return hasFlags_; }
    // Whether any game has a ROM status (a ROM check has run).
    bool anyStatusKnown() const { return anyStatusKnown_; }
    // Table rows holding a game (a ROM name).
    int gameCount() const { return gameCount_; }

    // Table rows that pass every filter, in table order.
    std::vector<int> passingRows(const ViewFilters& filters) const;
    // The same, looking only at the candidate rows (in table order): when a key only narrows the
    // filter text, the rows of the previous text are enough.
    std::vector<int> passingRows(const ViewFilters& filters, const std::vector<int>& candidates) const;

    // The choices of the Category list: every main category (the text before " / ") and every full
    // category of the table, sorted. Choosing a main category shows its sub-categories too.
    std::vector<std::string> categoryChoices() const;
    // The player counts the flags of the table's games name, ascending.
    std::vector<int> playerChoices() const;

private:
    enum Bit : std::uint8_t {
        HasRom = 1,
        Available = 2,
        Clone = 4,
        Mechanical = 8,
        BiosOrDevice = 16,
        Working = 32,
        Favourite = 64,
    };

    class Test;
    void layOutFlags();
    void layOutFavourites();

    std::vector<std::string> roms_;
    std::vector<bool> cloneOfCell_; // the "Clone Of" cell is not empty (clones without flags)
    std::vector<std::uint8_t> bits_;
    std::vector<std::int8_t> players_;
    std::vector<int> category_; // index into categories_, -1 for none
    std::vector<std::string> categories_;
    WordIndex words_;
    MachineFlagMap flags_;
    Favourites favourites_;
    bool hasFlags_ = false;
    bool anyStatusKnown_ = false;
    int gameCount_ = 0;
};

} // namespace zarn
