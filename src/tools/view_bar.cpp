/*
 * Builds the bar that edits the view filters: a line edit plus Category and Players combo boxes.
 * Each edit copies the proxy's current ViewFilters, changes one field and pushes the whole set
 * back through apply. The proxy answers through signals: viewChanged refreshes the count label and
 * choicesChanged refills both lists. updateCount and fillLists lean on each other. updateCount
 * ends in showChoices, which refills the lists when the filters in force name a choice they lack.
 * fillLists adds that choice and ends in updateCount, so the second showChoices can find it. The
 * grid pointer is used only to hand it the keyboard and its current cell.
 */
#include "tools/view_bar.h"

#include "table/cell_text.h"
#include "tools/game_filter_proxy.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

ViewBar::ViewBar(GameFilterProxy& proxy, QAbstractItemView* grid, QWidget* parent)
    : QWidget(parent), proxy_(proxy), grid_(grid) {
    setObjectName(QStringLiteral("ViewBar"));
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("FilterEdit"));
    box_->setPlaceholderText(QStringLiteral("Filter games (Ctrl+F)"));
    // The tooltip describes the matching done by the proxy's word query; it should stay in step
    // with the words the filter indexes.
    box_->setToolTip(QStringLiteral("Shows the games whose ROM name, description, manufacturer or year has words "
                                    "starting with every word typed"));
    box_->setClearButtonEnabled(true);
    // Room for a few words even when the lists beside it ask for theirs.
    box_->setMinimumWidth(130);
    // The box's own keys are watched so Escape and Down can hand the focus to the grid.
    box_->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->addWidget(box_, 1);

    auto addList = [&](const char* name, const QString& caption, int minimumChars) {
        auto* list = new QComboBox(this);
        list->setObjectName(QString::fromLatin1(name));
        // Each list is sized to a fixed number of characters rather than its longest entry, so
        // long category names do not widen the bar.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(minimumChars);
        auto* label = new QLabel(caption, this);
        // The buddy lets the & mnemonic in the caption put the keyboard on the list.
        label->setBuddy(list);
        layout->addSpacing(4);
        layout->addWidget(label);
        layout->addWidget(list);
        return list;
    };
    category_ = addList("CategoryBox", QStringLiteral("&Category:"), 10);
    players_ = addList("PlayersBox", QStringLiteral("&Players:"), 3);
    // activated fires only on a user's choice, so refilling or setting the current index in code
    // does not re-apply filters.
    connect(category_, &QComboBox::activated, this, &ViewBar::categoryChosen);
    connect(players_, &QComboBox::activated, this, &ViewBar::playersChosen);

    // Made without a parent: countLabel hands it out for the window to place.
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("GameCount"));

    auto* find = new QAction(this);
    find->setObjectName(QStringLiteral("FocusFilter"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // WindowShortcut makes Ctrl+F work with the focus anywhere in the window, not only inside the
    // bar.
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, &ViewBar::focusFilter);
    addAction(find);

    connect(box_, &QLineEdit::textChanged, this, &ViewBar::textChanged);
    connect(&proxy_, &GameFilterProxy::viewChanged, this, &ViewBar::updateCount);
    connect(&proxy_, &GameFilterProxy::choicesChanged, this, &ViewBar::fillLists);
    fillLists();
}

void ViewBar::focusFilter() {
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->selectAll();
}

void ViewBar::clearFilter() { box_->clear(); }

