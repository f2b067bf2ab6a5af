/*
 * Tests how the main and the second connection are opened from the settings of a temporary program
 * folder, and what happens when that fails. One group works on a real PostgreSQL server and looks
 * at the databases, tables and script files left behind. The other puts a db::Recorder in place of
 * the driver and compares the connection strings and statements it received. Both set the global
 * settings first, call OpenDatabase, and then check its result, the message boxes shown and the
 * state of the install script.
 */
#include "Database.h"
#include "DbTestSupport.h"
#include "Globals.h"
#include "IniFile.h"
#include "Recorder.h"
#include "Scramble.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using platform::MsgIcon;

namespace {

// The script adds exactly one row, so a count of 1 in averbacao shows that it ran once and was not
// repeated.
const char* const kScript = "create table averbacao (av_serie varchar(3));\n"
                            "insert into averbacao values ('A1');\n";

// The globals are reset before and after each test, because the connections, ServerName and
// CurrentUser are shared by the whole process. The temporary folder and the scripted message boxes
// are members, so they exist before SetUp and outlast TearDown.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        // The handler only counts the calls. It holds this, so TearDown must put the previous one
        // back before the fixture is gone.
        previousEnd_ = SetEndProgramHandler([this] { ++ended_; });
    }
    void TearDown() override {
        ResetGlobals();
        SetEndProgramHandler(previousEnd_);
    }

    // mervan.ini of the program folder: DATABASE and USER (scrambled) set to name, PASS
    // (scrambled) when given.
    void Configure(const QString& name, const QString& pass = QString()) {
        // An empty argument leaves its settings as they are, so a second call with only a name
        // keeps an earlier PASS.
        if (!name.isEmpty()) {
            WriteIniValue("DATABASE", name);
            WriteIniValue("USER", EncodeText(name));
        }
        if (!pass.isEmpty()) WriteIniValue("PASS", EncodeText(pass));
    }
    // The test server as the installation's PostgreSQL server.
    void UseTestServer(int port = dbtest::PgPort()) {
        // The superuser's login is what the fallback needs to create a missing role and database.
        home_.Write("instalacao.ini", QStringLiteral("PGPORT = %1\r\nPGSUPERUSER = %2\r\nPGSUPERPASSWORD = %3\r\n")
                                          .arg(port).arg(dbtest::PgSuperUser(), dbtest::PgSuperPassword()).toUtf8());
        ServerName = dbtest::PgHost();
        SetDatabaseKind("");
    }
    static bool PgDatabaseExists(const QString& name) {
        // The question goes through a connection of its own, so it can be asked when
        // MainConnection failed to open.
        db::Connection super;
        super.Open(dbtest::PgSuperConnectionString());
        return !super.Execute("select 1 from pg_database where datname = ?", {name}).Eof();
    }
    bool Has(const QString& file) const { return QFile::exists(home_.File(file)); }

    testsupport::TempAppFolder home_;
    testsupport::ScriptedMsgBoxes boxes_;
    int ended_ = 0;
    std::function<void()> previousEnd_;
};

// Drops the database and role the code under test created, whatever happened.
struct DropAtEnd {
    QString name;
    ~DropAtEnd() {
        // PostgreSQL refuses to drop a database that still has sessions, so both connections are
        // closed first. As a local of the test, this object is destroyed even when an ASSERT
        // returns early.
        MainConnection.Close();
        SecondConnection.Close();
        dbtest::DropPgDatabaseAndRole(name);
    }
};

// The message carries the server's name, so this text matches only while dbtest::PgHost() gives
// the loopback address.
const char* const kUnreachable =
    "Erro na conexão com o banco de dados.VERIFIQUE: Se o KV&L PostGreSql esta rodando no "
    "computador: 127.0.0.1. Se não estiver acione o mesmo.";

} // namespace

// ---- On the real PostgreSQL server -------------------------------------------------------

