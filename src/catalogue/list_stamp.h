#pragma once

#include <string>

namespace zarn {

class Catalogue;
class GameTable;

// The identity of the game list a table holds: how many sets it has and a hash of their names,
// whatever their order (sorting the table keeps its list). The catalogue made with the table
// keeps it, so that a catalogue left beside another list is never taken for that list's.
std::string ListStampOf(const GameTable& table);

// Whether catalogue can judge the sets of table: it is ready and was made with the table's list.
bool CatalogueFits(const Catalogue& catalogue, const GameTable& table);

// What to tell the user when a ready catalogue does not fit the table, naming its file.
std::string CatalogueOutOfDateText(const Catalogue& catalogue);

} // namespace zarn
