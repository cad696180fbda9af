#pragma once

#include "roms/archive_directory.h"

#include <map>
#include <string>
#include <vector>

namespace zarn {

class Catalogue;
class GameTable;
class Ui;

// Where MAME finds a ROM set in its rompath: a folder "<name>/", "<name>.zip" or "<name>.7z". MAME
// tries them in that order in each folder, the folders in the order of the rompath.
struct SetLocation {
    enum class Kind { Folder, Zip, SevenZip };
    Kind kind = Kind::Zip;
    std::string path;
};

// The sets of the rompath folders, each at the first place MAME would find it.
class RompathIndex {
public:
    // Adds the sets of one folder, after those of the folders added before. False with the
    // system's text in *errorText when it cannot be listed.
    bool addFolder(const std::string& folder, std::string* errorText);
    const SetLocation* find(const std::string& set) const;
    size_t size() const { return sets_.size(); }
    // Calls f(name, location) for every set, in name order.
    template <typename F> void forEach(F&& f) const {
        for (const auto& [name, found] : sets_)
            f(name, found.location);
    }

private:
    struct Found {
        SetLocation location;
        int rank = 0;
    };
    std::map<std::string, Found, std::less<>> sets_;
    int folders_ = 0;
};

// The quick check with today's MAME and the machine catalogue, for every data row:
// - a machine that needs no ROM or disk file (of its own, its parents' or its devices') is
//   available without any archive: code 0, size "0.00Kb";
// - a set found in the rompath (folder, .zip or .7z) whose archive directory can be read is
//   available: code 0, its size; one whose archive cannot be read gets code 1, and the console
//   names the archive and the library's reason;
// - a set without a place of its own is available when every ROM it needs is in the archive of a
//   set it takes ROMs from (its parent, its BIOS), by its own name or by its merge name, and each
//   disk as "<name>.chd" in the folder of such a set: code 0, size of those files;
// - otherwise code 4, and the console lists it among the sets not found.
// Archive directories are read with libzip and libarchive, never unpacked.
void ApplySetAvailability(GameTable& table, const RompathIndex& rompath, Catalogue& catalogue, Ui& ui);

} // namespace zarn
