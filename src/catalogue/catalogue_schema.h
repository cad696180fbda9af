#pragma once

namespace zarn {

// The catalogue lives beside the table data file.
inline constexpr const char* kCatalogueFileName = "zarn_catalog.sqlite";
// Raised whenever a table, a column or a meta key the reader needs changes; a catalogue of
// another version is not read. Version 1 did not keep the identity of its game list.
inline constexpr int kCatalogueVersion = 2;

// The statements that make an empty catalogue's tables (indexes come after the rows, see
// kCatalogueIndexes, since building them once is cheaper than keeping them up to date).
extern const char* const kCatalogueTables;
extern const char* const kCatalogueIndexes;

} // namespace zarn
