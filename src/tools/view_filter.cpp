/*
 * Lays out per-row state for a game table once so view filters can be tested over and over without
 * rereading cells. setTable makes one pass over the rows. It records each game row's ROM text,
 * availability from the Status cell, whether its Clone Of cell is filled, a numbered category key
 * and its searchable words. setFlags and setFavourites later fold catalogue flags and favourites
 * into the same per-row bit mask. A Test built from ViewFilters turns the options into required
 * and forbidden bits plus player, category and word checks, which passingRows applies to every row
 * or to given candidates. RankMatches orders result rows by how closely ROM name or description
 * words match the typed text. categoryChoices and playerChoices give what the lists offer.
 */
#include "tools/view_filter.h"

#include "catalogue/machine_facts.h"
#include "core/blanks.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace zarn {

namespace {

// Case is folded for A to Z only: "GOOD" equals "good", but any other byte must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c; };
               return lower(x) == lower(y);
           });
}

constexpr std::string_view kSubSeparator = " / ";

// The key of a category cell: a view of the cell itself unless a marker has to be left out, when
// it is made in scratch.
std::string_view categoryKeyOf(std::string_view cell, std::string& scratch) {
    constexpr std::string_view marker = "* Mature *";
    cell = TrimBlanks(cell);
    // Most cells need no copy and return a view of the trimmed cell. A cell holding the marker is
    // copied, loses every occurrence and is trimmed again: "Shooter * Mature *" gives "Shooter".
    if (cell.find(marker) == std::string_view::npos)
        return cell;
    scratch.assign(cell);
    for (size_t at = scratch.find(marker); at != std::string::npos; at = scratch.find(marker))
        scratch.erase(at, marker.size());
    // The returned view points into scratch, so it holds only until scratch is next changed.
    return TrimBlanks(scratch);
}

// Lets the map of categories be asked with a view of a cell, without making a string per row.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Numbers the distinct category keys of a table in the order they are met.
class CategoryNumbers {
public:
    // Empties the caller's list first, then appends each new key, so keys[n] is always the key
    // numbered n.
    explicit CategoryNumbers(std::vector<std::string>& keys) : keys_(keys) { keys_.clear(); }

    // The number of the cell's key, or -1 for a cell without one.
    int of(std::string_view cell) {
        const std::string_view key = categoryKeyOf(cell, scratch_);
        if (key.empty())
            return -1;
        auto it = ids_.find(key);
        if (it == ids_.end()) {
            // The map stores its own copy of the key, and keys_ gets a copy of that. A view into
            // scratch_ is only used for the lookup.
            it = ids_.emplace(std::string(key), static_cast<int>(keys_.size())).first;
            keys_.push_back(it->first);
        }
        return it->second;
    }

private:
    std::vector<std::string>& keys_;
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> ids_;
    std::string scratch_;
};

} // namespace

DriverStatus DriverStatusFrom(std::string_view text) {
    if (equalsNoCase(text, "good"))
        return DriverStatus::Good;
    if (equalsNoCase(text, "imperfect"))
        return DriverStatus::Imperfect;
    if (equalsNoCase(text, "preliminary"))
        return DriverStatus::Preliminary;
    return DriverStatus::Unknown;
}

MachineFlagMap ViewFlagsOf(const std::vector<MachineFlags>& machines) {
    MachineFlagMap flags;
    flags.reserve(machines.size());
    for (const MachineFlags& m : machines) {
        MachineViewFlags f;
        f.isClone = !m.cloneOf.empty();
        f.isMechanical = m.isMechanical;
        // A machine that is not runnable is counted with BIOS and devices.
        f.isBiosOrDevice = m.isBios || m.isDevice || !m.runnable;
        f.driver = DriverStatusFrom(m.driverStatus);
        f.players = m.players;
        flags.emplace(m.name, f);
    }
    return flags;
}

bool FiltersNarrow(const ViewFilters& f) {
    // Text counts only when WordQuery draws words from it, so text yielding no query words does
    // not narrow.
    return f.availableOnly || f.workingOnly || f.hideClones || f.hideMechanical || f.hideBiosAndDevices ||
           f.favouritesOnly || !f.category.empty() || f.players > 0 || !WordQuery(f.text).empty();
}

