// The last-sending query's rebuild (SegCnxLogic) over 1,000,000 endorsements of 10,000
// insured parties (a fifth of them without endorsements) and the traffic window's
// "Recebidos" list of 100,000 rows loaded into Consulta2frm offscreen, on PostgreSQL,
// each beside psql running the same statements in one session. Prints the times, the
// ratios and the peak memory.

#include "BenchSupport.h"
#include "Consulta2frm.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "MsgBox.h"
#include "ProgramState.h"
#include "Regional.h"
#include "SegCnxLogic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <numeric>
#include <stdexcept>

using endorsements::ReadSegCnxRows;
using endorsements::RebuildSegCnx;
using endorsements::SegCnxListQuery;
using endorsements::SegCnxMessage;
using endorsements::SegCnxQuery;
using endorsements::SegCnxRebuildStatements;
using endorsements::SegCnxRow;
using endorsements::SegCnxStatements;
using endorsements::SegCnxTable;
using endorsements::SegCnxUser;

using traffic::Consulta2frm;
using traffic::TrafficList;
using traffic::TrafficListSql;

namespace {

// Pads p to seven digits behind a leading 4, so party 12 becomes 40000012. The fixture's SQL
// builds the same text with lpad, and the two must stay alike or the psql script's keys match no
// row.
QString Box(int p) { return QString("4%1").arg(p, 7, 10, QChar('0')); }
QString Cgc(int p) { return QString("%1").arg(p, 14, 10, QChar('0')); }

// Runs the script in a single psql session on the test database and hands back one time per
// statement, so the position of a statement in the script decides which figure is its own.
std::vector<double> Psql(const dbtest::PgTestDatabase& pg, const QString& script) {
    return bench::PsqlStatementTimes({"-h", dbtest::PgHost(), "-p", QString::number(dbtest::PgPort()), "-U", pg.User(),
                                      "-d", pg.Name()},
                                     pg.Password(), script);
}

// The 0.0 start value makes accumulate add in double; an integer 0 would cut the fraction off at
// each step.
double Sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

QString Lit(const QString& s) { return db::Connection::Quote(s); }

} // namespace

