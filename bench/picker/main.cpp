// The two-grid picker: one add of half of the left grid's rows (10,000 by default) and the
// remove of them back, with the rows taken as one block and as every other row, against
// filling the right grid with the same rows directly (MaxRows, then the cells); and the
// send operation editor's load over as many destinations against reading them and filling
// a grid directly. Prints the times and the ratios (aim: within 3).

#include "BenchSupport.h"
#include "BrowserGlobals.h"
#include "EditorConnection.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "ProgramState.h"
#include "TwoGridPicker.h"
#include "frmProgEnvioAtz.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using mainwin::UserRights;

using operations::PickerMember;
using operations::TwoGridPicker;
using operations::frmProgEnvioAtz;

using browser::EditInclusao;
using browser::EditMode;

using platform::Grid;

namespace {

// Fractional milliseconds since the timer was last started or restarted. The timer keeps running,
// so a caller that times several steps restarts it between them.
double Ms(QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

struct MoveTimes { double add = 0, remove = 0; };

// Times one Add and one Remove over a left grid of the given size, moving half its rows each way.
// A wrong row count is only reported on stderr; the times are still returned and the run goes on.
MoveTimes Moves(int rows, bool alternate) {
    Grid left, right;
    TwoGridPicker picker(PickerMember::SendPartners, left, right);
    picker.SetUp({"Cod.KV&L", "Parceiro"}, {8, 30});
    left.SetMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        left.SetCellText(1, r, QString::number(40000000 + r));
        left.SetCellText(2, r, "PARCEIRO " + QString::number(r));
    }
    picker.UseExtendedSelection();
    if (alternate)
        for (int r = 1; r <= rows; r += 2) left.SetRowSelected(r, true);
    else
        left.SetSelection(-1, rows / 4 + 1, -1, rows / 4 + rows / 2);
    MoveTimes t;
    QElapsedTimer clock;
    // Filling and selecting are done by now, so the clock sees Add alone.
    clock.start();
    picker.Add();
    t.add = Ms(clock);
    if (picker.Count() != rows / 2 || left.MaxRows() != rows - rows / 2) fprintf(stderr, "add moved the wrong rows\n");
    // Every row that Add brought over is selected, so that Remove has to empty the right grid.
    // This comes before the restart to keep the selection out of the remove time.
    right.SetSelection(-1, 1, -1, right.MaxRows());
    clock.restart();
    picker.Remove();
    t.remove = Ms(clock);
    if (picker.Count() != 0 || left.MaxRows() != rows) fprintf(stderr, "remove moved the wrong rows\n");
    return t;
}

// The yardstick for Moves: the cost of setting the row count once and writing two cells per row.
// The picker only sets up the columns here, before the clock starts, and moves nothing, so one
// grid can stand for both of its sides.
double DirectFill(int rows) {
    Grid right;
    TwoGridPicker picker(PickerMember::SendPartners, right, right);
    picker.SetUp({"Cod.KV&L", "Parceiro"}, {8, 30});
    QElapsedTimer clock;
    clock.start();
    right.SetMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        right.SetCellText(1, r, QString::number(40000000 + r));
        right.SetCellText(2, r, "PARCEIRO " + QString::number(r));
    }
    return Ms(clock);
}

// Compares the editor's load with a bare query and fill on the same table, through the same
// MainConnection.
void EditorLoad(dbtest::InstalledDb::Kind kind, int rows) {
    dbtest::InstalledDb db(kind);
    QList<QList<platform::Value>> destinations;
    // The numbers in the names are padded to six digits so that text order matches numeric order:
    // 000002 sorts before 000010, whereas a plain 10 would sort before 2.
    for (int r = 1; r <= rows; ++r)
        destinations.append({QString::number(40000000 + r), "PARCEIRO " + QString::number(r).rightJustified(6, '0'), "AMBOS"});
    db.Connection().WriteRows("destinos", {"de_cxpostal", "de_nome", "de_fluxo"}, destinations);
    MainConnection.Open(db.ConnectionString());
    // These globals are set before the form is built, outside the timed part.
    UserRights = "A";
    EditMode = EditInclusao;
    QElapsedTimer clock;
    clock.start();
    {
        // The form lives in its own block, so the load time covers its construction, LoadForm and
        // its destruction.
        frmProgEnvioAtz w;
        w.LoadForm();
        if (w.partners.vsDestinatariosToSelect->MaxRows() != rows) fprintf(stderr, "the editor listed the wrong rows\n");
    }
    const double load = Ms(clock);
    clock.restart();
    {
        // Timed the same way as the editor: grid, column set-up, query, fill and destruction all
        // fall inside the block.
        Grid g;
        TwoGridPicker picker(PickerMember::SendPartners, g, g);
        picker.SetUp({"Cod.KV&L", "Parceiro"}, {8, 30});
        db::Recordset rs = MainConnection.Execute("select de_cxpostal, de_nome from destinos order by de_nome");
        int r = 0;
        g.SetMaxRows(rows);
        for (; !rs.Eof(); rs.MoveNext()) {
            ++r;
            g.SetCellText(1, r, rs.Field(0).ToString());
            g.SetCellText(2, r, rs.Field(1).ToString());
        }
    }
    const double direct = Ms(clock);
    // Closed while db still exists, and ready for the next call to open it on another database.
    MainConnection.Close();
    printf("send editor load, %s, %d destinations: %.1f ms; query and direct fill %.1f ms; ratio %.2f\n",
           dbtest::KindName(kind), rows, load, direct, load / direct);
    bench::PrintRow("picker", QStringLiteral("send editor load, %1").arg(dbtest::KindName(kind)), "query and direct fill",
                    load / direct, 3);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // At least 2 rows, so that half of them is never zero; text that is not a number also gives 2.
    const int rows = argc > 1 ? std::max(2, atoi(argv[1])) : 10000;
    return bench::Guarded([&] {
        // Half the rows, because that is how many each move carries; this one time divides all
        // four move ratios.
        const double direct = DirectFill(rows / 2);
        printf("direct fill of the right grid, %d rows: %.1f ms\n", rows / 2, direct);
        for (bool alternate : {false, true}) {
            const MoveTimes t = Moves(rows, alternate);
            printf("%s: add %d of %d rows %.1f ms (ratio %.2f), remove back %.1f ms (ratio %.2f)\n",
                   alternate ? "every other row" : "one block", rows / 2, rows, t.add, t.add / direct, t.remove,
                   t.remove / direct);
            const QString how = alternate ? "every other row" : "one block";
            bench::PrintRow("picker", "add, " + how, "direct fill", t.add / direct, 3);
            bench::PrintRow("picker", "remove back, " + how, "direct fill", t.remove / direct, 3);
        }
        EditorLoad(dbtest::InstalledDb::Kind::Access, rows);
        // The Access run always takes place; the PostgreSQL one needs a server named in the
        // environment.
        if (!qEnvironmentVariableIsEmpty("MERVAN_TEST_PGHOST")) EditorLoad(dbtest::InstalledDb::Kind::PostgreSql, rows);
        return 0;
    });
}
