// The ERP bridge P_CnvKVLSEG staging every endorsement of 500 insured parties into the
// ERP's staging table on PostgreSQL (the ERP a second database of the same server), side
// by side with psql running the very statements the bridge runs per document (the ERP
// insert and the local mark, each in its transaction, on the two databases), and with a
// COPY of the same rows into the staging table for reference. Then the bridge's time and
// peak memory at a tenth of the documents and at all of them with half the parties not
// found in the ERP: the time should grow with the documents, the memory not.

#include "BenchSupport.h"
#include "Cp1252.h"
#include "ErpMovement.h"
#include "InstalledDb.h"
#include "Regional.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using bench::Median;
using bench::RunMeasured;
using platform::Value;

namespace {

// Must stay even for the half-not-found run: document i belongs to party i % 500 + 1, so odd i
// land on even parties, the ones Fill keeps in the ERP then. The floor of 1000 documents in main
// gives each party at least two in the full-size runs.
constexpr int kParties = 500;

// Replaces the contents of both databases, so it can be called again with another size. The postal
// box and CGC are padded in the same way in segurados and averbacao, which is what ties a document
// to its party. The staging table is not touched here; Reset empties it before a run.
void Fill(db::Connection& local, db::Connection& erp, int documents, bool allFound) {
    local.ExecuteNonQuery("DELETE FROM averbacao");
    local.ExecuteNonQuery("DELETE FROM segurados");
    // Each party's client code differs in its first nine characters, so that the looser
    // lookup finds no other party's division.
    local.ExecuteNonQuery(
        "INSERT INTO segurados (sg_cxpostal, sg_cgc_averbacao, sg_cgc_seguradora, sg_cgc_seguradora_ext, sg_fantasia, "
        "sg_codigo) SELECT lpad(p::text, 8, '4'), lpad(p::text, 14, '0'), lpad(p::text, 9, '7') || '000100', '001', "
        "'TRANSP ' || p, p::text FROM generate_series(1, " + QString::number(kParties) + ") p");
    // Deals the documents out to the parties in turn and leaves each one pending with status 'N'.
    // For i = 1234 the party is 1234 % 500 + 1 = 235, so the box is '44444235' and the CGC
    // '00000000000235'; the number is '000000001234', the value 1542.50 and the issue date
    // 2024-03-03 (1234 % 28 = 2). The accents in av_obs make the text encoding matter in the
    // scripts and the CSV.
    local.ExecuteNonQuery(
        "INSERT INTO averbacao (av_cxpostal, av_cgc, av_cxpostalcgc, av_serie, av_numero, av_filial, av_tipo_docto, "
        "av_tipo_transp, av_tipo_movto, av_ramo, av_tipo_merc, av_origem, av_destino, av_tipo_transp_compl, "
        "av_origem_complem, av_placa_veiculo, av_data_chancela, av_hora_chancela, av_data_emissao, av_dt_emb, av_valor, "
        "av_frete, av_despesa, av_imposto, av_lucros_esp, av_container, av_genset, av_obs, av_cpf, av_rg, "
        "av_cod_libera, av_urbano, av_txrcfdc, av_status) "
        "SELECT lpad((i % " + QString::number(kParties) + " + 1)::text, 8, '4'), lpad((i % " + QString::number(kParties) +
        " + 1)::text, 14, '0'), '', '1', lpad(i::text, 12, '0'), 'sp01', '2', '1', '1', '54', '1', 'SP', 'RJ', '0', "
        "'MG', 'ABC1D23', '10/03/24', '08:15:00', DATE '2024-03-01' + (i % 28), DATE '2024-03-01' + (i % 28), "
        "(i % 100000) * 1.25, 100.50, 10, 5, 0, 0, NULL, 'Observação do documento ' || i, '12345678901', 'MG1234567', "
        "'LIB', 'N', 'N', 'N' FROM generate_series(1, " + QString::number(documents) + ") i");
    // Gives the planner statistics for the new rows at once instead of waiting for autovacuum.
    local.ExecuteNonQuery("ANALYZE averbacao");
    // With allFound false the divisions of odd parties are left out. Document 1 (party 2) then
    // finds its division and document 2 (party 3) does not.
    erp.ExecuteNonQuery("DELETE FROM clidivisao");
    erp.ExecuteNonQuery("INSERT INTO clidivisao (cdi_cd_cliente, cdi_cd_clidivisao) SELECT lpad(p::text, 9, '7') || "
                        "'000100', '001' FROM generate_series(1, " + QString::number(kParties) + ") p" +
                        (allFound ? "" : " WHERE p % 2 = 0"));
}

// Puts both databases back to the state before a run: all documents pending again and the staging
// table empty, so that a count of it afterwards belongs to that run alone. Must be called outside
// a transaction, since PostgreSQL refuses VACUUM inside one.
void Reset(db::Connection& local, db::Connection& erp) {
    local.ExecuteNonQuery("UPDATE averbacao SET av_status = 'N', av_data_ult_atz = NULL");
    // The update above and the marks of the run before leave a dead version of each row they
    // changed. Without the vacuum the table would grow from run to run and later runs would read
    // more pages than earlier ones.
    local.ExecuteNonQuery("VACUUM ANALYZE averbacao");
    erp.ExecuteNonQuery("TRUNCATE tr_movimentostmp");
}

// Writes one value as COPY's csv format reads it. A null becomes an empty field without quotes,
// which COPY loads as NULL, while an empty string becomes "" and stays an empty string. Quotes
// inside a text are doubled: a"b is written as "a""b".
QString CsvField(const Value& v) {
    if (v.IsNull()) return {};
    QString t = v.ToString();
    if (v.IsNumber()) return t;
    return '"' + t.replace('"', "\"\"") + '"';
}

// The statements the bridge runs, as psql scripts with their values: on the local
// database the selection (its count and its rows, read whole) and each party's lookup, on
// the ERP's each party's division lookup; then per document the ERP insert and the local
// mark. And the rows as a CSV file for COPY.
void WriteScripts(db::Connection& local, const QString& folder) {
    QFile erpSql(folder + "/erp.sql"), localSql(folder + "/local.sql"), csv(folder + "/rows.csv");
    erpSql.open(QIODevice::WriteOnly);
    localSql.open(QIODevice::WriteOnly);
    csv.open(QIODevice::WriteOnly);
    // The rows the lookups and the selection give are read and thrown away, as the bridge's are.
    const QByteArray quiet = "\\pset format unaligned\n\\o /dev/null\n";
    erpSql.write(quiet);
    const QString selected = " FROM averbacao WHERE (av_status = 'N' OR av_status IS NULL)";
    localSql.write(quiet + ("SELECT count(*)" + selected + ";\nSELECT *" + selected + " ORDER BY av_cgc, av_cxpostal;\n").toLatin1());
    // No status filter is needed here because Fill has just left all rows at 'N', so these are the
    // rows the scripted selection returns. The order keeps a party's documents together, which the
    // once-per-party lookups below depend on.
    db::Recordset rs = local.Execute("SELECT * FROM averbacao ORDER BY av_cgc, av_cxpostal");
    bridge::ListRow row;
    QString missing;
    row.Map(rs.FieldNames(), &missing);
    QString currentParty;
    for (; !rs.Eof(); rs.MoveNext()) {
        row.Take(rs);
        // Rebuilds the client code that Fill stored, without asking the ERP: CGC '00000000000235'
        // gives 235, then '777777235' and '777777235000100'. The padding here and in Fill's insert
        // into segurados must change together.
        const int party = row.Text(bridge::Col::Cgc).toInt();
        const bridge::Division division{QString("%1").arg(party, 9, 10, QChar('7')) + "000100", "001"};
        // Comparing with the previous row is enough, as the rows come sorted by CGC. The first row
        // always enters, since currentParty starts empty.
        if (row.Text(bridge::Col::Cgc) != currentParty) {
            currentParty = row.Text(bridge::Col::Cgc);
            localSql.write(platform::ToCp1252(
                bridge::SqlWithValues("SELECT sg_fantasia, sg_cgc_seguradora, sg_cgc_seguradora_ext, sg_cxpostal FROM "
                                      "segurados WHERE sg_cxpostal = ? AND sg_cgc_averbacao = ?",
                                      {row.Get(bridge::Col::CxPostal), row.Get(bridge::Col::Cgc)}) +
                ";\n"));
            erpSql.write(platform::ToCp1252(
                bridge::SqlWithValues("SELECT cdi_cd_clidivisao, cdi_cd_cliente FROM clidivisao WHERE cdi_cd_cliente = ? "
                                      "AND cdi_cd_clidivisao = ?",
                                      {division.cliente, division.divisao}) +
                ";\n"));
        }
        QString failure;
        // A row that can't be converted ends the benchmark, because scripts with a document
        // missing would time less work than the bridge is given.
        const std::optional<QList<Value>> converted = bridge::ErpMovementValues(row, division, &failure);
        if (!converted) {
            std::fprintf(stderr, "row not converted: %s\n", qPrintable(failure));
            std::exit(1);
        }
        const QList<Value>& values = *converted;
        // A transaction for each document makes psql pay for a commit per document. One
        // transaction around the whole script would be far cheaper and no longer comparable.
        erpSql.write(platform::ToCp1252("BEGIN;\n" + bridge::SqlWithValues(bridge::ErpInsertSql(), values) + ";\nCOMMIT;\n"));
        QStringList fields;
        for (const Value& v : values) fields << CsvField(v);
        // The \copy command names no columns, so the fields have to be in the order of the staging
        // table, which main creates from bridge::ErpColumns().
        csv.write(platform::ToCp1252(fields.join(',') + '\n'));
        // The key is compared with plain equality, which a null never satisfies; Fill therefore
        // gives each of these columns a value. The issue date is cut to its day, losing nothing
        // because Fill stores whole dates.
        const QList<Value> key{row.Get(bridge::Col::Serie), row.Get(bridge::Col::Numero), row.Get(bridge::Col::Cgc),
                               row.Get(bridge::Col::CxPostal), row.Get(bridge::Col::Filial),
                               Value(row.Get(bridge::Col::DataEmissao).ToDateTime().date())};
        localSql.write(platform::ToCp1252(
            "BEGIN;\n" +
            bridge::SqlWithValues("UPDATE averbacao SET av_status = 'S', av_data_ult_atz = now() WHERE av_serie = ? AND "
                                  "av_numero = ? AND av_cgc = ? AND av_cxpostal = ? AND av_filial = ? AND "
                                  "av_data_emissao = ?",
                                  key) +
            ";\nCOMMIT;\n"));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The installations' regional settings, as the bridge itself runs under.
    platform::SetRegionalOverride(platform::RegionalSettings{"dd/MM/yyyy", ',', '.'});
    // Text that is not a number reads as 0 and is raised to the minimum. At 1000 documents the
    // small run of the second part still has 100, and at least one run means there is a time to
    // take the median of.
    const int documents = argc > 1 ? std::max(1000, atoi(argv[1])) : 50000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "no PostgreSQL server: run bench/erp_bridge/run\n");
        return 1;
    }
    return bench::Guarded([&] {
        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
        dbtest::PgTestDatabase erpDb;
        db::Connection& local = db.Connection();
        db::Connection& erp = erpDb.Connection();
        const dbtest::PgTestDatabase& pg = db.Pg();
        {
            // The staging table is built from the bridge's own column list, so a column added
            // there appears here too, as varchar(100) unless it is named in one of the lists or is
            // the time column. It has no key or index, so a document staged twice would show up as
            // a higher count rather than as an error.
            QStringList columns;
            const QStringList numbers{"mvtmp_tipo_doc", "mvtmp_numero", "mvtmp_ramo", "mvtmp_tp_mercadoria",
                                      "mvtmp_valor_merc", "mvtmp_tipo_transp", "mvtmp_vl_container",
                                      "mvtmp_vl_acessorios", "mvtmp_despesas", "mvtmp_frete", "mvtmp_impostos",
                                      "mvtmp_lucros"};
            const QStringList dates{"mvtmp_data_chancela", "mvtmp_data_emissao", "mvtmp_data_embarque"};
            for (const QString& c : bridge::ErpColumns())
                columns << c + (numbers.contains(c) ? " numeric" : dates.contains(c) ? " date"
                                : c == "mvtmp_hora_chancela"                   ? " timestamp"
                                                                               : " varchar(100)");
            erp.ExecuteNonQuery("CREATE TABLE tr_movimentostmp (" + columns.join(", ") + ")");
            erp.ExecuteNonQuery("CREATE TABLE clidivisao (cdi_cd_cliente varchar(20), cdi_cd_clidivisao varchar(5))");
        }

        // The bridge's program folder.
        QTemporaryDir home;
        QDir(home.path()).mkpath("LOG");
        auto write = [&](const QString& name, const QString& text) {
            QFile f(home.path() + '/' + name);
            f.open(QIODevice::WriteOnly);
            f.write(text.toLatin1());
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);  // instalacao.ini holds a password
        };
        write("mervan.ini", "SERVER = " + dbtest::PgHost() + "\r\nTIPOSERVER = POSTGRESQL\r\n");
        // Name and login of the local database; those of the ERP database go into the next file.
        write("instalacao.ini", "PGPORT = " + QString::number(dbtest::PgPort()) + "\r\nBRIDGEDATABASE = " + pg.Name() +
                                    "\r\nBRIDGEUSER = " + pg.User() + "\r\nDBPASSWORD = " + pg.Password() + "\r\n");
        write("Cnn_ConversorMervanBramo.ini", "Protocol=postgresql-7.4\r\nHostName=" + dbtest::PgHost() + "\r\nPort=" +
                                                  QString::number(dbtest::PgPort()) + "\r\nDataBase=" + erpDb.Name() +
                                                  "\r\nUser=" + erpDb.User() + "\r\nPassword=" + erpDb.Password() +
                                                  "\r\n");
        const QString program = dbtest::ProgramFile("P_CnvKVLSEG");
        const QStringList env{"MERVAN_HOME=" + home.path(), "LC_ALL=pt_BR.UTF-8", "QT_QPA_PLATFORM=offscreen"};
        // Counts over the benchmark's own connection, so it sees just what the bridge or psql has
        // committed.
        auto staged = [&] {
            db::Recordset rs = erp.Execute("SELECT count(*) FROM tr_movimentostmp");
            return rs[0].ToInt64();
        };
        // Resets before the clock starts and accepts the run by the number of rows staged, so a
        // quick run that did less work can't enter the medians.
        auto runBridge = [&](qint64 expected) {
            Reset(local, erp);
            const bench::Timed t = RunMeasured(program, {"1;;;TODOS;;;;1;0"}, env);
            if (staged() != expected) {
                std::fprintf(stderr, "the bridge staged %lld rows, not %lld (see %s/LOG)\n", staged(), expected,
                             qPrintable(home.path()));
                // std::exit does not unwind the stack, so the destructor of home does not run and
                // the LOG folder named in the message stays on disk to be read.
                std::exit(1);
            }
            return t;
        };
        // ON_ERROR_STOP makes psql end a script with a nonzero exit code at the first failed
        // statement; by default it would carry on and return 0. -X keeps a user's psqlrc out of
        // the measurement. The client encoding has to match the Windows-1252 bytes WriteScripts
        // produces, or the accented texts would be misread or refused.
        auto psql = [&](const dbtest::PgTestDatabase& target, const QStringList& args) {
            return RunMeasured(bench::Psql(),
                               QStringList{"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", dbtest::PgHost(), "-p",
                                           QString::number(dbtest::PgPort()), "-U", target.User(), "-d", target.Name()} +
                                   args,
                               {"PGPASSWORD=" + target.Password(), "PGCLIENTENCODING=WIN1252"});
        };

        Fill(local, erp, documents, true);
        QTemporaryDir scripts;
        // Written once for all runs: Reset restores the same pending rows, so the values and keys
        // in the scripts remain valid.
        WriteScripts(local, scripts.path());
        std::vector<double> bridgeMs, psqlMs, copyMs;
        long rss = 0;
        // The bridge, psql and COPY take turns within each round, so a slow spell of the machine
        // is less likely to fall on one of them alone.
        for (int i = 0; i < runs; ++i) {
            const bench::Timed b = runBridge(documents);
            bridgeMs.push_back(b.ms);
            rss = std::max(rss, b.maxRssKb);
            // After the bridge's run the documents are marked and the staging table is full.
            // Without this reset the scripted selection would return no rows and the count below
            // would come to twice the documents.
            Reset(local, erp);
            const bench::Timed e = psql(erpDb, {"-f", scripts.path() + "/erp.sql"});
            const bench::Timed l = psql(pg, {"-f", scripts.path() + "/local.sql"});
            if (e.exitCode != 0 || l.exitCode != 0 || staged() != documents) {
                std::fprintf(stderr, "psql failed\n");
                return 1;
            }
            // The two scripts run one after the other, so their sum stands for the work the bridge
            // does on both databases. It includes two psql starts and connections.
            psqlMs.push_back(e.ms + l.ms);
            // COPY appends, so the rows psql has just inserted must go first.
            erp.ExecuteNonQuery("TRUNCATE tr_movimentostmp");
            // \copy reads the file on the client side, so the database server needs no access to
            // the temporary folder.
            copyMs.push_back(
                psql(erpDb, {"-c", "\\copy tr_movimentostmp FROM '" + scripts.path() + "/rows.csv' WITH (FORMAT csv)"}).ms);
        }
        const double b = Median(bridgeMs), p = Median(psqlMs), c = Median(copyMs);
        std::printf("ERP bridge on PostgreSQL: %d endorsements over %d parties, all found (median of %d runs)\n",
                    documents, kParties, runs);
        std::printf("  bridge P_CnvKVLSEG                           %9.0f ms  (%.3f ms per document), peak memory %ld KiB\n",
                    b, b / documents, rss);
        std::printf("  psql, the same statements (selection, lookups, INSERT and UPDATE per document) %9.0f ms  "
                    "bridge / psql = %.2f x (aim: within 2)\n",
                    p, b / p);
        std::printf("  psql \\copy of the rows into the staging table %8.0f ms  bridge / COPY = %.1f x (reference)\n", c,
                    b / c);

        bench::PrintRow("erp_bridge", "P_CnvKVLSEG, all found", "psql, the same statements", b / p, 2);
        std::printf("Half the parties not found in the ERP\n");
        double smallMs = 0;
        long smallRss = 0;
        // The small size has to come first: its median and peak are kept as the base that the full
        // size is divided by.
        for (const int n : {documents / 10, documents}) {
            Fill(local, erp, n, false);
            std::vector<double> ms;
            long peak = 0;
            for (int i = 0; i < runs; ++i) {
                // Half the documents are expected in the staging table, those of the even parties:
                // for n = 5000 the 2500 odd values of i. The count is exact for an even n.
                const bench::Timed t = runBridge(n / 2);
                ms.push_back(t.ms);
                peak = std::max(peak, t.maxRssKb);
            }
            const double m = Median(ms);
            std::printf("  %6d documents: %8.0f ms, peak memory %ld KiB\n", n, m, peak);
            if (n == documents / 10) {
                smallMs = m;
                smallRss = peak;
            } else {
                // Shows the plain ratio, while the row below divides it by ten: 400 ms and 4200 ms
                // give 10.50 x here and 1.05 there, within the limit of 1.1.
                std::printf("  %d against %d documents: time %.2f x, peak memory %.2f x\n", n, documents / 10,
                            m / smallMs, double(peak) / double(smallRss));
                // Linear time: ten times the documents within eleven times the time.
                bench::PrintRow("erp_bridge", "half not found: time at 10x the documents", "ten times the small run",
                                m / smallMs / 10, 1.1, smallRss, peak, true);
            }
        }
        return 0;
    });
}
