#pragma once

#include <QObject>

#include <string>

class GameFilterProxy;
class QModelIndex;
class QTableView;
namespace zarn {
class GameTable;
}

// Keeps the selected game selected, and in sight, while the rows of the grid change under it: a
// filter narrows or widens the view, a refresh or another reset of the table lays it out anew.
// The game is known by its ROM name, so it is found again wherever it now stands; hidden by a
// filter, it is selected again when the filter lets it back.
class SelectionKeeper : public QObject {
    Q_OBJECT
public:
    SelectionKeeper(QTableView* grid, GameFilterProxy& proxy, const zarn::GameTable& table);

private:
    void remember(const QModelIndex& current);
    void restore();
    // The table row holding the remembered game, or 0.
    int rowOfGame() const;

    QTableView* grid_;
    GameFilterProxy& proxy_;
    const zarn::GameTable& table_;
    std::string rom_;
    int tableRow_ = 0;
    int column_ = 1;
};
