#pragma once

#include <QRect>
#include <QSize>

#include <string>

class GameFilterProxy;
class QMainWindow;
class QSplitter;
class QWidget;
class ViewBar;
class ViewMenu;
namespace zarn {
class GameTable;
}

// The widgets whose layout the settings file keeps.
struct ViewLayout {
    QMainWindow* window;
    QSplitter* gridSplitter;    // the grid beside the picture and texts
    QSplitter* pictureSplitter; // the picture above the texts
    zarn::GameTable* table;     // holds the column widths the grid shows
    QWidget* console;           // open or closed
};

// Puts back the window's place, the splitters, the console, the column widths and the filters
// kept in the settings file. What is not kept keeps the built-in layout; filters that need the
// catalogue stay off while there is none. The widths go into the table, for the caller to show;
// returns whether there were any.
bool RestoreViewState(const std::string& settingsPath, const ViewLayout& layout, GameFilterProxy& proxy,
                      ViewBar& bar, ViewMenu& menu);
// The window's size at a first start, when nothing is kept: four fifths of the screen's free area
// each way, never smaller than the built-in size.
QSize FirstStartSize(QSize builtIn, QRect available);
// What the user can change of them, as one text: equal texts mean nothing worth keeping changed.
// The window's position is left out, since the window manager may still be placing the window
// when start-up takes this.
std::string ViewStateText(const ViewLayout& layout, const GameFilterProxy& proxy);
// Keeps them in the settings file; throws the error naming the file when it cannot be written.
void SaveViewState(const std::string& settingsPath, const ViewLayout& layout, const GameFilterProxy& proxy);
