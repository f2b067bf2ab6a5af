// The status channel, the start-up, the shut-down and the maintenance on both kinds of
// database, in this process; and iniciar itself as a child in an installed program folder.
#include "Cp1252.h"
#include "ErrorReport.h"
#include "HostInfo.h"
#include "InstalledProgramFolder.h"
#include "Monitor.h"
#include "PagedLog.h"
#include "RealSmtpServer.h"
#include "Paths.h"
#include "SchedulerDb.h"
#include "SchedulerFixture.h"
#include "SchemaUpgrade.h"
#include "StatusChannel.h"
#include "Upkeep.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <unistd.h>

namespace {

using Kind = dbtest::InstalledDb::Kind;

// Each test runs once per database kind. Those calling the status or maintenance routines directly
// open the logs and settings themselves; those going through RunStartup do without that.
class StartupDbTest : public InstalledSchedulerTest {
protected:
    void OpenLogsAndDatabase() {
        OpenSchedulerLog();
        OpenErrorLog();
        OpenProcessLog("");
        ASSERT_TRUE(ReadDatabaseSettings());
    }
};

TEST_P(StartupDbTest, StatusColumnsWithThisComputer) {
    OpenLogsAndDatabase();
    SetSchedulerState(SchedulerStatus::Waiting);
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    EXPECT_EQ(Column("pa_ex_sched"), platform::ComputerName());
    EXPECT_EQ(Column("pa_ip_sched"), platform::GetLocalIpAddress());
    // Just the date and time, the first 17 characters, go to the column; the programme number and
    // the text after it are dropped.
    PublishNextRun("01/01/29 00:00:00 000123001 ate logo");
    EXPECT_EQ(Column("pa_prox_horario_sched"), "01/01/29 00:00:00");
    // The planted value changes the column without the routine knowing, so its survival shows that
    // the repeated text caused no write.
    Set("pa_prox_horario_sched='x'");
    PublishNextRun("01/01/29 00:00:00 000123001 ate logo");  // same text: not written again
    EXPECT_EQ(Column("pa_prox_horario_sched"), "x");
    WriteHeartbeat();
    // The heartbeat carries a four-digit year, unlike the next run above; the start-up reads this
    // column to judge whether another computer is alive.
    EXPECT_EQ(Column("pa_data_atual_sched"), "07/03/2026 14:05:09");
    // Clearing the computer's name together with the state leaves no owner in the row for the next
    // start to find.
    LeaveInactive();
    EXPECT_EQ(Column("pa_status_sched"), "INATIVO");
    EXPECT_EQ(Column("pa_ex_sched"), "");
}

// A report names its own error: not the start-up upgrade's expected refusals, not the
// statement or the failure an earlier step left, and no "- " without a statement.
TEST_P(StartupDbTest, AReportNamesItsOwnErrorOnly) {
    OpenLogsAndDatabase();
    // At every start part of the list finds its objects there already and is refused.
    schema::UpgradeSchemaAlways(MainConnection);
    // The upgrade must also leave no error on the connection, because a later report would pick it
    // up as its own.
    EXPECT_FALSE(MainConnection.LastError().has_value()) << MainConnection.LastError()->Text().toStdString();
    // Reports put this global name in front of their text, so it is set before each group of them.
    CurrentRoutineName = "VerExisteErrexp";
    ReportDbError(QString::fromUtf8("Ocorreu um erro na exportação de dados."));
    ReportError(QString::fromUtf8("Erro na exportação."));
    // An earlier step's statement and failure stay with it.
    LastSqlText = "select coluna_ausente from parametros";
    // The failure is deliberate: it leaves both a statement and a connection error behind for the
    // next report to wrongly repeat.
    EXPECT_THROW(MainConnection.Execute(LastSqlText), db::Error);
    // From here on a report must show neither the statement nor the failure above.
    BeginStep();
    // A status write's failure is ignored: no error of what comes after it either.
    // (The SQLite file renames the table without rewriting the views that name it.)
    if (GetParam() == Kind::Access) MainConnection.ExecuteNonQuery("pragma legacy_alter_table=on");
    // With the table renamed, the status write has nothing to update and fails on either kind of
    // database.
    MainConnection.ExecuteNonQuery("alter table parametros rename to parametros_fora");
    SetSchedulerState(SchedulerStatus::Waiting);
    // The name is restored before the report, so the one failure in play is the status write's.
    MainConnection.ExecuteNonQuery("alter table parametros_fora rename to parametros");
    if (GetParam() == Kind::Access) MainConnection.ExecuteNonQuery("pragma legacy_alter_table=off");
    CurrentRoutineName = "Conexao";
    ReportDbError(QString::fromUtf8("Não conseguiu enviar arquivos após as 3 tentativas de conexão."));
    const QStringList lines = Logged().split('\n').filter("ERRO: ");
    // Each report is expected exactly twice among the collected lines, so a missing copy fails as
    // well as an extra one.
    for (const QString& expected :
         {QString::fromUtf8("ERRO: VerExisteErrexp-Ocorreu um erro na exportação de dados."),
          QString::fromUtf8("ERRO: VerExisteErrexp-Erro na exportação."),
          QString::fromUtf8("ERRO: Conexao-Não conseguiu enviar arquivos após as 3 tentativas de conexão.")})
        EXPECT_EQ(lines.filter(expected).size(), 2) << expected.toStdString() << "\n" << lines.join("\n").toStdString();
    // A closing dash would mean an empty statement was appended. The three words below would come
    // from the upgrade's refusals, the deliberate failure and the renamed table, in that order.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.trimmed().endsWith("-")) << line.toStdString();
        EXPECT_FALSE(line.contains("already exists") || line.contains("coluna_ausente") || line.contains("parametros"))
            << line.toStdString();
    }
}

