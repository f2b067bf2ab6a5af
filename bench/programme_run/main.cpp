// The full edition's operation steps at scale.
//  - The received-files step over 100,000 recebidos rows (a tenth of them "N") with 20
//    receive operations of 3 senders each and a hand-over double that reads every field
//    of every row it is given, against psql running the same 20 selects of the received
//    rows (\timing): both medians and the ratio (aim: within 3).
//  - The send step over a folder of 5,000 files with a preparation double that accepts
//    every file, the processing log open: the listing alone, the whole step, the time per
//    file and the calls made.
//  - The received-files step's peak memory at a tenth of the rows and at all of them,
//    each step alone in a child of its own.

#include "BenchSupport.h"
#include "Clock.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "OperationSteps.h"
#include "PagedLog.h"
#include "SchedulerState.h"
#include "Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 5, 9));
constexpr int kOperations = 20;
constexpr int kSenders = 3;

QString Mailbox(int n) { return QStringLiteral("CX%1").arg(n, 6, 10, QChar('0')); }

// Reads every field of every row it is given; prepares every file.
class ReadingDouble : public SchedulerServices {
public:
    qint64 rows = 0, fields = 0, handOvers = 0, prepared = 0;
    void TrataRecebidosProg(db::Recordset& received, const OperationRow&) override {
        ++handOvers;
        for (; !received.Eof(); received.MoveNext()) {
            ++rows;
            for (int i = 0; i < received.FieldCount(); ++i)
                if (!received[i].IsNull()) ++fields;
        }
    }
    bool PreparaEnvioProg(double, const QString&, const QString&, const QString&, db::Recordset&, const QString&,
                          const QString&) override {
        ++prepared;
        return true;
    }
};

void Fill(db::Connection& cn, int received) {
    QList<QList<platform::Value>> ops, schedule, destinations, rows;
    schedule.append({"000001", "S", "1234567", "001", "N"});
    for (int o = 0; o < kOperations; ++o) {
        const QString code = QString::number(100 + o);
        ops.append({code, "001", "Receber " + code, "R", "N", "S", "N", "S"});
        schedule.append({"000001", "S", "1234567", code, "N"});
        for (int s = 0; s < kSenders; ++s) destinations.append({code, Mailbox(o * kSenders + s)});
    }
    // 80 senders, so a quarter of the rows belong to no operation.
    const QDateTime when(QDate(2026, 3, 1), QTime(8, 0));
    for (int i = 0; i < received; ++i)
        rows.append({QStringLiteral("REF%1").arg(i, 8, 10, QChar('0')), QStringLiteral("ARQ%1.KVL").arg(i),
                     QStringLiteral("G%1.TXT").arg(i), 1024 + i % 4096, "Parceiro", when, when.addSecs(i), "N",
                     (i / 80) % 10 == 0 ? "N" : "S", "000", Mailbox(i % 80)});
    cn.WriteRows("taboperacao", {"oe_cd_operacao", "oe_seq", "oe_ds_operacao", "oe_tipo", "oe_antes_cnx", "oe_ativo",
                                 "oe_exp", "oe_envia_bip"},
                 ops);
    cn.WriteRows("tabprogramacao", {"pg_cd_prog", "pg_tp_prog", "pg_dia", "pg_cd_operacao", "pg_atrasado"}, schedule);
    cn.WriteRows("progdestino", {"pd_cd_operacao", "pd_cxpostal"}, destinations);
    cn.WriteRows("recebidos", {"re_referencia", "re_arquivo", "re_arq_gerado", "re_tamanho", "re_remetente",
                               "re_data_envio", "re_data_recep", "re_averbacao", "re_status", "re_redisp",
                               "re_cxpostal_remetente"},
                 rows);
    cn.ExecuteNonQuery("analyze recebidos");
}

// The 20 selects of the received rows, values written in as psql is given them.
QString Statements() {
    QString out;
    for (int o = 0; o < kOperations; ++o) {
        QStringList in;
        for (int s = 0; s < kSenders; ++s) in << "'" + Mailbox(o * kSenders + s) + "'";
        out += "select * from recebidos where re_status = 'N' and re_cxpostal_remetente in (" + in.join(',') + ");\n";
    }
    return out;
}