TEST_F(DatabaseTest, NoDatabaseYetTheFallbackCreatesItAndRunsTheScript) {
    MERVAN_REQUIRE_PG();
    // One generated name serves as both database and role. The guard is declared before anything
    // is created, so it also cleans up after a partial creation.
    const QString name = dbtest::UniqueName("mvn");
    DropAtEnd drop{name};
    Configure(name);
    UseTestServer();
    home_.Write("mervan.sql", kScript);

    ASSERT_TRUE(OpenDatabase()) << boxes_.Texts().join('\n').toStdString();
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('\n').toStdString();
    EXPECT_EQ(DbName, name);
    EXPECT_EQ(DbUser, name);
    // Configure was given no password, so PASS is absent and the default one is in force.
    EXPECT_EQ(DbPassword, "pirnek");
    // The server itself is asked who and where we are: this shows that the session left the
    // fallback connection and is now in the new database under the new role.
    db::Recordset rs = MainConnection.Execute("select current_database() as d, current_user as u, "
                                              "(select count(*) from averbacao) as n");
    EXPECT_EQ(rs["d"].ToString(), name);
    EXPECT_EQ(rs["u"].ToString(), name);
    EXPECT_EQ(rs["n"].ToInt64(), 1);
    EXPECT_TRUE(Has("mervan.sql"));  // it keeps its name; the table keeps it from running again

    // The next start connects at once and leaves the script alone.
    MainConnection.Close();
    ASSERT_TRUE(OpenDatabase());
    // A second run would either fail at the create table or add another row.
    EXPECT_EQ(MainConnection.Execute("select count(*) from averbacao")[0].ToInt64(), 1);
    EXPECT_TRUE(Has("mervan.sql"));
    // The script that ran on creation is not renamed. The one run on a database that already
    // existed is, as InstallScriptOfAnExistingDatabase checks.
    EXPECT_FALSE(Has("mervan.old"));

    ASSERT_TRUE(OpenSecondConnection());
    EXPECT_EQ(SecondConnection.Execute("select current_database()")[0].ToString(), name);
    EXPECT_TRUE(boxes_.Texts().isEmpty());
}

TEST_F(DatabaseTest, NoDatabaseYetAndNoScript) {
    MERVAN_REQUIRE_PG();
    const QString name = dbtest::UniqueName("mvn");
    DropAtEnd drop{name};
    Configure(name);
    UseTestServer();

    // Without a script the fallback gives up with a single message and leaves no empty database
    // behind.
    EXPECT_FALSE(OpenDatabase());
    ASSERT_EQ(boxes_.Shown().size(), 1);
    EXPECT_EQ(boxes_.Shown()[0].text, "Arquivo Mervan.SQL não localizado. Contate o suporte técnico.");
    EXPECT_EQ(boxes_.Shown()[0].title, "Aviso");
    EXPECT_FALSE(PgDatabaseExists(name));
}

TEST_F(DatabaseTest, WrongPasswordForAnExistingDatabase) {
    MERVAN_REQUIRE_PG();
    dbtest::PgTestDatabase pg;
    // The database is there, so the fallback has nothing to create and the failure is reported as
    // it stands. The server must ask this role for a password: under trust authentication the
    // wrong one would be accepted and the opening would succeed.
    Configure(pg.Name(), "errada");
    UseTestServer();
    home_.Write("mervan.sql", kScript);

    EXPECT_FALSE(OpenDatabase());
    ASSERT_EQ(boxes_.Shown().size(), 1);
    EXPECT_EQ(boxes_.Shown()[0].text,
              "Erro ao conectar a base de dados Mervan. Tente novamente ou contate o suporte.");
    EXPECT_EQ(boxes_.Shown()[0].title, "Aviso");
    EXPECT_TRUE(Has("mervan.sql"));
}

TEST_F(DatabaseTest, ServerNotRunning) {
    MERVAN_REQUIRE_PG();
    Configure(dbtest::UniqueName("mvn"));
    UseTestServer(1);  // nothing listens there
    home_.Write("mervan.sql", kScript);

    EXPECT_FALSE(OpenDatabase());
    // A server that does not answer gets its own text, different from that of a refused login, and
    // the fallback adds no second message.
    EXPECT_EQ(boxes_.Texts(), QStringList{kUnreachable});
    EXPECT_FALSE(MainConnection.IsOpen());
}

