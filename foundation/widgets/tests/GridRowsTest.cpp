// A virtual grid served by the paged row source through the shared fill routine: the
// rows it shows at the top, after a jump to the end and after a re-sort are the result's.

#include "GridRows.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using platform::Grid;

TEST(GridRows, AVirtualGridShowsTheRowsOfThePagedSource) {
    QTemporaryDir dir;
    QFile(dir.path() + "/g.mdb").open(QIODevice::WriteOnly);  // an empty SQLite file
    db::Connection cn;
    cn.Open("driver={Microsoft Access Driver (*.mdb)}; DBQ=" + db::ConnValue(dir.path() + "\\g.mdb") + ";");
    cn.ExecuteNonQuery("create table e (id integer, name varchar(20))");
    cn.ExecuteNonQuery("with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
                       "insert into e select i, 'nome ' || i from n");
    db::PagedRows rows(cn, {"id, name", "e", "", {}, {{"id"}}, {{"id", false, false}}});

    Grid g;
    g.resize(400, 300);
    g.SetMaxCols(2);
    int asked = 0;
    g.SetQueryData([&](int Row, int RowsNeeded, int& RowsLoaded, int, bool&, bool&) {
        ++asked;
        RowsLoaded += FillGridRows(g, Row, rows.Block(Row, RowsNeeded).rows);
    });
    g.SetVirtualRows(100);
    g.SetVirtualMaxRows(int(rows.Count()));
    g.SetMaxRows(int(rows.Count()));
    g.SetVirtualMode(true);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QTRY_COMPARE(g.CellText(2, 1), QString("nome 1"));
    g.SetRow(1);
    g.SetCol(2);
    EXPECT_TRUE(g.Lock());

    g.SetActiveCell(1, 5000);
    QTRY_COMPARE(g.CellText(1, 5000), QString("5000"));
    EXPECT_EQ(g.CellText(2, 4901), "nome 4901");

    rows.SetOrder({{"id", true}});
    g.SetAction(Grid::ActionVModeRefresh);
    QTRY_COMPARE(g.CellText(1, 5000), QString("1"));
    EXPECT_EQ(g.CellText(2, 4999), "nome 2");
    EXPECT_GT(asked, 2);
    EXPECT_LE(g.HeldRowCount(), 2000);
}
