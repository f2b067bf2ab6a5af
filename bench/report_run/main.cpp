// The report converter P_Cnv_RptNW, silent, writing every endorsement of a month over
// 1,000 parties from PostgreSQL, side by side with psql's \copy of the same rows and
// columns (the report's own selection and order, the document columns it writes and the
// two it reads of each party) to a CSV file. The converter's peak memory is measured for
// the full count and a tenth of it, to show that it does not grow with the rows.
// RPT_BENCH_PROGRAM names another build of the converter, for a before-and-after figure.

#include "BenchSupport.h"
#include "InstalledProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// The endorsement columns the report reads.
const char* const kColumns =
    "av_apo_usada, av_avarias, av_cd_merc, av_cep_dest, av_cep_orig, av_cgc, av_cgc_cli_ddr, "
    "av_cgc_cte_destino, av_cgc_cte_emissor, av_cgc_cte_expedidor, av_cgc_cte_recebedor, "
    "av_cgc_cte_remetente, av_cgc_cte_tomador, av_cod_dan, av_cod_libera, av_container, av_cpf, "
    "av_cxpostal, av_data_can_kvl, av_data_can_sefaz, av_data_chancela, av_data_emissao, "
    "av_data_prot_sefaz, av_ddr_valor_alterado, av_despesa, av_destino, av_destino_complem, av_dt_emb, "
    "av_filial, av_frete, av_genset, av_hora_can_kvl, av_hora_can_sefaz, av_hora_chancela, "
    "av_hora_prot_sefaz, av_hrs_averb, av_ic, av_imposto, av_lucros_esp, av_merc_nova, "
    "av_municipio_destino, av_municipio_origem, av_numero, av_obs, av_ocd, av_origem, "
    "av_origem_complem, av_placa_veiculo, av_prot_can_sefaz, av_ramo, av_rast, av_rctfc, av_rg, av_ri, "
    "av_scolt, av_serie, av_status_can, av_tipo_docto, av_tipo_merc, av_tipo_movto, av_tipo_transp, "
    "av_tipo_transp_compl, av_tp_ddr, av_tp_viagem, av_trans_proprio, av_transportadora, av_tx_ic, "
    "av_tx_ocd, av_tx_ri, av_txrcfdc, av_urbano, av_valor, av_veic_mp";

