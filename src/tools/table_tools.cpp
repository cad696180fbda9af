/*
 * Connects the grid's view to sorting, search highlighting and stretching of the last column. The
 * constructor installs the highlight delegate as the grid's item delegate. It wires the selection
 * model and the table model so the highlight is dropped when the current row leaves it or the
 * model resets. It also wires the header signals, and an event filter on the grid and its
 * viewport, to re-fit the last shown column. The stretching_ flag turns away calls to
 * stretchLastColumn made while it is resizing a section itself. A header click updates keys_,
 * sorts the table inside the model's bulk change under a busy cursor, then gives keys_ back to the
 * header for its marks.
 */
#include "tools/table_tools.h"

#include "core/game_grid.h"
#include "core/work_scope.h"
#include "tools/game_header_view.h"
#include "tools/search_highlight.h"
#include "table/game_table_model.h"

#include <QEvent>
#include <QLocale>
#include <QTableView>

TableTools::TableTools(QTableView& grid, zarn::GameGrid& games, zarn::Ui& ui, const zarn::AppContext& ctx,
                       QObject* parent)
    : QObject(parent), grid_(grid), games_(games), ui_(ui), ctx_(ctx) {
    setObjectName(QStringLiteral("TableTools"));
    highlight_ = new SearchHighlightDelegate(this);
    grid_.setItemDelegate(highlight_);
    QWidget* viewport = grid_.viewport();
    connect(highlight_, &SearchHighlightDelegate::changed, viewport, [viewport] { viewport->update(); });

    GameHeaderView* head = header();
    head->setFixedColumn(zarn::ColumnIndex("Status"));
    connect(head, &GameHeaderView::sortClicked, this, &TableTools::headerClicked);

    // The mark belongs to the row it was found in; moving on or reloading drops it.
    connect(grid_.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid() || current.row() != highlight_->highlightedRow())
                    highlight_->clear();
            });
    connect(&games_.model(), &QAbstractItemModel::modelReset, this, [this] {
        highlight_->clear();
        stretchLastColumn();
    });

    // When the user resizes any column but the last, the last is re-fitted. A resize of the last
    // column itself is left as set.
    connect(head, &QHeaderView::sectionResized, this, [this](int logical) {
        const auto shown = shownColumnsInDisplayOrder();
        if (shown.empty() || logical != shown.back())
            stretchLastColumn();
    });
    connect(head, &QHeaderView::sectionMoved, this, [this] { stretchLastColumn(); });
    connect(head, &QHeaderView::sectionCountChanged, this, [this] { stretchLastColumn(); });
    // Both the grid and its viewport are watched, since either may change size on its own.
    grid_.installEventFilter(this);
    grid_.viewport()->installEventFilter(this);
}

GameHeaderView* TableTools::header() const {
    return static_cast<GameHeaderView*>(grid_.horizontalHeader());
}

bool TableTools::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && (watched == &grid_ || watched == grid_.viewport()))
        stretchLastColumn();
    return QObject::eventFilter(watched, event);
}

std::vector<int> TableTools::shownColumnsInDisplayOrder() const {
    const QHeaderView* head = grid_.horizontalHeader();
    std::vector<int> columns;
    // v walks visual positions, so the result follows columns the user has dragged; hidden
    // sections are left out.
    for (int v = 0; v < head->count(); ++v) {
        const int logical = head->logicalIndex(v);
        if (logical >= 0 && !head->isSectionHidden(logical))
            columns.push_back(logical);
    }
    return columns;
}

void TableTools::stretchLastColumn() {
    if (stretching_)
        return;
    const auto shown = shownColumnsInDisplayOrder();
    if (shown.empty())
        return;
    QHeaderView* head = grid_.horizontalHeader();
    int others = 0;
    for (size_t i = 0; i + 1 < shown.size(); ++i)
        others += head->sectionSize(shown[i]);
    const int inner = grid_.viewport()->width();
    // Example: a viewport 800 wide with other columns totalling 300 gives the last 499, one pixel
    // spare. If the others already take 900, the last falls back to kDesignColumnWidth.
    const int width = others < inner ? inner - others - 1 : zarn::GameTable::kDesignColumnWidth;
    if (width <= 0 || head->sectionSize(shown.back()) == width)
        return;
    // Signals raised by this resize could call back in here; the flag makes any such call return
    // at once.
    stretching_ = true;
    head->resizeSection(shown.back(), width);
    stretching_ = false;
}

zarn::SortLocale TableTools::sortLocale() {
    const QLocale locale;
    zarn::SortLocale out;
    const QString point = locale.decimalPoint();
    // Only a single ASCII character is taken as the decimal point; otherwise SortLocale's own
    // default stands.
    if (point.size() == 1 && point[0].unicode() < 0x80)
        out.decimalSeparator = static_cast<char>(point[0].unicode());
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // The order of the first d, M and y in the short date format picks the order. "dd.MM.yyyy" has
    // d before M, so DayMonthYear. "yyyy-MM-dd" gives YearMonthDay, and "M/d/yy" falls to
    // MonthDayYear. If any letter is missing, the default stays.
    const qsizetype d = format.indexOf(QLatin1Char('d')), m = format.indexOf(QLatin1Char('M')),
                    y = format.indexOf(QLatin1Char('y'));
    if (d >= 0 && m >= 0 && y >= 0) {
        if (y < m && m < d)
            out.dateOrder = zarn::SortLocale::DateOrder::YearMonthDay;
        else if (d < m)
            out.dateOrder = zarn::SortLocale::DateOrder::DayMonthYear;
        else
            out.dateOrder = zarn::SortLocale::DateOrder::MonthDayYear;
    }
    return out;
}

void TableTools::headerClicked(int logical, bool shift) {
    zarn::GameTable& table = games_.table();
    // With two rows or fewer there is at most one row after row 0, so nothing is reordered. A
    // column outside the table is ignored too.
    if (table.rowCount() <= 2 || logical < 0 || logical >= table.columnCount())
        return;
    // GridCanSort: every column may sort; the hourglass shows meanwhile.
    zarn::WorkScope busy(ui_);
    // shift goes to UpdateSortKeys, which decides how the clicked column joins the existing keys.
    zarn::UpdateSortKeys(keys_, logical, shift);
    const zarn::SortLocale locale = sortLocale();
    // The grid's selection keeper selects the same game again, wherever the sort puts it.
    games_.model().bulkChange([&] { zarn::SortTable(table, keys_, locale); });
    header()->setSortKeys(keys_);
    // GridClickSort.
}
