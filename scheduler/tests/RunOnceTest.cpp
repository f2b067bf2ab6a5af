// Every programme run exactly once: the ten-second tick with the full edition's real runner
// on an installed database of each kind, the clock fixed and moved tick by tick, the
// exchange routines recorded by their double and the site's programs real child programs.

#include "ProgrammeFixture.h"
#include "ProgrammeRun.h"
#include "RunRecord.h"

namespace {

QDateTime At(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), "dd/MM/yyyy hh:mm:ss"); }

class RunOnceTest : public ProgrammeTest {
protected:
    void SetUp() override {
        ProgrammeTest::SetUp();
        if (IsSkipped()) return;
        for (const char* t : {"tabprogramacao", "tabhorario", "taboperacao"})
            folder_->Db().ExecuteNonQuery(QString("delete from ") + t);
        m_ = MonitorModel();
        m_.lastReportedHour = "--";
        OpenSchedulerLog();
        OpenErrorLog();
        OpenProcessLog("");
    }
    void Programme(const char* code, const char* kind, const char* day, const char* operation, const char* late,
                   const QStringList& times) {
        folder_->InsertRow("tabprogramacao", {{"pg_cd_prog", code}, {"pg_tp_prog", kind}, {"pg_dia", day},
                                              {"pg_cd_operacao", operation}, {"pg_atrasado", late}});
        for (const QString& t : times) folder_->InsertRow("tabhorario", {{"hr_cd_prog", code}, {"hr_hora", t}});
    }
    // A site program (an operation of kind "C" after the connection) that counts its starts.
    QString SiteProgram(const char* operation) {
        const QString stub = Stub(QString("bin/site%1.sh").arg(operation), "#!/bin/sh\necho x >> \"$0.starts\"\n");
        Operation({operation, "Programa do site", "C", "N", "S", "N", "bin", nullptr}, false);
        folder_->Db().ExecuteNonQuery("update taboperacao set oe_arq_nome=? where oe_cd_operacao=?",
                                      {QFileInfo(stub).fileName(), QString(operation)});
        return stub;
    }
    TickResult Tick(const char* now) {
        now_ = At(now);
        const TickResult r = Timer1_Timer(m_, hooks_);
        EXPECT_EQ(r.end, TickEnd::Continue) << now << " " << r.fatalText.toStdString();
        return r;
    }
    int Started(const QString& text) const { return Scheduled().count(text); }
    static QString Processed() {
        QFile f(platform::AppPath("log/LOG_OK_03_07.PRN"));
        return f.open(QIODevice::ReadOnly) ? platform::FromCp1252(f.readAll()) : QString();
    }
    int Connections() const { return int(double_->calls.count("Conexao")); }
    QString LastRun() {
        db::Recordset rs = folder_->Db().Execute("select pa_dt_ultscheduler from parametros");
        return rs[0].IsNull() ? QString() : rs[0].ToDateTime().toString("dd/MM/yyyy hh:mm:ss");
    }
};

// The tick falls in the due second and the run takes less than one: the site program
// starts once for that due time, not again at the next tick.
TEST_P(RunOnceTest, WeeklyRunInItsDueSecondRunsOnce) {
    Programme("000001", "S", "1234567", "001", "N", {"14:05"});
    Schedule("010", "000001");
    const QString site = SiteProgram("010");
    now_ = At("07/03/2026 14:04:40");
    DisplayHorario(m_, true, false);
    ASSERT_EQ(m_.lblProx, "07/03/26 14:05:00");
    for (const char* t : {"07/03/2026 14:04:50", "07/03/2026 14:05:00", "07/03/2026 14:05:10", "07/03/2026 14:05:20"})
        Tick(t);
    EXPECT_EQ(Connections(), 1);
    EXPECT_EQ(Started(QString::fromUtf8("Inicio da Programação/Operação 000001/")), 1);
    EXPECT_EQ(Started("Programa externo: " + site), 1);
    EXPECT_EQ(m_.lblProx, "08/03/26 14:05:00");
    EXPECT_EQ(Column("pa_prox_horario_sched"), "08/03/26 14:05:00");
    EXPECT_EQ(LastRun(), "07/03/2026 14:05:00");
}