TEST_F(DatabaseTest, SchedulerNeverCreatesNorRunsScripts) {
    MERVAN_REQUIRE_PG();
    // This user name alone makes the difference: with the same settings, the first test gets its
    // database created. It has to be set here because SetUp resets the globals.
    CurrentUser = "SCHEDULER";
    const QString missing = dbtest::UniqueName("mvn");
    DropAtEnd drop{missing};
    Configure(missing);
    UseTestServer();
    home_.Write("mervan.sql", kScript);

    EXPECT_FALSE(OpenDatabase());
    ASSERT_EQ(boxes_.Texts().size(), 1);
    // The middle of the message is the driver's own text, which varies with the server, so only
    // its beginning and end are compared.
    EXPECT_TRUE(boxes_.Texts()[0].startsWith("Erro:")) << boxes_.Texts()[0].toStdString();
    EXPECT_TRUE(boxes_.Texts()[0].endsWith(". VERIFIQUE: Se o KV&L PostGreSql esta rodando no computador: 127.0.0.1"));
    EXPECT_FALSE(PgDatabaseExists(missing));

    // An existing database without tables: open, and the script stays untouched.
    dbtest::PgTestDatabase pg;
    // Configure writes one name as database and user and no PASS, so the role of the test database
    // must have the same name and be able to log in with the default password.
    Configure(pg.Name());
    boxes_.Clear();
    EXPECT_TRUE(OpenDatabase());
    EXPECT_TRUE(boxes_.Texts().isEmpty());
    // The missing table is the condition under which another user's start would run the script, so
    // its absence after the opening shows that the script was skipped.
    EXPECT_TRUE(MainConnection.Execute("select tablename from pg_tables where tablename='averbacao'").Eof());
    EXPECT_TRUE(Has("mervan.sql"));
}

TEST_F(DatabaseTest, InstallScriptOfAnExistingDatabase) {
    MERVAN_REQUIRE_PG();
    dbtest::PgTestDatabase pg;
    Configure(pg.Name());
    UseTestServer();

    // A failing script is reported, keeps its name, and nothing of it stays.
    home_.Write("mervan.sql", "create table averbacao (a int);\nselect * from tabela_inexistente;\n");
    // The first statement is valid and only the second fails. If averbacao stayed, the next start
    // would take the database as installed and never run the mended script.
    EXPECT_FALSE(OpenDatabase());
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].contains("tabela_inexistente")) << boxes_.Texts()[0].toStdString();
    EXPECT_TRUE(Has("mervan.sql"));
    // OpenDatabase returned false, yet MainConnection is still open and answers queries, which is
    // what allows this check.
    EXPECT_TRUE(MainConnection.Execute("select tablename from pg_tables where tablename='averbacao'").Eof());

    // Mended, it runs at the next start and is named mervan.old.
    boxes_.Clear();
    home_.Write("mervan.sql", kScript);
    EXPECT_TRUE(OpenDatabase());
    EXPECT_TRUE(boxes_.Texts().isEmpty());
    EXPECT_EQ(MainConnection.Execute("select count(*) from averbacao")[0].ToInt64(), 1);
    EXPECT_FALSE(Has("mervan.sql"));
    EXPECT_TRUE(Has("mervan.old"));

    // A database that has averbacao never runs it, even when the file is there again.
    home_.Write("mervan.sql", kScript);
    // Since the script does not run this time, it is not renamed either.
    EXPECT_TRUE(OpenDatabase());
    EXPECT_EQ(MainConnection.Execute("select count(*) from averbacao")[0].ToInt64(), 1);
    EXPECT_TRUE(Has("mervan.sql"));
}