TEST_P(StartupDbTest, ConnectionRequestAnsweredAndCleared) {
    OpenLogsAndDatabase();
    // Operation 001 is the connection. If it is already shown, the request is granted without
    // recomputing; otherwise the programme is recomputed once and the new value decides. An empty
    // request does nothing, but one made of blanks still counts as a request and is cleared.
    const struct { const char* request; const char* shown; const char* afterRecompute; const char* newer; bool result;
                   bool recomputed; const char* left; } cases[] = {
        {"", "002", "001", nullptr, false, false, ""},
        {"ana-Computador:PC1", "001", "001", nullptr, true, false, ""},
        {"ana-Computador:PC1", "002", "001", nullptr, true, true, ""},
        {"ana-Computador:PC1", "002", "002", nullptr, false, true, ""},
        {"   ", "002", "002", nullptr, false, true, ""},
        // A request written while the first is answered survives for the next tick.
        {"ana-Computador:PC1", "002", "001", "rui-Computador:PC2", true, true, "rui-Computador:PC2"},
    };
    for (const auto& c : cases) {
        Set("pa_cnx_remote_sched=?", {QString(c.request)});
        QString shown = c.shown;
        bool recomputed = false;
        // The first callback gives the operation currently shown. The second changes it as a
        // recomputation would, and in the last case also writes a newer request in the middle of
        // the answer.
        const bool r = AnswerRemoteRequest([&] { return shown; }, [&] {
            recomputed = true;
            shown = c.afterRecompute;
            if (c.newer) Set("pa_cnx_remote_sched=?", {QString(c.newer)});
        });
        EXPECT_EQ(r, c.result) << c.request << c.shown;
        EXPECT_EQ(recomputed, c.recomputed) << c.request << c.shown;
        // Clearing must not touch a request other than the one answered: PC2's text is still there
        // after PC1's was served.
        EXPECT_EQ(Column("pa_cnx_remote_sched").trimmed(), c.left) << c.request;
    }
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Usuario ana-Computador:PC1 requisitou conexão agora em 14:05:09")));
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Nenhuma programação com operação de conexão localizada...")));
}

