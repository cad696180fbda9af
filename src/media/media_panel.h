#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PictureView;
class QLabel;
class QPlainTextEdit;
class QTabBar;
class QTimer;

namespace zarn {

class CatalogueShelf;
class GameGrid;
class PathSource;
class PictureArchives;
class Ui;

// The panel beside the grid: the picture of the selected game in the tab's kind, its caption,
// and the information box with the game's texts and what MAME says about the machine. It follows
// the selection once it rests, so that scrolling through many rows looks up only the last.
class MediaPanel : public QObject {
    Q_OBJECT
public:
    struct Widgets {
        QTabBar* tabs;
        PictureView* picture;
        QLabel* caption;
        QPlainTextEdit* info;
    };
    MediaPanel(Ui& ui, GameGrid& grid, const PathSource& settings, CatalogueShelf& catalogue, const Widgets& widgets,
               QObject* parent);

    // The selection moved to a game (a table row).
    void selectionMoved(int tableRow);
    // The selection rested: shows the picture and texts of the selected game.
    void showSelected();
    // Looks up and shows the picture of a game in the current tab's folder; 0 looks up the game
    // of the last lookup again (a new tab, new paths).
    void showPicture(int tableRow);
    // Replaces the information box's text with the lines.
    void showLines(const std::vector<std::string>& lines);
    // Reads the picture zips' names on a worker, so the first selection does not wait for them.
    void preparePictures();

    QTimer* timer() const { return timer_; }

    // More about a game for the information box, by ROM name (the last audit's reasons why the set
    // is not good); empty when there is nothing to say.
    using GameNotes = std::function<std::string(const std::string& rom)>;
    void setGameNotes(GameNotes notes) { notes_ = std::move(notes); }

private:
    Ui& ui_;
    GameGrid& grid_;
    const PathSource& settings_;
    CatalogueShelf& catalogue_;
    Widgets w_;
    QTimer* timer_;
    // The game whose picture showPicture looks for.
    int pictureRow_ = 0;
    // The picture zips' indexes, kept between lookups.
    std::shared_ptr<PictureArchives> archives_;
    GameNotes notes_;
};

} // namespace zarn
