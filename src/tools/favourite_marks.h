#pragma once

#include "settings/favourites.h"

#include <string>

class GameFilterProxy;
namespace zarn {
class GameTable;
class Ui;
}

// The user's favourites as the view shows them: loaded at start, toggled one game at a time and
// written at once to their file as it is on disk then.
class FavouriteMarks {
public:
    FavouriteMarks(GameFilterProxy& proxy, zarn::Ui& ui) : proxy_(proxy), ui_(ui) {}

    // Reads the file; a file that cannot be read is told once and is never saved over.
    void load(const std::string& path);
    // Marks or unmarks the game of a table row and saves the list. A failed save leaves the mark as
    // it was and throws the error naming the file.
    void toggle(const zarn::GameTable& table, int tableRow);

    const zarn::Favourites& favourites() const { return favourites_; }

private:
    GameFilterProxy& proxy_;
    zarn::Ui& ui_;
    zarn::Favourites favourites_;
    std::string path_;
    std::string problem_;
};
