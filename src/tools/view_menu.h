#pragma once

#include <QObject>

class GameFilterProxy;
class QAction;
class QIcon;
class QMenu;
class ViewBar;
namespace zarn {
class Ui;
}

// The View menu's filters, each a check item, combined with AND, and "Clear filters". The items
// that need the catalogue's flags are disabled, saying why, while there is no catalogue.
class ViewMenu : public QObject {
    Q_OBJECT
public:
    ViewMenu(QMenu* menu, GameFilterProxy& proxy, ViewBar& bar, zarn::Ui& ui);

    QAction* availableOnly = nullptr;
    QAction* workingOnly = nullptr;
    QAction* hideClones = nullptr;
    QAction* hideMechanical = nullptr;
    QAction* hideBios = nullptr;
    QAction* favouritesOnly = nullptr;
    QAction* clearFilters = nullptr;

    // The item that marks the selected game, placed after the filters; the window connects it.
    QAction* addFavouriteToggle(const QIcon& icon);

    // Enables the items the catalogue's flags serve, once flags are given or taken away.
    void updateAvailability();
    // Puts the check marks on the filters in force.
    void showFilters();

private:
    void apply();
    void clear();

    GameFilterProxy& proxy_;
    ViewBar& bar_;
    zarn::Ui& ui_;
    QMenu* menu_;
};