// One start is followed from a prepared row and folder to the running state, and then through the
// shut-down.
TEST_P(StartupDbTest, FullStart) {
    Set("pa_email_smtp='smtp.example.com', pa_email_from=NULL, pa_ex_sched='', pa_vacuum=NULL");
    // The start-up must replace this content with the database's mail settings and not keep the
    // manual edit.
    Home().Write("ZidUdod.cfg", "edited by hand\r\n");
    // Two active recipients, one with a null address, check that such a row is skipped and does
    // not stop the start.
    folder_->InsertRow("tabbip", {{"bp_email", "a@example.com"}, {"bp_ativo", "S"}});
    folder_->InsertRow("tabbip", {{"bp_email", platform::Value()}, {"bp_ativo", "S"}});
    QDir(Home().Path()).mkdir("TEMP");
    Home().Write("TEMP/x.txt", "X");
    // The record is one character and two names padded to 30, that is 61 before the line end. It
    // asks for TEMP/x.txt to arrive as RecAV/y.txt.
    Home().Write("erro.txt", ("0" + QString("x.txt").leftJustified(30) + QString("y.txt").leftJustified(30) + "\r\n").toLatin1());
    MonitorModel m;
    int displays = 0;
    MonitorHooks hooks;
    // The display is refreshed once during the start, in full and not for connections alone; the
    // hook checks its arguments while being called.
    hooks.displayHorario = [&](bool update, bool connectionOnly) {
        ++displays;
        EXPECT_TRUE(update);
        EXPECT_FALSE(connectionOnly);
    };
    const StartupResult r = RunStartup(m, "-debug", hooks);
    ASSERT_EQ(r.end, StartupEnd::Running) << r.errorText.toStdString();
    EXPECT_TRUE(m.timerOn);
    EXPECT_EQ(displays, 1);
    EXPECT_EQ(CurrentUser, "SCHEDULER");
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    EXPECT_EQ(Column("pa_ex_sched"), platform::ComputerName());
    // The null sender becomes an empty value and not a missing line. The blank after "Remoto" is
    // part of the expected bytes.
    EXPECT_EQ(Home().Read("ZidUdod.cfg"), "SMTP=smtp.example.com\r\nFROM=\r\nSUBJECT=Erro no Mervan Remoto \r\n");
    for (const char* d : {"ENVIA", "TEMP", "OUTBOX", "INBOX", "RECEBE", "RecAV", "DADOS"})
        EXPECT_TRUE(QFileInfo(Home().File(d)).isDir()) << d;
    EXPECT_TRUE(QFile::exists(platform::AppPath("jexwcli.cnf")));
    EXPECT_EQ(Home().Read("RecAV/y.txt"), "X");  // the folder as the start-up made it
    // The list goes once it is worked through, so the next start does not repeat the move.
    EXPECT_FALSE(QFile::exists(Home().File("erro.txt")));
    ASSERT_EQ(AlertRecipients.size(), 1);  // the row without an address is skipped
    EXPECT_EQ(AlertRecipients[0].address, "a@example.com");
    EXPECT_EQ(InstructionText, QString::fromUtf8("Instrução padrão.Contate o Administrador do Sistema no seu CPD."));
    // The null maintenance date must arrive as an invalid date and not as some default day.
    EXPECT_FALSE(m.lastVacuum.isValid());
    EXPECT_EQ(m.lblHora, "07/03/2026 14:05");
    // The caption and the second panel depend on the kind: a file database shows its folder in
    // Windows form, a server shows its lower-cased name, "@" and the database name.
    if (GetParam() == Kind::Access) {
        EXPECT_EQ(m.caption, QString::fromUtf8("MERVAN - Access - SCHEDULER - Monitoração de Intercâmbio de Documentos Eletrônicos"));
        EXPECT_EQ(m.statusPanel2, "banco de dados: " + platform::ToWindowsPath(Home().Path()));
    } else {
        EXPECT_TRUE(m.caption.startsWith("MERVAN - PostGres - SCHEDULER"));
        EXPECT_EQ(m.statusPanel2, "banco de dados: " + DatabaseServerName.toLower() + "@" + DbName);
    }
    EXPECT_TRUE(Logged().contains("SCHEDULER ativado."));
    EXPECT_TRUE(Logged().contains("Banco de Dados Atualizado!."));
    EXPECT_EQ(Column("pa_up_filial"), "S");  // the one-time branch fix ran after the upgrade

    // The shut-down must undo what the start published, both the state and the computer's name.
    DesativarClick({});
    EXPECT_EQ(Column("pa_status_sched"), "INATIVO");
    EXPECT_EQ(Column("pa_ex_sched"), "");
    EXPECT_TRUE(Logged().contains("SCHEDULER desativado."));
}