// A child's part: one received-files step on the database of MERVAN_BENCH_DB.
int StepChild() {
    ResetSchedulerState();
    SetDbKindFlags(DbKind::PostgreSql);
    ExecutableName = "iniciar";
    platform::SetClock([] { return kNow; });
    platform::SetWaitHandler([](int) {});
    MainConnection.SetCommandTimeout(0);
    MainConnection.Open(qEnvironmentVariable("MERVAN_BENCH_DB"));
    SetServices(std::make_unique<ReadingDouble>());
    MonitorModel m;
    MonitorHooks hooks;
    ProgrammeRunContext run{m, hooks, QStringLiteral("000001"), QStringLiteral("07/03/26 14:05:00")};
    ReceivedFilesStep(run);
    SetServices(nullptr);
    MainConnection.Close();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!bench::ChildArgs(argc, argv).isEmpty()) return bench::Guarded(StepChild);
    return bench::Guarded([&] {
        const int received = argc > 1 ? std::atoi(argv[1]) : 100000;
        const int files = argc > 2 ? std::atoi(argv[2]) : 5000;
        const int runs = argc > 3 ? std::atoi(argv[3]) : 7;
        QTemporaryDir home;
        qputenv("MERVAN_HOME", home.path().toLocal8Bit());
        QDir(home.path()).mkdir("LOG");
        ResetSchedulerState();
        ExecutableName = "iniciar";
        platform::SetClock([] { return kNow; });
        platform::SetWaitHandler([](int) {});
        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
        // The step's peak memory at a tenth of the rows, then at all of them, each alone.
        Fill(db.Connection(), std::max(1, received / 10));
        const QStringList childEnv{"MERVAN_BENCH_DB=" + db.ConnectionString()};
        const long smallKb = bench::RunChild({"step"}, childEnv).maxRssKb;
        for (const char* table : {"taboperacao", "tabprogramacao", "progdestino", "recebidos"})
            db.Connection().ExecuteNonQuery(QStringLiteral("delete from ") + QString::fromLatin1(table));
        Fill(db.Connection(), received);
        const long largeKb = bench::RunChild({"step"}, childEnv).maxRssKb;
        MainConnection.SetCommandTimeout(0);
        MainConnection.Open(db.ConnectionString());
        auto owned = std::make_unique<ReadingDouble>();
        ReadingDouble& dbl = *owned;
        SetServices(std::move(owned));

        MonitorModel m;
        MonitorHooks hooks;
        ProgrammeRunContext run{m, hooks, QStringLiteral("000001"), QStringLiteral("07/03/26 14:05:00")};
        ReceivedFilesStep(run);  // warm-up
        std::vector<double> ours;
        for (int r = 0; r < runs; ++r) {
            dbl.rows = dbl.fields = dbl.handOvers = 0;
            QElapsedTimer t;
            t.start();
            ReceivedFilesStep(run);
            ours.push_back(t.nsecsElapsed() / 1e6);
        }
        const auto& pg = db.Pg();
        const std::vector<double> theirs = bench::PsqlPassTimes(
            {"-h", dbtest::PgHost(), "-p", QString::number(dbtest::PgPort()), "-U", pg.User(), "-d", pg.Name()},
            pg.Password(), Statements(), kOperations, runs);
        const double a = bench::Median(ours), b = bench::Median(theirs);
        std::printf("received-files step, %d recebidos rows (%d \"N\"), %d operations of %d senders, median of %d runs: "
                    "%.2f ms\n",
                    received, (received + 9) / 10, kOperations, kSenders, runs, a);
        std::printf("  hand-overs %lld, rows read %lld, fields read %lld\n", static_cast<long long>(dbl.handOvers),
                    static_cast<long long>(dbl.rows), static_cast<long long>(dbl.fields));
        std::printf("psql running the same %d selects (\\timing), median: %.2f ms\n", kOperations, b);
        std::printf("ratio: %.2f (aim: within 3)\n", b > 0 ? a / b : 0.0);
        std::printf("peak memory of the step alone: %ld KiB at %d rows, %ld KiB at %d rows (aim: flat)\n", smallKb,
                    std::max(1, received / 10), largeKb, received);
        bench::PrintRow("programme_run", "received-files step", "psql, the same selects", b > 0 ? a / b : 0.0, 3, smallKb,
                        largeKb, true);

        // The send step over a folder of many files, with the processing log written.
        const QString folder = home.path() + "/saida";
        QDir().mkpath(folder);
        for (int i = 0; i < files; ++i) {
            QFile f(folder + QStringLiteral("/arq%1.txt").arg(i, 5, 10, QChar('0')));
            if (f.open(QIODevice::WriteOnly)) f.write("dados\r\n");
        }
        MainConnection.ExecuteNonQuery("insert into taboperacao (oe_cd_operacao, oe_seq, oe_ds_operacao, oe_tipo, "
                                       "oe_antes_cnx, oe_ativo, oe_arq_pasta, oe_arq_nome, oe_arq_extensao) values "
                                       "('003','001','Envio','E','S','S',?,'*','txt')",
                                       {folder});
        MainConnection.ExecuteNonQuery("insert into progdestino (pd_cd_operacao, pd_cxpostal) values ('003','CX000001')");
        OpenErrorLog();
        OpenProcessLog(QString());
        QElapsedTimer listing;
        listing.start();
        const int listed = static_cast<int>(GetDirList(folder + "/*.txt").size()) - 1;
        const double listMs = listing.nsecsElapsed() / 1e6;
        db::Recordset rs = MainConnection.Execute("select * from taboperacao where oe_cd_operacao='003'", {},
                                                  db::CursorKind::Static);
        const OperationRow op = OperationRow::Read(rs);
        QElapsedTimer step;
        step.start();
        SendStep(run, op);
        const double stepMs = step.nsecsElapsed() / 1e6;
        std::printf("send step over %d files: listing %.2f ms (%d files), whole step %.2f ms, %.3f ms per file, "
                    "%lld preparations called\n",
                    files, listMs, listed, stepMs, files > 0 ? stepMs / files : 0.0, static_cast<long long>(dbl.prepared));
        std::printf("peak memory: %ld KiB\n", bench::SelfPeakKb());
        SetServices(nullptr);
        MainConnection.Close();
        return 0;
    });
}
