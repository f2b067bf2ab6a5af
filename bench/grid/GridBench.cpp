// The virtual-mode grid over a result of a million rows served from memory: the time to
// show the first screen, to jump to the last row and to jump to random rows, and the
// memory the grid takes, against the same grid over 10,000 rows.
//
//   build/bin/grid_bench            (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "BenchSupport.h"
#include "Grid.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <vector>

using platform::Grid;

namespace {

constexpr int kColumns = 42;  // the national endorsement column set

// Reads the resident set size in kB from the kernel's text: a line "VmRSS:   5120 kB" loses its
// six-character label, is trimmed and split at the space, and gives 5120. Returns 0 when the file
// can't be opened or has no such line.
long RssKb() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The result held in memory, as a recordset would hold it.
struct Record {
    int id;
    int day;
    double amount;
    int party;
};

// Returning false lets the viewport still handle the paint. The flag is set before that handling,
// but the waiting loops test it only after processEvents returns, so the drawing itself is inside
// the measured time.
struct Painted : QObject {
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// Clears the flag first, so an earlier paint can't end the wait, and requests an update so that
// one is due even if nothing changed. The result is the time since t was started, not since this
// call.
double WaitForPaint(Grid& grid, Painted& p, const QElapsedTimer& t) {
    p.painted = false;
    grid.viewport()->update();
    while (!p.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return t.nsecsElapsed() / 1e6;
}

struct Run {
    // The first two are single timings; randomJumpMs is a mean over all the jumps.
    double firstScreenMs, lastRowMs, randomJumpMs;
    long gridKb;
    int heldRows;
    // Calls of the data callback, not rows loaded.
    long queries;
};

Run Measure(int rows) {
    std::vector<Record> source(rows);
    for (int i = 0; i < rows; ++i) source[i] = {i + 1, 20000 + i % 3650, (i % 100000) * 1.25, i % 997};
    // Taken once the source is filled, so the records themselves stay out of gridKb.
    const long before = RssKb();
    Run run{};
    auto grid = std::make_unique<Grid>();
    Grid& g = *grid;
    g.resize(1280, 800);
    g.SetMaxCols(kColumns);
    for (int c = 1; c <= kColumns; ++c) g.SetColWidth(c, 12);
    long queries = 0;
    g.SetQueryData([&](int row, int needed, int& loaded, int, bool&, bool&) {
        ++queries;
        for (int r = row; r < row + needed; ++r) {
            // Grid rows count from 1 and the vector from 0: row 1,000,000 reads source[999999],
            // whose id is 1,000,000.
            const Record& rec = source[r - 1];
            g.SetRow(r);
            for (int c = 1; c <= kColumns; ++c) {
                g.SetCol(c);
                // Columns 1 to 4 show date, amount, party and id, and the pattern repeats up to
                // column 42, an amount.
                switch (c % 4) {
                case 0: g.SetText(QString::number(rec.id)); break;
                case 1: g.SetText(QDate(1970, 1, 1).addDays(rec.day).toString("dd/MM/yyyy")); break;
                case 2: g.SetText(QString::number(rec.amount, 'f', 2)); break;
                default: g.SetText(QString("SEGURADO %1").arg(rec.party)); break;
                }
            }
            // Locks the whole row as one block, from column 1 to the last, then leaves block mode
            // before the next row's single-cell writes.
            g.SetRow2(r); g.SetCol(1); g.SetCol2(kColumns);
            g.SetBlockMode(true); g.SetLock(true); g.SetBlockMode(false);
            ++loaded;
        }
    });
    Painted painted;
    g.viewport()->installEventFilter(&painted);
    g.show();
    while (!painted.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    QElapsedTimer t;
    t.start();
    // The clock is already running, so the switch to virtual mode counts towards the first screen,
    // while creating and first painting the window do not.
    g.SetVirtualRows(100);
    g.SetVirtualMaxRows(rows);
    g.SetMaxRows(rows);
    g.SetVirtualMode(true);
    run.firstScreenMs = WaitForPaint(g, painted, t);

    t.restart();
    g.SetRow(rows); g.SetCol(1);
    g.SetAction(Grid::ActionActiveCell);
    run.lastRowMs = WaitForPaint(g, painted, t);
    if (g.CellText(1, rows).isEmpty()) std::fprintf(stderr, "the last row was not loaded\n");

    constexpr int jumps = 100;
    // The fixed seed makes each run with the same row count visit the same rows.
    QRandomGenerator random(42);
    t.restart();
    for (int i = 0; i < jumps; ++i) {
        // bounded(rows) gives 0 to rows - 1, hence the added 1.
        g.SetActiveCell(1, 1 + int(random.bounded(rows)));
        WaitForPaint(g, painted, t);
    }
    run.randomJumpMs = t.nsecsElapsed() / 1e6 / jumps;
    // Read while the grid is still alive.
    run.gridKb = RssKb() - before;
    run.heldRows = g.HeldRowCount();
    run.queries = queries;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin on construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Measure(1000);  // the first window's one-time costs (fonts, backing store) out of the figures
    // Hands freed heap pages back to the system; left resident, they would raise the next run's
    // baseline and hide part of its growth.
    malloc_trim(0);
    const Run small = Measure(10000);
    malloc_trim(0);
    const Run large = Measure(1000000);
    std::printf("virtual grid, %d columns, blocks of 100 rows, 1280x800 window (%s)\n", kColumns,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-12s %14s %12s %14s %10s %10s %8s\n", "rows", "first screen", "last row", "random jump",
                "grid RSS", "held rows", "queries");
    for (const auto& [rows, r] : {std::pair{10000, small}, std::pair{1000000, large}})
        std::printf("%-12d %11.1f ms %9.1f ms %11.2f ms %7ld kB %10d %8ld\n", rows, r.firstScreenMs, r.lastRowMs,
                    r.randomJumpMs, r.gridKb, r.heldRows, r.queries);
    std::printf("aim 100 ms: first screen %.2fx, last row %.2fx (below 1 meets it)\n",
                large.firstScreenMs / 100.0, large.lastRowMs / 100.0);
    // Resident growth can come out as zero or negative, so the ratio is then printed as 0.
    std::printf("grid memory, 1,000,000 rows against 10,000 rows: %.2fx (held rows %d against %d)\n",
                small.gridKb > 0 ? double(large.gridKb) / double(small.gridKb) : 0.0, large.heldRows, small.heldRows);
    // The time is given as a share of the 100 ms aim: 80 ms becomes 0.80.
    bench::PrintRow("grid", "first screen / 100 ms", "(none: time against the aim)", large.firstScreenMs / 100.0, 1,
                    small.gridKb, large.gridKb, true);
    bench::PrintRow("grid", "last row / 100 ms", "(none: time against the aim)", large.lastRowMs / 100.0, 1,
                    small.gridKb, large.gridKb, true);
    return 0;
}
