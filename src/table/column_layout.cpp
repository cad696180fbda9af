#include "table/column_layout.h"

#include <algorithm>
#include <climits>
#include <array>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zarn {

namespace {

// Judges most texts without drawing them. A text of printable ASCII characters is drawn about as
// wide as the padding plus the advances of its characters, each measured once (in tenths of a
// pixel, from a run of ten); rounding and kerning move the drawn text a little from that sum, so
// only the texts whose estimate comes near the widest one drawn are measured.
class WidthEstimate {
public:
    explicit WidthEstimate(const TextWidthFn& textWidth) {
        padding_ = textWidth(std::string_view());
        for (int c = 0x20; c < 0x7F; ++c) {
            const std::string one(1, static_cast<char>(c));
            const std::string ten(10, static_cast<char>(c));
            const int whole = 10 * (textWidth(one) - padding_);
            const int tenths = textWidth(ten) - padding_;
            // A run the font draws joined (a ligature) tells nothing; the single one then counts.
            advance_[static_cast<size_t>(c)] = std::abs(tenths - whole) <= 10 ? tenths : whole + 5;
        }
    }

    // The estimate in tenths of a pixel, or -1 for a text of other characters.
    int tenthsOf(std::string_view text) const {
        int width = 10 * padding_;
        for (char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x20 || c >= 0x7F)
                return -1;
            width += advance_[c];
        }
        return width;
    }

    // How wide a text of this estimate and length may be drawn at most, in tenths of a pixel.
    static int reachOf(int tenths, size_t length) {
        return tenths + 20 + static_cast<int>(std::min<size_t>(length, 100000)) + tenths / 50;
    }

private:
    int padding_ = 0;
    std::array<int, 128> advance_{};
};

std::string_view firstLine(std::string_view text) {
    const size_t lf = text.find('\n');
    return lf == std::string_view::npos ? text : text.substr(0, lf);
}

// Sizes the columns marked in sized. Drawing a text is slow next to reading it, so the texts are
// judged first and only those that may be the widest are drawn: the one judged widest, then each
// that may reach the widest drawn so far. Texts judged alike to the tenth of a pixel are drawn once.
void sizeColumns(GameTable& table, const TextWidthFn& textWidth, int maxCharWidth, const std::vector<bool>& sized) {
    constexpr int kEmpty = -2;
    constexpr int kUnknown = -1;
    const WidthEstimate estimate(textWidth);
    const std::vector<TableRow>& rows = table.rows();
    std::vector<int> columns;
    for (int c = 0; c < table.columnCount(); ++c) {
        if (sized[static_cast<size_t>(c)])
            columns.push_back(c);
    }
    const size_t k = columns.size();
    // One pass over the rows, whose cells lie together while the rows are spread over memory.
    std::vector<int> tenths(rows.size() * k), reach(rows.size() * k);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t i = 0; i < k; ++i) {
            const std::string_view text = firstLine(rows[r].cells[static_cast<size_t>(columns[i])]);
            const int e = text.empty() ? kEmpty : estimate.tenthsOf(text);
            tenths[r * k + i] = e;
            reach[r * k + i] = e == kEmpty ? kEmpty : e == kUnknown ? INT_MAX : WidthEstimate::reachOf(e, text.size());
        }
    }
    std::unordered_set<int> drawnEstimates;
    std::unordered_set<std::string_view> drawnTexts;
    for (size_t i = 0; i < k; ++i) {
        const int c = columns[i];
        size_t widestRow = 0;
        for (size_t r = 1; r < rows.size(); ++r) {
            if (tenths[r * k + i] > tenths[widestRow * k + i])
                widestRow = r;
        }
        int widest = 0;
        drawnEstimates.clear();
        drawnTexts.clear();
        const auto draw = [&](size_t r) {
            const int e = tenths[r * k + i];
            if (e == kEmpty || reach[r * k + i] < 10LL * widest)
                return;
            const std::string_view text = firstLine(rows[r].cells[static_cast<size_t>(c)]);
            // Each byte draws at most one character, so this text cannot beat the widest so far.
            if (maxCharWidth > 0 && static_cast<long long>(text.size()) * maxCharWidth <= widest)
                return;
            if (e == kUnknown ? drawnTexts.insert(text).second : drawnEstimates.insert(e).second)
                widest = std::max(widest, textWidth(text));
        };
        if (!rows.empty())
            draw(widestRow);
        for (size_t r = 0; r < rows.size(); ++r)
            draw(r);
        table.setColumnWidth(c, widest + 2);
    }
}

} // namespace

void SizeColumnsToText(GameTable& table, const TextWidthFn& textWidth, int maxCharWidth) {
    sizeColumns(table, textWidth, maxCharWidth, std::vector<bool>(static_cast<size_t>(table.columnCount()), true));
}

void ApplyColumnLayout(GameTable& table, const TextWidthFn& textWidth, int maxCharWidth) {
    static const std::pair<std::string_view, int> fixed[] = {
        {"Status", 18},       {"Description", 100}, {"Played", 40}, {"Players", 40},
        {"Manufacturer", 70}, {"Resolution", 50},   {"CPU", 100},
    };
    // The columns of a fixed width need no look at their texts.
    std::vector<bool> sized(static_cast<size_t>(table.columnCount()), true);
    for (const auto& [header, width] : fixed) {
        const int c = ColumnIndex(header);
        if (c >= 0 && c < table.columnCount())
            sized[static_cast<size_t>(c)] = false;
    }
    sizeColumns(table, textWidth, maxCharWidth, sized);
    for (const auto& [header, width] : fixed) {
        const int c = ColumnIndex(header);
        if (c >= 0 && c < table.columnCount())
            table.setColumnWidth(c, width);
    }
}

} // namespace zarn
