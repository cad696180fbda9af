#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QAction;
class QMenu;
class QPlainTextEdit;
class QDockWidget;

// The message console: an append-only list of lines, always on top, read-only, no wrapping.
// It follows its output unless the user has scrolled up, and can live as a panel of the main
// window instead of a window of its own.
class TConsoleFrm : public QWidget {
    Q_OBJECT
public:
    explicit TConsoleFrm(QWidget* owner);

    void appendLine(const std::string& line);
    // Adds the lines in one edit, so a large block costs one layout, not one per line.
    void appendLines(const std::vector<std::string>& lines);
    // All lines, oldest first.
    QStringList lines() const;

    void Copy1Click();
    void SelectAllClick();
    void Clear1Click();

    // Whether the user asked to see it, wherever it lives (hidden with a minimised main window
    // or not).
    bool isOpen() const { return !isHidden(); }
    // Where the docked console goes: a dock of the main window below the grid.
    void setDockHost(QDockWidget* host);
    bool isDocked() const { return !isWindow(); }
    // Moves the console into the host or back into its own window, open or closed as it was.
    void setDocked(bool docked);
    // Whether new lines scroll into view (the user has not scrolled up).
    bool isFollowing() const { return following_; }

    void setVisible(bool visible) override;

signals:
    // Opened or closed by a show, a hide or the title-bar button.
    void shown();
    void hidden();
    void dockedChanged(bool docked);
    // The user chose Dock1.
    void dockRequested(bool docked);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* Console;
    QMenu* PopupMenu1;
    QAction* Copy1;
    QAction* SelectAll;
    QAction* Clear1;
    QAction* Dock1; // checked while docked

    void centreOverOwner();
    QWidget* owner_;
    QDockWidget* dockHost_ = nullptr;
    int lineCount_ = 0; // the document cannot tell one empty line from none
    bool following_ = true;
};