// The order matters: fixture first, then the timed rebuild and list, then psql on the same table,
// and last the received files, so that their rows and memory don't weigh on the rebuild's figures.
int main(int argc, char** argv) {
    // Qt reads the platform when the application object is built, so the variable has to be set
    // before it. A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The workstation's settings of the design, whatever the locale psql prints its times in.
    platform::SetRegionalOverride(platform::RegionalSettings{"dd/MM/yyyy", ',', '.'});
    const qint64 endorsements = argc > 1 ? QString(argv[1]).toLongLong() : 1000000;
    const int parties = argc > 2 ? QString(argv[2]).toInt() : 10000;
    const int received = argc > 3 ? QString(argv[3]).toInt() : 100000;
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "no PostgreSQL server: run bench/segcnx/run\n");
        return 1;
    }
    // Answers every message box with OK and prints its text, so an unattended run doesn't stop to
    // wait for a click.
    platform::SetMsgBoxHandler([](const platform::MsgBoxRequest& r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return platform::vbOK;
    });
    return bench::Guarded([&] {
        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
        db::Connection& cn = db.Connection();
        cn.SetCommandTimeout(0);
        // Parties 1 to withSendings get endorsements: with 10,000 parties that is 1 to 8,000, and
        // 8,001 to 10,000 have none. At least 2 parties are needed, since 1 * 4 / 5 gives 0 and
        // the insert below takes a modulo by this number.
        const int withSendings = parties * 4 / 5;
        // arg() leaves the doubled percent signs alone and the replace afterwards turns them into
        // SQL's modulo. Every tenth party gets a null sg_cgc_seguradora, while party 57 gets 7
        // padded to 14 digits.
        cn.ExecuteNonQuery(QStringLiteral("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_fantasia, sg_cgc_seguradora) "
                                          "select '4' || lpad(p::text, 7, '0'), lpad(p::text, 14, '0'), 'PARTE ' || p, "
                                          "case when p %% 10 = 0 then null else lpad((p %% 50)::text, 14, '0') end "
                                          "from generate_series(1, %1) p").arg(parties).replace("%%", "%"));
        // Row g belongs to party 1 + g % withSendings, so with the default sizes each of the 8,000
        // parties holds 125 endorsements. av_cxpostalcgc is the 8-character box followed by the
        // 14-digit number, the key that the psql script rebuilds from Box and Cgc.
        cn.ExecuteNonQuery(QStringLiteral(
            "insert into averbacao (av_serie, av_numero, av_cgc, av_cxpostal, av_cxpostalcgc, av_data_emissao, av_filial, "
            "av_tipo_docto, av_data_envio) select (g %% 7)::text, lpad(g::text, 12, '0'), lpad(p::text, 14, '0'), "
            "'4' || lpad(p::text, 7, '0'), '4' || lpad(p::text, 7, '0') || lpad(p::text, 14, '0'), "
            "date '2024-01-01' + (g %% 300)::int, '01', '1', date '2024-01-01' + (g %% 360)::int "
            "from (select g, 1 + g %% %2 as p from generate_series(1, %1) g) s")
                               .arg(endorsements).arg(withSendings).replace("%%", "%"));
        // Refreshes the planner's statistics after the bulk inserts, before either side is timed,
        // so that both work from the same ones.
        cn.ExecuteNonQuery("vacuum analyze");
        MainConnection.Open(db.ConnectionString());
        const QString table = SegCnxTable("BENCH-01");
        const SegCnxUser user{"BASE", false};
        std::printf("Last-sending query and traffic list on PostgreSQL: %lld endorsements, %d insured parties (%d with "
                    "endorsements), %d received files\n",
                    static_cast<long long>(endorsements), parties, withSendings, received);
        QElapsedTimer t;
        t.start();
        // The messages are kept and printed only after the time is taken, which leaves the error
        // output outside the measurement.
        const QList<SegCnxMessage> messages = RebuildSegCnx(MainConnection, DbKind::PostgreSql, table, user);
        const double rebuildMs = t.nsecsElapsed() / 1e6;
        for (const SegCnxMessage& m : messages) std::fprintf(stderr, "rebuild: %s\n", qPrintable(m.text));
        t.restart();
        const QList<SegCnxRow> rows = ReadSegCnxRows(MainConnection, SegCnxListQuery(DbKind::PostgreSql, table, user));
        const double listMs = t.nsecsElapsed() / 1e6;
        // Taken before the large psql script is put together, because a peak never goes down again
        // and the script's text would count as the rebuild's memory.
        const long rebuildKb = bench::SelfPeakKb();

        // psql: the very statements of the rebuild and the list, values written in.
        const SegCnxStatements s = SegCnxRebuildStatements(DbKind::PostgreSql, table, user);
        // The script works on the table the rebuild has just filled, so it may run only after the
        // list has been read from it.
        QString script = s.drop + ";\n" + s.create + ";\n";
        for (const QString& a : s.addColumns) script += a + ";\n";
        // mid() strips the first and last character of the table name, its quotes, so that _K can
        // be added inside a new pair of quotes.
        script += "CREATE INDEX \"" + table.mid(1, table.size() - 2) + "_K\" ON " + table + " (AV_CXPOSTALCGC);\n";
        script += "select sg_cxpostal, sg_cgc_averbacao, sg_fantasia, sg_cgc_seguradora from segurados;\nbegin;\n";
        // Writes out the values party by party as the fixture inserted them; the null of every
        // tenth party becomes an empty string here. A change to the fixture's formulas has to be
        // made here too.
        for (int p = 1; p <= parties; ++p) {
            const QString key = Box(p) + Cgc(p), name = Lit("PARTE " + QString::number(p)),
                          cgc = p % 10 == 0 ? QString("''") : Lit(QString("%1").arg(p % 50, 14, 10, QChar('0')));
            script += "UPDATE " + table + " SET Fantasia = " + name + ", CGC = " + cgc + ", USUARIO = 'BASE' WHERE "
                      "AV_CXPOSTALCGC = " + Lit(key) + ";\n";
            // A party above withSendings has no endorsement, so its UPDATE finds no row and the
            // INSERT adds it. With the default sizes that gives 10,000 updates and 2,000 inserts
            // between begin and commit.
            if (p > withSendings)
                script += "INSERT INTO " + table + " (AV_CXPOSTALCGC, Fantasia, CGC) VALUES (" + Lit(key) + ", " + name +
                          ", " + cgc + ");\n";
        }
        script += "commit;\nDELETE FROM " + table + " WHERE FANTASIA IS NULL;\n";
        const SegCnxQuery list = SegCnxListQuery(DbKind::PostgreSql, table, user);
        // The list has to stay the last statement: its time is read with back(), and all the times
        // before it count as the rebuild.
        script += list.sql + ";\n";
        const std::vector<double> p = Psql(db.Pg(), script);
        // back() on an empty vector is undefined, so this check comes before it. Guarded prints
        // the error and the program returns 1.
        if (p.empty()) throw std::runtime_error("psql printed no times");
        const double psqlList = p.back();
        // With times of 5, 3 and 2 ms the list took 2 ms and the rebuild 8 ms.
        const double psqlRebuild = Sum(p) - psqlList;
        std::printf("  rebuild        %8.1f ms   psql %8.1f ms   ratio %5.2f x   (%lld rows listed)\n", rebuildMs,
                    psqlRebuild, rebuildMs / psqlRebuild, static_cast<long long>(rows.size()));
        std::printf("  list read      %8.1f ms   psql %8.1f ms   ratio %5.2f x\n", listMs, psqlList, listMs / psqlList);

        // The "Recebidos" list.
        cn.ExecuteNonQuery(QStringLiteral("insert into recebidos (re_referencia, re_arquivo, re_arq_gerado, re_tamanho, "
                                          "re_remetente, re_data_envio, re_data_recep, re_arq_perfil) "
                                          "select 'REF' || g, 'ARQ' || g || '.TXT', 'arq' || g || '.rec', g %% 100000, "
                                          "'4' || lpad((g %% 500)::text, 7, '0'), timestamp '2024-01-01' + g * interval '1 minute', "
                                          "timestamp '2024-01-01 00:05' + g * interval '1 minute', '/dados/perfil/arq' || g "
                                          "from generate_series(1, %1) g").arg(received).replace("%%", "%"));
        cn.ExecuteNonQuery("vacuum analyze recebidos");
        Consulta2frm w;
        w.LoadForm();
        // The form is built and loaded before the clock restarts, so the figure covers choosing
        // the list and nothing of the window's own set-up.
        t.restart();
        w.ChooseList(TrafficList::Recebidos);
        const double receivedMs = t.nsecsElapsed() / 1e6;
        // A wrong row count is reported but doesn't stop the run; the figures below are still
        // printed.
        if (w.VS->MaxRows() != received) std::fprintf(stderr, "grid rows %d, expected %d\n", w.VS->MaxRows(), received);
        // This is the peak of the whole process so far, with the rebuild and the script's text in
        // it, so it can't be lower than rebuildKb.
        const long receivedKb = bench::SelfPeakKb();
        w.Unload();
        const std::vector<double> q = Psql(db.Pg(), TrafficListSql(TrafficList::Recebidos) + ";\n" +
                                                       TrafficListSql(TrafficList::Recebidos) + ";\n");
        // The list runs twice in the same session and the faster run counts, which keeps a cold
        // first read from flattering the ratio. at() throws if psql gave fewer than two times.
        const double psqlReceived = std::min(q.at(0), q.at(1));
        std::printf("  Recebidos list %8.1f ms   psql %8.1f ms   ratio %5.2f x   (%d rows in the grid; aim: under 2 s)\n",
                    receivedMs, psqlReceived, receivedMs / psqlReceived, w.VS->MaxRows());
        std::printf("  peak memory: %ld KiB after the rebuild, %ld KiB after the Recebidos list\n", rebuildKb, receivedKb);
        // Compares the two sums rather than averaging two ratios: 900 + 100 ms against 400 + 100
        // ms gives 2.00, which is still within the aim of 2.
        bench::PrintRow("segcnx", "last-sending rebuild + list", "psql, the same statements",
                        (rebuildMs + listMs) / (psqlRebuild + psqlList), 2);
        // The seconds go in the ratio's place with an aim of 2, so 1,500 ms prints as 1.50 and
        // PrintRow judges it as it would a ratio.
        bench::PrintRow("segcnx", "Recebidos list, seconds", "(none: time against the aim)", receivedMs / 1000.0, 2);
        MainConnection.Close();
        return 0;
    });
}
