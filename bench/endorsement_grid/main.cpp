// The endorsement grid window offscreen over the endorsements that one national search
// finds on PostgreSQL (realistic widths, about 5% nulls, code tables filled): opening (the
// count and the first screen of 20 rows formatted), a jump to the last row, a jump to a
// random row and a re-sort by "Embarque", each side by side with psql running the count
// and the first-screen statements the window ran. Prints the times, the ratios, the rows
// the grid holds and the peak memory at 10,000 and at all the rows.

#include "BenchSupport.h"
#include "InlineStatement.h"
#include "EndorsementBrowser.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "frmAverbaGeral2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <cstdio>
#include <functional>

namespace {

const QString kBox = "40011111", kCgc = "11111111000111";

void Fill(db::Connection& cn, qint64 from, qint64 to) {
    cn.SetCommandTimeout(0);
    cn.ExecuteNonQuery(QStringLiteral(
        "insert into averbacao (av_serie, av_numero, av_cgc, av_cxpostal, av_cxpostalcgc, av_data_emissao, av_filial, "
        "av_tipo_docto, av_dt_emb, av_hora_emb, av_valor, av_frete, av_transportadora, av_status, av_ramo, av_tipo, "
        "av_tipo_movto, av_tipo_merc, av_origem, av_destino, av_data_inc, av_data_chancela, av_hora_chancela, "
        "av_usu_inc, av_cod_dan) "
        "select (g %% 7)::text, lpad(g::text, 12, '0'), '%1', '%2', '%2%1', "
        "date '2024-01-01' + (g %% 28)::int, case when g %% 20 = 0 then null else '01' end, (1 + g %% 3)::text, "
        "date '2024-01-01' + (g::bigint * 7919 %% 28)::int, '10:' || lpad((g %% 60)::text, 2, '0'), "
        "case when g %% 20 = 1 then null else (g %% 100000) / 100.0 end, (g %% 5000) / 10.0, "
        "'TRANSPORTADORA ' || (g %% 300), case when g %% 3 = 0 then 'S' else 'N' end, "
        "(array['21','54','55','44'])[1 + g %% 4], case when g %% 2 = 0 then 'W' else null end, '1', "
        "(1 + g %% 2)::text, 'SP', 'RJ', timestamp '2024-01-01 08:00' + (g %% 100000) * interval '1 minute', "
        "'05/01/24', '11:00', 'ANA', case when g %% 20 = 2 then null else lpad(g::text, 44, '3') end "
        "from generate_series(%3, %4) g")
                           .arg(kCgc, kBox).arg(from).arg(to).replace("%%", "%"));
    // As the scheduler's daily upkeep leaves the database: every table vacuumed and analysed.
    cn.ExecuteNonQuery("vacuum analyze");
}

double Ms(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

bool WaitRow(platform::Grid& vs, int row) {
    return QTest::qWaitFor([&] { return !vs.CellText(5, row).isEmpty(); }, 60000);
}

// The statements the last block read ran, in their order.
QList<const db::PagedStatement*> JumpStatements(const db::PagedRows& rows) {
    return {&rows.LastSeekStatement(), &rows.LastStatement()};
}

struct Measures {
    double open = 0, last = 0, random = 0, resort = 0;
    QString countSql, firstSql;
    QStringList jumpSql;  // the statements that read the random row's block
    int held = 0;
    long peakKb = 0;
};

Measures Measure(qint64 rows) {
    Measures m;
    GridQueryDone = false;
    frmAverbaGeral2 w;
    w.resize(1075, 564);
    platform::Grid& vs = *w.VS;
    m.open = Ms([&] {
        w.ShowForm();
        WaitRow(vs, 20);
    });
    const db::PagedStatement first = BrowseRecordset->Rows().LastStatement();
    m.firstSql = bench::InlineStatement(first);
    if (vs.MaxRows() != rows) std::fprintf(stderr, "grid rows %d, expected %lld\n", vs.MaxRows(), (long long)rows);
    m.last = Ms([&] {
        vs.SetActiveCell(5, vs.MaxRows());
        WaitRow(vs, vs.MaxRows());
    });
    const int random = int(rows * 0.6180339) + 7;
    m.random = Ms([&] {
        vs.SetActiveCell(5, random);
        WaitRow(vs, random);
    });
    for (const db::PagedStatement* st : JumpStatements(BrowseRecordset->Rows()))
        if (!st->sql.isEmpty()) m.jumpSql << bench::InlineStatement(*st);
    m.resort = Ms([&] {
        w.VS_Click(8, 0);
        w.GridBrowserToolbar(w.Toolbar1->Button("Desc"));
        vs.SetActiveCell(5, 1);
        WaitRow(vs, 20);
    });
    m.held = vs.HeldRowCount();
    m.peakKb = bench::SelfPeakKb();
    w.Unload();
    return m;
}

std::vector<double> Psql(const dbtest::PgTestDatabase& pg, const QStringList& statements) {
    QString script;
    for (const QString& s : statements) script += s + ";\n";
    return bench::PsqlStatementTimes({"-h", dbtest::PgHost(), "-p", QString::number(dbtest::PgPort()), "-U",
                                      pg.User(), "-d", pg.Name()},
                                     pg.Password(), script);
}

void Print(const char* name, double ms, double psqlMs) {
    if (psqlMs > 0) std::printf("    %-34s window %8.2f ms   psql %8.2f ms   ratio %6.2f x\n", name, ms, psqlMs, ms / psqlMs);
    else std::printf("    %-34s window %8.2f ms\n", name, ms);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 rows = argc > 1 ? std::max<qint64>(20000, QString(argv[1]).toLongLong()) : 1000000;
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "no PostgreSQL server: run bench/endorsement_grid/run\n");
        return 1;
    }
    platform::SetMsgBoxHandler([](const platform::MsgBoxRequest& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return platform::vbOK;
    });
    return bench::Guarded([&] {
        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
        db::Connection& cn = db.Connection();
        cn.ExecuteNonQuery("insert into segurados (sg_fantasia, sg_cxpostal, sg_cgc_averbacao) values (?, ?, ?)",
                           {"Agro Sul", kBox, kCgc});
        MainConnection.Open(db.ConnectionString());
        SearchCondition = "segurados.sg_cxpostal = averbacao.av_cxpostal and segurados.sg_cgc_averbacao = "
                          "averbacao.av_cgc and averbacao.av_cxpostal = '" + kBox + "'";
        const QString count = "select count(*) from segurados, averbacao where " + SearchCondition;
        std::printf("Endorsement grid window on PostgreSQL, offscreen: one national search, blocks of 100 rows, 20 in "
                    "view (best of one run each)\n");
        Fill(cn, 1, 10000);
        const Measures small = Measure(10000);
        Fill(cn, 10001, rows);
        const Measures large = Measure(rows);
        const std::vector<double> p = Psql(db.Pg(), QStringList{count, large.firstSql, count, large.firstSql}
                                                        << large.jumpSql << large.jumpSql);
        const double psqlCount = std::min(p.at(0), p.at(2)), psqlFirst = std::min(p.at(1), p.at(3));
        // The same statements as the window ran for the random row's block, best of two passes.
        double psqlJump[2] = {0, 0};
        for (int pass = 0; pass < 2; ++pass)
            for (qsizetype i = 0; i < large.jumpSql.size(); ++i) psqlJump[pass] += p.at(4 + pass * large.jumpSql.size() + i);
        const double psqlSameBlock = std::min(psqlJump[0], psqlJump[1]);
        std::printf("  %lld endorsements\n", static_cast<long long>(rows));
        Print("opening (count + first screen)", large.open, psqlCount + psqlFirst);
        std::printf("    %-34s psql count %8.2f ms   psql first block %8.2f ms\n", "", psqlCount, psqlFirst);
        Print("jump to the last row", large.last, psqlFirst);
        Print("jump to a random row", large.random, psqlFirst);
        Print("  (psql: the same block's statements)", large.random, psqlSameBlock);
        Print("re-sort by Embarque (Desc)", large.resort, psqlCount + psqlFirst);
        std::printf("  rows held by the grid: %d at 10000 rows, %d at %lld rows\n", small.held, large.held,
                    static_cast<long long>(rows));
        std::printf("  peak memory: %ld KiB at 10000 rows, %ld KiB at %lld rows (%.2f x)\n", small.peakKb,
                    large.peakKb, static_cast<long long>(rows), double(large.peakKb) / double(small.peakKb));
        std::printf("  opening at 10000 rows: %.2f ms\n", small.open);
        std::printf("  first-screen statement:\n    %s\n", qPrintable(large.firstSql));
        std::printf("  random row's statements:\n");
        for (const QString& s : large.jumpSql) std::printf("    %s\n", qPrintable(s));
        MainConnection.Close();
        return 0;
    });
}
