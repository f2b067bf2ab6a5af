// The send selection on PostgreSQL: (1) a folder of 20,000 files listed into the grid of
// files to choose (names, sizes, dates and times), against QDir::entryInfoList of the same
// folder; (2) a save of 999 files with 5 destinations each (999 selecionados rows and 4,995
// destinos_selecionados rows in one transaction), against psql inserting the same rows in
// one transaction. Prints the medians and the ratios (aim: within 3).

#include "BenchSupport.h"
#include "FuncSpread.h"
#include "Globals.h"
#include "Grid.h"
#include "InstalledDb.h"
#include "SendSelection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace schedules;

namespace {

// A fixed time of selection; each round of the save adds its own number of seconds to it, so no
// two rounds pass the same one.
const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 5, 9));

// The clock covers both reading the folder and filling the grid. The row count goes to 0 first so
// that each run fills the grid anew instead of overwriting the rows of the run before. Rows and
// columns count from 1, which is why row is raised before the cells are set.
double Listing(platform::Grid& grid, const QString& folder) {
    QElapsedTimer t;
    t.start();
    const QList<ListedFile> files = ListFolderFiles(folder);
    grid.SetMaxRows(0);
    grid.SetMaxRows(int(files.size()));
    int row = 0;
    for (const ListedFile& f : files) {
        ++row;
        grid.SetCellText(1, row, f.name);
        grid.SetCellText(2, row, f.size);
        grid.SetCellText(3, row, f.date);
        grid.SetCellText(4, row, f.time);
    }
    return t.nsecsElapsed() / 1e6;
}

// The reference has to read each file's size and time as well, because QFileInfo may put off
// fetching them until they are asked for. Without the loop it could be timed for the names alone.
double EntryInfoList(const QString& folder) {
    QElapsedTimer t;
    t.start();
    const QFileInfoList list = QDir(folder).entryInfoList(QDir::Files);
    qint64 total = 0;
    for (const QFileInfo& i : list) total += i.size() + i.lastModified().time().minute();
    // Storing to a volatile keeps the compiler from dropping the loop as having no effect.
    volatile qint64 sink = total;
    (void)sink;
    return t.nsecsElapsed() / 1e6;
}

