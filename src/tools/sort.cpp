/*
 * Sorts the game table's rows from row 1 on by several columns, and reads cells as numbers or
 * dates for that. UpdateSortKeys turns a header click into the key list. SortTable prepares each
 * cell of each key column once with makeKey, which gives a rank (empty or number, date, text) and
 * either a numeric value or an eight-byte prefix for text. It then sorts row indices with
 * compareKeys and moves the rows into the new order. ClassifyCell, CellNumber and CellDate follow
 * the SortLocale's decimal separator and date order.
 */
#include "tools/sort.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>

namespace zarn {

void UpdateSortKeys(SortKeyList& keys, int column, bool shift) {
    auto it = std::find_if(keys.begin(), keys.end(), [&](const SortKey& k) { return k.column == column; });
    // Shift-click appends the column as a new ascending last key, or flips the direction of a key
    // already in the list.
    if (shift) {
        if (it == keys.end())
            keys.push_back({column, false});
        else
            it->descending = !it->descending;
        return;
    }
    // A plain click on the only key flips it; any other plain click makes the column the sole
    // ascending key. Keys [(2,asc)] and a plain click on 5 give [(5,asc)]; a second click gives
    // [(5,desc)].
    if (keys.size() == 1 && it != keys.end()) {
        it->descending = !it->descending;
        return;
    }
    keys.assign(1, SortKey{column, false});
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool looksLikeNumber(std::string_view s, char separator) {
    if (s.empty())
        return false;
    // One leading minus, at most one separator and at least one digit: "-" and "." fail, "-.5" and
    // "5." pass (with '.' as separator).
    size_t i = s[0] == '-' ? 1 : 0;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            digit = true;
        } else if (s[i] == separator && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

bool looksLikeDate(std::string_view s) {
    // Only the start is checked, a slash at index 1 or 2 between digits ("1/2", "12/3"), so
    // CellDate may still fail on the rest and give 0.
    for (size_t p : {size_t(1), size_t(2)}) {
        if (p + 1 < s.size() && s[p] == '/' && isDigit(s[p - 1]) && isDigit(s[p + 1]))
            return true;
    }
    return false;
}

// Reads a run of digits; false when there is none or it is absurdly long.
bool readNumber(std::string_view s, size_t& i, int& value) {
    const size_t start = i;
    value = 0;
    while (i < s.size() && isDigit(s[i])) {
        // At most six digits are read; a seventh fails, which keeps value below 1000000 and clear
        // of int overflow.
        if (i - start >= 6)
            return false;
        value = value * 10 + (s[i] - '0');
        ++i;
    }
    return i > start;
}

// Days from 1899-12-30 to the civil date (proleptic Gregorian).
long long daysFromCivil(int y, int m, int d) {
    // Months are counted from March, so February's leap day falls at the end of a year and January
    // and February belong to the year before. Trace of 1899-12-30: era 4, yoe 299, doy 304, doe
    // 109511, and 584388 + 109511 - 719468 + 25569 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569; // 1970-01-01 is day 25569
}

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 1900 has 28 February days, 2000 has 29. Callers check m is 1 to 12 before
    // this indexes days.
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return days[m - 1];
}

// A prepared cell of one key column. Rank orders the kinds against each other.
struct Key {
    int rank;        // 0 empty or number, 1 date, 2 text
    double value;    // number or date
    uint64_t prefix; // a text's first eight bytes, big-endian, zero-padded: orders like the text
    std::string_view text;
};

uint64_t prefixOf(std::string_view text) {
    uint64_t p = 0;
    // "AB" gives 0x4142000000000000; the zero padding puts a shorter text below a longer one that
    // starts with it.
    for (size_t i = 0; i < 8; ++i)
        p = (p << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return p;
}

// Columns whose texts carry a value that the per-cell rules would read as text.
enum class ValueColumn { None, Size, Year };

ValueColumn valueColumnOf(int column) {
    if (column == ColumnIndex("RomSize"))
        return ValueColumn::Size;
    if (column == ColumnIndex("Year"))
        return ValueColumn::Year;
    return ValueColumn::None;
}

// "35.36Kb" (or with a comma, as a user's locale may print it) as kilobytes; nullopt when the
// text is no such size.
std::optional<double> sizeValue(std::string_view cell) {
    size_t digits = 0;
    // Digits, points and commas up to the first other character form the number, and the rest must
    // be a unit, in any case: "1,5MB" gives 1.5 x 1000 = 1500.
    while (digits < cell.size() && (isDigit(cell[digits]) || cell[digits] == '.' || cell[digits] == ','))
        ++digits;
    std::string number(cell.substr(0, digits));
    std::replace(number.begin(), number.end(), ',', '.');
    std::string unit(cell.substr(digits));
    std::transform(unit.begin(), unit.end(), unit.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    double scale = 0.0;
    if (unit == "b")
        scale = 0.001;
    else if (unit == "kb")
        scale = 1.0;
    else if (unit == "mb")
        scale = 1000.0;
    else if (unit == "gb")
        scale = 1000.0 * 1000.0;
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // An unknown unit, no digits, or text from_chars leaves unread ("1.2.3" stops at the second
    // point) gives nullopt, and the cell falls back to the general rules.
    if (scale == 0.0 || number.empty() || result.ec != std::errc() || result.ptr != number.data() + number.size())
        return std::nullopt;
    return value * scale;
}

// A year as MAME gives it: "1981", or with unknown digits "198?" and "19??", which sort after
// every year they might stand for.
std::optional<double> yearValue(std::string_view cell) {
    if (cell.size() != 4 || !isDigit(cell[0]))
        return std::nullopt;
    double value = 0.0;
    bool unknown = false;
    for (char c : cell) {
        if (c == '?')
            unknown = true;
        else if (!isDigit(c) || unknown)
            return std::nullopt;
        value = value * 10 + (c == '?' ? 9 : c - '0');
    }
    return unknown ? value + 0.5 : value;
}

Key makeKey(std::string_view cell, const SortLocale& locale, ValueColumn column = ValueColumn::None) {
    if (cell.empty())
        return {0, 0.0, 0, cell};
    // Size and year readings come first; a cell they reject is classified like a cell of any other
    // column.
    const std::optional<double> value = column == ValueColumn::Size   ? sizeValue(cell)
                                        : column == ValueColumn::Year ? yearValue(cell)
                                                                      : std::nullopt;
    if (value)
        return {0, *value, 0, cell};
    switch (ClassifyCell(cell, locale)) {
    case CellKind::Number:
        return {0, CellNumber(cell, locale), 0, cell};
    case CellKind::Date:
        return {1, CellDate(cell, locale), 0, cell};
    case CellKind::Text:
        break;
    }
    return {2, 0.0, prefixOf(cell), cell};
}

int compareKeys(const Key& a, const Key& b) {
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.rank == 2) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix ? -1 : 1;
        // Equal prefixes and equal lengths of at most eight mean every byte is in the prefix, so
        // the texts are equal without a full compare.
        if (a.text.size() <= 8 && b.text.size() <= 8 && a.text.size() == b.text.size())
            return 0;
        const int c = a.text.compare(b.text);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (a.value != b.value)
        return a.value < b.value ? -1 : 1;
    // An empty cell counts as 0; among equal values it goes first so the order stays total.
    const bool ea = a.text.empty(), eb = b.text.empty();
    return ea == eb ? 0 : (ea ? -1 : 1);
}

} // namespace

CellKind ClassifyCell(std::string_view cell, const SortLocale& locale) {
    if (looksLikeNumber(cell, locale.decimalSeparator))
        return CellKind::Number;
    if (looksLikeDate(cell))
        return CellKind::Date;
    return CellKind::Text;
}

double CellNumber(std::string_view cell, const SortLocale& locale) {
    if (!looksLikeNumber(cell, locale.decimalSeparator))
        return 0.0;
    std::string text(cell);
    std::replace(text.begin(), text.end(), locale.decimalSeparator, '.');
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text from_chars cannot read, or an infinite value, counts as 0.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

double CellDate(std::string_view cell, const SortLocale& locale) {
    size_t i = 0;
    int parts[3];
    // Three numbers joined by single slashes: "31/12/1999" with DayMonthYear gives d 31, m 12, y
    // 1999.
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (i >= cell.size() || cell[i] != '/')
                return 0.0;
            ++i;
        }
        if (!readNumber(cell, i, parts[k]))
            return 0.0;
    }
    int y, m, d;
    switch (locale.dateOrder) {
    case SortLocale::DateOrder::DayMonthYear:
        d = parts[0], m = parts[1], y = parts[2];
        break;
    case SortLocale::DateOrder::MonthDayYear:
        m = parts[0], d = parts[1], y = parts[2];
        break;
    // Any other date order reads year, month, day.
    default:
        y = parts[0], m = parts[1], d = parts[2];
        break;
    }
    if (y < 100)
        y += y < 50 ? 2000 : 1900;
    // An impossible date such as 31/2 gives 0, which is day 1899-12-30 and still ranks as a date.
    if (m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m))
        return 0.0;
    double value = static_cast<double>(daysFromCivil(y, m, d));
    // An optional time of day: blanks, then h:mm or h:mm:ss.
    while (i < cell.size() && cell[i] == ' ')
        ++i;
    if (i < cell.size()) {
        int h = 0, mi = 0, s = 0;
        if (!readNumber(cell, i, h) || i >= cell.size() || cell[i] != ':')
            return 0.0;
        ++i;
        if (!readNumber(cell, i, mi))
            return 0.0;
        if (i < cell.size() && cell[i] == ':') {
            ++i;
            if (!readNumber(cell, i, s))
                return 0.0;
        }
        while (i < cell.size() && cell[i] == ' ')
            ++i;
        const std::string_view rest = cell.substr(i);
        // The suffix must be exactly AM or PM after blanks: "1:05 PM" is 13:05 and "12:30 AM" is
        // 0:30.
        if (rest == "PM" || rest == "pm") {
            if (h < 12)
                h += 12;
        } else if (rest == "AM" || rest == "am") {
            if (h == 12)
                h = 0;
        } else if (!rest.empty()) {
            return 0.0;
        }
        if (h > 23 || mi > 59 || s > 59)
            return 0.0;
        // The time is a fraction of a day: 6:00 adds 21600 / 86400 = 0.25.
        value += (h * 3600 + mi * 60 + s) / 86400.0;
    }
    return value;
}