// A user, a database and a password holding the signs of a connection string and of SQL
// reach the server as they are, on the main and on the second connection.
TEST_F(DatabaseTest, NamesHoldingConnectionStringSignsConnect) {
    MERVAN_REQUIRE_PG();
    // Semicolon, braces and equals sign have a meaning in connection strings, the quotes have one
    // in SQL, and Ç tests the encoding. The password also ends in a blank, which trimming would
    // lose.
    const QString name = dbtest::UniqueName("mvn") + QString::fromUtf8(" a;b{c}}d=e'f\"g Ç");
    const QString pass = QString::fromUtf8("p;{w}}=x'y\"z ");
    DropAtEnd drop{name};
    {
        db::Connection super;
        super.Open(dbtest::PgSuperConnectionString());
        // PostgreSQL takes no parameters in CREATE ROLE or CREATE DATABASE, so names and password
        // have to be quoted into the text.
        super.ExecuteNonQuery("CREATE ROLE " + db::Connection::QuoteName(name) + " LOGIN PASSWORD " +
                              db::Connection::Quote(pass));
        // Nobody can be connected to template0, so copying it does not fail because of another
        // session, as copying template1 can.
        super.ExecuteNonQuery("CREATE DATABASE " + db::Connection::QuoteName(name) + " OWNER " +
                              db::Connection::QuoteName(name) + " TEMPLATE template0");
    }
    Configure(name, pass);
    UseTestServer();
    home_.Write("mervan.sql", kScript);
    const bool before = db::PostgresOverOdbc();
    for (bool odbc : {false, true}) {  // libpq, and psqlODBC when asked for
        SCOPED_TRACE(odbc ? "psqlODBC" : "libpq");
        db::SetPostgresOverOdbc(odbc);
        // Both are closed so that the next openings really go through the driver just chosen.
        MainConnection.Close();
        SecondConnection.Close();
        // In the first round this also runs mervan.sql, since averbacao is not there yet; in the
        // second the table exists and nothing runs.
        ASSERT_TRUE(OpenDatabase()) << boxes_.Texts().join('\n').toStdString();
        ASSERT_TRUE(OpenSecondConnection()) << boxes_.Texts().join('\n').toStdString();
        for (db::Connection* c : {&MainConnection, &SecondConnection}) {
            db::Recordset rs = c->Execute("select current_database() as d, current_user as u");
            EXPECT_EQ(rs["d"].ToString(), name);
            EXPECT_EQ(rs["u"].ToString(), name);
        }
    }
    db::SetPostgresOverOdbc(before);
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join('\n').toStdString();
}

// ---- Texts for every kind, through the recording backend --------------------------------