// Builds the script for one round: begin, then for each file one row and its destinations, then
// commit. File names, folders and mailboxes go between the quotes as they are, so they must hold
// no apostrophe. The count of 5 and the name D0 are fixed and fit the five destinations main sets
// up.
QString PsqlInsert(const QList<SelectedFile>& files, const QStringList& mailboxes, int pass) {
    QString sql = "begin;\n";
    for (int i = 0; i < files.size(); ++i) {
        // The round is part of the reference, so file 17 of round 2 is P2R17 and doesn't repeat
        // the P1R17 that round 1 left in the tables.
        const QString ref = QStringLiteral("P%1R%2").arg(pass).arg(i);
        sql += QStringLiteral("insert into selecionados (sl_arquivo, sl_referencia, sl_status, sl_tamanho, sl_cod_prog, "
                              "sl_data_sel, sl_dest_count, sl_dest, sl_processado) values ('%1', '%2', 'PRONTOS', null, "
                              "null, now(), 5, 'D0', 'N');\n")
                   .arg(FullPathOf(files[i]), ref);
        for (const QString& m : mailboxes)
            sql += QStringLiteral("insert into destinos_selecionados (se_referencia, se_cxpostal) values ('%1', '%2');\n")
                       .arg(ref, m);
    }
    return sql + "commit;\n";
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return bench::Guarded([&] {
        const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
        const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
        QTemporaryDir dir;
        // Zero-padded names such as ARQ000017.TXT with one byte each: the listing's cost lies in
        // the number of entries, not in their content.
        for (int i = 0; i < count; ++i) {
            QFile f(dir.filePath(QStringLiteral("ARQ%1.TXT").arg(i, 6, 10, QChar('0'))));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        platform::Grid grid;
        QStringList headers{"Nome", "Tamanho", "Data", "Hora"}, kinds{"TE", "TE", "TE", "TE"};
        QList<double> widths{45, 12, 15, 12};
        FuncSpread::SetupGrid(grid, headers, widths, kinds);
        std::vector<double> ours, theirs;
        // One run of each side without keeping its time, so that the folder's entries are already
        // cached for both when the measured runs start.
        Listing(grid, dir.path());
        EntryInfoList(dir.path());
        // The sides take turns, so a slow spell of the machine falls on both rather than on one.
        for (int r = 0; r < runs; ++r) {
            ours.push_back(Listing(grid, dir.path()));
            theirs.push_back(EntryInfoList(dir.path()));
        }
        const double a = bench::Median(ours), b = bench::Median(theirs);
        std::printf("listing %d files into the grid, median of %d runs: %.1f ms (%d rows)\n", count, runs, a,
                    grid.MaxRows());
        std::printf("QDir::entryInfoList of the same folder, median:    %.1f ms\n", b);
        // With 0 runs the medians are 0 and the ratio is given as 0 instead of dividing by zero;
        // PrintRow counts a ratio of 0 as missed.
        std::printf("ratio: %.2f (aim: within 3)\n", b > 0 ? a / b : 0.0);
        bench::PrintRow("sendselection", "folder listing into the grid", "QDir::entryInfoList", b > 0 ? a / b : 0.0, 3);

        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
        db::Connection& cn = db.Connection();
        MailboxId = "00345678";
        QStringList names, mailboxes;
        // Names and mailboxes are filled in the same order, D0 with 00000001 up to D4 with
        // 00000005. The save is given the names, psql the mailboxes directly.
        for (int d = 0; d < 5; ++d) {
            names << QStringLiteral("D%1").arg(d);
            mailboxes << QStringLiteral("%1").arg(d + 1, 8, 10, QChar('0'));
            cn.ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome, de_fluxo) values (?, ?, 'AMBOS')",
                               {mailboxes.last(), names.last()});
        }
        QList<SelectedFile> files;
        // The files are only named here, not created; both sides get the same list.
        for (int i = 0; i < 999; ++i) files << SelectedFile{QStringLiteral("ARQ%1.TXT").arg(i), "/dados/envio"};
        std::vector<double> save, psql;
        const auto& pg = db.Pg();
        const QStringList args{"-h", dbtest::PgHost(), "-p", QString::number(dbtest::PgPort()), "-U", pg.User(), "-d", pg.Name()};
        // Runs one round more than asked: round 0 warms up both sides and its times are dropped.
        // Nothing here empties the tables between rounds, so they grow as the rounds go on.
        for (int r = 0; r <= runs; ++r) {
            QElapsedTimer t;
            t.start();
            SaveSelection(cn, files, names, "NOTFIS", "", kNow.addSecs(r));
            if (r > 0) save.push_back(t.nsecsElapsed() / 1e6);
            const std::vector<double> times = bench::PsqlStatementTimes(args, pg.Password(), PsqlInsert(files, mailboxes, r));
            // The sum takes in begin and commit along with the inserts, but not the start of psql
            // itself, since it adds up the times psql prints for its statements.
            double sum = 0;
            for (double x : times) sum += x;
            if (r > 0) psql.push_back(sum);
        }
        const double s = bench::Median(save), p = bench::Median(psql);
        std::printf("saving 999 files x 5 destinations (5,994 rows, one transaction), median: %.1f ms\n", s);
        std::printf("psql inserting the same rows in one transaction (sum of \\timing), median: %.1f ms\n", p);
        std::printf("ratio: %.2f (aim: within 3)\n", p > 0 ? s / p : 0.0);
        // The peak of the whole process, so the folder listing and the grid from the first part
        // are in it as well.
        std::printf("peak memory: %ld KiB\n", bench::SelfPeakKb());
        bench::PrintRow("sendselection", "SaveSelection", "psql, the same inserts", p > 0 ? s / p : 0.0, 3);
        return 0;
    });
}