std::string GameCountText(const ViewFilters& filters, int shown, int games) {
    // Example: 120 shown of 5000 under a filter gives "120 of 5000 games"; with none narrowing it
    // is "5000 games", and shown is unused.
    if (FiltersNarrow(filters))
        return std::to_string(shown) + " of " + std::to_string(games) + " games";
    return std::to_string(games) + " games";
}

std::string CategoryKey(std::string_view cell) {
    std::string scratch;
    return std::string(categoryKeyOf(cell, scratch));
}

void ViewFilter::setTable(const GameTable& table) {
    const int romColumn = ColumnIndex("ROM");
    const int statusColumn = ColumnIndex("Status");
    const int cloneColumn = ColumnIndex("Clone Of");
    const int categoryColumn = ColumnIndex("Category");
    // A column that is missing (index -1 or past the table) reads as empty. Without a ROM column
    // no row counts as a game.
    const auto cellOf = [&](int column, int row) -> std::string_view {
        return column >= 0 && column < table.columnCount() ? std::string_view(table.cell(column, row))
                                                           : std::string_view();
    };
    const size_t rows = static_cast<size_t>(table.rowCount());
    roms_.assign(rows, {});
    cloneOfCell_.assign(rows, false);
    bits_.assign(rows, 0);
    // Every row starts uncategorised (-1) with no bits; row 0 keeps these, since the loop starts
    // at row 1.
    category_.assign(rows, -1);
    CategoryNumbers categories(categories_);
    anyStatusKnown_ = false;
    gameCount_ = 0;
    // One pass over the rows: the table is large and its cells are spread over memory.
    words_.clear();
    // words_ is given row 0 too, so its rows stay numbered like the table's.
    words_.addRow(table, 0);
    for (int row = 1; row < table.rowCount(); ++row) {
        words_.addRow(table, row);
        const std::string_view rom = cellOf(romColumn, row);
        // Rows without a ROM name are not games. They keep zero bits and fail every Test, which
        // requires HasRom.
        if (rom.empty())
            continue;
        ++gameCount_;
        roms_[row] = rom;
        bits_[row] = HasRom;
        const int status = StatusIconFor(cellOf(statusColumn, row));
        anyStatusKnown_ = anyStatusKnown_ || status != kNoIcon;
        // Only these two status icons make a row Available.
        if (status == StatusGood || status == StatusBestAvailable)
            bits_[row] |= Available;
        cloneOfCell_[row] = !cellOf(cloneColumn, row).empty();
        category_[row] = categories.of(cellOf(categoryColumn, row));
    }
    // bits_ was just reset, so flags and favourites are laid out again on the new rows.
    layOutFlags();
    layOutFavourites();
}

void ViewFilter::setFlags(MachineFlagMap flags) {
    flags_ = std::move(flags);
    // No machines means no catalogue to filter by.
    hasFlags_ = !flags_.empty();
    layOutFlags();
}

void ViewFilter::setFavourites(const Favourites& favourites) {
    favourites_ = favourites;
    layOutFavourites();
}

void ViewFilter::setFavourite(int tableRow, bool favourite) {
    // Row 0, rows past the table and rows without a ROM are ignored.
    if (tableRow < 1 || tableRow >= static_cast<int>(bits_.size()) || roms_[tableRow].empty())
        return;
    favourites_.set(roms_[tableRow], favourite);
    if (favourite)
        bits_[tableRow] |= Favourite;
    else
        bits_[tableRow] &= static_cast<std::uint8_t>(~Favourite);
}

