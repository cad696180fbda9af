#pragma once

#include <string>

class GameFilterProxy;
class QMainWindow;
class QSplitter;
class ViewBar;
class ViewMenu;

// The widgets whose layout the settings file keeps.
struct ViewLayout {
    QMainWindow* window;
    QSplitter* gridSplitter;    // the grid beside the picture and texts
    QSplitter* pictureSplitter; // the picture above the texts
};

// Puts back the window's place, the splitters and the filters kept in the settings file. What is
// not kept keeps the built-in layout; filters that need the catalogue stay off while there is none.
void RestoreViewState(const std::string& settingsPath, const ViewLayout& layout, GameFilterProxy& proxy,
                      ViewBar& bar, ViewMenu& menu);
// What the user can change of them, as one text: equal texts mean nothing worth keeping changed.
// The window's position is left out, since the window manager may still be placing the window
// when start-up takes this.
std::string ViewStateText(const ViewLayout& layout, const GameFilterProxy& proxy);
// Keeps them in the settings file; throws the error naming the file when it cannot be written.
void SaveViewState(const std::string& settingsPath, const ViewLayout& layout, const GameFilterProxy& proxy);
