#include "tools/word_filter.h"

#include "tools/text_chars.h"

#include <algorithm>
#include <array>
#include <cwctype>

namespace zarn {

namespace {

// Only the start of a cell is indexed: titles and makers are short, and a damaged cell of a
// megabyte must not cost its size again in the index.
constexpr size_t kIndexedBytesPerCell = 4096;

constexpr bool isAsciiAlnum(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Letters and digits. Latin-1 is decided here (the C library may know only ASCII); beyond it the
// library is asked, and without a locale that knows the character, everything outside the common
// punctuation and symbol blocks counts as a letter, so foreign titles still split at blanks.
bool isWordChar(char32_t c) {
    if (c < 0x80)
        return isAsciiAlnum(c);
    if (c < 0x100)
        return c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA ||
               (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    if (std::iswalnum(static_cast<std::wint_t>(c)))
        return true;
    const bool punctuationOrSymbol = (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
                                     (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF0F) ||
                                     (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
                                     (c >= 0xFF5B && c <= 0xFF65);
    return !punctuationOrSymbol && !std::iswspace(static_cast<std::wint_t>(c));
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// For each byte: its upper case when it is an ASCII letter or digit, 0 for other ASCII, and
// kNotAscii for the bytes of other characters.
constexpr char kNotAscii = 1;
constexpr auto kAsciiWordChar = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        if (c >= 0x80)
            table[c] = kNotAscii;
        else if (isAsciiAlnum(static_cast<char32_t>(c)))
            table[c] = static_cast<char>((c >= 'a' && c <= 'z') ? c - 0x20 : c);
    }
    return table;
}();

// Appends each word of the bytes to out, each after a blank.
void appendWords(std::string_view bytes, std::string& out) {
    bytes = bytes.substr(0, kIndexedBytesPerCell);
    // Nearly every cell is ASCII and needs no decoding; the first other byte sends the cell the
    // general way, from its start.
    const size_t mark = out.size();
    bool inWord = false;
    bool ascii = true;
    for (char b : bytes) {
        const char folded = kAsciiWordChar[static_cast<unsigned char>(b)];
        if (folded == kNotAscii) {
            ascii = false;
            break;
        }
        if (folded != 0 && !inWord)
            out.push_back(' ');
        if (folded != 0)
            out.push_back(folded);
        inWord = folded != 0;
    }
    if (ascii)
        return;
    out.resize(mark);
    inWord = false;
    for (char32_t c : CellCharacters(bytes)) {
        const bool word = isWordChar(c);
        if (word && !inWord)
            out.push_back(' ');
        if (word)
            appendUtf8(out, UpperChar(c));
        inWord = word;
    }
}

} // namespace

std::vector<std::string> FoldedWords(std::string_view bytes) {
    std::string spaced;
    appendWords(bytes, spaced);
    std::vector<std::string> words;
    size_t at = 0;
    while (at < spaced.size()) {
        const size_t next = spaced.find(' ', at + 1);
        const size_t end = next == std::string::npos ? spaced.size() : next;
        words.emplace_back(spaced.substr(at + 1, end - at - 1));
        at = end;
    }
    return words;
}

WordQuery::WordQuery(std::string_view typed) {
    for (std::string& word : FoldedWords(typed)) {
        needles_.push_back(' ' + word);
        words_.push_back(std::move(word));
    }
}

bool WordQuery::narrows(const WordQuery& other) const {
    return std::all_of(other.words_.begin(), other.words_.end(), [&](const std::string& earlier) {
        return std::any_of(words_.begin(), words_.end(),
                           [&](const std::string& word) { return word.starts_with(earlier); });
    });
}

void WordIndex::build(const GameTable& table) {
    clear();
    start_.reserve(static_cast<size_t>(table.rowCount()) + 1);
    for (int row = 0; row < table.rowCount(); ++row)
        addRow(table, row);
}

void WordIndex::clear() {
    text_.clear();
    start_.assign(1, 0);
}

void WordIndex::addRow(const GameTable& table, int row) {
    static const int columns[] = {ColumnIndex("ROM"), ColumnIndex("Description"), ColumnIndex("Manufacturer"),
                                  ColumnIndex("Year")};
    // Row 0 holds the headers, not a game: it gets no words.
    if (row > 0) {
        for (int column : columns) {
            if (column >= 0 && column < table.columnCount())
                appendWords(table.cell(column, row), text_);
        }
    }
    start_.push_back(text_.size());
}

std::string_view WordIndex::rowWords(int tableRow) const {
    if (tableRow < 0 || tableRow >= rowCount())
        return {};
    return std::string_view(text_).substr(start_[tableRow], start_[tableRow + 1] - start_[tableRow]);
}

bool WordIndex::matches(int tableRow, const WordQuery& query) const {
    if (tableRow < 1 || tableRow >= rowCount())
        return false;
    const std::string_view words = rowWords(tableRow);
    return std::all_of(query.needles_.begin(), query.needles_.end(),
                       [&](const std::string& needle) { return words.find(needle) != std::string_view::npos; });
}

} // namespace zarn
