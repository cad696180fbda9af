#include "table_file_check.h"

#include "core/error.h"
#include "check.h"
#include "table/table_file.h"

#include <filesystem>
#include <string>

namespace zarn::fuzz {

void checkTableFile(std::string_view data) {
    const std::string path = scratchPath("table.dat");
    writeFile(path, data);
    GameTable table;
    try {
        LoadTableData(path, table);
    } catch (const Error&) {
        std::filesystem::remove(path);
        return;
    }
    // A file may blank a header cell, which a load into the starting state would bring back, so
    // headers are restored before the round trip.
    table.writeHeaders();
    const std::string saved = SerializeTableData(table);
    WriteTableDataFile(table, path);
    GameTable again;
    try {
        LoadTableData(path, again);
    } catch (const Error& error) {
        fail(__FILE__, __LINE__, std::string("a file this program wrote does not load: ") + error.what());
    }
    ZARN_CHECK(SerializeTableData(again) == saved, "the saved table loads back differently");
    std::filesystem::remove(path);
}

} // namespace zarn::fuzz
