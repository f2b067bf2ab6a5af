// A programme run of either edition that survives a kill -9 or a stop: iniciar itself as a
// child in an installed program folder, killed at a crash point after a step or stopped
// (SIGTERM) during a step, then started again; every step's program starts once for the
// due time.
#include "Clock.h"
#include "CrashPoint.h"
#include "Cp1252.h"
#include "TestSupport.h"
#include "InstalledProgramFolder.h"
#include "Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTime>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Kind = dbtest::InstalledDb::Kind;

class RunResumeTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        folder_ = std::make_unique<dbtest::InstalledProgramFolder>(GetParam());
        db::Connection& cn = folder_->Db();
        cn.ExecuteNonQuery("update parametros set pa_averba='S', pa_dt_ultscheduler=NULL");
        // Programme 000001, daily two hours from now (never due by itself here): the site's
        // program A (010), the automatic export (980, two seconds long) and program B (995).
        const QString later = QTime::currentTime().addSecs(7200).toString("hh:mm");
        for (const char* op : {"010", "980", "995"})
            folder_->InsertRow("tabprogramacao", {{"pg_cd_prog", "000001"}, {"pg_tp_prog", "S"}, {"pg_dia", "1234567"},
                                                  {"pg_cd_operacao", op}, {"pg_atrasado", "N"}});
        folder_->InsertRow("tabhorario", {{"hr_cd_prog", "000001"}, {"hr_hora", later}});
        for (const auto& [op, name] : {std::pair{"010", "siteA.sh"}, std::pair{"995", "siteB.sh"}}) {
            folder_->InsertRow("taboperacao", {{"oe_cd_operacao", op}, {"oe_seq", "001"}, {"oe_ds_operacao", name},
                                               {"oe_tipo", "C"}, {"oe_antes_cnx", "N"}, {"oe_ativo", "S"},
                                               {"oe_exp", "N"}, {"oe_arq_pasta", "bin"}, {"oe_arq_nome", name},
                                               {"oe_envia_bip", "N"}});
            Executable(QString("bin/") + name, "#!/bin/sh\necho x >> \"$0.starts\"\n");
        }
        Executable("P_cnvZiba_Auto.exe",
                   "#!/bin/sh\nd=$(dirname \"$0\")\necho inicio >> \"$d/auto.starts\"\nsleep 2\necho fim >> \"$d/auto.starts\"\n");
    }
    void Executable(const QString& relative, const QByteArray& body) {
        const QString path = folder_->Home().File(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // clock: iniciar's clock from that moment on ("yyyy-MM-ddTHH:mm:ss"; empty: the system's).
    std::unique_ptr<QProcess> Start(const QStringList& args, const QString& crashAt = {}, const QString& clock = {}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MERVAN_HOME", folder_->Home().Path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LANG", "pt_BR.UTF-8");
        env.insert("LC_ALL", "pt_BR.UTF-8");
        if (!crashAt.isEmpty()) env.insert(platform::kCrashAtVariable, crashAt);
        if (!clock.isEmpty()) env.insert(platform::kTestClockVariable, clock);
        p->setProcessEnvironment(env);
        p->start(dbtest::ProgramFile("iniciar"), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    QString Column(const QString& name) {
        db::Recordset rs = folder_->Db().Execute("select " + name + " from parametros");
        return rs[name].ToString().trimmed();
    }
    QString LastRun() {
        db::Recordset rs = folder_->Db().Execute("select pa_dt_ultscheduler from parametros");
        return rs[0].IsNull() ? QString() : rs[0].ToDateTime().toString("dd/MM/yyyy hh:mm:ss");
    }
    QString Read(const QString& relative) {
        QFile f(folder_->Home().File(relative));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    int Starts(const QString& relative) { return int(Read(relative).count('\n')); }
    QString Scheduled() {
        QString all;
        for (const QFileInfo& f : QDir(folder_->Home().File("LOG")).entryInfoList({"LOG_SC_*.PRN"}, QDir::Files)) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly)) all += platform::FromCp1252(file.readAll());
        }
        return all;
    }
    QString Processed() {
        QString all;
        for (const QFileInfo& f : QDir(folder_->Home().File("LOG")).entryInfoList({"LOG_OK_*.PRN", "LOG_ER_*.PRN"}, QDir::Files)) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly)) all += platform::FromCp1252(file.readAll());
        }
        return all;
    }
    static bool WaitFor(const std::function<bool()>& condition, int ms = 60000) {
        QElapsedTimer t;
        t.start();
        while (!condition()) {
            if (t.elapsed() > ms) return false;
            QThread::msleep(50);
        }
        return true;
    }
    // A normal start resumes the interrupted run at its first tick; then it is stopped.
    void StartAgainAndResume(const QString& interruptedAfter, const QString& clock = {}) {
        auto again = Start({}, {}, clock);
        ASSERT_TRUE(WaitFor([&] { return Scheduled().contains(QString::fromUtf8("Final da Programação/Operação 000001/")); }))
            << again->readAllStandardError().toStdString() << Scheduled().toStdString() << Processed().toStdString();
        EXPECT_EQ(Scheduled().count(QString::fromUtf8("Retomando a Programação/Operação 000001/")), 1);
        EXPECT_TRUE(Scheduled().contains(QString::fromUtf8(" interrompida, após o passo ") + interruptedAfter + "."));
        again->terminate();
        ASSERT_TRUE(again->waitForFinished(30000));
        EXPECT_EQ(again->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Column("pa_status_sched"), "INATIVO");
        // The run is closed: its record cleared, its due time the last run.
        EXPECT_EQ(Column("pa_exec_prog"), "");
        EXPECT_FALSE(Column("pa_dt_ultscheduler").isEmpty());
        EXPECT_EQ(Scheduled().count(QString::fromUtf8("Retomando a Programação/Operação")), 1);
    }
    void EachStepOnce() {
        EXPECT_TRUE(WaitFor([&] { return Starts("bin/siteB.sh.starts") >= 1; }, 10000));
        EXPECT_EQ(Starts("bin/siteA.sh.starts"), 1);
        EXPECT_EQ(Read("auto.starts"), "inicio\nfim\n");
        EXPECT_EQ(Starts("bin/siteB.sh.starts"), 1);
    }
    virtual bool FullEdition() const { return true; }
    // A due run of its own, late runs made up or not (pg_atrasado): iniciar's clock just
    // before 10:00 of 7 March, programme 000001 daily at 10:00, last made the day before.
    // Killed after its first step and started again half a minute later, the run is logged
    // and resumed once, its due time becomes the last run, and the search after it finds
    // tomorrow's: no step lost, none made twice.
    void KilledAndResumed(const char* late) {
        db::Connection& cn = folder_->Db();
        cn.ExecuteNonQuery("update tabhorario set hr_hora='10:00'");
        cn.ExecuteNonQuery("update tabprogramacao set pg_atrasado=?", {QString(late)});
        cn.ExecuteNonQuery("update parametros set pa_dt_ultscheduler=?", {QDateTime(QDate(2026, 3, 6), QTime(10, 0))});
        auto killed = Start({}, "programme-step-1", "2026-03-07T09:59:57");
        ASSERT_TRUE(killed->waitForFinished(60000));
        ASSERT_TRUE(testsupport::DiedAt(*killed, "programme-step-1")) << killed->readAllStandardError().toStdString();
        EXPECT_EQ(Column("pa_status_sched"), "PROCESSANDO");
        EXPECT_EQ(Column("pa_exec_passo"), "1");
        EXPECT_EQ(LastRun(), "06/03/2026 10:00:00");
        ASSERT_TRUE(WaitFor([&] { return Starts("bin/siteA.sh.starts") == 1; }, 10000));
        StartAgainAndResume("1", "2026-03-07T10:00:30");
        if (FullEdition()) {
            EachStepOnce();
        } else {
            EXPECT_TRUE(WaitFor([&] { return Starts("bin/siteB.sh.starts") >= 1; }, 10000));
            EXPECT_EQ(Starts("bin/siteA.sh.starts"), 1);
            EXPECT_EQ(Starts("bin/siteB.sh.starts"), 1);
        }
        // The killed run's start and the resumed one's, both for 10:00.
        EXPECT_EQ(Scheduled().count(QString::fromUtf8("Inicio da Programação/Operação 000001/")), 2);
        EXPECT_EQ(Scheduled().count(QString::fromUtf8("-07/03/26 10:00:00.")), 2);
        EXPECT_EQ(Scheduled().count(QString::fromUtf8("Final da Programação/Operação 000001/")), 1);
        EXPECT_EQ(LastRun(), "07/03/2026 10:00:00");
        EXPECT_EQ(Column("pa_prox_horario_sched"), "08/03/26 10:00:00");
    }
    std::unique_ptr<dbtest::InstalledProgramFolder> folder_;
};