void ViewFilter::layOutFlags() {
    // Only the catalogue bits are cleared and rebuilt; HasRom, Available and Favourite are kept.
    constexpr auto flagBits = static_cast<std::uint8_t>(Clone | Mechanical | BiosOrDevice | Working);
    players_.assign(bits_.size(), -1);
    for (size_t row = 0; row < bits_.size(); ++row) {
        std::uint8_t& bits = bits_[row];
        bits &= static_cast<std::uint8_t>(~flagBits);
        if (!(bits & HasRom))
            continue;
        // With no catalogue the lookup is skipped. A ROM missing from the catalogue is treated the
        // same: no Working, Mechanical or BiosOrDevice, and players -1.
        const auto it = hasFlags_ ? flags_.find(roms_[row]) : flags_.end();
        if (it == flags_.end()) {
            // Without the catalogue's word, the table's own "Clone Of" still tells a clone.
            if (cloneOfCell_[row])
                bits |= Clone;
            continue;
        }
        const MachineViewFlags& f = it->second;
        if (f.isClone)
            bits |= Clone;
        if (f.isMechanical)
            bits |= Mechanical;
        if (f.isBiosOrDevice)
            bits |= BiosOrDevice;
        if (f.driver == DriverStatus::Good || f.driver == DriverStatus::Imperfect)
            bits |= Working;
        // Clamped into the int8 range: 200 players stores 127, and anything below -1 stores -1.
        players_[row] = static_cast<std::int8_t>(std::clamp(f.players, -1, 127));
    }
}

void ViewFilter::layOutFavourites() {
    for (size_t row = 0; row < bits_.size(); ++row) {
        // Every row is set or cleared, so a favourite removed from the list loses its bit.
        if ((bits_[row] & HasRom) && favourites_.contains(roms_[row]))
            bits_[row] |= Favourite;
        else
            bits_[row] &= static_cast<std::uint8_t>(~Favourite);
    }
}

// The filters turned into what one row is tested against.
class ViewFilter::Test {
public:
    Test(const ViewFilter& v, const ViewFilters& f) : v_(v), query_(f.text), players_(f.players) {
        require_ = HasRom;
        if (f.availableOnly)
            require_ |= Available;
        if (f.workingOnly)
            require_ |= Working;
        if (f.favouritesOnly)
            require_ |= Favourite;
        if (f.hideClones)
            forbid_ |= Clone;
        if (f.hideMechanical)
            forbid_ |= Mechanical;
        if (f.hideBiosAndDevices)
            forbid_ |= BiosOrDevice;
        byCategory_ = !f.category.empty();
        if (byCategory_) {
            // The choice goes through CategoryKey so a marker in it still matches the stored keys.
            // A main category also takes its sub-categories: "Shooter" selects "Shooter" and
            // "Shooter / Flying" but not "Shooter2".
            const std::string choice = CategoryKey(f.category);
            const std::string mainOf = choice + std::string(kSubSeparator);
            categoryChosen_.resize(v.categories_.size());
            for (size_t i = 0; i < v.categories_.size(); ++i)
                categoryChosen_[i] = v.categories_[i] == choice || v.categories_[i].starts_with(mainOf);
        }
    }

    bool passes(size_t row) const {
        const std::uint8_t bits = v_.bits_[row];
        // One mask test covers every on/off option. For example, favouritesOnly with hideClones
        // needs HasRom and Favourite set and Clone clear.
        if ((bits & require_) != require_ || (bits & forbid_) != 0)
            return false;
        // 0 means any count. Otherwise the catalogue's count must match exactly, so rows without
        // one (-1) fail.
        if (players_ > 0 && v_.players_[row] != players_)
            return false;
        // An uncategorised row (-1) never passes a category filter.
        if (byCategory_ && (v_.category_[row] < 0 || !categoryChosen_[static_cast<size_t>(v_.category_[row])]))
            return false;
        // Word matching comes last, as it is the costliest check.
        return query_.empty() || v_.words_.matches(static_cast<int>(row), query_);
    }

private:
    const ViewFilter& v_;
    WordQuery query_;
    int players_;
    std::uint8_t require_ = 0;
    std::uint8_t forbid_ = 0;
    bool byCategory_ = false;
    std::vector<bool> categoryChosen_;
};

std::vector<int> ViewFilter::passingRows(const ViewFilters& filters) const {
    const Test test(*this, filters);
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(gameCount_));
    // Starts at row 1, so row 0 is never returned.
    for (size_t row = 1; row < bits_.size(); ++row) {
        if (test.passes(row))
            rows.push_back(static_cast<int>(row));
    }
    return rows;
}

