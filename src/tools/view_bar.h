#pragma once

#include <QWidget>

#include <string>

class GameFilterProxy;
class QAbstractItemView;
class QComboBox;
class QLabel;
class QLineEdit;
namespace zarn {
struct ViewFilters;
}

// The filter box above the grid, the Category and Players lists beside it, and the count of
// games for the status bar. Typing narrows the view at each key; Escape clears the box and gives
// the keyboard back to the grid; Ctrl+F, from anywhere in the window, comes to the box. The lists
// offer what the table holds, "Any" first; Players waits for the machine catalogue.
class ViewBar : public QWidget {
    Q_OBJECT
public:
    ViewBar(GameFilterProxy& proxy, QAbstractItemView* grid, QWidget* parent = nullptr);

    QLineEdit* filterBox() const { return box_; }
    QComboBox* categoryList() const { return category_; }
    QComboBox* playersList() const { return players_; }
    // "N of M games" while a filter narrows the table, "M games" otherwise; the window places it.
    QLabel* countLabel() const { return count_; }

    void focusFilter();
    void clearFilter();
    // Called after any change of the filters: the count says "of M" exactly while they narrow,
    // and the lists show the choices in force.
    void updateCount();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged(const QString& text);
    void apply(const zarn::ViewFilters& filters);
    // Offers the categories and player counts of the table as it is now.
    void fillLists();
    void showChoices();
    void categoryChosen(int index);
    void playersChosen(int index);

    GameFilterProxy& proxy_;
    QAbstractItemView* grid_;
    QLineEdit* box_;
    QComboBox* category_;
    QComboBox* players_;
    QLabel* count_;
};
