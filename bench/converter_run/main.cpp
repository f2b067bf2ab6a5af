// The document converter P_Cnv-MERVAN-03 exporting every endorsement of a month from
// PostgreSQL, side by side with psql's \copy of the same rows (the converter's own
// selection, columns, conditions and order) to /dev/null. Each converter run starts from
// the same statuses; its peak memory is measured for the full count and a tenth of it,
// to show that it does not grow with the rows.

#include "BenchSupport.h"
#include "InstalledDb.h"
#include "Scramble.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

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
        write("instalacao.ini", "PGPORT = " + QString::number(dbtest::PgPort()) + "\r\n");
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

        std::printf("Document converter on PostgreSQL: every endorsement of one month (median of %d runs)\n", runs);
        long smallRss = 0;
        for (const int n : {rows / 10, rows}) {
            Fill(cn, n);
            std::vector<double> conv, dump, autoRun, updates;
            long rss = 0;
            for (int i = 0; i < runs; ++i) {
                const Timed c = converter("1", "0");
                conv.push_back(c.ms);
                rss = std::max(rss, c.maxRssKb);
                dump.push_back(RunMeasured(Psql(), psqlArgs, psqlEnv).ms);
                updates.push_back(updatesOnly());
            }
            const Timed a = converter("1", "AUTO");
            autoRun.push_back(a.ms);
            const double cm = Median(conv), dm = Median(dump);
            std::printf("  %7d rows: converter (kind 1, main program's) %8.0f ms, psql \\copy %7.0f ms, ratio %.2f x;"
                        " peak memory %ld KiB\n",
                        n, cm, dm, cm / dm, rss);
            std::printf("  %7d rows: converter (kind 1 AUTO, one mark per document) %8.0f ms, ratio %.2f x;"
                        " peak memory %ld KiB\n",
                        n, a.ms, a.ms / dm, a.maxRssKb);
            std::printf("  %7d rows: the claim and mark updates alone (psql) %8.0f ms: the converter is %.2f x of them,"
                        " %.2f x of the dump plus them\n",
                        n, Median(updates), cm / Median(updates), cm / (dm + Median(updates)));
            if (n == rows / 10) smallRss = rss;
            else std::printf("  peak memory, %d rows against %d rows: %.2f x\n", rows, rows / 10,
                             double(rss) / double(smallRss));
        }
        return 0;
    });
}