TEST_F(DatabaseTest, ConnectionStringsByKind) {
    // The two strings are equal for PostgreSQL and Oracle. The three SQL Server kinds each have
    // their own main string but share one form for the second connection.
    struct Case { const char* tipo; const char* main; const char* second; };
    const Case cases[] = {
        {"", "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=base;SERVER=srv;PORT=5432;UID=sa;PWD=segredo",
         "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=base;SERVER=srv;PORT=5432;UID=sa;PWD=segredo"},
        {"ORACLE", "Provider=MSDAORA;Data Source=mervan;User ID=sa;Password=segredo",
         "Provider=MSDAORA;Data Source=mervan;User ID=sa;Password=segredo"},
        {"SQL2005", "Driver={SQL Native Client}; Server=srv; database=base; Uid=sa ; Pwd=segredo",
         "Provider=SQLOLEDB;Initial Catalog=base;Data Source=srv;User ID=sa;Password=segredo"},
        {"SQL2008", "Provider=sqloledb;Data Source=srv;Initial Catalog=base;User ID=sa;Password=segredo;",
         "Provider=SQLOLEDB;Initial Catalog=base;Data Source=srv;User ID=sa;Password=segredo"},
        {"SQL", "Driver={SQL Server}; Server=srv;  database=base; Uid=sa ; Pwd=segredo",
         "Provider=SQLOLEDB;Initial Catalog=base;Data Source=srv;User ID=sa;Password=segredo"},
    };
    WriteIniValue("DATABASE", "base");
    WriteIniValue("USER", EncodeText("sa"));
    WriteIniValue("PASS", EncodeText("segredo"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        // A new recorder for each kind, so that Opened() holds just the two strings of this round.
        db::Recorder rec;
        ServerName = "srv";
        SetDatabaseKind(c.tipo);
        ASSERT_TRUE(OpenDatabase());
        ASSERT_TRUE(OpenSecondConnection());
        EXPECT_EQ(rec.Opened(), (QStringList{c.main, c.second}));
        // The time limits are set on the connection object and do not appear in the strings, so
        // they need a check of their own.
        EXPECT_EQ(MainConnection.CommandTimeout(), 220);
        EXPECT_EQ(MainConnection.ConnectionTimeout(), 220);
        EXPECT_EQ(SecondConnection.CommandTimeout(), 30);
        EXPECT_EQ(SecondConnection.ConnectionTimeout(), 30);
    }
    // The defaults, and the Access file of the program folder.
    QFile::remove(home_.File("mervan.ini"));
    WriteIniValue("ALIAS", "orcl");
    home_.Write("mervan.mdb", "");
    db::Recorder rec;
    // ServerName still holds srv from the loop: it is a global and not read from mervan.ini, so
    // the expected string has it.
    SetDatabaseKind("");
    ASSERT_TRUE(OpenDatabase());
    SetDatabaseKind("ORACLE");
    ASSERT_TRUE(OpenDatabase());
    SetDatabaseKind("ACCESS");
    ASSERT_TRUE(OpenDatabase());
    EXPECT_EQ(rec.Opened(),
              (QStringList{"Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=mervan;SERVER=srv;PORT=5432;UID=mervan;PWD=pirnek",
                           "Provider=MSDAORA;Data Source=orcl;User ID=mervan;Password=pirnek",
                           "driver={Microsoft Access Driver (*.mdb)}; DBQ=" + home_.Path() +
                               "\\mervan.mdb; uid=Admin;Pwd=pirnek;"}));
    EXPECT_TRUE(boxes_.Texts().isEmpty());
}

TEST_F(DatabaseTest, ValuesCannotAddAttributesNorBreakStatements) {
    db::Recorder rec;
    // This error has neither the state 08001 nor the final true that mark an unreachable server
    // elsewhere in these tests, so it leads to the fallback.
    rec.FailOpen("DATABASE=", db::Error(101, "database does not exist"));  // the first opening only
    WriteIniValue("USER", EncodeText("Ana Maria"));
    // The semicolon must put the password in braces in the connection string, and the apostrophe
    // must be doubled in the SQL literal. The user's blank needs no braces there, but does need
    // double quotes in SQL.
    WriteIniValue("PASS", EncodeText("d'x;UID=postgres"));
    home_.Write("mervan.sql", kScript);
    // Without braces, the part after the semicolon would become a second PORT attribute.
    ServerName = "srv;PORT=1";
    SetDatabaseKind("");
    ASSERT_TRUE(OpenDatabase()) << boxes_.Texts().join('\n').toStdString();
    const QString main = "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=mervan;SERVER={srv;PORT=1};"
                         "PORT=5432;UID=Ana Maria;PWD={d'x;UID=postgres}";
    // The order is the failed opening, then template1 as superuser, where role and database are
    // created, then the first string once more.
    EXPECT_EQ(rec.Opened(),
              (QStringList{main,
                           "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=template1;SERVER={srv;PORT=1};"
                           "PORT=5432;UID=postgres;PWD=vantrice",
                           main}));
    // The role comes before the database because the database names it as owner. The script
    // follows without a query for averbacao, as the database is new.
    EXPECT_EQ(rec.Sql(), (QStringList{"SELECT datname From pg_database where datname=? or datname=?",
                                      "CREATE USER \"Ana Maria\" with PASSWORD 'd''x;UID=postgres' CREATEDB",
                                      "CREATE DATABASE mervan OWNER \"Ana Maria\";", kScript}));
    // Names in pg_database are compared with regard to case, so both spellings are asked for.
    EXPECT_EQ(rec.Statements()[0].params, (QList<platform::Value>{"mervan", "MERVAN"}));
    EXPECT_EQ(rec.CloseCount(), 1);  // the fallback connection, before the reconnection
}

TEST_F(DatabaseTest, AControlCharacterInASettingNeverReachesTheDriver) {
    db::Recorder rec;
    WriteIniValue("USER", EncodeText("sa"));
    ServerName = QStringLiteral("srv") + QChar(0) + "x";  // a NUL once cut the port, user and password
    SetDatabaseKind("");
    EXPECT_FALSE(OpenDatabase());
    // The string is refused before any opening is tried, and the message names the attribute that
    // holds the character.
    EXPECT_TRUE(rec.Opened().isEmpty());
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].startsWith(
        QString("Erro:%1-").arg(db::kErrBadConnectionString) +
        QString::fromUtf8("A cadeia de conexão tem um caractere de controle em SERVER.")))
        << boxes_.Texts()[0].toStdString();
}

TEST_F(DatabaseTest, AnUnreadableInstallationFileIsReportedNotReplacedByTheDefaults) {
    db::Recorder rec;
    // A folder with the file's name exists but cannot be read as a file. This gives EISDIR
    // whatever the permissions are, so the test also works when run as root.
    ASSERT_TRUE(QDir(home_.Path()).mkdir("instalacao.ini"));
    // The Access file is put there so that a missing one cannot be the reason for the failure of
    // that kind.
    home_.Write("mervan.mdb", "");
    ServerName = "srv";
    for (const char* kind : {"", "ACCESS"}) {
        boxes_.Clear();
        SetDatabaseKind(kind);
        EXPECT_FALSE(OpenDatabase()) << kind;
        EXPECT_FALSE(OpenSecondConnection()) << kind;
        // OpenDatabase and OpenSecondConnection each report the failure, hence the same text
        // twice.
        EXPECT_EQ(boxes_.Texts(), QStringList(2, QStringLiteral("Erro na leitura do instalacao.ini. Erro: %1-%2")
                                                     .arg(EISDIR)
                                                     .arg(QString::fromLocal8Bit(std::strerror(EISDIR)))))
            << kind;
    }
    EXPECT_TRUE(rec.Opened().isEmpty());
}

