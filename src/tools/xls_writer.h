#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// The value of a cell that is to be written as a number (row and column count from 0), or nullopt
// for a text.
using XlsNumberOf = std::function<std::optional<double>(size_t row, size_t column, std::string_view text)>;

// An Excel 97-2003 workbook (BIFF8 records in an OLE2 compound file) with one worksheet
// "Sheet1" holding the texts from A1 on, row by row. Texts are cell bytes (UTF-8, or Latin-1
// when not valid UTF-8); empty texts leave their cell blank. Throws Error when the cells do not
// fit the format (65536 rows, 256 columns).
// Cells that numberOf gives a value are numbers, so that a spreadsheet sorts and sums them.
std::string XlsWorkbook(const std::vector<std::vector<std::string>>& cells, const XlsNumberOf& numberOf = {});

// The compound file around one stream named "Workbook" (exposed for tests).
std::string CompoundFile(std::string workbookStream);

} // namespace zarn
