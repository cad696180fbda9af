#include "catalogue/list_stamp.h"

#include "catalogue/catalogue.h"
#include "table/game_table.h"

#include <cstdint>
#include <cstdio>

namespace zarn {

namespace {

// FNV-1a over the name, then a mixer, so that summing the names' hashes stays sensitive to every
// name while ignoring their order.
std::uint64_t nameHash(const std::string& name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    hash ^= hash >> 30;
    hash *= 0xbf58476d1ce4e5b9ull;
    hash ^= hash >> 27;
    hash *= 0x94d049bb133111ebull;
    return hash ^ (hash >> 31);
}

} // namespace

std::string ListStampOf(const GameTable& table) {
    const int rom = ColumnIndex("ROM");
    std::uint64_t sum = 0;
    long long sets = 0;
    for (int row = 1; row < table.rowCount(); ++row) {
        // The empty row a refresh leaves at the end is no set.
        const std::string& name = table.cell(rom, row);
        if (name.empty())
            continue;
        sum += nameHash(name);
        ++sets;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(sum));
    return std::to_string(sets) + ":" + text;
}

bool CatalogueFits(const Catalogue& catalogue, const GameTable& table) {
    return catalogue.ready() && !catalogue.listStamp().empty() && catalogue.listStamp() == ListStampOf(table);
}

std::string CatalogueOutOfDateText(const Catalogue& catalogue) {
    return catalogue.path() + " is out of date: it was made from another game list than the table's";
}

} // namespace zarn