// A connection request runs the next connection programme early; the regular search goes
// on from where it stood: the late one-date run still due at 15:00 runs, and so does the
// connection programme's own 23:00.
TEST_P(RunOnceTest, ConnectionRequestLeavesTheRunsStillDue) {
    Programme("000001", "S", "1234567", "001", "N", {"23:00"});
    Programme("000002", "E", "07/03/2026", "010", "S", {"15:00"});
    const QString site = SiteProgram("010");
    now_ = At("07/03/2026 10:00:00");
    DisplayHorario(m_, true, false);
    ASSERT_EQ(m_.lblProx, "07/03/26 15:00:00");

    Set("pa_cnx_remote_sched='ana-Computador:PC1'");
    Tick("07/03/2026 10:00:10");
    EXPECT_EQ(Connections(), 1);
    // The request's lines are in the processing log, though the tick closed it before.
    EXPECT_EQ(Processed().count(QString::fromUtf8("Usuario ana-Computador:PC1 requisitou conexão agora em 10:00:10")), 1);
    EXPECT_EQ(Processed().count(QString::fromUtf8("Localizando programação com operação de conexão...")), 1);
    EXPECT_EQ(Started(QString::fromUtf8("Inicio da Programação/Operação 000001/001-07/03/26 23:00:00.")), 1);
    EXPECT_EQ(LastRun(), "");  // the request's run is no regular run
    EXPECT_EQ(m_.lblProx, "07/03/26 15:00:00");
    EXPECT_EQ(m_.lblCod, "000002");
    EXPECT_EQ(Column("pa_prox_horario_sched"), "07/03/26 15:00:00");
    EXPECT_EQ(Column("pa_cnx_remote_sched").trimmed(), "");

    // A request while the connection programme itself is shown leaves it shown.
    Set("pa_cnx_remote_sched='rui-Computador:PC2'");
    SetShownNextRun(m_, ShownNextRun::From(NextRun{At("07/03/2026 23:00:00"), "000001", "001"}));
    Tick("07/03/2026 10:00:20");
    EXPECT_EQ(Connections(), 2);
    EXPECT_EQ(m_.lblProx, "07/03/26 23:00:00");
    EXPECT_EQ(LastRun(), "");
    // Back to the regular search.
    SetShownNextRun(m_, ShownNextRun());
    DisplayHorario(m_, true, false);
    ASSERT_EQ(m_.lblProx, "07/03/26 15:00:00");

    for (const char* t : {"07/03/2026 14:59:50", "07/03/2026 15:00:00", "07/03/2026 15:00:10"}) Tick(t);
    EXPECT_EQ(Started("Programa externo: " + site), 1);
    EXPECT_EQ(LastRun(), "07/03/2026 15:00:00");
    EXPECT_EQ(m_.lblProx, "07/03/26 23:00:00");
    for (const char* t : {"07/03/2026 23:00:00", "07/03/2026 23:00:10"}) Tick(t);
    EXPECT_EQ(Connections(), 3);
    EXPECT_EQ(LastRun(), "07/03/2026 23:00:00");
    EXPECT_EQ(m_.lblProx, "08/03/26 23:00:00");

    // No connection programme: the request is logged as such, nothing runs, the regular
    // run stays shown.
    folder_->Db().ExecuteNonQuery("delete from tabprogramacao where pg_cd_prog='000001'");
    SetShownNextRun(m_, ShownNextRun::From(NextRun{At("08/03/2026 22:00:00"), "000002", "010"}));
    Set("pa_cnx_remote_sched='ana-Computador:PC1'");
    Tick("07/03/2026 23:00:20");
    EXPECT_EQ(Connections(), 3);
    EXPECT_EQ(Processed().count(QString::fromUtf8("Nenhuma programação com operação de conexão localizada...")), 1);
    EXPECT_EQ(m_.lblProx, "08/03/26 22:00:00");
    EXPECT_EQ(Column("pa_prox_horario_sched"), "08/03/26 22:00:00");
}

// A run killed during its first step left its start and no finished step: the next start
// says so in its logs and makes the whole run once, for its own due time.
TEST_P(RunOnceTest, ARunKilledInItsFirstStepIsLoggedAndMadeWholeOnce) {
    Programme("000001", "S", "1234567", "010", "N", {"10:00"});
    const QString site = SiteProgram("010");
    Set("pa_dt_ultscheduler=?, pa_exec_prog='000001010', pa_exec_horario=?, pa_exec_passo=0",
        {At("06/03/2026 10:00:00"), At("07/03/2026 10:00:00")});
    now_ = At("07/03/2026 10:00:30");
    m_.interrupted = ReadRunRecord(MainConnection);
    ASSERT_TRUE(m_.interrupted.has_value());
    DisplayHorario(m_, true, false);
    ASSERT_EQ(m_.lblProx, "08/03/26 10:00:00");  // not made up by the search itself
    for (const char* t : {"07/03/2026 10:00:40", "07/03/2026 10:00:50"}) Tick(t);
    EXPECT_EQ(Started(QString::fromUtf8(
                  "Retomando a Programação/Operação 000001/010-07/03/26 10:00:00 interrompida, após o passo 0.")),
              1)
        << Scheduled().toStdString();
    EXPECT_EQ(Started("Programa externo: " + site), 1);
    EXPECT_EQ(Started(QString::fromUtf8("Final da Programação/Operação 000001/010.")), 1);
    EXPECT_EQ(LastRun(), "07/03/2026 10:00:00");
    EXPECT_EQ(Column("pa_exec_prog"), "");
    EXPECT_EQ(m_.lblProx, "08/03/26 10:00:00");
}

// A stop during a request's run ends it after the step in progress; having no record, it
// is not said to go on at the next start, and none is left for it.
TEST_P(RunOnceTest, AStopEndsARequestsRunWithoutARecordToResume) {
    Programme("000001", "S", "1234567", "001", "N", {"23:00"});
    now_ = At("07/03/2026 10:00:00");
    DisplayHorario(m_, true, false);
    Set("pa_cnx_remote_sched='ana-Computador:PC1'");
    double_->onCall = [](const QString& name) {
        if (name == "Conexao") RequestStop();
    };
    now_ = At("07/03/2026 10:00:10");
    const TickResult r = Timer1_Timer(m_, hooks_);
    ClearStopRequest();
    EXPECT_EQ(r.end, TickEnd::ShutDown);
    EXPECT_EQ(Connections(), 1);
    EXPECT_EQ(Started(QString::fromUtf8(
                  "Programação/Operação 000001/001 interrompida pela parada do SCHEDULER após o passo 1.")),
              1)
        << Scheduled().toStdString();
    EXPECT_EQ(Started(QString::fromUtf8("continua no próximo início")), 0);
    EXPECT_EQ(Column("pa_exec_prog"), "");
    EXPECT_EQ(Column("pa_status_sched"), "INATIVO");
}

INSTANTIATE_TEST_SUITE_P(Kinds, RunOnceTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