TEST_P(StartupDbTest, AnotherActiveComputerRefusesWithoutWriting) {
    // Five minutes old still counts as alive. The text uses the same pattern as a real heartbeat,
    // so it can be read back.
    const QString beat = now_.addSecs(-5 * 60).toString("dd/MM/yyyy HH:mm:ss");
    Set("pa_ex_sched='OUTRO', pa_status_sched='PROCESSANDO', pa_data_atual_sched=?", {beat});
    MonitorModel m;
    const StartupResult r = RunStartup(m, "", {});
    EXPECT_EQ(r.end, StartupEnd::Ended);
    EXPECT_EQ(r.exitCode, 1);
    // The refusal asks for a 15 second pause before ending; waits_ holds the pauses requested.
    EXPECT_TRUE(waits_.contains(15000));
    EXPECT_EQ(Column("pa_status_sched"), "PROCESSANDO");
    EXPECT_EQ(Column("pa_ex_sched"), "OUTRO");
    EXPECT_TRUE(Logged().contains("SCHEDULER esta sendo executado por: OUTRO."));
    // Nothing was published by this process, so it has no state of its own to withdraw from the
    // other computer's row.
    EXPECT_FALSE(StatePublished());

    // An unreadable heartbeat counts as stale: logged, and the start goes on.
    Set("pa_data_atual_sched=''");
    // The other computer's name and its PROCESSANDO state are still in the row, so the unreadable
    // heartbeat alone lets this start take over.
    MonitorModel again;
    EXPECT_EQ(RunStartup(again, "", {}).end, StartupEnd::Running);
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("ilegível")));
}

TEST_P(StartupDbTest, VacuumLeavesTheStateWaiting) {
    if (GetParam() != Kind::PostgreSql) GTEST_SKIP() << "the maintenance is PostgreSQL's";
    OpenLogsAndDatabase();
    for (int run = 0; run < 2; ++run) {  // the second finds every index there already
        bool done = false;
        // The flag is an output: it turns true when the maintenance is completed and stays false
        // after a failure.
        Executa_Vacuum(done);
        EXPECT_TRUE(done) << run;
        EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
        EXPECT_FALSE(Column("pa_vacuum").isEmpty());
    }
    EXPECT_TRUE(Logged().contains("Base de dados otimizada."));
    // A failing maintenance is reported and still leaves "AGUARDANDO".
    folder_->Db().ExecuteNonQuery("alter table averbacao rename to averbacao_fora");
    // Another state is planted first, so the AGUARDANDO found afterwards must have been written by
    // the failing run.
    Set("pa_status_sched='INATIVO'");
    bool done = false;
    OpenErrorLog();
    Executa_Vacuum(done);
    // The table is put back before the checks, so a failed expectation cannot leave it renamed.
    folder_->Db().ExecuteNonQuery("alter table averbacao_fora rename to averbacao");
    EXPECT_FALSE(done);
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    EXPECT_TRUE(Logged().contains("ERRO: Executa_Vacuum-"));
}

