// The document converter P_Cnv-MERVAN-03 exporting every endorsement of a month from
// PostgreSQL, on the libpq backend and on psqlODBC (PGDRIVER = ODBC; the files of the two
// backends are compared byte for byte after the first record, which holds the moment of
// the run), side by side with two anchors on the same rows:
//  - psql's \copy of the converter's selection to /dev/null, on the claimed state (the
//    rows the converter reads: it prints how many it copied);
//  - psql running the three statements that the export itself needs: the claim ("T"),
//    the select of the document columns in file order, and the mark ("S").
// The database has the plain indexes that the scheduler's daily maintenance keeps on
// averbacao, as installations have them. Each run starts from the same statuses; the
// converter's peak memory is measured for the full count and a tenth of it, to show that
// it does not grow with the rows. CNV_BENCH_PROGRAM names another build of the converter
// to measure (an earlier one, for a before-and-after figure). The claim and mark updates
// are also timed without the two status indexes of averbacao, for the cost of those
// indexes (they keep PostgreSQL from updating the rows in place).

#include "BenchSupport.h"
#include "InstalledDb.h"
#include "InterchangeFile.h"
#include "Scramble.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Runs psql and returns its wall time; its output (the command tags: "COPY 200000") in
// *out.
double TimedPsql(const QStringList& args, const QString& password, QString* out = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGPASSWORD", password);
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(bench::Psql(), args);
    p.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    if (p.exitCode() != 0) {
        std::fprintf(stderr, "psql failed: %s\n", p.readAllStandardError().constData());
        std::exit(1);
    }
    if (out) *out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return ms;
}


