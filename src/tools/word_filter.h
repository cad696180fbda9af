#pragma once

#include "table/game_table.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// The words of a text, each case-folded: runs of letters and digits, split at anything else, so
// "Ms. Pac-Man" gives "MS", "PAC", "MAN". Bytes are read as UTF-8, or as Latin-1 when they are
// not valid UTF-8 (as the grid shows them); the words come back as UTF-8.
std::vector<std::string> FoldedWords(std::string_view bytes);

// What the user typed into the filter box, split into case-folded words. It matches a game when
// every word is the start of some word of the game's searched cells. Text without any letter or
// digit has no words and matches every game.
class WordQuery {
public:
    WordQuery() = default;
    explicit WordQuery(std::string_view typed);

    bool empty() const { return words_.empty(); }
    const std::vector<std::string>& words() const { return words_; }
    // Whether this query can only narrow what `other` matched: each of other's words is the start
    // of one of ours (a key typed at the end of the box does this).
    bool narrows(const WordQuery& other) const;

private:
    std::vector<std::string> words_;
    // Each word after a blank, the form looked for in the index.
    std::vector<std::string> needles_;
    friend class WordIndex;
};

// The words of ROM, Description, Manufacturer and Year of every table row, folded and laid out
// once per change of the table, so that a keystroke costs one pass over a few megabytes.
class WordIndex {
public:
    WordIndex() = default;
    explicit WordIndex(const GameTable& table) { build(table); }

    // Rebuilds the index for the table as it is now (rows keep their numbers until the next build).
    void build(const GameTable& table);
    // The same a row at a time, for a caller that passes over the rows anyway: clear, then add
    // rows 0, 1, 2, ... in order.
    void clear();
    void addRow(const GameTable& table, int row);
    // Table rows the index covers: the table's row count when it was built.
    int rowCount() const { return start_.empty() ? 0 : static_cast<int>(start_.size()) - 1; }

    // Whether every word of the query starts a word of the row; false for the header row and rows
    // outside the index.
    bool matches(int tableRow, const WordQuery& query) const;
    // The row's words, each after a blank (for tests and diagnostics).
    std::string_view rowWords(int tableRow) const;

private:
    std::string text_;
    std::vector<size_t> start_;       // row r's words are text_[start_[r], start_[r + 1])
};

} // namespace zarn