// The generator ends each test name with the database kind and not a number, which makes a failure
// easy to place.
INSTANTIATE_TEST_SUITE_P(Kinds, StartupDbTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

// iniciar as a child process of the test, headless, in an installed program folder.
class IniciarTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        // The kind is checked first, so no program folder is built for one that cannot be tested
        // here.
        MERVAN_REQUIRE_KIND(GetParam());
        folder_ = std::make_unique<dbtest::InstalledProgramFolder>(GetParam());
    }
    // Queries the row again at each call, so a test sees what the child process has written in the
    // meantime.
    QString Column(const QString& name) {
        db::Recordset rs = folder_->Db().Execute("select " + name + " from parametros");
        return rs[name].ToString();
    }
    // The caller owns the process. Destroying a QProcess that still runs kills it, so a test that
    // stops at a failed assertion leaves no child behind.
    std::unique_ptr<QProcess> Start(const QStringList& args) {
        auto p = dbtest::StartProgram("iniciar", folder_->Home().Path(), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    // The end of the start-up: jexwcli.cnf written (after the state and the folders; a
    // stop request from then on is carried out as the start-up returns).
    bool WaitStarted() {
        const QString cnf = folder_->Home().File("jexwcli.cnf");
        // Polls every 20 ms for up to 30 seconds. The child runs separately, so its progress is
        // visible just through the files and rows it leaves.
        for (QDeadlineTimer t(30000); !QFile::exists(cnf);) {
            if (t.hasExpired()) return false;
            QThread::msleep(20);
        }
        return true;
    }
    // Each test gets its own folder and database, so one child's state cannot reach the next test.
    std::unique_ptr<dbtest::InstalledProgramFolder> folder_;
};

TEST_P(IniciarTest, RunsHeadlessAndLeavesInactiveOnSigterm) {
    auto first = Start({});
    ASSERT_TRUE(WaitStarted()) << first->readAllStandardError().toStdString();
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    EXPECT_EQ(Column("pa_ex_sched"), platform::ComputerName());
    EXPECT_EQ(Column("pa_ip_sched"), platform::GetLocalIpAddress());
    EXPECT_TRUE(QFileInfo(folder_->Home().File("OUTBOX")).isDir());

    // A second start in the same folder must end by itself with 1 and leave the state published by
    // the first unchanged.
    auto second = Start({});
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(second->readAllStandardError()).contains(QString::fromUtf8("O SCHEDULER já está sendo executado.")));
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");

    first->terminate();  // SIGTERM
    ASSERT_TRUE(first->waitForFinished(30000));
    // A process killed by the signal would report a crash here; a normal exit shows that SIGTERM
    // was turned into an orderly shut-down.
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_EQ(Column("pa_status_sched"), "INATIVO");
    EXPECT_EQ(Column("pa_ex_sched"), "");
}

