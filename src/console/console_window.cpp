#include "console/console_window.h"

#include "table/cell_text.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
const Qt::WindowFlags kWindowFlags = Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                                     Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
} // namespace

TConsoleFrm::TConsoleFrm(QWidget* owner) : QWidget(owner, kWindowFlags), owner_(owner) {
    setObjectName(QStringLiteral("ConsoleFrm"));
    setWindowTitle(QStringLiteral("Z.A.R.N. Console"));
    resize(424, 186);

    Console = new QPlainTextEdit(this);
    Console->setObjectName(QStringLiteral("Console"));
    Console->setReadOnly(true);
    Console->setLineWrapMode(QPlainTextEdit::NoWrap);
    Console->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Console->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Console->setUndoRedoEnabled(false);
    QPalette pal = Console->palette();
    pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, QApplication::palette().color(QPalette::ToolTipText));
    Console->setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Console);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copy1 = PopupMenu1->addAction(QStringLiteral("&Copy"), this, &TConsoleFrm::Copy1Click);
    Copy1->setObjectName(QStringLiteral("Copy1"));
    SelectAll = PopupMenu1->addAction(QStringLiteral("Select &All"), this, &TConsoleFrm::SelectAllClick);
    SelectAll->setObjectName(QStringLiteral("SelectAll"));
    Clear1 = PopupMenu1->addAction(QStringLiteral("Clear"), this, &TConsoleFrm::Clear1Click);
    Clear1->setObjectName(QStringLiteral("Clear1"));
    PopupMenu1->addSeparator();
    Dock1 = PopupMenu1->addAction(QStringLiteral("&Dock in Main Window"));
    Dock1->setObjectName(QStringLiteral("Dock1"));
    Dock1->setCheckable(true);
    connect(Dock1, &QAction::triggered, this, [this] {
        Dock1->setChecked(isDocked()); // docking decides the mark
        emit dockRequested(!isDocked());
    });
    // Our menu replaces the text box's own, so "Clear" is at hand over the text.
    Console->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Console, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->exec(Console->mapToGlobal(pos)); });

    // New lines scroll into view while the view is at its end; a user who scrolled up to read
    // stays where they are until they scroll back down.
    QScrollBar* bar = Console->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { following_ = value == bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (following_)
            bar->setValue(maximum);
    });
}

void TConsoleFrm::appendLine(const std::string& line) { appendLines({line}); }

void TConsoleFrm::appendLines(const std::vector<std::string>& lines) {
    if (lines.empty())
        return;
    QString block;
    for (const std::string& line : lines) {
        if (lineCount_++ > 0)
            block += QChar::ParagraphSeparator;
        // A line holds no breaks of its own: line feeds inside it would start new lines.
        QString text = cellToDisplay(line);
        text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        block += text;
    }
    QTextCursor cursor(Console->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(block);
}

QStringList TConsoleFrm::lines() const {
    if (lineCount_ == 0)
        return {};
    return Console->toPlainText().split(QLatin1Char('\n'));
}

void TConsoleFrm::Copy1Click() { Console->copy(); }
void TConsoleFrm::SelectAllClick() { Console->selectAll(); }
void TConsoleFrm::Clear1Click() {
    Console->clear();
    lineCount_ = 0;
    following_ = true; // nothing left to read back
}

void TConsoleFrm::setDockHost(QDockWidget* host) { dockHost_ = host; }

void TConsoleFrm::setDocked(bool docked) {
    if (docked == isDocked() || (docked && !dockHost_))
        return;
    const bool open = isOpen();
    if (docked) {
        setParent(dockHost_, Qt::Widget);
        dockHost_->setWidget(this);
        // A few lines high; the grid keeps the rest.
        if (auto* window = qobject_cast<QMainWindow*>(dockHost_->parentWidget()))
            window->resizeDocks({dockHost_}, {140}, Qt::Vertical);
    } else {
        dockHost_->setWidget(nullptr);
        dockHost_->hide();
        setParent(owner_, kWindowFlags);
        resize(424, 186);
    }
    setVisible(open);
    Dock1->setChecked(docked);
    emit dockedChanged(docked);
}

void TConsoleFrm::setVisible(bool visible) {
    QWidget::setVisible(visible);
    // Docked, the dock opens and closes with the console: no empty strip below the grid.
    if (isDocked() && dockHost_)
        dockHost_->setVisible(visible);
    // Told here rather than in the show and hide events, which a docked console gets with the
    // main window (a minimised window hides it without the user closing it).
    if (visible)
        emit shown();
    else
        emit hidden();
}

void TConsoleFrm::centreOverOwner() {
    if (!owner_)
        return;
    const QRect area = owner_->frameGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TConsoleFrm::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && isWindow())
        centreOverOwner();
    QWidget::showEvent(event);
}
