/*
 * Checks GameTableModel against the table it wraps, with QAbstractItemModelTester watching: the
 * rows and columns it reports, how cell bytes become display text, the status icon column, and the
 * Bio column's first line. It also checks that column widths the user sets in the grid header
 * reach the table and the saved data file.
 */
#include "windows/window_fixture.h"

#include "table/game_table_model.h"
#include "table/table_file.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QTableView>

using namespace zarn;

TEST_F(WindowTest, ModelFollowsTheTableThroughBulkChangesAndCells) {
    // From here on the tester checks every signal the model sends, so the bulk change below must
    // keep the model's rules.
    QAbstractItemModelTester tester(&form->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    GameTable& t = form->table();
    form->model().bulkChange([&] {
        t.setRowCount(4);
        t.setCell(ColumnIndex("ROM"), 1, "abc");
        t.setCell(ColumnIndex("Description"), 2, "Caf\xc3\xa9");    // UTF-8
        t.setCell(ColumnIndex("Description"), 3, "Caf\xe9 \x81");   // not UTF-8: Latin-1
        t.setCell(ColumnIndex("Status"), 1, "0");
        t.setCell(ColumnIndex("Bio"), 1, "first line\nsecond line");
    });
    form->ShowStatusIcons();
    GameTableModel& m = form->model();
    // Four table rows minus the header give three model rows.
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 16);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("ROM"));
    EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("abc"));
    EXPECT_EQ(m.data(m.index(1, 2), Qt::DisplayRole).toString(), QString::fromUtf8("Caf\xc3\xa9"));
    EXPECT_EQ(m.data(m.index(2, 2), Qt::DisplayRole).toString(), QString::fromLatin1("Caf\xe9 \x81"));
    // Only the text before the first newline is displayed.
    EXPECT_EQ(m.data(m.index(0, ColumnIndex("Bio")), Qt::DisplayRole).toString(), QStringLiteral("first line"));
    // Column 0 holds the status icon: model row 0 is table row 1 with Status "0", while model row
    // 1 has no status and so no icon.
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::DecorationRole).isNull());
    EXPECT_TRUE(m.data(m.index(1, 0), Qt::DecorationRole).isNull());

    t.setCell(ColumnIndex("ROM"), 2, "xyz");
    // The model is told the column and the table row counted from 1, and model row 1 then reads
    // the new text.
    m.cellChanged(ColumnIndex("ROM"), 2);
    EXPECT_EQ(m.data(m.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("xyz"));
}

TEST_F(WindowTest, UserResizedWidthsReachTheSavedFile) {
    startUp();
    // Resizing a header section updates the table's stored width at once.
    part<QTableView>(form, "Grid")->horizontalHeader()->resizeSection(ColumnIndex("Year"), 77);
    EXPECT_EQ(form->table().columnWidth(ColumnIndex("Year")), 77);
    // Hidden columns keep the width they had.
    const int bioWidth = form->table().columnWidth(ColumnIndex("Bio"));
    form->SaveTableData();
    EXPECT_EQ(form->table().columnWidth(ColumnIndex("Bio")), bioWidth);
    // Saving does not reveal the hidden Bio column.
    EXPECT_TRUE(part<QTableView>(form, "Grid")->horizontalHeader()->isSectionHidden(ColumnIndex("Bio")));

    GameTable saved;
    LoadTableData(form->context().tableDataPath(), saved);
    EXPECT_EQ(saved.columnWidth(ColumnIndex("Year")), 77);
    EXPECT_EQ(saved.columnWidth(ColumnIndex("Bio")), bioWidth);
}