// -AUTO: the first tick runs the programme shown through the full edition's runner, once,
// with the exchange routines that are there, shuts down and exits with 0.
TEST_P(IniciarTest, AutoRunsTheProgrammeOnceAndEnds) {
    if (GetParam() != Kind::PostgreSql) GTEST_SKIP() << "the one-shot run on PostgreSQL";
    // The last-run date is emptied so that a value found at the end must come from this run.
    folder_->Db().ExecuteNonQuery("update parametros set pa_averba='S', pa_dt_ultscheduler=NULL");
    folder_->InsertRow("tabprogramacao", {{"pg_cd_prog", "000001"}, {"pg_tp_prog", "S"}, {"pg_dia", "1234567"},
                                          {"pg_cd_operacao", "001"}, {"pg_atrasado", "N"}});
    // Two hours from now: not due at the first tick.
    const QString later = QTime::currentTime().addSecs(7200).toString("hh:mm");
    // With this hour not yet due, a run can only come from the one-shot option, not from the
    // clock.
    folder_->InsertRow("tabhorario", {{"hr_cd_prog", "000001"}, {"hr_hora", later}});
    auto p = Start({"-auto"});
    // Nobody asks the child to stop; ending within the minute is itself part of what is tested.
    ASSERT_TRUE(p->waitForFinished(60000));
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    EXPECT_EQ(Column("pa_status_sched"), "INATIVO");
    EXPECT_EQ(Column("pa_ex_sched"), "");
    EXPECT_FALSE(Column("pa_prox_horario_sched").isEmpty());
    // The child uses the real date, so the logs are found by pattern. The bytes are joined first
    // and decoded once.
    const auto logs = [](const QString& pattern) {
        QByteArray all;
        for (const QFileInfo& f : QDir(platform::AppPath("log")).entryInfoList({pattern}, QDir::Files)) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly)) all += file.readAll();
        }
        return platform::FromCp1252(all);
    };
    const QString scheduled = logs("LOG_SC_*.PRN");
    // The numbers are the programme and operation inserted above. Exactly one start and one end
    // line show that the run was neither repeated nor cut short.
    EXPECT_EQ(scheduled.count(QString::fromUtf8("Inicio da Programação/Operação 000001/001-")), 1);
    EXPECT_EQ(scheduled.count(QString::fromUtf8("Final da Programação/Operação 000001/001.")), 1);
    EXPECT_EQ(Column("pa_oper_sched"), QString::fromUtf8("Fim dos processos.Aguardando prox. horário"));
    EXPECT_FALSE(Column("pa_dt_ultscheduler").isEmpty());
    // The connection operation ran once, to its end (no connection program is installed).
    EXPECT_EQ(logs("LOG_OK_*.PRN").count(QString::fromUtf8("Fim do processo de conexão.")), 1);
}

// The database unreachable at start: the forced alert goes out with the server and sender
// of ZidUdod.cfg (left by an earlier start) to the copy address alone.
TEST_P(IniciarTest, WithTheDatabaseDownTheForcedAlertReachesTheCopyAddress) {
    if (GetParam() != Kind::PostgreSql) GTEST_SKIP() << "an unreachable PostgreSQL server";
    if (const QString why = testsupport::RealSmtpServer::Unavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    testsupport::RealSmtpServer smtp;
    ASSERT_TRUE(smtp.Started());
    quint16 closedPort = 0;
    {
        // Listening on port 0 finds a free port, and the end of the block releases it, so the
        // child's connection attempt meets nothing there.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const testsupport::TempAppFolder& home = folder_->Home();
    // Both recipients are configured on purpose: just the copy address may receive the alert, so
    // the default one must not appear in the mail.
    home.Write("instalacao.ini", "PGPORT = " + QByteArray::number(closedPort) +
                                     "\r\nALERTCOPYRECIPIENT = copia@x.com\r\nALERTDEFAULTRECIPIENT = outro@x.com\r\n");
    // These settings normally come from the database, which cannot be reached here, so the file
    // has to supply the server and sender.
    home.Write("ZidUdod.cfg", ("SMTP=" + smtp.Address() + "\r\nFROM=alerta@x.com\r\nSUBJECT=Erro no Mervan Remoto \r\n").toUtf8());
    auto run = Start({});
    // The result is kept and not asserted at once, so the child is stopped and its log gathered
    // before a failure is reported. The wait also keeps this process's event loop running.
    const bool mailed = QTest::qWaitFor([&] { return !smtp.Mails().isEmpty(); }, 20000);
    run->terminate();
    run->waitForFinished(30000);
    // The polite stop gets 30 seconds; after that the process is killed, so it cannot outlive the
    // test.
    if (run->state() != QProcess::NotRunning) run->kill();
    QByteArray all;
    for (const QFileInfo& f : QDir(home.File("LOG")).entryInfoList({"LOG_SC_*.PRN"}, QDir::Files)) {
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly)) all += file.readAll();
    }
    const QString logged = platform::FromCp1252(all);
    ASSERT_TRUE(mailed) << run->readAllStandardError().toStdString() << qPrintable(logged);
    const auto mail = smtp.Mails()[0];
    EXPECT_EQ(mail.recipients, QStringList{"copia@x.com"});
    EXPECT_EQ(mail.from, "alerta@x.com");
    EXPECT_TRUE(mail.data.contains("/Mervannew  - ")) << qPrintable(mail.data);
    EXPECT_TRUE(logged.contains("Email enviado com SUCESSO.")) << qPrintable(logged);
    // A failure line next to the success line would mean that a further attempt or recipient went
    // wrong.
    EXPECT_FALSE(logged.contains(QString::fromUtf8("Email NÃO foi enviado"))) << qPrintable(logged);
}

