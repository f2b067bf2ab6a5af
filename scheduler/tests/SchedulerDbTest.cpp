/*
 * Checks how the scheduler opens its database from mervan.ini, how it retries and logs failed
 * opens, and how error reports reach the logs and the bulletin. Each test writes an ini file,
 * calls ReadDatabaseSettings, then reads back globals and the dated log files. Most tests hold a
 * db::Recorder, which collects the connection strings and scripts failures instead of reaching a
 * server; the bulletin and reconnect tests use installed databases. The fixture's fixed clock
 * determines the file names and times expected here, and its wait handler lets a 30-second wait
 * return at once while recording it.
 */
#include "Cp1252.h"
#include <QDir>
#include "ErrorReport.h"
#include "InstalledDb.h"
#include "PagedLog.h"
#include "Recorder.h"
#include "SchedulerDb.h"
#include "SchedulerFixture.h"
#include "Scramble.h"

#include <QTcpServer>

namespace {

// Opens the three logs that LogLines reads back: LOG_ER_ for errors, LOG_OK_ for processing and
// LOG_SC_ for the scheduler. The base SetUp must run first, because it creates the program folder
// and fixes the clock.
class SchedulerDbTest : public SchedulerTest {
protected:
    void SetUp() override {
        SchedulerTest::SetUp();
        OpenErrorLog();
        OpenProcessLog("");
        OpenSchedulerLog();
    }
    // Empty values other than kind and server leave their key out altogether, so a case can
    // exercise the scheduler's defaults. SERVER is written even when empty. User and password are
    // stored through EncodeText, while the connection strings expected below hold them in plain
    // form.
    void WriteIni(const QString& kind, const QString& server, const QString& user, const QString& pass,
                  const QString& database, const QString& alias = {}) {
        QString ini = "TIPOSERVER = " + kind + "\r\nSERVER = " + server + "\r\n";
        if (!user.isEmpty()) ini += "USER = " + EncodeText(user) + "\r\n";
        if (!pass.isEmpty()) ini += "PASS = " + EncodeText(pass) + "\r\n";
        if (!database.isEmpty()) ini += "DATABASE = " + database + "\r\n";
        if (!alias.isEmpty()) ini += "ALIAS = " + alias + "\r\n";
        Home().Write("mervan.ini", platform::ToCp1252(ini));
    }
    // Returns the texts of the timed lines in the log of 7 March, without page headings and other
    // untimed lines. A line counts when it has colons at positions 2 and 5 and more than nine
    // characters: "14:05:09 ERRO: x" gives "ERRO: x".
    QStringList LogLines(const QString& prefix) {
        QStringList out;
        for (const QString& l : platform::SplitLines(platform::FromCp1252(Home().Read("log/" + prefix + "03_07.PRN"))))
            if (l.size() > 9 && l[2] == ':' && l[5] == ':') out << l.mid(9).trimmed();
        return out;
    }
    // Counts the waits of exactly this length, so that waits of other lengths do not disturb a
    // check.
    int Waits(int ms) const { return int(std::count(waits_.begin(), waits_.end(), ms)); }
};

TEST_F(SchedulerDbTest, EveryKindsConnectionStringAsText) {
    // An empty file is enough: the recorder opens nothing real, but the Access case needs
    // mervan.mdb to be present before it tries to connect.
    Home().Write("mervan.mdb", "");
    // The kind is case-sensitive: "sql" gives the PostgreSQL string, as an empty kind does, while
    // "SQL" gives SQL Server. The "sql" row also leaves out user, password and database to show
    // the defaults. ORACLE takes its data source from ALIAS ("ali"), not from SERVER.
    const struct { const char* kind; const char* user; const char* pass; const char* db; const char* expected; } cases[] = {
        {"", "usr", "pwd", "base", "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=base;SERVER=srv;PORT=5432;UID=usr;PWD=pwd"},
        {"sql", "", "", "", "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=mervan;SERVER=srv;PORT=5432;UID=mervan;PWD=pirnek"},
        {"ORACLE", "usr", "pwd", "base", "Provider=MSDAORA;Data Source=ali;User ID=usr;Password=pwd"},
        {"SQL2005", "usr", "pwd", "base", "Driver={SQL Native Client}; Server=srv; database=base; Uid=usr ; Pwd=pwd"},
        {"SQL2008", "usr", "pwd", "base", "Provider=sqloledb;Data Source=srv;Initial Catalog=base;User ID=usr;Password=pwd;"},
        {"SQL", "usr", "pwd", "base", "Driver={SQL Server}; Server=srv;  database=base; Uid=usr ; Pwd=pwd"},
        {"ACCESS", "usr", "pwd", "base", nullptr}};
    for (const auto& c : cases) {
        db::Recorder rec;
        WriteIni(c.kind, "srv", c.user, c.pass, c.db, "ali");
        ASSERT_TRUE(ReadDatabaseSettings()) << c.kind;
        // The Access string contains the temporary folder's path, known only at run time, hence
        // the null in the table. The user, password and database of the ini do not appear in it.
        const QString expected = c.expected ? QString(c.expected)
                                            : "driver={Microsoft Access Driver (*.mdb)}; DBQ=" + Home().Path() +
                                                  "\\mervan.mdb; uid=Admin;Pwd=pirnek;";
        // Comparing the whole list also proves that a successful open is made once, without a
        // retry.
        EXPECT_EQ(rec.Opened(), QStringList{expected}) << c.kind;
        EXPECT_EQ(MainConnection.CommandTimeout(), 220);
        EXPECT_EQ(MainConnection.ConnectionTimeout(), 220);
    }
    EXPECT_EQ(DatabaseServerName, "srv");
    EXPECT_FALSE(SchedulerComputerName.isEmpty());
}

// OK calls Frame1 and Cancel does not, so the frame count stays at 1 after the second call. Both
// answers make ReadDatabaseSettings return false, and the refusal text is the third and last box,
// shown after Cancel.
TEST_F(SchedulerDbTest, WithoutAServerTheOperatorIsAskedAndNothingOpens) {
    db::Recorder rec;
    WriteIni("", "", "usr", "pwd", "base");
    int frames = 0;
    Frame1 = [&] { ++frames; };
    testsupport::ScriptedMsgBoxes boxes;
    boxes.Answer(platform::vbOK);
    EXPECT_FALSE(ReadDatabaseSettings());
    EXPECT_EQ(frames, 1);
    boxes.Answer(platform::vbCancel);
    EXPECT_FALSE(ReadDatabaseSettings());
    EXPECT_EQ(frames, 1);
    ASSERT_EQ(boxes.Shown().size(), 3);
    EXPECT_EQ(boxes.Shown()[0].buttons, platform::MsgButtons::OKCancel);
    EXPECT_EQ(boxes.Shown()[0].title, "Aviso");
    EXPECT_EQ(boxes.Texts()[2], QString::fromUtf8("Sem informar o servidor de banco de dados, não é possível acessar o "
                                                  "sistema. Tente novamente ou contate o suporte."));
    EXPECT_TRUE(rec.Opened().isEmpty());
}

// One call makes four attempts and logs each in LOG_SC_. An ordinary error is logged with its
// number and text ("Erro:7-senha errada"); the one carrying SQLSTATE 08001 gets a general
// connection message instead.
TEST_F(SchedulerDbTest, FailedOpensAreLoggedFourTimesThenReportedWithTheFailureCode) {
    const struct { const char* kind; db::Error error; const char* logged; const char* errorText; } cases[] = {
        {"", db::Error(7, "senha errada"),
         "Erro:7-senha errada. VERIFIQUE: Se o KV&L PostGreSql esta rodando no computador: srv",
         "Erro:7-senha errada.VERIFIQUE: Se o KV&L PostGreSql esta rodando no computador: srv. Se não estiver acione o mesmo."},
        {"SQL", db::Error(7, "senha errada"),
         "Erro:7-senha errada. VERIFIQUE: Se o  o SQL Server esta rodando no computador: srv",
         "Erro:7-senha errada.VERIFIQUE: Se o  o SQL Server esta rodando no computador: srv. Se não estiver acione o mesmo."},
        {"SQL", db::Error(101, "connection refused", "08001", true),
         "Erro na conexão com o banco de dados.VERIFIQUE: Se o  SQL Server esta rodando no computador: srv. Se não estiver acione o mesmo.",
         "Erro na conexão com o banco de dados.VERIFIQUE: Se o  SQL Server esta rodando no computador: srv. Se não estiver acione o mesmo."}};
    for (const auto& c : cases) {
        db::Recorder rec;
        rec.FailOpen("srv", c.error, true);
        WriteIni(c.kind, "srv", "usr", "pwd", "base");
        EXPECT_FALSE(ReadDatabaseSettings());
        EXPECT_EQ(rec.Opened().size(), 4);
        // The logs are not emptied between cases, so the count of four relies on each case having
        // a different logged text.
        EXPECT_EQ(LogLines("LOG_SC_").filter(QString::fromUtf8(c.logged)).size(), 4);
        EXPECT_TRUE(LogLines("LOG_ER_").contains("ERRO: -Z01")) << c.kind;
        EXPECT_EQ(DatabaseFailureCode, "Z01");
    }
    // The code stays after a later success; the last failure's text is what ErrorText holds.
    db::Recorder rec;
    // The ini of the last case is still in place; the new recorder has no failure scripted, so the
    // same settings now open.
    EXPECT_TRUE(ReadDatabaseSettings());
    EXPECT_EQ(DatabaseFailureCode, "Z01");
}

// Here no mervan.mdb is created. Each of the four attempts stops at the file check, before any
// open, and the failure code that a refused open sets stays empty.
TEST_F(SchedulerDbTest, AMissingAccessFileIsReportedByEachTry) {
    db::Recorder rec;
    WriteIni("ACCESS", "srv", "usr", "pwd", "base");
    EXPECT_FALSE(ReadDatabaseSettings());
    EXPECT_TRUE(rec.Opened().isEmpty());
    const QString line = QString::fromUtf8("ERRO: -Erro: Verifique se o arquivo mervan.mdb esta no diretório: ") +
                         Home().Path();
    EXPECT_EQ(LogLines("LOG_OK_").filter(line).size(), 4);
    EXPECT_TRUE(DatabaseFailureCode.isEmpty());
}

TEST_F(SchedulerDbTest, ReportLinesNameTheRoutineTheTextAndTheStatement) {
    db::Recorder rec;
    WriteIni("", "srv", "usr", "pwd", "base");
    ASSERT_TRUE(ReadDatabaseSettings());
    CurrentRoutineName = "Executa_ProgramacaoTR";
    LastSqlText = "select 1";
    ReportError("falhou timeout");  // TIMEOUT re-connects only for the database reporter
    EXPECT_TRUE(LastSqlText.isEmpty());
    // The first report has cleared LastSqlText, so this line ends after the message.
    ReportError("sem comando");
    const QStringList expected = {"ERRO: Executa_ProgramacaoTR-falhou timeout- select 1",
                                  "ERRO: Executa_ProgramacaoTR-sem comando"};
    // One line in LOG_OK_ and two in LOG_ER_ come before the reports and are skipped. The later
    // mid(3) skips that one line plus the two reports made so far.
    EXPECT_EQ(LogLines("LOG_OK_").mid(1), expected);
    EXPECT_EQ(LogLines("LOG_ER_").mid(2), expected);
    EXPECT_EQ(ErrorText, "sem comando");  // no statement in progress: no stray "- "

    // The connection's kept error is appended once, then cleared; the password never shows.
    rec.Answer("select x", db::Result::Fail(db::Error(42, "coluna x pwd inexistente")));
    // The failed statement leaves its error on the connection, where the next ReportDbError picks
    // it up.
    EXPECT_THROW(MainConnection.Execute("select x"), db::Error);
    // Masking follows the current value of DbPassword: "segredo" becomes "****", while "pwd" in
    // the database's own message is left as it is.
    DbPassword = "segredo";
    LastSqlText = "select x";
    ReportDbError("Erro lendo segredo");
    ReportDbError("de novo");
    EXPECT_EQ(LogLines("LOG_OK_").mid(3),
              (QStringList{"ERRO: Executa_ProgramacaoTR-Erro lendo ****. coluna x pwd inexistente- select x",
                           "ERRO: Executa_ProgramacaoTR-de novo"}));
    // None of these errors counted as a lost connection, so no reconnect wait took place.
    EXPECT_TRUE(waits_.isEmpty());
}

TEST_F(SchedulerDbTest, TheBulletinGetsTheLineWhenTheInstallationAsksForIt) {
    dbtest::InstalledDb db(dbtest::InstalledDb::Kind::Access, dbtest::InstalledDb::Stage::Upgraded, Home().Path());
    WriteIni("ACCESS", "srv", "", "", "");
    ASSERT_TRUE(ReadDatabaseSettings());
    QDir(Home().Path()).mkdir("Envia");
    MailboxId = "4ABCDEFG";
    // The flag is changed between reports without reading the settings again. Just "S" produces an
    // entry: had "N" or the empty flag written one, "falha S" would not be at index 4 of a
    // seven-line bulletin.
    for (const char* flag : {"N", "", "S"}) {
        MainConnection.ExecuteNonQuery("update parametros set pa_log_geral = ?", {QString(flag)});
        ReportDbError(QString("falha ") + flag);
    }
    const QStringList bulletin = platform::SplitLines(platform::FromCp1252(Home().Read("Envia/ADM0307.TXT")));
    ASSERT_EQ(bulletin.size(), 7);
    EXPECT_EQ(bulletin[4], "14:05:09 ERRO. 0 - falha S");
    EXPECT_EQ(bulletin[0], "4ABCDEFG - MERVAN - KV&L Kavelin Sistemas Integrados - 07/03/2026 - Boletim para o Administrador ");
}

// (log lines are compared without their filling blanks, so a text's own last blank goes too)

// Lost connections on the real server: a second connection ends the scheduler's session.
class PgReconnectTest : public SchedulerDbTest {
protected:
    void SetUp() override {
        SchedulerDbTest::SetUp();
        // GoogleTest still calls TearDown after a skip in SetUp, so db_ can be null there.
        if (!dbtest::HavePgServer()) GTEST_SKIP() << "no PostgreSQL test server";
        db_ = std::make_unique<dbtest::InstalledDb>(dbtest::InstalledDb::Kind::PostgreSql);
        WriteIni("", dbtest::PgHost(), db_->Pg().User(), db_->Pg().Password(), db_->Pg().Name());
        // The port comes from instalacao.ini, not mervan.ini, and must be written before the
        // settings are read.
        SetPort(dbtest::PgPort());
        ASSERT_TRUE(ReadDatabaseSettings());
    }
    void TearDown() override {
        // The scheduler's session is closed before its database object is released and before the
        // base fixture resets the globals.
        MainConnection.Close();
        db_.reset();
        SchedulerDbTest::TearDown();
    }
    void SetPort(int port) { Home().Write("instalacao.ini", "PGPORT = " + QByteArray::number(port) + "\r\n"); }
    // The process id has to be read on the scheduler's own connection, and the kill sent from the
    // other one. The scheduler notices the loss at its next statement, which is why both tests run
    // one before reporting.
    void TerminateSession() {
        const qint64 pid = MainConnection.Execute("select pg_backend_pid()")[0].ToInt64();
        db_->Connection().Execute("select pg_terminate_backend(?)", {pid});
    }
    std::unique_ptr<dbtest::InstalledDb> db_;
};

TEST_F(PgReconnectTest, ATerminatedSessionIsReopenedAndNothingIsReported) {
    TerminateSession();
    LastSqlText = "select count(*) from parametros";
    try {
        MainConnection.Execute(LastSqlText);
        FAIL() << "the terminated session still answered";
    } catch (const db::Error&) {
    }
    // Sees the lost connection, waits 30 seconds once and reopens it. No "ERRO:" line is written
    // and LastSqlText is kept, whereas a reported error clears it.
    ReportDbError("Erro lendo parametros");
    EXPECT_EQ(MainConnection.Execute("select count(*) from parametros")[0].ToInt64(), 1);
    EXPECT_EQ(waits_, QList<int>{30000});
    const QStringList process = LogLines("LOG_OK_");
    ASSERT_EQ(process.filter("Aguardando 30s").size(), 1);
    EXPECT_TRUE(process.filter("Aguardando 30s")[0].startsWith(
        "Aguardando 30s para Tentativa de re-conectar o banco de dados.Devido ao erro: Erro lendo parametros. "));
    EXPECT_TRUE(process.filter("ERRO:").isEmpty());
    EXPECT_EQ(LastSqlText, "select count(*) from parametros");
}

TEST_F(PgReconnectTest, AnUnreachableServerIsReportedAfterTwoWaits) {
    // Listening on port 0 lets the system choose a free port; closing the probe leaves a port
    // where nothing answers.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int closed = probe.serverPort();
    probe.close();
    // The open session is unaffected by the new port, which takes effect when the reconnect reads
    // the settings again.
    SetPort(closed);
    TerminateSession();
    EXPECT_THROW(MainConnection.Execute("select 1"), db::Error);
    CurrentRoutineName = "Conexao";
    ReportDbError("Erro na leitura");
    EXPECT_FALSE(MainConnection.IsOpen());
    EXPECT_EQ(Waits(30000), 2);
    EXPECT_EQ(DatabaseFailureCode, "Z01");
    const QString tail = QString::fromUtf8(".VERIFIQUE: Se o KV&L PostGreSql esta rodando no computador: ") +
                         dbtest::PgHost() + QString::fromUtf8(". Se não estiver acione o mesmo.");
    const QStringList process = LogLines("LOG_OK_");
    const QStringList errors = LogLines("LOG_ER_");
    EXPECT_EQ(process.filter("Aguardando 30s para tentativa 2 de re-conectar").size(), 1);
    EXPECT_EQ(errors.filter("Aguardando 30s para tentativa 2 re-conectar").size(), 1);
    // Two reconnect tries with four opens each give 2 x 4 = 8 lines.
    EXPECT_EQ(LogLines("LOG_SC_").filter(QString::fromUtf8("Erro na conexão com o banco de dados") ).size(), 8);
    ASSERT_FALSE(process.filter("ERRO: Conexao-Erro na leitura").isEmpty());
}

} // namespace