// Killed right after the first step: the restart runs the second and third, once.
TEST_P(RunResumeTest, AKilledRunResumesAfterItsLastFinishedStep) {
    auto killed = Start({"-AUTO"}, "programme-step-1");
    ASSERT_TRUE(killed->waitForFinished(60000));
    ASSERT_TRUE(testsupport::DiedAt(*killed, "programme-step-1"));
    EXPECT_EQ(Column("pa_status_sched"), "PROCESSANDO");
    EXPECT_EQ(Column("pa_exec_passo"), "1");
    ASSERT_TRUE(WaitFor([&] { return Starts("bin/siteA.sh.starts") == 1; }, 10000));
    EXPECT_EQ(Read("auto.starts"), "");
    StartAgainAndResume("1");
    EachStepOnce();
}

// Stopped while the automatic export runs: the stop waits for it, closes the run as
// interrupted and shuts down; the restart runs the rest, once.
TEST_P(RunResumeTest, AStopDuringAStepEndsItThenShutsDownAndTheRestartGoesOn) {
    auto stopped = Start({"-AUTO"});
    ASSERT_TRUE(WaitFor([&] { return Read("auto.starts") == "inicio\n"; })) << stopped->readAllStandardError().toStdString();
    stopped->terminate();
    ASSERT_TRUE(stopped->waitForFinished(30000));
    EXPECT_EQ(stopped->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(stopped->exitCode(), 0);
    // The step in progress ended before the shut-down; the next one did not start.
    EXPECT_EQ(Read("auto.starts"), "inicio\nfim\n");
    EXPECT_EQ(Read("bin/siteB.sh.starts"), "");
    const QString sc = Scheduled();
    EXPECT_TRUE(sc.contains(
        QString::fromUtf8(" interrompida pela parada do SCHEDULER após o passo 2; continua no próximo início.")))
        << sc.toStdString();
    EXPECT_LT(sc.indexOf(QString::fromUtf8("interrompida pela parada")), sc.lastIndexOf("SCHEDULER desativado."));
    EXPECT_EQ(Column("pa_status_sched"), "INATIVO");
    EXPECT_EQ(Column("pa_exec_passo"), "2");
    EXPECT_EQ(Column("pa_dt_ultscheduler"), "");
    StartAgainAndResume("2");
    EachStepOnce();
}

// The carriers' edition: program A before the connection (stage 1), program B after it
// (stage 5); the automatic export is no operation of that edition.
class CarriersRunResumeTest : public RunResumeTest {
protected:
    void SetUp() override {
        RunResumeTest::SetUp();
        if (IsSkipped()) return;
        db::Connection& cn = folder_->Db();
        cn.ExecuteNonQuery("update parametros set pa_averba='N'");
        cn.ExecuteNonQuery("update taboperacao set oe_arq_pasta='bin/'");
        cn.ExecuteNonQuery("update taboperacao set oe_antes_cnx='S' where oe_cd_operacao='010'");
    }
    bool FullEdition() const override { return false; }
};

// Killed right after its first stage: the restart runs the connection and the stages
// after it, once; each site program starts once.
TEST_P(CarriersRunResumeTest, AKilledRunResumesAfterItsFirstStage) {
    auto killed = Start({"-AUTO"}, "programme-step-1");
    ASSERT_TRUE(killed->waitForFinished(60000));
    ASSERT_TRUE(testsupport::DiedAt(*killed, "programme-step-1")) << killed->readAllStandardError().toStdString();
    EXPECT_EQ(Column("pa_status_sched"), "PROCESSANDO");
    EXPECT_EQ(Column("pa_exec_passo"), "1");
    EXPECT_EQ(Starts("bin/siteA.sh.starts"), 1);
    EXPECT_EQ(Starts("bin/siteB.sh.starts"), 0);
    StartAgainAndResume("1");
    EXPECT_TRUE(WaitFor([&] { return Starts("bin/siteB.sh.starts") >= 1; }, 10000));
    EXPECT_EQ(Starts("bin/siteA.sh.starts"), 1);
    EXPECT_EQ(Starts("bin/siteB.sh.starts"), 1);
    EXPECT_EQ(Scheduled().count(QString::fromUtf8("Final da Programação/Operação 000001/")), 1);
}

// A due run killed after its first step, late runs made up or not: resumed once.
TEST_P(RunResumeTest, AKilledDueRunNotMadeUpLaterIsResumedOnce) { KilledAndResumed("N"); }
TEST_P(RunResumeTest, AKilledDueRunThatLateRunsMakeUpIsResumedOnceNotRunAgain) { KilledAndResumed("S"); }
TEST_P(CarriersRunResumeTest, AKilledDueRunNotMadeUpLaterIsResumedOnce) { KilledAndResumed("N"); }
TEST_P(CarriersRunResumeTest, AKilledDueRunThatLateRunsMakeUpIsResumedOnceNotRunAgain) { KilledAndResumed("S"); }

INSTANTIATE_TEST_SUITE_P(Kinds, CarriersRunResumeTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

INSTANTIATE_TEST_SUITE_P(Kinds, RunResumeTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