TEST_P(IniciarTest, EarlyStopAndInvalidOptionExitWithFailure) {
    if (GetParam() != Kind::Access) GTEST_SKIP() << "needs no database";
    // The option differs from the accepted "-install" just by its capital letter, so upper and
    // lower case matter here.
    auto invalid = Start({"-Install"});
    ASSERT_TRUE(invalid->waitForFinished(30000));
    EXPECT_EQ(invalid->exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(invalid->readAllStandardError()).contains("Invalid command option"));
    // The kind is named but no server, so the start ends with 1 before it can publish a state.
    folder_->Home().Write("mervan.ini", "TIPOSERVER = ACCESS\r\n");  // no server
    auto early = Start({});
    ASSERT_TRUE(early->waitForFinished(30000));
    EXPECT_EQ(early->exitCode(), 1);
    EXPECT_EQ(Column("pa_status_sched"), "INATIVO");
}

TEST_P(IniciarTest, UnattendedFatalErrorLeavesInactive) {
    if (GetParam() != Kind::Access) GTEST_SKIP() << "one kind is enough";
    // A folder of that name makes writing the file fail even for root, whom plain file permissions
    // would not stop.
    QDir(folder_->Home().Path()).mkdir("ZidUdod.cfg");  // the mail settings cannot be written
    auto run = Start({});
    // With nobody there to confirm a message, the process has to end by itself after the error.
    ASSERT_TRUE(run->waitForFinished(60000));
    EXPECT_EQ(run->exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(run->readAllStandardError()).contains("Inicio-ZidUdod.cfg"));
    // The failure must not leave the row claiming an active computer, since that could make other
    // computers refuse to start.
    EXPECT_EQ(Column("pa_status_sched"), "INATIVO");
    EXPECT_EQ(Column("pa_ex_sched"), "");
}