std::vector<int> ViewFilter::passingRows(const ViewFilters& filters, const std::vector<int>& candidates) const {
    const Test test(*this, filters);
    std::vector<int> rows;
    rows.reserve(candidates.size());
    for (int row : candidates) {
        // Candidates of 0 or past the table are dropped; the rest keep their given order.
        if (row >= 1 && static_cast<size_t>(row) < bits_.size() && test.passes(static_cast<size_t>(row)))
            rows.push_back(row);
    }
    return rows;
}

namespace {

// 0 when words are the query's words, 1 when they start with them (the last one typed may be
// the start of a word), 2 otherwise.
int matchRank(const std::vector<std::string>& words, const std::vector<std::string>& query) {
    // With query ["street","fi"]: ["street","fi"] ranks 0, and ["street","fighter"] or
    // ["street","fi","ii"] rank 1. ["super","street","fighter"] ranks 2, since the query must
    // start at the first word.
    if (words.size() < query.size())
        return 2;
    for (size_t i = 0; i + 1 < query.size(); ++i) {
        if (words[i] != query[i])
            return 2;
    }
    const std::string& last = words[query.size() - 1];
    if (!last.starts_with(query.back()))
        return 2;
    return words.size() == query.size() && last.size() == query.back().size() ? 0 : 1;
}

// Whether the text's first letter or digit may fold to the query's first byte: a cheap test that
// spares folding the words of most rows. Anything beyond ASCII is left to the full test.
bool mayStartWith(std::string_view text, char folded) {
    // Skips spaces and punctuation up to the first ASCII letter or digit and compares it
    // upper-cased with folded. A non-ASCII byte first, or a non-ASCII folded, sends the row to the
    // full test.
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || static_cast<unsigned char>(folded) >= 0x80)
            return true;
        if (std::isalnum(u))
            return std::toupper(u) == static_cast<unsigned char>(folded);
    }
    // Text with no letter or digit cannot match.
    return false;
}

} // namespace

void RankMatches(std::vector<int>& rows, const GameTable& table, std::string_view typed) {
    const WordQuery query(typed);
    if (query.empty())
        return;
    const int rom = ColumnIndex("ROM"), title = ColumnIndex("Description");
    std::vector<std::pair<int, int>> ranked; // (rank, table row)
    ranked.reserve(rows.size());
    for (int row : rows) {
        // Rows outside the table keep rank 2.
        int rank = 2;
        if (row > 0 && row < table.rowCount()) {
            const char first = query.words().front().front();
            const std::string& romText = table.cell(rom, row);
            const std::string& titleText = table.cell(title, row);
            if (mayStartWith(romText, first))
                rank = matchRank(FoldedWords(romText), query.words());
            // The description is read only when the ROM name is not an exact match; the better of
            // the two ranks wins.
            if (rank > 0 && mayStartWith(titleText, first))
                rank = std::min(rank, matchRank(FoldedWords(titleText), query.words()));
        }
        ranked.emplace_back(rank, row);
    }
    // Pairs sort by rank, then by table row, so rows of equal rank end up in table order, not in
    // their earlier order.
    std::sort(ranked.begin(), ranked.end());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = ranked[i].second;
}

std::vector<std::string> ViewFilter::categoryChoices() const {
    std::set<std::string> choices;
    for (const std::string& category : categories_) {
        choices.insert(category);
        const size_t sub = category.find(kSubSeparator);
        // "Shooter / Flying" offers itself and "Shooter". sub > 0 skips a key that starts with the
        // separator, and the set sorts the choices and drops duplicates.
        if (sub != std::string::npos && sub > 0)
            choices.insert(category.substr(0, sub));
    }
    return {choices.begin(), choices.end()};
}

std::vector<int> ViewFilter::playerChoices() const {
    std::set<int> counts;
    for (size_t row = 0; row < players_.size(); ++row) {
        // Counts come only from game rows with a positive count; the set returns them sorted
        // upward without repeats.
        if ((bits_[row] & HasRom) && players_[row] > 0)
            counts.insert(players_[row]);
    }
    return {counts.begin(), counts.end()};
}

} // namespace zarn
