#include "tools/view_bar.h"

#include "tools/game_filter_proxy.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

ViewBar::ViewBar(GameFilterProxy& proxy, QAbstractItemView* grid, QWidget* parent)
    : QWidget(parent), proxy_(proxy), grid_(grid) {
    setObjectName(QStringLiteral("ViewBar"));
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("FilterEdit"));
    box_->setPlaceholderText(QStringLiteral("Filter games (Ctrl+F)"));
    box_->setToolTip(QStringLiteral("Shows the games whose ROM name, description, manufacturer or year has words "
                                    "starting with every word typed"));
    box_->setClearButtonEnabled(true);
    box_->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->addWidget(box_, 1);

    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("GameCount"));

    auto* find = new QAction(this);
    find->setObjectName(QStringLiteral("FocusFilter"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, &ViewBar::focusFilter);
    addAction(find);

    connect(box_, &QLineEdit::textChanged, this, &ViewBar::textChanged);
    connect(&proxy_, &GameFilterProxy::viewChanged, this, &ViewBar::updateCount);
    updateCount();
}

void ViewBar::focusFilter() {
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->selectAll();
}

void ViewBar::clearFilter() { box_->clear(); }

bool ViewBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        clearFilter();
        grid_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ViewBar::textChanged(const QString& text) {
    zarn::ViewFilters filters = proxy_.filters();
    filters.text = text.toStdString();
    proxy_.setFilters(filters);
    updateCount();
    // The selected game stays in sight while the rows around it come and go.
    if (grid_->currentIndex().isValid())
        grid_->scrollTo(grid_->currentIndex());
}

void ViewBar::updateCount() {
    count_->setText(QString::fromStdString(
        zarn::GameCountText(proxy_.filters(), proxy_.rowCount(), proxy_.viewFilter().gameCount())));
}