// The unit of a program folder with blanks and an accent in its path, as systemd reads it.
TEST_P(IniciarTest, InstallsAndUninstallsTheServiceUnit) {
    if (GetParam() != Kind::Access) GTEST_SKIP() << "needs no database";
    const testsupport::TempAppFolder& top = folder_->Home();
    // The installation uses this nested folder, not the one prepared by the fixture, to put blanks
    // and an accent in every path of the unit.
    const QString home = top.File(QString::fromUtf8("Pasta de programas/Mervan Conexão"));
    ASSERT_TRUE(QDir().mkpath(home + "/units"));
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(home + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A missing file reads as empty bytes, so comparing contents also fails when the file was not
    // written.
    const auto read = [&](const QString& name) {
        QFile f(home + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The script takes the place of the service control command and just appends its arguments to
    // a file, so the calls and their order can be checked without touching the machine's services.
    write("ctl.sh", "#!/bin/sh\necho \"$@\" >> \"$MERVAN_HOME/ctl.log\"\n");
    QFile::setPermissions(home + "/ctl.sh", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The paths contain an accent, so the settings are written as Windows-1252 bytes.
    write("instalacao.ini", platform::ToCp1252("SERVICEUNIT = " + home + "/units\r\nSERVICECTL = " + home + "/ctl.sh\r\n"));
    const auto start = [&](const QStringList& args) {
        auto p = dbtest::StartProgram("iniciar", home, args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    };
    if (::geteuid() == 0) {
        // A folder of root's: the service would run as root, which is refused.
        auto refused = start({"-install"});
        ASSERT_TRUE(refused->waitForFinished(30000));
        EXPECT_EQ(refused->exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(refused->readAllStandardError()).contains("MervanConnect failed to install"));
        EXPECT_FALSE(QFile::exists(home + "/units/MervanConnect.service"));
        // The folder passes to an owner other than root, which the installation below then
        // accepts; the unit's User line is expected to name that owner.
        ASSERT_EQ(::chown(QFile::encodeName(home).constData(), 65534, 65534), 0);
    }
    auto install = start({"-install"});
    ASSERT_TRUE(install->waitForFinished(30000));
    EXPECT_EQ(install->exitCode(), 0) << install->readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(install->readAllStandardError()).contains("MervanConnect installed successfully"));
    const QString unit = QString::fromUtf8(read("units/MervanConnect.service"));
    const QString program = QFileInfo(dbtest::ProgramFile("iniciar")).absoluteFilePath();
    // Whole lines are compared, so a setting that is merely part of a longer line does not count.
    // Blanks in the program's path appear as "\s", because systemd would otherwise split the
    // command there, while the environment entries are quoted.
    for (const QString& line : {"ExecStart=" + QString(program).replace(" ", "\\s"),
                                "User=" + QFileInfo(home).owner(), "WorkingDirectory=" + home,
                                "Environment=\"MERVAN_HOME=" + home + "\"",
                                QString("Environment=\"QT_QPA_PLATFORM=offscreen\""), QString("Environment=\"LANG=pt_BR.UTF-8\""),
                                QString("Environment=\"LC_ALL=pt_BR.UTF-8\""), QString("Environment=\"MERVAN_SERVICE=1\""),
                                QString("KillMode=process"), QString("Restart=on-failure"), QString("TimeoutStopSec=900"),
                                QString("After=network-online.target postgresql.service")})
        EXPECT_TRUE(unit.split('\n').contains(line)) << line.toStdString() << "\n" << unit.toStdString();
    EXPECT_EQ(read("MervanConnect.ini"), "[Parameters]\r\nInterval = 1000\r\n");
    // Where the tool is installed, systemd itself judges the unit, which catches quoting errors
    // that comparing texts would miss.
    if (const QString analyze = QStandardPaths::findExecutable("systemd-analyze"); !analyze.isEmpty()) {
        QProcess verify;
        verify.setProcessChannelMode(QProcess::MergedChannels);
        verify.start(analyze, {"verify", home + "/units/MervanConnect.service"});
        ASSERT_TRUE(verify.waitForFinished(60000));
        EXPECT_EQ(verify.exitCode(), 0) << verify.readAll().toStdString();
    }
    auto uninstall = start({"-uninstall"});
    ASSERT_TRUE(uninstall->waitForFinished(30000));
    EXPECT_EQ(uninstall->exitCode(), 0);
    EXPECT_FALSE(QFile::exists(home + "/units/MervanConnect.service"));
    EXPECT_FALSE(QFile::exists(home + "/MervanConnect.ini"));
    // The order matters: systemd reloads before enabling the new unit, and on removal the unit is
    // disabled before the last reload. An installation refused to root adds no call.
    EXPECT_EQ(read("ctl.log"), "daemon-reload\nenable MervanConnect.service\ndisable MervanConnect.service\ndaemon-reload\n");
    // With nothing left to remove, a second removal must report failure and not pretend success.
    auto again = start({"-uninstall"});
    ASSERT_TRUE(again->waitForFinished(30000));
    EXPECT_EQ(again->exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(again->readAllStandardError()).contains("MervanConnect failed to uninstall"));
}

// Both kinds are listed although several tests need just one; those skip themselves for the other
// and say why.
INSTANTIATE_TEST_SUITE_P(Kinds, IniciarTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
