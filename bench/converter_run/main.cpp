// The document converter P_Cnv-MERVAN-03 exporting every endorsement of a month from
// PostgreSQL, on the libpq backend and on psqlODBC (PGDRIVER = ODBC), side by side with
// psql's \copy of the same rows (the converter's own selection, columns, conditions and
// order) to /dev/null. Each converter run starts from the same statuses; the files of the
// two backends are compared byte for byte (after the first record, which holds the moment
// of the run); its peak memory is measured for the full
// count and a tenth of it, to show that it does not grow with the rows. The claim and
// mark updates are also timed without the two status indexes of averbacao, for the cost
// of those indexes (they keep PostgreSQL from updating the rows in place).

#include "BenchSupport.h"
#include "InstalledDb.h"
#include "Scramble.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using bench::Median;
using bench::Psql;
using bench::RunMeasured;
using bench::Timed;

namespace {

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
    cn.ExecuteNonQuery("ANALYZE averbacao");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 200000;
    const int runs = 3;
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
        const QString program = dbtest::ProgramFile("P_Cnv-MERVAN-03");
        const QStringList env{"MERVAN_HOME=" + home.path(), "LC_ALL=pt_BR.UTF-8", "QT_QPA_PLATFORM=offscreen"};
        auto converter = [&](const QString& kind, const QString& marker) {
            QDir(out).removeRecursively();
            cn.ExecuteNonQuery("UPDATE averbacao SET av_status = 'N', av_status_auto = NULL");
            cn.ExecuteNonQuery("VACUUM averbacao");
            const QString arg = QStringList{kind, "01/03/2024", "31/03/2024", "", out, "", "", "1", marker, "0", "6"}
                                    .join('\t');
            const Timed t = RunMeasured(program, {arg}, env);
            if (QFile::exists(home.path() + "/err_exp.txt")) {
                QFile e(home.path() + "/err_exp.txt");
                e.open(QIODevice::ReadOnly);
                std::fprintf(stderr, "converter failed: %s\n", e.readAll().constData());
                std::exit(1);
            }
            return t;
        };
        const QString copySql =
            "\\copy (SELECT * FROM averbacao WHERE av_data_emissao >= '2024-03-01' AND av_data_emissao <= "
            "'2024-03-31' AND av_tipo_docto <> '6' AND (av_status IN ('N', 'T') OR av_status IS NULL) "
            "ORDER BY av_cxpostalcgc, av_serie, av_numero) TO '/dev/null'";
        const QStringList psqlArgs{"-X", "-q", "-h", dbtest::PgHost(), "-p", QString::number(dbtest::PgPort()), "-U",
                                   pg.User(), "-d", pg.Name(), "-c", copySql};
        const QStringList psqlEnv{"PGPASSWORD=" + pg.Password()};

        // The two statements that the export status needs whatever the program: the claim
        // ("T") and the mark ("S") of every document of the period, through psql.
        const QString where = "av_data_emissao >= '2024-03-01' AND av_data_emissao <= '2024-03-31' AND av_tipo_docto <> '6'";
        const QStringList updatesArgs{
            "-X", "-q", "-h", dbtest::PgHost(), "-p", QString::number(dbtest::PgPort()), "-U", pg.User(), "-d", pg.Name(),
            "-c", "UPDATE averbacao SET av_status = 'T' WHERE " + where + " AND (av_status = 'N' OR av_status IS NULL)",
            "-c", "UPDATE averbacao SET av_status = 'S' WHERE " + where + " AND av_status = 'T'"};
        auto updatesOnly = [&] {
            cn.ExecuteNonQuery("UPDATE averbacao SET av_status = 'N', av_status_auto = NULL");
            cn.ExecuteNonQuery("VACUUM averbacao");
            return RunMeasured(Psql(), updatesArgs, psqlEnv).ms;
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

        std::printf("Document converter on PostgreSQL: every endorsement of one month (median of %d runs)\n", runs);
        long smallRss = 0;
        for (const int n : {rows / 10, rows}) {
            Fill(cn, n);
            std::vector<double> conv, convOdbc, dump, autoRun, updates;
            long rss = 0, rssOdbc = 0;
            bool same = true;
            size_t written = 0;
            for (int i = 0; i < runs; ++i) {
                useDriver("LIBPQ");
                const Timed c = converter("1", "0");
                const auto byLibpq = files();
                conv.push_back(c.ms);
                rss = std::max(rss, c.maxRssKb);
                useDriver("ODBC");
                const Timed o = converter("1", "0");
                convOdbc.push_back(o.ms);
                rssOdbc = std::max(rssOdbc, o.maxRssKb);
                same = same && byLibpq == files() && !byLibpq.empty();
                written = byLibpq.size();
                useDriver("LIBPQ");
                dump.push_back(RunMeasured(Psql(), psqlArgs, psqlEnv).ms);
                updates.push_back(updatesOnly());
            }
            const Timed a = converter("1", "AUTO");
            autoRun.push_back(a.ms);
            const double cm = Median(conv), dm = Median(dump);
            std::printf("  %7d rows: converter (kind 1, main program's) %8.0f ms, psql \\copy %7.0f ms, ratio %.2f x;"
                        " peak memory %ld KiB\n",
                        n, cm, dm, cm / dm, rss);
            std::printf("  %7d rows: converter (kind 1) on psqlODBC %8.0f ms, ratio %.2f x, libpq/ODBC %.2f;"
                        " peak memory %ld KiB; its %zu file(s) %s those of libpq\n",
                        n, Median(convOdbc), Median(convOdbc) / dm, cm / Median(convOdbc), rssOdbc, written,
                        same ? "byte for byte the same as" : "DIFFERENT from");
            std::printf("  %7d rows: converter (kind 1 AUTO, one mark per document) %8.0f ms, ratio %.2f x;"
                        " peak memory %ld KiB\n",
                        n, a.ms, a.ms / dm, a.maxRssKb);
            std::printf("  %7d rows: the claim and mark updates alone (psql) %8.0f ms: the converter is %.2f x of them,"
                        " %.2f x of the dump plus them\n",
                        n, Median(updates), cm / Median(updates), cm / (dm + Median(updates)));
            if (n == rows) {
                // The updates once more without the status indexes, then the indexes back.
                cn.ExecuteNonQuery("DROP INDEX IF EXISTS idx_averba_status");
                cn.ExecuteNonQuery("DROP INDEX IF EXISTS idx_status_auto");
                std::vector<double> bare;
                for (int i = 0; i < runs; ++i) bare.push_back(updatesOnly());
                cn.ExecuteNonQuery("CREATE INDEX idx_averba_status ON averbacao (av_status)");
                cn.ExecuteNonQuery("CREATE INDEX idx_status_auto ON averbacao (av_status_auto)");
                std::printf("  %7d rows: the claim and mark updates without the two status indexes %8.0f ms: "
                            "the indexes cost %.2f x\n",
                            n, Median(bare), Median(updates) / Median(bare));
            }
            if (n == rows / 10) smallRss = rss;
            else std::printf("  peak memory, %d rows against %d rows: %.2f x\n", rows, rows / 10,
                             double(rss) / double(smallRss));
        }
        return 0;
    });
}