bool ViewBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_ || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
        clearFilter();
        grid_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key == Qt::Key_Down) {
        // On to the games found, the best match first.
        if (grid_->model()->rowCount() > 0) {
            // Keeps the column of the grid's current cell if there is one, else the ROM column,
            // and moves to the top row.
            const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : zarn::ColumnIndex("ROM");
            grid_->setCurrentIndex(grid_->model()->index(0, column));
        }
        // The focus moves to the grid even when no game is shown; the key is consumed either way.
        grid_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ViewBar::textChanged(const QString& text) {
    zarn::ViewFilters filters = proxy_.filters();
    filters.text = text.toStdString();
    apply(filters);
}

void ViewBar::categoryChosen(int index) {
    zarn::ViewFilters filters = proxy_.filters();
    // The item data holds the category key as bytes. The "Any" item holds an empty array, which
    // clears the category filter.
    filters.category = category_->itemData(index).toByteArray().toStdString();
    apply(filters);
}

void ViewBar::playersChosen(int index) {
    zarn::ViewFilters filters = proxy_.filters();
    // "Any" carries 0, which FiltersNarrow treats as no player filter.
    filters.players = players_->itemData(index).toInt();
    apply(filters);
}

void ViewBar::apply(const zarn::ViewFilters& filters) {
    // The count and the lists' current choices are refreshed right after the proxy takes the new
    // filters.
    proxy_.setFilters(filters);
    updateCount();
}

void ViewBar::updateCount() {
    count_->setText(QString::fromStdString(
        zarn::GameCountText(proxy_.filters(), proxy_.rowCount(), proxy_.viewFilter().gameCount())));
    showChoices();
}

void ViewBar::fillLists() {
    const zarn::ViewFilter& view = proxy_.viewFilter();
    const zarn::ViewFilters& filters = proxy_.filters();
    // The blockers keep clear() and addItem from emitting index-change signals while the lists are
    // rebuilt.
    const QSignalBlocker quietCategory(category_);
    const QSignalBlocker quietPlayers(players_);

    std::vector<std::string> categories = view.categoryChoices();
    category_->clear();
    category_->addItem(QStringLiteral("Any"), QByteArray());
    // A category in force stays offered, even when no game of the table is in it any more.
    const auto offered = [](const auto& choices, const auto& choice) {
        return std::find(choices.begin(), choices.end(), choice) != choices.end();
    };
    if (!filters.category.empty() && !offered(categories, filters.category))
        categories.push_back(filters.category);
    for (const std::string& category : categories)
        category_->addItem(cellToDisplay(category), QByteArray::fromStdString(category));
    // Only "Any" in the list means the table has no categories, so the list is disabled.
    category_->setEnabled(category_->count() > 1);
    category_->setToolTip(category_->isEnabled()
                              ? QStringLiteral("Shows the games of one category; a main category shows its "
                                               "sub-categories too")
                              : QStringLiteral("Fill the Category column first: Game Data > Read catver.ini"));

    // Without the catalogue's flags no counts are offered. A count already in force is still added
    // so it can be shown.
    std::vector<int> counts = view.hasFlags() ? view.playerChoices() : std::vector<int>{};
    if (filters.players > 0 && !offered(counts, filters.players))
        counts.push_back(filters.players);
    players_->clear();
    players_->addItem(QStringLiteral("Any"), 0);
    for (int count : counts)
        players_->addItem(QString::number(count), count);
    // Players stays disabled without flags, even when a count in force was just added.
    players_->setEnabled(view.hasFlags());
    players_->setToolTip(view.hasFlags() ? QStringLiteral("Shows the games for this number of players")
                                         : QString::fromLatin1(zarn::kNeedsCatalogueText));
    // Ends by refreshing the count, whose showChoices now finds every choice in force in the
    // lists.
    updateCount();
}

void ViewBar::showChoices() {
    const zarn::ViewFilters& filters = proxy_.filters();
    // Looks up by item data, so an empty category and 0 players both find "Any".
    const int category = category_->findData(QByteArray::fromStdString(filters.category));
    const int players = players_->findData(filters.players);
    // A choice the lists do not offer yet (restored before the table was laid out) comes with
    // the next fill.
    if (category < 0 || players < 0) {
        fillLists();
        return;
    }
    category_->setCurrentIndex(category);
    players_->setCurrentIndex(players);
}
