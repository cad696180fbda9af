#pragma once

#include "catalogue/machine_facts.h"

#include <map>
#include <string>
#include <vector>

namespace zarn {
class GameTable;
}

namespace zarn::test {

// What a list says about one machine, read by Qt's XML reader.
struct ExpectedMachine {
    MachineFacts facts;
    std::vector<RomFacts> roms;
    std::vector<DiskFacts> disks;
};

// Reads a -listxml file with QXmlStreamReader, element by element and independent of the line
// layout, into what the catalogue should hold for each machine. Empty when it is no valid XML.
std::map<std::string, ExpectedMachine> ReadListWithQt(const std::string& path);

// Builds the catalogue at catalogPath from the list file the way a refresh does (the list
// import's line reader hands each line to the catalogue writer, and the catalogue is stamped with
// the table read in the same pass), and commits it. With madeFor, the catalogue is stamped for that
// table instead. Returns the writer's error, empty on success.
std::string BuildCatalogue(const std::string& listPath, const std::string& catalogPath,
                           const GameTable* madeFor = nullptr);

} // namespace zarn::test
