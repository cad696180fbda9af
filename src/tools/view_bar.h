#pragma once

#include <QWidget>

class GameFilterProxy;
class QAbstractItemView;
class QLabel;
class QLineEdit;

// The filter box above the grid and the count of games for the status bar. Typing narrows the
// view at each key; Escape clears the box and gives the keyboard back to the grid; Ctrl+F, from
// anywhere in the window, comes to the box.
class ViewBar : public QWidget {
    Q_OBJECT
public:
    ViewBar(GameFilterProxy& proxy, QAbstractItemView* grid, QWidget* parent = nullptr);

    QLineEdit* filterBox() const { return box_; }
    // "N of M games" while a filter narrows the table, "M games" otherwise; the window places it.
    QLabel* countLabel() const { return count_; }

    void focusFilter();
    void clearFilter();
    // Called after any change of the filters: the count says "of M" exactly while they narrow.
    void updateCount();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged(const QString& text);

    GameFilterProxy& proxy_;
    QAbstractItemView* grid_;
    QLineEdit* box_;
    QLabel* count_;
};