TEST_F(DatabaseTest, InstallScriptsOfOracleAndSqlServer) {
    struct Case { const char* tipo; const char* script; const char* old; };
    const Case cases[] = {{"ORACLE", "oracle.sql", "oracle.old"},
                          {"SQL2008", "mervansql.sql", "mervansql.old"},
                          {"SQL", "mervansql.sql", "mervansql.old"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        db::Recorder rec;
        SetDatabaseKind(c.tipo);
        home_.Write(c.script, "create table averbacao (x int)");
        ASSERT_TRUE(OpenDatabase());
        // The script is the only statement recorded: for these kinds no query looks for averbacao
        // first, so the renaming is what keeps the script from running at the next start.
        EXPECT_EQ(rec.Sql(), QStringList{"create table averbacao (x int)"});
        EXPECT_FALSE(Has(c.script));
        EXPECT_TRUE(Has(c.old));
        // With a file of the ".old" name there, the script runs and keeps its name.
        home_.Write(c.script, "create table t2 (x int)");
        ASSERT_TRUE(OpenDatabase());
        EXPECT_TRUE(Has(c.script));
        // SQL2008 and SQL use the same file names. A mervansql.old left over from one round would
        // prevent the renaming expected in the next.
        QFile::remove(home_.File(c.script));
        QFile::remove(home_.File(c.old));
    }
    EXPECT_TRUE(boxes_.Texts().isEmpty());
}

TEST(OracleScript, SplitIntoTheStatementsOracleTakesOneByOne) {
    // The text gathers the places where cutting at each semicolon would go wrong: an apostrophe
    // inside a comment, semicolons within literals and comments, a doubled quote, a literal over
    // two lines, and a trigger body with statements of its own.
    const QString script =
        "-- a comment with a quote: the insurers' names\r\n"
        "create table a (x varchar(5) default ';');\r\n"
        "\n"
        "insert into a values ('it''s;\n"
        "two lines;');  -- trailing comment;\n"
        "CREATE OR REPLACE TRIGGER a_bi BEFORE INSERT ON a FOR EACH ROW\n"
        "BEGIN\n"
        "  :new.x := 'y';\n"
        "END;\n"
        "/\n"
        "update a set x = 'z' -- no end yet;\n"
        "  where x is null;\n"
        "begin null; end;\n"
        "/\n"
        "delete from a";
    // Plain statements lose their closing semicolon. PL/SQL blocks keep the one after END and
    // finish at the line with the slash. Comments between statements are dropped, one inside a
    // statement stays, and the last statement needs no terminator.
    EXPECT_EQ(SplitOracleScript(script),
              (QStringList{"create table a (x varchar(5) default ';')",
                           "insert into a values ('it''s;\ntwo lines;')",
                           "CREATE OR REPLACE TRIGGER a_bi BEFORE INSERT ON a FOR EACH ROW\nBEGIN\n  :new.x := 'y';\nEND;",
                           "update a set x = 'z' -- no end yet;\n  where x is null",
                           "begin null; end;", "delete from a"}));
    // Nothing but comments, blank lines and a slash must give no statement at all, not an empty
    // one.
    EXPECT_TRUE(SplitOracleScript("-- only a comment\n\n/\n").isEmpty());
}

TEST_F(DatabaseTest, AFailingOracleStatementStopsTheScriptWhichRunsAgainLater) {
    db::Recorder rec;
    // Only the second of three statements is made to fail, so the recorded list shows both that
    // the first was sent and that the third was not.
    rec.Answer("create table b (y int)", db::Result::Fail(db::Error(955, "ORA-00955: name is already used")));
    SetDatabaseKind("ORACLE");
    ServerName = "srv";
    home_.Write("oracle.sql", "create table a (x int);\ncreate table b (y int);\ncreate table c (z int);\n");
    EXPECT_FALSE(OpenDatabase());
    EXPECT_EQ(rec.Sql(), (QStringList{"create table a (x int)", "create table b (y int)"}));
    EXPECT_EQ(boxes_.Texts(), QStringList{"Erro:955-ORA-00955: name is already used. VERIFIQUE: Se o  o SQL Server "
                                          "esta rodando no computador: srv"});
    // Keeping its name is what lets the next start find the script again.
    EXPECT_TRUE(Has("oracle.sql"));
    EXPECT_FALSE(Has("oracle.old"));
}

TEST_F(DatabaseTest, OtherKindsHaveNoFallback) {
    db::Recorder rec;
    rec.FailOpen("Server=", db::Error(18456, "Login failed for user 'mervan'."));
    ServerName = "srv";
    SetDatabaseKind("SQL2005");
    home_.Write("mervan.sql", kScript);
    EXPECT_FALSE(OpenDatabase());
    // A single opening means that no superuser connection was tried, although a script lies ready
    // in the folder.
    EXPECT_EQ(rec.Opened().size(), 1);
    // The driver's text ends in a full stop and the message adds its own, hence the two dots.
    EXPECT_EQ(boxes_.Texts(), QStringList{"Erro:18456-Login failed for user 'mervan'.. VERIFIQUE: Se o  o SQL "
                                          "Server esta rodando no computador: srv"});

    // This error carries the state 08001 and a final true, and the message changes with it: the
    // driver's number and text give way to the advice to start the server.
    rec.FailOpen("Server=", db::Error(17, "[FreeTDS][SQL Server]Unable to connect to data source", "08001", true));
    boxes_.Clear();
    EXPECT_FALSE(OpenDatabase());
    EXPECT_EQ(boxes_.Texts(), QStringList{"Erro na conexão com o banco de dados.VERIFIQUE: Se o  o SQL Server "
                                          "esta rodando no computador: srv. Se não estiver acione o mesmo."});
    EXPECT_TRUE(Has("mervan.sql"));
}

TEST_F(DatabaseTest, SqlNowFunctionByKind) {
    // The names of the kinds are compared with regard to case: "sql2005" is not taken for SQL2005
    // and gives now().
    const std::pair<const char*, const char*> cases[] = {
        {"", "now()"}, {"ACCESS", "now()"}, {"ORACLE", "sysdate"},
        {"SQL", "getdate()"}, {"SQL2005", "getdate()"}, {"SQL2008", "getdate()"}, {"sql2005", "now()"}};
    for (const auto& [tipo, now] : cases) {
        SetDatabaseKind(tipo);
        EXPECT_EQ(SqlNowFunction(), now) << tipo;
    }
}

TEST_F(DatabaseTest, AccessFileDatabase) {
    SetDatabaseKind("ACCESS");
    EXPECT_FALSE(OpenDatabase());
    // The missing file also asks for the end of the program. The handler set in SetUp just counts
    // that, so the test goes on and can check the result.
    EXPECT_EQ(ended_, 1);
    ASSERT_EQ(boxes_.Shown().size(), 1);
    EXPECT_EQ(boxes_.Shown()[0].text, "Verifique se o arquivo mervan.mdb está na no diretório do sistema e entre "
                                      "em contato com o suporte Técnico\r" + home_.Path());
    EXPECT_EQ(boxes_.Shown()[0].title, "Mervan-Tr");
    EXPECT_EQ(boxes_.Shown()[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(MainConnection.IsOpen());

    home_.Write("MERVAN.MDB", "");  // an empty file is an empty database; found in any case
    boxes_.Clear();
    ASSERT_TRUE(OpenDatabase());
    ASSERT_TRUE(OpenSecondConnection());
    // The Access kind is served by SQLite on that same file, which is how the second connection
    // sees what the main one wrote.
    EXPECT_EQ(MainConnection.BackendKind(), db::Backend::Sqlite);
    MainConnection.ExecuteNonQuery("create table t (d datetime)");
    // SQLite has no now() of its own, so the backend has to make the text from SqlNowFunction work
    // and give the stored value back as a date.
    MainConnection.ExecuteNonQuery("insert into t values (" + SqlNowFunction() + ")");
    EXPECT_TRUE(SecondConnection.Execute("select d from t")["d"].IsDate());
    EXPECT_TRUE(boxes_.Texts().isEmpty());
}