void Fill(db::Connection& cn, int rows) {
    cn.ExecuteNonQuery("DELETE FROM averbacao");
    cn.ExecuteNonQuery("DELETE FROM segurados");
    cn.ExecuteNonQuery(
        "INSERT INTO segurados (sg_cxpostal, sg_cgc_averbacao, sg_cgc_seguradora, sg_fantasia, sg_codigo) "
        "SELECT lpad(p::text, 8, '4'), lpad(p::text, 14, '0'), '33164021000100', 'TRANSP ' || p, p::text "
        "FROM generate_series(1, 200) p");
    cn.ExecuteNonQuery(
        "INSERT INTO averbacao (av_cxpostal, av_cgc, av_cxpostalcgc, av_serie, av_numero, av_filial, av_tipo_docto, "
        "av_tipo_transp, av_tipo_movto, av_ramo, av_origem, av_destino, av_tipo_transp_compl, av_placa_veiculo, "
        "av_data_chancela, av_hora_chancela, av_data_emissao, av_dt_emb, av_valor, av_frete, av_despesa, av_imposto, "
        "av_lucros_esp, av_avarias, av_container, av_genset, av_obs, av_rr, av_rctrc, av_cpf, av_rg, av_cod_libera, "
        "av_urbano, av_txrcfdc, av_status) "
        "SELECT lpad((i % 200 + 1)::text, 8, '4'), lpad((i % 200 + 1)::text, 14, '0'), "
        "lpad((i % 200 + 1)::text, 8, '4') || lpad((i % 200 + 1)::text, 14, '0'), '1', lpad(i::text, 12, '0'), "
        "'SP01', '2', '1', CASE WHEN i % 50 = 0 THEN '2' ELSE '1' END, '54', 'SP', 'RJ', '0', 'ABC1D23', "
        "'10/03/24', '08:15:00', DATE '2024-03-01' + (i % 28), DATE '2024-03-01' + (i % 28), (i % 100000) * 1.25, "
        "100.50, 10, 5, 0, 0, 0, 0, 'Observação do documento ' || i, 'RR-77', 'RCTRC-1', '12345678901', "
        "'MG1234567', 'LIB', 'N', 'N', 'N' FROM generate_series(1, " + QString::number(rows) + ") i");
    // The plain indexes of the scheduler's daily maintenance, the table ordered by the first.
    for (const char* index : {"idx_averba_dtemiss_cxpcgc ON averbacao (av_data_emissao, av_cxpostalcgc)",
                              "idx_averba_cxpostal_cgc ON averbacao (av_cgc, av_cxpostal)",
                              "idx_averba_cxpostalcgc ON averbacao (av_cxpostalcgc)", "idx_averba_cgc ON averbacao (av_cgc)",
                              "idx_averba_serie ON averbacao (av_serie)", "idx_averba_numero ON averbacao (av_numero)"})
        cn.ExecuteNonQuery(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + index);
    cn.ExecuteNonQuery("CLUSTER averbacao USING idx_averba_dtemiss_cxpcgc");
    cn.ExecuteNonQuery("ANALYZE averbacao");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 200000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "no PostgreSQL server: run bench/converter_run/run\n");
        return 1;
    }
    return bench::Guarded([&] {
        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
        const dbtest::PgTestDatabase& pg = db.Pg();
        db::Connection& cn = db.Connection();

        // The converter's program folder.
        QTemporaryDir home;
        QDir(home.path()).mkpath("LOG");
        const QString out = home.path() + "/saida";
        auto write = [&](const QString& name, const QString& text) {
            QFile f(home.path() + '/' + name);
            f.open(QIODevice::WriteOnly);
            f.write(text.toLatin1());
        };
        write("mervan.ini", "SERVER = " + dbtest::PgHost() + "\r\nDATABASE = " + pg.Name() + "\r\nUSER = " +
                                EncodeText(pg.User()) + "\r\nPASS = " + EncodeText(pg.Password()) + "\r\n");
        const auto useDriver = [&](const QString& driver) {
            write("instalacao.ini", "PGPORT = " + QString::number(dbtest::PgPort()) + "\r\nPGDRIVER = " + driver + "\r\n");
        };
        useDriver("LIBPQ");
        const QString program = qEnvironmentVariableIsSet("CNV_BENCH_PROGRAM")
                                    ? qEnvironmentVariable("CNV_BENCH_PROGRAM")
                                    : dbtest::ProgramFile("P_Cnv-MERVAN-03");
        const QStringList env{"MERVAN_HOME=" + home.path(), "LC_ALL=pt_BR.UTF-8", "QT_QPA_PLATFORM=offscreen"};
        auto reset = [&] {
            cn.ExecuteNonQuery("UPDATE averbacao SET av_status = 'N', av_status_auto = NULL");
            cn.ExecuteNonQuery("VACUUM averbacao");
        };
        auto converter = [&](const QString& kind, const QString& marker) {
            QDir(out).removeRecursively();
            reset();
            const QString arg = QStringList{kind, "01/03/2024", "31/03/2024", "", out, "", "", "1", marker, "0", "6"}
                                    .join('\t');
            const bench::Timed t = bench::RunMeasured(program, {arg}, env);
            if (QFile::exists(home.path() + "/err_exp.txt")) {
                QFile e(home.path() + "/err_exp.txt");
                e.open(QIODevice::ReadOnly);
                std::fprintf(stderr, "converter failed: %s\n", e.readAll().constData());
                std::exit(1);
            }
            return t;
        };
        const QStringList psqlBase{"-X", "-h", dbtest::PgHost(), "-p", QString::number(dbtest::PgPort()), "-U",
                                   pg.User(), "-d", pg.Name()};
        // The main program's kind-1 run: its filter, its claim, its selection, its mark.
        const QString filter =
            "av_data_emissao >= '2024-03-01' AND av_data_emissao <= '2024-03-31' AND av_tipo_docto <> '6'";
        const QString claim = "UPDATE averbacao SET av_status = 'T' WHERE " + filter + " AND av_status = 'N'";
        const QString select = "SELECT " + cnvdoc::DocumentColumns(cnvdoc::kCurrentLayout).join(", ") +
                               " FROM averbacao WHERE " + filter +
                               " AND (av_status IN ('N', 'T') OR av_status IS NULL) ORDER BY av_cxpostalcgc, av_serie, "
                               "av_numero";
        const QString mark = "UPDATE averbacao SET av_status = 'S' WHERE " + filter + " AND av_status = 'T'";
        // The scheduler's automatic run claims, selects and marks by its own column and sets
        // both: its anchor is the same three statements in that form.
        const QString claimAuto = "UPDATE averbacao SET av_status_auto = 'T', av_status = 'T' WHERE " + filter +
                                  " AND (av_status_auto = 'N' OR av_status_auto IS NULL)";
        const QString selectAuto = "SELECT " + cnvdoc::DocumentColumns(cnvdoc::kCurrentLayout).join(", ") +
                                   " FROM averbacao WHERE " + filter +
                                   " AND (av_status_auto IN ('N', 'T') OR av_status_auto IS NULL) ORDER BY "
                                   "av_cxpostalcgc, av_serie, av_numero";
        const QString markAuto = "UPDATE averbacao SET av_status_auto = 'S', av_status = 'S' WHERE " + filter +
                                 " AND av_status_auto = 'T'";
        auto copyAnchor = [&](QString* tag) {
            reset();
            cn.ExecuteNonQuery(claim);  // the state the converter reads
            return TimedPsql(psqlBase + QStringList{"-c", "\\copy (" + select + ") TO '/dev/null'"}, pg.Password(), tag);
        };
        auto statementsAnchor = [&](QString* tags) {
            reset();
            return TimedPsql(psqlBase + QStringList{"-A", "-t", "-o", "/dev/null", "-c", claim, "-c", select, "-c", mark},
                             pg.Password(), tags);
        };

        // A digest of every file a run wrote, sorted by name. The files are named after the
        // moment of the run, and their first record ("000") holds that moment: the digest
        // is of what follows it. Read in pieces, so that this process stays small (a
        // child started from it inherits its peak memory).
        const auto files = [&] {
            std::vector<QByteArray> found;
            std::vector<QString> folders{out};
            std::vector<QString> names;
            while (!folders.empty()) {
                const QString f = folders.back();
                folders.pop_back();
                for (const QFileInfo& i : QDir(f).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
                    if (i.isDir()) folders.push_back(i.filePath());
                    else names.push_back(i.filePath());
                }
            }
            std::sort(names.begin(), names.end());
            for (const QString& name : names) {
                QFile file(name);
                file.open(QIODevice::ReadOnly);
                QCryptographicHash hash(QCryptographicHash::Sha256);
                const QByteArray first = file.readLine();
                if (!first.startsWith("000")) hash.addData(first);
                while (!file.atEnd()) hash.addData(file.read(1 << 20));
                found.push_back(hash.result());
            }
            return found;
        };

        auto statementsAutoAnchor = [&] {
            reset();
            return TimedPsql(psqlBase + QStringList{"-A", "-t", "-o", "/dev/null", "-c", claimAuto, "-c", selectAuto, "-c",
                                                    markAuto},
                             pg.Password(), nullptr);
        };

        // The claim and the mark alone, for the cost of the status indexes.
        auto updatesOnly = [&] {
            reset();
            return TimedPsql(psqlBase + QStringList{"-q", "-c", claim, "-c", mark}, pg.Password());
        };

        std::printf("Document converter on PostgreSQL: every endorsement of one month (median of %d runs)\n", runs);
        std::printf("  converter: %s\n", qPrintable(program));
        long smallRss = 0;
        struct Figure {
            QString suite;
            double ratio[2];
            long kb[2];
        };
        Figure figures[3] = {{"kind 1 on libpq", {}, {}}, {"kind 1 on psqlODBC", {}, {}}, {"AUTO (scheduler's)", {}, {}}};
        for (const int n : {rows / 10, rows}) {
            Fill(cn, n);
            std::vector<double> conv, convOdbc, autoRun, copy, three, threeAuto;
            long rss = 0, autoRss = 0, rssOdbc = 0;
            QString copied;
            bool same = true;
            size_t written = 0;
            for (int i = 0; i < runs; ++i) {
                const bench::Timed c = converter("1", "0");
                const auto byLibpq = files();
                conv.push_back(c.ms);
                rss = std::max(rss, c.maxRssKb);
                useDriver("ODBC");
                const bench::Timed o = converter("1", "0");
                convOdbc.push_back(o.ms);
                rssOdbc = std::max(rssOdbc, o.maxRssKb);
                same = same && byLibpq == files() && !byLibpq.empty();
                written = byLibpq.size();
                useDriver("LIBPQ");
                const bench::Timed a = converter("1", "AUTO");
                autoRun.push_back(a.ms);
                autoRss = std::max(autoRss, a.maxRssKb);
                copy.push_back(copyAnchor(&copied));
                three.push_back(statementsAnchor(nullptr));
                threeAuto.push_back(statementsAutoAnchor());
            }
            const double cm = bench::Median(conv), am = bench::Median(autoRun), dm = bench::Median(copy), tm = bench::Median(three);
            std::printf("  %7d rows: psql \\copy of the claimed selection %7.0f ms (%s)\n", n, dm, qPrintable(copied));
            std::printf("  %7d rows: psql claim + select + mark          %7.0f ms\n", n, tm);
            std::printf("  %7d rows: converter kind 1 (main program's)    %7.0f ms: %.2f x the three statements, "
                        "%.2f x the \\copy; peak memory %ld KiB\n",
                        n, cm, cm / tm, cm / dm, rss);
            std::printf("  %7d rows: converter kind 1 on psqlODBC            %7.0f ms: %.2f x the three statements, "
                        "libpq/ODBC %.2f; peak memory %ld KiB; its %zu file(s) %s those of libpq\n",
                        n, bench::Median(convOdbc), bench::Median(convOdbc) / tm, cm / bench::Median(convOdbc), rssOdbc,
                        written, same ? "byte for byte the same as" : "DIFFERENT from");
            const double ta = bench::Median(threeAuto);
            std::printf("  %7d rows: psql the automatic run's claim + select + mark %7.0f ms\n", n, ta);
            std::printf("  %7d rows: converter kind 1 AUTO (scheduler's)  %7.0f ms: %.2f x its own three statements "
                        "(%.2f x the main program's), %.2f x the \\copy; peak memory %ld KiB\n",
                        n, am, am / ta, am / tm, am / dm, autoRss);
            const int at = n == rows ? 1 : 0;
            const double ratios[3] = {cm / tm, bench::Median(convOdbc) / tm, am / ta};
            const long kbs[3] = {rss, rssOdbc, autoRss};
            for (int f = 0; f < 3; ++f) {
                figures[f].ratio[at] = same ? ratios[f] : 0;
                figures[f].kb[at] = kbs[f];
            }
            if (n == rows) {
                // The claim and the mark once more without the status indexes, then the
                // indexes back.
                std::vector<double> indexed, bare;
                for (int i = 0; i < runs; ++i) indexed.push_back(updatesOnly());
                cn.ExecuteNonQuery("DROP INDEX IF EXISTS idx_averba_status");
                cn.ExecuteNonQuery("DROP INDEX IF EXISTS idx_status_auto");
                for (int i = 0; i < runs; ++i) bare.push_back(updatesOnly());
                cn.ExecuteNonQuery("CREATE INDEX idx_averba_status ON averbacao (av_status)");
                cn.ExecuteNonQuery("CREATE INDEX idx_status_auto ON averbacao (av_status_auto)");
                std::printf("  %7d rows: the claim and mark updates %7.0f ms, without the two status indexes %7.0f ms: "
                            "the indexes cost %.2f x\n",
                            n, bench::Median(indexed), bench::Median(bare), bench::Median(indexed) / bench::Median(bare));
            }
            if (n == rows / 10) smallRss = std::max(rss, autoRss);
            else std::printf("  peak memory, %d rows against %d rows: %.2f x\n", rows, rows / 10,
                             double(std::max(rss, autoRss)) / double(smallRss));
        }
        for (int at = 0; at < 2; ++at)
            for (const Figure& f : figures)
                bench::PrintRow("converter_run", f.suite + QStringLiteral(", %1 rows").arg(at ? rows : rows / 10),
                                &f == &figures[2] ? "psql, its claim + select + mark" : "psql claim + select + mark",
                                f.ratio[at], 1.5, f.kb[0], f.kb[1], true);
        return 0;
    });
}