// Loads both tables for one size. They are emptied first, so the full count replaces the tenth
// instead of being added to it, and rows is the exact number of endorsements afterwards.
void Fill(db::Connection& cn, int rows) {
    cn.ExecuteNonQuery("DELETE FROM averbacao");
    cn.ExecuteNonQuery("DELETE FROM segurados");
    // Padding with 4 does not make the mailbox unique: parties 1 and 41 both give 44444441. The
    // 14-digit code tells them apart, so a join to this table has to compare both columns, or one
    // endorsement would match several parties.
    cn.ExecuteNonQuery(
        "INSERT INTO segurados (sg_cxpostal, sg_cgc_averbacao, sg_cgc_seguradora, sg_fantasia, sg_codigo) "
        "SELECT lpad(p::text, 8, '4'), lpad(p::text, 14, '0'), '33164021000100', 'TRANSP ' || p, p::text "
        "FROM generate_series(1, 1000) p");
    // Row i belongs to party i % 1000 + 1 and uses the same padding as above, so it finds its
    // party: i = 1007 gives party 8, with 44444448 and 00000000000008. Dates run from 1 to 28
    // March and the movement type is 1 or 2, so psql's date range and its <> '5' test drop no row.
    cn.ExecuteNonQuery(
        "INSERT INTO averbacao (av_cxpostal, av_cgc, av_cxpostalcgc, av_serie, av_numero, av_filial, av_tipo_docto, "
        "av_tipo_transp, av_tipo_movto, av_tipo_merc, av_ramo, av_origem, av_destino, av_tipo_transp_compl, "
        "av_origem_complem, av_destino_complem, av_placa_veiculo, av_data_chancela, av_hora_chancela, "
        "av_data_emissao, av_dt_emb, av_valor, av_frete, av_despesa, av_imposto, av_lucros_esp, av_avarias, "
        "av_container, av_genset, av_ddr_valor_alterado, av_obs, av_cpf, av_rg, av_cod_libera, av_urbano, "
        "av_txrcfdc, av_cgc_cli_ddr, av_cgc_cte_tomador, av_cod_dan, av_tp_viagem, av_hora_can_kvl, av_status) "
        "SELECT lpad((i % 1000 + 1)::text, 8, '4'), lpad((i % 1000 + 1)::text, 14, '0'), "
        "lpad((i % 1000 + 1)::text, 8, '4') || lpad((i % 1000 + 1)::text, 14, '0'), '1', lpad(i::text, 12, '0'), "
        "'SP01', '2', '1', CASE WHEN i % 50 = 0 THEN '2' ELSE '1' END, CASE WHEN i % 3 = 0 THEN '2' ELSE '1' END, "
        "(ARRAY['21','44','54','55','58','IM'])[i % 6 + 1], 'SP', 'RJ', CASE WHEN i % 4 = 0 THEN '2' ELSE '0' END, "
        "'PR', 'SC', 'ABC1D23', '10/03/24', '08:15:00', DATE '2024-03-01' + (i % 28), DATE '2024-03-01' + (i % 28), "
        "(i % 100000) * 1.25, 100.50, 10, 5, 0, 1.5, 0, 0, 7.25, 'Observação do documento ' || i, '12345678901', "
        "'MG1234567', 'LIB', 'N', 'N', '12345678000195', '98765432000110', 'CHAVE' || i, '1', '14:05', 'N' "
        "FROM generate_series(1, " + QString::number(rows) + ") i");
    // Refreshes the planner's statistics after the bulk load; otherwise PostgreSQL could plan the
    // measured queries from the row counts of the previous size.
    cn.ExecuteNonQuery("ANALYZE averbacao");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi and is raised to 1000. The floor also keeps rows
    // / 10 at 100 or more and different from rows, which the tests on n below rely on.
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 200000;
    const int runs = 3;
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "no PostgreSQL server: run bench/report_run/run\n");
        return 1;
    }
    try {
        // The converter's program folder: mervan.ini and instalacao.ini on a fresh database.
        dbtest::InstalledProgramFolder folder(dbtest::InstalledDb::Kind::PostgreSql);
        // The database and the connection are reached through folder, so the runs that use them
        // have to stay inside its scope.
        const dbtest::PgTestDatabase& pg = folder.Installed().Pg();
        db::Connection& cn = folder.Db();
        const QString homePath = folder.Home().Path();
        const QString out = homePath + "/saida";
        // RPT_BENCH_PROGRAM names another build of the converter (or a wrapper around it).
        const QString program = qEnvironmentVariableIsSet("RPT_BENCH_PROGRAM") ? qEnvironmentVariable("RPT_BENCH_PROGRAM")
                                                                               : dbtest::ProgramFile("P_Cnv_RptNW");
        // The offscreen platform lets a Qt program run without a display. MERVAN_HOME is the same
        // folder in which the lambda below looks for the error file.
        const QStringList env{"MERVAN_HOME=" + homePath, "LC_ALL=pt_BR.UTF-8", "QT_QPA_PLATFORM=offscreen"};
        // One measured run of the converter. The output folder is deleted before the measurement
        // starts, so each run begins without the files of the one before and the deletion is not
        // counted in its time.
        auto report = [&] {
            QDir(out).removeRecursively();
            // A single argument carries eleven fields separated by tabs. The empty strings keep
            // their tabs, so dropping one would shift the fields after it. The dates are written
            // day first and cover the same month as the psql query.
            const QString arg =
                QStringList{"1", "01/03/2024", "31/03/2024", "", out, "", "", "1", "AUTO", "0", "6"}.join('\t');
            const bench::Timed t = bench::RunMeasured(program, {arg}, env);
            // The presence of this file is the sign of failure. Its text is shown and the process
            // ends at once, so the time of such a run does not reach the median.
            QFile e(homePath + "/err_exp.txt");
            if (e.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "report converter failed: %s\n", e.readAll().constData());
                std::exit(1);
            }
            return t;
        };
        const QString csv = homePath + "/anchor.csv";
        // \copy writes the file from the psql client, not from the server. psql reads its
        // arguments up to the end of the line, so the whole command must stay on one line. The
        // left join keeps an endorsement that has no party.
        const QString copySql =
            QStringLiteral("\\copy (SELECT %1, s.sg_cgc_seguradora, s.sg_fantasia FROM averbacao a LEFT JOIN segurados s "
                           "ON s.sg_cxpostal = a.av_cxpostal AND s.sg_cgc_averbacao = a.av_cgc WHERE av_data_emissao >= "
                           "'2024-03-01' AND av_data_emissao <= '2024-03-31' AND av_tipo_movto <> '5' ORDER BY "
                           "av_cxpostalcgc, av_serie, av_numero) TO '%2' WITH (FORMAT csv, DELIMITER ';')")
                .arg(QString::fromLatin1(kColumns), csv);
        // -X skips the user's psql startup file, whose settings could change the run. With -c,
        // psql runs the one command and exits, so its time covers a whole process, as the
        // converter's does.
        const QStringList psqlArgs{"-X", "-q", "-h", dbtest::PgHost(), "-p", QString::number(dbtest::PgPort()), "-U",
                                   pg.User(), "-d", pg.Name(), "-c", copySql};
        // With the password in its environment, psql does not stop to ask for it.
        const QStringList psqlEnv{"PGPASSWORD=" + pg.Password()};

        std::printf("Report converter P_Cnv_RptNW on PostgreSQL: every endorsement of one month over 1,000 parties "
                    "(median of %d runs)\n", runs);
        long smallRss = 0;
        double ratios[2] = {};
        // The tenth has to come first: the full count is compared with the smallRss that the first
        // pass stores.
        for (const int n : {rows / 10, rows}) {
            Fill(cn, n);
            std::vector<double> conv, dump;
            long rss = 0;
            // The two programs take turns within the loop, so a slow spell of the machine tends to
            // touch both sides rather than one.
            for (int i = 0; i < runs; ++i) {
                const bench::Timed c = report();
                conv.push_back(c.ms);
                // Memory keeps the highest peak of the runs, while the times use the median.
                rss = std::max(rss, c.maxRssKb);
                dump.push_back(bench::RunMeasured(bench::Psql(), psqlArgs, psqlEnv).ms);
            }
            const double cm = bench::Median(conv), dm = bench::Median(dump);
            QFile::remove(csv);
            std::printf("  %7d rows: report converter %8.0f ms, psql \\copy to a CSV file %7.0f ms, ratio %.2f x (aim: "
                        "within 3); peak memory %ld KiB\n",
                        n, cm, dm, cm / dm, rss);
            // Slot 0 holds the ratio of the tenth and slot 1 that of the full count, the order in
            // which the loop over at reads them.
            ratios[n == rows ? 1 : 0] = cm / dm;
            if (n == rows / 10) smallRss = rss;
            else {
                // The casts avoid whole-number division, which would turn 150 KiB against 100 KiB
                // into 1 instead of 1.50.
                std::printf("  peak memory, %d rows against %d rows: %.2f x\n", rows, rows / 10,
                            double(rss) / double(smallRss));
                // The result rows wait for the second pass because both carry the two memory
                // figures, the small one and the full one.
                for (int at = 0; at < 2; ++at)
                    bench::PrintRow("report_run", QStringLiteral("P_Cnv_RptNW, %1 rows").arg(at ? rows : rows / 10),
                                    "psql \\copy to a CSV file", ratios[at], 3, smallRss, rss, true);
            }
        }
    } catch (const db::Error& e) {
        std::fprintf(stderr, "database error %ld: %s\n", e.Number(), qPrintable(e.Text()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