void SortTable(GameTable& table, const SortKeyList& keys, const SortLocale& locale) {
    const int first = 1;
    // Row 0 stays where it is; with fewer than two rows after it there is nothing to order.
    const int count = table.rowCount() - first;
    if (count < 2 || keys.empty())
        return;
    std::vector<TableRow>& rows = table.rows();
    std::vector<SortKey> usable;
    // Keys naming columns outside the table are dropped; with none left, the table is unchanged.
    for (const SortKey& k : keys) {
        if (k.column >= 0 && k.column < table.columnCount())
            usable.push_back(k);
    }
    if (usable.empty())
        return;

    // One prepared key per row and key column, laid out row by row.
    const size_t width = usable.size();
    std::vector<ValueColumn> valueColumns(width);
    for (size_t k = 0; k < width; ++k)
        valueColumns[k] = valueColumnOf(usable[k].column);
    // prepared[r * width + k] holds key k of row r. Each Key views text inside its row, so rows
    // are moved only after every comparison is done.
    std::vector<Key> prepared(static_cast<size_t>(count) * width);
    for (int r = 0; r < count; ++r) {
        const TableRow& row = rows[first + r];
        for (size_t k = 0; k < width; ++k)
            prepared[r * width + k] = makeKey(row.cells[usable[k].column], locale, valueColumns[k]);
    }
    // The primary key travels with its row for locality; further keys are looked up on ties.
    struct Item {
        Key key;
        int row;
    };
    std::vector<Item> order(count);
    for (int r = 0; r < count; ++r)
        order[r] = {prepared[r * width], r};
    const bool firstDescending = usable[0].descending;
    // std::sort is not stable, so rows equal on every key may land in any order. Each key's
    // descending flag flips only its own comparison.
    std::sort(order.begin(), order.end(), [&](const Item& a, const Item& b) {
        const int c = compareKeys(a.key, b.key);
        if (c != 0)
            return firstDescending ? c > 0 : c < 0;
        const Key* ka = &prepared[a.row * width];
        const Key* kb = &prepared[b.row * width];
        for (size_t k = 1; k < width; ++k) {
            const int d = compareKeys(ka[k], kb[k]);
            if (d != 0)
                return usable[k].descending ? d > 0 : d < 0;
        }
        return false;
    });

    std::vector<TableRow> sorted;
    sorted.reserve(count);
    for (const Item& item : order)
        sorted.push_back(std::move(rows[first + item.row]));
    // The rows are moved back into place from row 1 on, in sorted order; row 0 is not touched.
    std::move(sorted.begin(), sorted.end(), rows.begin() + first);
}

} // namespace zarn
