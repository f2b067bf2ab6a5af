/*
 * Checks how connection strings are translated, how values are quoted, how a scripted recorder
 * stands in for a server, and how connections behave on PostgreSQL and SQLite. The DbBackend cases
 * run once for each of the two servers through one fixture, which makes the database and an empty
 * table t before the case starts; they branch on IsPg() where the servers differ. Values go in as
 * parameters or through WriteRows and are read back through a Recordset. Process-wide settings
 * that a test changes, such as ODBCINI or the numeric locale, are put back before it ends.
 */
#include "Connection.h"
#include "DbTestSupport.h"
#include "Recorder.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <string>
#include <gtest/gtest.h>
#include <memory>

using db::Connection;
using db::CursorKind;
using platform::Value;

// ---- Connection strings ------------------------------------------------------------

// Restores the backend choice for PostgreSQL strings at the end of a test.
struct PostgresOverOdbcScope {
    // The old setting is read in the initialiser, before the body changes it, so leaving the test
    // early through a failed ASSERT or an exception still puts back the right value.
    explicit PostgresOverOdbcScope(bool odbc) : before(db::PostgresOverOdbc()) { db::SetPostgresOverOdbc(odbc); }
    ~PostgresOverOdbcScope() { db::SetPostgresOverOdbc(before); }
    bool before;
};

// Outputs are compared as whole strings, so the order and spelling of the attributes count. The
// two SQLOLEDB entries name the server and the catalog in opposite orders and must give the same
// ODBC string: for them the order of the output is fixed. A string with a driver keeps its own
// order and loses the blanks around names and values.
TEST(DbConnectionString, TranslatesTheSuitesForms) {
    // The ODBC strings, as they go to unixODBC (for PostgreSQL when the setting asks).
    PostgresOverOdbcScope odbc(true);
    struct Case { const char* in; db::Backend backend; const char* out; };
    const Case cases[] = {
        {"Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=mervan;SERVER=srv;PORT=5432;UID=mervan;PWD=pirnek",
         db::Backend::Odbc,
         "DRIVER={PostgreSQL};DATABASE=mervan;SERVER=srv;PORT=5432;UID=mervan;PWD=pirnek;UseDeclareFetch=1;Fetch=2000;UseServerSidePrepare=0"},
        {"Driver={SQL Native Client}; Server=srv; database=mervan; Uid=sa ; Pwd=x",
         db::Backend::Odbc, "Driver={SQL Native Client};Server=srv;database=mervan;Uid=sa;Pwd=x"},
        {"Driver={SQL Server}; Server=srv;  database=mervan; Uid=sa ; Pwd=x",
         db::Backend::Odbc, "Driver={SQL Server};Server=srv;database=mervan;Uid=sa;Pwd=x"},
        {"Provider=sqloledb;Data Source=srv;Initial Catalog=mervan;User ID=sa;Password=x;",
         db::Backend::Odbc, "DRIVER={SQL Server};SERVER=srv;DATABASE=mervan;UID=sa;PWD=x"},
        {"Provider=SQLOLEDB;Initial Catalog=mervan;Data Source=srv;User ID=sa;Password=x",
         db::Backend::Odbc, "DRIVER={SQL Server};SERVER=srv;DATABASE=mervan;UID=sa;PWD=x"},
        {"Provider=MSDAORA;Data Source=mervan;User ID=mervan;Password=pirnek",
         db::Backend::Odbc, "DRIVER={Oracle};DBQ=mervan;UID=mervan;PWD=pirnek"},
        {"Provider=MSDASQL.1;Persist Security Info=False;Data Source=relatorios;User ID=u;Password=p",
         db::Backend::Odbc, "DSN=relatorios;UID=u;PWD=p"},
        // A wrapped value keeps its ";" inside: no attribute is added.
        {"DRIVER={PostgreSQL};SERVER=srv;UID=mervan;PWD={a;UID=sa}}x};PORT=5432",
         db::Backend::Odbc,
         "DRIVER={PostgreSQL};SERVER=srv;UID=mervan;PWD={a;UID=sa}}x};PORT=5432;UseDeclareFetch=1;Fetch=2000;UseServerSidePrepare=0"},
        // psqlODBC keeps braces in UID, DATABASE, SERVER and PORT: those go bare, or, when
        // they cannot, through its libpq options.
        {"DRIVER={PostgreSQL};SERVER=srv;UID={x{y}}z= 'q\"};DATABASE={a;b'c\\d};PWD={p;w}",
         db::Backend::Odbc,
         "DRIVER={PostgreSQL};SERVER=srv;UID=x{y}z= 'q\";PWD={p;w};UseDeclareFetch=1;Fetch=2000;"
         "UseServerSidePrepare=0;pqopt={dbname='a;b\\'c\\\\d'}"},
        {"DRIVER={PostgreSQL};SERVER={;h};UID={{u};pqopt={sslmode=disable}",
         db::Backend::Odbc,
         "DRIVER={PostgreSQL};UseDeclareFetch=1;Fetch=2000;UseServerSidePrepare=0;"
         "pqopt={sslmode=disable host=';h' user='{u'}"},
        {"driver={Microsoft Access Driver (*.mdb)}; DBQ=C:\\mervan\\mervan.mdb; uid=Admin;Pwd=pirnek;",
         db::Backend::Sqlite, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const db::ConnectionTarget t = db::TranslateConnectionString(c.in);
        // The Access entry expects an empty odbcString, because for SQLite the translation hands
        // over a file path instead; that path is checked separately after the loop.
        EXPECT_EQ(t.backend, c.backend);
        EXPECT_EQ(t.odbcString, c.out);
    }
    // Backslashes in DBQ become slashes, so a path that mixes the two, "/opt/mervan\mervan.mdb",
    // names a file that can be opened on Unix.
    EXPECT_EQ(db::TranslateConnectionString(
                  "driver={Microsoft Access Driver (*.mdb)}; DBQ=/opt/mervan\\mervan.mdb; uid=Admin;Pwd=;").file,
              "/opt/mervan/mervan.mdb");
    // Two refusals: a Jet provider, and a string that has attributes but names no driver, provider
    // or data source from which a backend could be chosen.
    EXPECT_THROW(db::TranslateConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x"), db::Error);
    EXPECT_THROW(db::TranslateConnectionString("SERVER=x;UID=y"), db::Error);

    // A control character never reaches a driver; the message names the attribute, never
    // the value.
    for (const QString& bad : {QStringLiteral("DRIVER={PostgreSQL};SERVER=srv") + QChar(0) + "x;PORT=1;UID=u;PWD=p",
                               QStringLiteral("DRIVER={PostgreSQL};SERVER=srv;UID=u;PWD=p\tw"),
                               QStringLiteral("driver={Microsoft Access Driver (*.mdb)}; DBQ=/a\x01b.mdb")}) {
        try {
            db::TranslateConnectionString(bad);
            // ADD_FAILURE notes the failure and goes on, so the remaining bad strings are still
            // tried; FAIL would leave the test at the first one accepted.
            ADD_FAILURE() << "accepted: " << bad.toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.Number(), db::kErrBadConnectionString);
            EXPECT_TRUE(e.Text().startsWith(QString::fromUtf8("A cadeia de conexão tem um caractere de controle em ")))
                << e.Text().toStdString();
            // The bad value in the first string begins with "srv" and the one in the second is the
            // password itself, so these fragments would show up if the message quoted what it
            // refuses.
            EXPECT_FALSE(e.Text().contains("srv") || e.Text().contains("p\tw"));
        }
    }
}

using Params = QList<QPair<QString, QString>>;

// The expected parameters are a list, so their order counts as well: host, port, dbname, user,
// password and then extras such as sslmode, although the first input names DATABASE before SERVER.
// Other names for an attribute, such as Servername and Username, end up under the same libpq
// keyword.
TEST(DbConnectionString, PostgreSqlStringsGoToLibpqWithEveryValueExact) {
    PostgresOverOdbcScope libpq(false);
    struct Case { QString in; Params out; };
    // Holds the characters that have a meaning in a connection string (semicolon, braces, equals
    // sign, quotes, blank) and one letter outside ASCII. ConnValue wraps it and the translation
    // must unwrap it to exactly this text.
    const QString odd = QString::fromUtf8("a;b{c}=d'e\"f ç");
    const Case cases[] = {
        {"Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=mervan;SERVER=srv;PORT=5432;UID=mervan;PWD=pirnek",
         {{"host", "srv"}, {"port", "5432"}, {"dbname", "mervan"}, {"user", "mervan"}, {"password", "pirnek"}}},
        // No port: psqlODBC's default, whatever the environment says.
        {"DRIVER={PostgreSQL Unicode};Servername=srv;Database=db;Username=u;Password=p;SSLmode=require",
         {{"host", "srv"}, {"port", "5432"}, {"dbname", "db"}, {"user", "u"}, {"password", "p"}, {"sslmode", "require"}}},
        // Wrapped values reach libpq as they were before wrapping.
        {"Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=" + db::ConnValue(odd) + ";SERVER=srv;PORT=6000;UID=" +
             db::ConnValue(odd) + ";PWD=" + db::ConnValue(" }p;w ") ,
         {{"host", "srv"}, {"port", "6000"}, {"dbname", odd}, {"user", odd}, {"password", " }p;w "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        const db::ConnectionTarget t = db::TranslateConnectionString(c.in);
        EXPECT_EQ(t.backend, db::Backend::Libpq);
        EXPECT_EQ(t.pgParameters, c.out);
    }
    // Other drivers stay on ODBC.
    EXPECT_EQ(db::TranslateConnectionString("Driver={SQL Server};Server=s;Uid=u").backend, db::Backend::Odbc);
}

TEST(DbConnectionString, DataSourcesOfThePostgreSqlDriverGoToLibpq) {
    PostgresOverOdbcScope libpq(false);
    QTemporaryDir dir;
    QFile ini(dir.filePath("odbc.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[relatorios]\nDriver=PostgreSQL\nServername=pgsrv\nPort=5433\nDatabase=rel\nUsername=leitor\n\n"
              "[outro]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so\nServer=mssrv\n");
    // Closing writes the buffered text out to disk, which has to happen before the translation
    // below looks the data sources up in the file.
    ini.close();
    // For a variable that is not set qgetenv gives a null array, for one set to nothing an empty
    // array. Testing isNull when restoring tells the two apart, so an unset variable is unset
    // again.
    const QByteArray before = qgetenv("ODBCINI");
    qputenv("ODBCINI", ini.fileName().toLocal8Bit());
    // Both translations run while ODBCINI points to the temporary file, and their results are
    // checked after the variable has been restored, so a failed check cannot leave it changed for
    // later tests.
    const db::ConnectionTarget pg = db::TranslateConnectionString(
        "Provider=MSDASQL.1;Persist Security Info=False;Data Source=relatorios;User ID=u;Password=p");
    const db::ConnectionTarget other = db::TranslateConnectionString("DSN=outro;UID=u;PWD=p");
    if (before.isNull()) qunsetenv("ODBCINI");
    else qputenv("ODBCINI", before);
    EXPECT_EQ(pg.backend, db::Backend::Libpq);
    // The string's own user and password before those of the data source.
    EXPECT_EQ(pg.pgParameters, (Params{{"host", "pgsrv"}, {"port", "5433"}, {"dbname", "rel"}, {"user", "u"},
                                       {"password", "p"}}));
    // The second source names the library of another driver, so it has to stay on ODBC even though
    // libpq is chosen for PostgreSQL. A source that cannot be found stays there too, since nothing
    // shows which driver it uses.
    EXPECT_EQ(other.backend, db::Backend::Odbc);
    EXPECT_EQ(db::TranslateConnectionString("DSN=nenhum;UID=u").backend, db::Backend::Odbc);
}

// An inner blank is harmless and stays bare; a semicolon, a brace or a blank at the start leads to
// wrapping, as the reader would otherwise split or trim the value.
TEST(DbConnectionString, ConnValueWrapsOnlyWhatCouldAddAttributes) {
    EXPECT_EQ(db::ConnValue("pirnek"), "pirnek");
    EXPECT_EQ(db::ConnValue("a b"), "a b");
    EXPECT_EQ(db::ConnValue("x;UID=sa"), "{x;UID=sa}");
    // Inside the braces a closing brace is doubled and an opening one is not: "}{" becomes "{",
    // then "}}", then "{", then the final "}".
    EXPECT_EQ(db::ConnValue("}{"), "{}}{}");
    EXPECT_EQ(db::ConnValue(" pad"), "{ pad}");
    // What is wrapped reads back whole.
    const QString pwd = "p;w}d=";
    const auto t = db::TranslateConnectionString("DRIVER={SQL Server};UID=u;PWD=" + db::ConnValue(pwd) + ";SERVER=s");
    // The translation unwraps the password and wraps it again for the ODBC string, so p;w}d=
    // leaves as {p;w}}d=}, with its semicolon still inside the value.
    EXPECT_EQ(t.odbcString, "DRIVER={SQL Server};UID=u;PWD={p;w}}d=};SERVER=s");
}

TEST(DbQuote, DoublesQuotesAndNothingElse) {
    EXPECT_EQ(Connection::Quote("d'Arc"), "'d''Arc'");
    EXPECT_EQ(Connection::Quote(""), "''");
    // The backslash is left single. That is right where the server takes it as an ordinary
    // character in a literal, which for PostgreSQL depends on standard_conforming_strings; a later
    // test checks that the setting is on.
    EXPECT_EQ(Connection::Quote("a\\'b"), "'a\\''b'");
}

// ---- Recorder -------------------------------------------------------------------------

TEST(DbRecorder, RecordsAndAnswersAsScripted) {
    db::Recorder rec("Microsoft SQL Server");
    // The recorder has to be scripted before the connections are opened. The key here is just a
    // part of the string that is opened later, and the Error given is the one that Open is
    // expected to throw.
    rec.FailOpen("Data Source=down", db::Error(17, "[FreeTDS]Unable to connect", "08001", true));
    rec.Answer("select a from t where b = ?", db::Result::Rows({"A"}, {{1}, {Value::Null()}}));
    rec.Answer("delete from t", db::Result::Affected(3));
    rec.Answer("bad", db::Result::Fail(db::Error(208, "Invalid object name 't'.")));

    Connection down;
    try {
        down.Open("Provider=SQLOLEDB;Data Source=down");
        FAIL() << "open should fail";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.Number(), 17);
        EXPECT_TRUE(e.Unreachable());
    }
    EXPECT_FALSE(down.IsOpen());

    Connection cn;
    cn.Open("Provider=SQLOLEDB;Data Source=up");
    EXPECT_EQ(cn.BackendKind(), db::Backend::Recording);
    EXPECT_EQ(cn.DbmsName(), "Microsoft SQL Server");
    db::Recordset rs = cn.Execute("select a from t where b = ?", {"x'y"});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["a"].ToInt64(), 1);
    rs.MoveNext();
    // The first row was read as "a" and this one as "A", while the scripted column is called "A":
    // lookup by name ignores letter case. The second scripted row holds a Null, which must arrive
    // as such.
    EXPECT_TRUE(rs["A"].IsNull());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(cn.ExecuteNonQuery("delete from t"), 3);
    EXPECT_THROW(cn.Execute("bad"), db::Error);
    cn.BeginTrans();
    cn.CommitTrans();
    cn.Close();

    // An attempt to open is recorded even when it fails, so the refused string stands first in the
    // list.
    EXPECT_EQ(rec.Opened(), (QStringList{"Provider=SQLOLEDB;Data Source=down", "Provider=SQLOLEDB;Data Source=up"}));
    // The failed statement is recorded like the others, and BeginTrans and CommitTrans appear as
    // the SQL text they stand for, in the place where they were called.
    EXPECT_EQ(rec.Sql(), (QStringList{"select a from t where b = ?", "delete from t", "bad", "BEGIN TRANSACTION", "COMMIT"}));
    EXPECT_EQ(rec.Statements()[0].params, (QList<Value>{"x'y"}));
    // One close is counted: cn was closed by hand, and the connection whose opening failed adds
    // nothing.
    EXPECT_EQ(rec.CloseCount(), 1);
}

// ---- Behaviour on the real backends ------------------------------------------------------

enum class Kind { Pg, Sqlite };

class DbBackend : public ::testing::TestWithParam<Kind> {
protected:
    // GoogleTest builds a new fixture for each case, so rows, tables and open transactions of one
    // case do not reach the next. The columns of t cover the kinds most cases need: integer,
    // limited text, decimal, time stamp and a short text that can be null.
    void SetUp() override {
        if (IsPg()) MERVAN_REQUIRE_PG();
        db_ = std::make_unique<dbtest::AnyTestDatabase>(IsPg());
        cn().ExecuteNonQuery("create table t (id integer, name varchar(50), amount numeric(12,2), "
                             "day timestamp, note varchar(10))");
    }
    bool IsPg() const { return GetParam() == Kind::Pg; }
    Connection& cn() { return db_->Connection(); }

private:
    std::unique_ptr<dbtest::AnyTestDatabase> db_;
};

TEST_P(DbBackend, ValuesGoInAsParametersAndComeBackExact) {
    if (IsPg()) { EXPECT_EQ(cn().BackendKind(), dbtest::PgBackend()); }
    // Quote, backslash, percent sign, semicolon and comment dashes would change a statement if the
    // text were pasted into it; as a parameter they must come back unchanged. The accented letters
    // check the encoding on the way in and out.
    const QString text = QString::fromUtf8("Ação d'Ávila \\ 100% ; --");
    const QDateTime day(QDate(2020, 12, 31), QTime(23, 59, 58));
    EXPECT_EQ(cn().ExecuteNonQuery("insert into t (id, name, amount, day, note) values (?, ?, ?, ?, ?)",
                                   {1, text, Value::Decimal("1234.50"), day, Value::Null()}), 1);
    // Value() is an unset value rather than Value::Null(), yet it has to be stored as NULL; the
    // last line of the test reads this row to confirm it.
    EXPECT_EQ(cn().ExecuteNonQuery("insert into t (id, name) values (?, ?)", {2, Value()}), 1);

    db::Recordset rs = cn().Execute("select id, NAME, amount, day, note from t where name = ?", {text});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.FieldCount(), 5);
    EXPECT_EQ(rs["ID"].ToInt64(), 1);
    EXPECT_EQ(rs["name"].ToString(), text);
    EXPECT_EQ(rs[1].ToString(), text);
    EXPECT_DOUBLE_EQ(rs["Amount"].ToDouble(), 1234.5);
    EXPECT_EQ(rs["day"].ToDateTime(), day);
    EXPECT_TRUE(rs["note"].IsNull());
    // Three reads that must throw instead of giving an empty value: a name that is not in the
    // result, an index beyond its five columns, and, further down, a column read after the last
    // row has been passed.
    EXPECT_THROW(rs["nope"], db::Error);
    EXPECT_THROW(rs[7], db::Error);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs["id"], db::Error);

    // The quoting routine gives the same text back, on both servers.
    db::Recordset q = cn().Execute("select " + Connection::Quote(text) + " as q");
    EXPECT_EQ(q["q"].ToString(), text);
    EXPECT_TRUE(cn().Execute("select name from t where id = 2")["name"].IsNull());
}

TEST_P(DbBackend, RowsAffectedCursorsAndEmptyResults) {
    for (int i = 1; i <= 5; ++i) cn().ExecuteNonQuery("insert into t (id) values (?)", {i});
    // Of the ids 1 to 5, those above 2 are 3, 4 and 5, so three rows are reported. A delete that
    // matches no row reports 0 and is not an error.
    EXPECT_EQ(cn().ExecuteNonQuery("update t set note = 'x' where id > ?", {2}), 3);
    EXPECT_EQ(cn().ExecuteNonQuery("delete from t where id = 99"), 0);
    EXPECT_TRUE(cn().Execute("select id from t where id = 99").Eof());
    // A statement without columns returns a recordset that is not open, whereas a select that
    // finds nothing, as on the line above, is checked by its Eof.
    EXPECT_FALSE(cn().Execute("update t set note = 'y' where id = 1").IsOpen());

    db::Recordset fwd = cn().Execute("select id from t order by id");
    // A forward recordset streams, so its length is not known and is told as -1, and it cannot go
    // back to the start. A static one has its count and can be moved freely.
    EXPECT_EQ(fwd.RecordCount(), -1);
    EXPECT_THROW(fwd.MoveFirst(), db::Error);
    int seen = 0;
    // seen is raised inside the comparison, so it serves both as the id expected in this row (1,
    // 2, 3 and so on) and as the row count checked after the loop.
    for (; !fwd.Eof(); fwd.MoveNext()) EXPECT_EQ(fwd["id"].ToInt64(), ++seen);
    EXPECT_EQ(seen, 5);

    db::Recordset st = cn().Execute("select id from t order by id", {}, CursorKind::Static);
    EXPECT_EQ(st.RecordCount(), 5);
    // Move takes a position counted from 1: Move(4) lands on the row with id 4. Two steps on from
    // there pass id 5 and reach the end, and Move(6) among five rows gives false and leaves the
    // recordset at Eof.
    ASSERT_TRUE(st.Move(4));
    EXPECT_EQ(st["id"].ToInt64(), 4);
    st.MoveNext();
    st.MoveNext();
    EXPECT_TRUE(st.Eof());
    st.MoveFirst();
    EXPECT_EQ(st["id"].ToInt64(), 1);
    EXPECT_FALSE(st.Move(6));
    EXPECT_TRUE(st.Eof());
}

TEST_P(DbBackend, TransactionsScriptsAndErrors) {
    cn().BeginTrans();
    cn().ExecuteNonQuery("insert into t (id) values (1)");
    cn().RollbackTrans();
    cn().BeginTrans();
    cn().ExecuteNonQuery("insert into t (id) values (2)");
    cn().CommitTrans();
    // The insert of id 1 was rolled back and that of id 2 committed, so one row is left.
    EXPECT_EQ(cn().Execute("select count(*) as n from t")["N"].ToInt64(), 1);

    // A script runs as one command; its first result with rows comes back.
    db::Recordset rs = cn().Execute("insert into t (id) values (3);\ninsert into t (id) values (4);\n"
                                    "select count(*) as n from t;");
    // The row already there and the two inserted by the script make three. The inserts give no
    // columns, so the result handed back is that of the select, and the final semicolon does not
    // count as another statement.
    EXPECT_EQ(rs["n"].ToInt64(), 3);

    try {
        cn().Execute("select * from no_such_table");
        FAIL() << "expected an error";
    } catch (const db::Error& e) {
        EXPECT_NE(e.Number(), 0);
        EXPECT_TRUE(e.Text().contains("no_such_table")) << e.Text().toStdString();
        EXPECT_FALSE(e.Unreachable());
    }
    // The connection stays usable after an error.
    EXPECT_EQ(cn().Execute("select count(*) from t")[0].ToInt64(), 3);
}

TEST_P(DbBackend, TheCallersOwnSavepointsHoldInsideATransaction) {
    cn().BeginTrans();
    cn().ExecuteNonQuery("insert into t (id) values (1)");
    cn().ExecuteNonQuery("SAVEPOINT mine");
    cn().ExecuteNonQuery("insert into t (id) values (2)");
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back to a savepoint. The savepoint "mine" must therefore still be there and reachable after
    // the failure, whatever the layer does to guard its own statements.
    EXPECT_THROW(cn().ExecuteNonQuery("insert into no_such_table values (1)"), db::Error);
    cn().ExecuteNonQuery("ROLLBACK TO SAVEPOINT mine");
    cn().ExecuteNonQuery("insert into t (id) values (3)");
    // Rolling back to a savepoint undoes the work after it but keeps the savepoint itself, so it
    // can still be released here. Row 2 is undone; rows 1 and 3 are committed.
    cn().ExecuteNonQuery("RELEASE SAVEPOINT mine");
    cn().CommitTrans();
    QList<qint64> ids;
    for (db::Recordset rs = cn().Execute("select id from t order by id"); !rs.Eof(); rs.MoveNext())
        ids << rs[0].ToInt64();
    EXPECT_EQ(ids, (QList<qint64>{1, 3}));
}

TEST_P(DbBackend, RecordsetsOfAClosedConnectionReadAsClosed) {
    cn().ExecuteNonQuery("insert into t (id) values (1)");
    cn().ExecuteNonQuery("insert into t (id) values (2)");
    db::Recordset rs = cn().Execute("select id from t");
    ASSERT_FALSE(rs.Eof());
    cn().Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(rs.Eof());
    // A second row was still waiting when the connection was closed, so MoveNext has to report the
    // closed connection and may not pass it off as an ordinary end of the result.
    EXPECT_THROW(rs.MoveNext(), db::Error);
    EXPECT_THROW(cn().Execute("select 1"), db::Error);
}

// The generator gives each run a readable suffix, so a failure or a test filter shows "PostgreSql"
// or "Sqlite" in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Backends, DbBackend, ::testing::Values(Kind::Pg, Kind::Sqlite),
                         [](const auto& info) { return info.param == Kind::Pg ? "PostgreSql" : "Sqlite"; });

TEST(DbSqlite, AccessFunctionsAndMissingFile) {
    dbtest::SqliteTestDatabase lite;
    Connection& cn = lite.Connection();
    // now() is cut to whole seconds, so it can lie up to a second before the moment it was asked
    // for. Two seconds of slack on both sides keep the comparison from failing on that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    db::Recordset rs = cn.Execute("select now() as n, ucase('ação') as u, lcase('ÁB') as l, len('ação') as n2, "
                                  "mid('abcdef', 2, 3) as m, "
                                  "mid('abcdef', 3) as m2");
    // now() is an expression without a declared column type, so on SQLite it arrives as text and
    // is parsed here. The same value stored in a datetime column comes back as a date, as the
    // check on table d shows.
    const QDateTime now = QDateTime::fromString(rs["n"].ToString(), "yyyy-MM-dd hh:mm:ss");
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTime().addSecs(2));
    EXPECT_EQ(rs["u"].ToString(), QString::fromUtf8("AÇÃO"));
    EXPECT_EQ(rs["l"].ToString(), QString::fromUtf8("áb"));
    EXPECT_EQ(rs["n2"].ToInt64(), 4);
    EXPECT_EQ(rs["m"].ToString(), "bcd");
    EXPECT_EQ(rs["m2"].ToString(), "cdef");
    cn.ExecuteNonQuery("create table d (x datetime)");
    cn.ExecuteNonQuery("insert into d values (now())");
    EXPECT_TRUE(cn.Execute("select x from d")["x"].IsDate());

    Connection missing;
    EXPECT_THROW(missing.Open("driver={Microsoft Access Driver (*.mdb)}; DBQ=" + lite.Folder() +
                              "\\nada.mdb; uid=Admin;Pwd=;"), db::Error);
    // Opening a file that is not there must fail without creating an empty database, and the
    // connection must stay closed.
    EXPECT_FALSE(missing.IsOpen());
}

TEST(DbPostgreSql, RefusedAndUnreachableServersAreTold) {
    MERVAN_REQUIRE_PG();
    Connection cn;
    try {
        cn.Open(dbtest::PgConnectionString("postgres", dbtest::PgSuperUser(), "wrong"));
        FAIL() << "wrong password accepted";
    } catch (const db::Error& e) {
        // The server answered and turned the password down, so the error may not be classed as
        // unreachable; a caller can tell a wrong password from a server that is down.
        EXPECT_FALSE(e.Unreachable()) << e.Text().toStdString();
        EXPECT_TRUE(e.Text().contains("password")) << e.Text().toStdString();
    }
    cn.SetConnectionTimeout(5);
    try {
        // Port 1 on the local machine is expected to have no listener, so the attempt is refused
        // without any need for an outside network.
        cn.Open("Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=postgres;SERVER=127.0.0.1;PORT=1;UID=x;PWD=y");
        FAIL() << "port 1 answered";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.Unreachable()) << e.Text().toStdString();
        EXPECT_FALSE(e.Text().isEmpty());
    }
    EXPECT_FALSE(cn.IsOpen());
}

TEST(DbPostgreSql, StandardConformingStringsAndNestedCursors) {
    MERVAN_REQUIRE_PG();
    dbtest::PgTestDatabase pg;
    Connection& cn = pg.Connection();
    EXPECT_EQ(cn.Execute("show standard_conforming_strings")[0].ToString(), "on");
    // Two forward cursors open at once on one connection, each streaming.
    db::Recordset a = cn.Execute("select g from generate_series(1, 5000) g");
    // Opened while most of the first result is still unread. Reading the first one to its end
    // afterwards must neither lose rows nor move the second cursor from its first row.
    db::Recordset b = cn.Execute("select g from generate_series(1, 3) g");
    qint64 sum = 0;
    for (; !a.Eof(); a.MoveNext()) sum += a[0].ToInt64();
    // The numbers 1 to 5000 add up to 12,502,500, so a block lost or read twice would change the
    // sum.
    EXPECT_EQ(sum, 5000LL * 5001 / 2);
    EXPECT_EQ(b[0].ToInt64(), 1);
}

TEST(DbPostgreSql, AStatementPastItsTimeOutIsCancelledAndTheSessionGoesOn) {
    MERVAN_REQUIRE_PG();
    dbtest::PgTestDatabase pg;
    Connection& cn = pg.Connection();
    cn.ExecuteNonQuery("create table k (id integer)");
    cn.SetCommandTimeout(1);
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction);
        if (inTransaction) cn.BeginTrans();
        cn.ExecuteNonQuery("insert into k values (1)");
        QElapsedTimer t;
        t.start();
        try {
            cn.Execute("select pg_sleep(30)");
            ADD_FAILURE() << "the statement ran past its time-out";
        } catch (const db::Error& e) {
            // The statement would sleep for 30 seconds and the time-out is one. A limit of 15
            // seconds proves that it was cancelled and still leaves plenty of room for a slow
            // machine.
            EXPECT_LT(t.elapsed(), 15000);
            EXPECT_FALSE(e.Unreachable());
        }
        // The work before it stays, inside a transaction too.
        if (inTransaction) cn.CommitTrans();
        // Table k is not emptied between the rounds: the first leaves one row and the second,
        // whose insert is committed after the cancelled statement, makes it two.
        EXPECT_EQ(cn.Execute("select count(*) from k")[0].ToInt64(), inTransaction ? 2 : 1);
    }
}

TEST(DbPostgreSql, StatementsBesideAForwardRowSetKeepTheirEffects) {
    MERVAN_REQUIRE_PG();
    // The ODBC backend refuses BeginTrans while a row set is open (a function sequence
    // error of the driver manager).
    if (dbtest::PgOverOdbcRun()) GTEST_SKIP() << "a transaction beside an open row set: libpq only";
    dbtest::PgTestDatabase pg;
    Connection& cn = pg.Connection();
    cn.ExecuteNonQuery("create table s (id integer primary key, n integer)");
    QList<QList<Value>> rows;
    for (int i = 1; i <= 5000; ++i) rows.append(QList<Value>{i});
    cn.WriteRows("s", {"id"}, rows);
    // Updates, and refused inserts, while the rows stream in blocks.
    int seen = 0;
    for (db::Recordset rs = cn.Execute("select id from s order by id"); !rs.Eof(); rs.MoveNext()) {
        ++seen;
        const qint64 id = rs[0].ToInt64();
        // Ids 1000, 2000, 3000, 4000 and 5000 get past this line, which makes the five updated
        // rows counted at the end. For the same ids the insert must fail on the primary key, with
        // the row set still open.
        if (id % 1000 != 0) continue;
        cn.ExecuteNonQuery("update s set n = 1 where id = ?", {id});
        EXPECT_THROW(cn.ExecuteNonQuery("insert into s (id) values (?)", {id}), db::Error);
    }
    EXPECT_EQ(seen, 5000);
    // A transaction begun and rolled back while a row set is open undoes its own work only.
    db::Recordset open = cn.Execute("select id from s order by id");
    cn.ExecuteNonQuery("update s set n = 2 where id = 1");
    // The update of row 1 came before this transaction and must survive its rollback, while the
    // update of row 2 is undone and leaves n null. The sum over the two rows is therefore 2.
    cn.BeginTrans();
    cn.ExecuteNonQuery("update s set n = 3 where id = 2");
    cn.RollbackTrans();
    seen = 0;
    for (; !open.Eof(); open.MoveNext()) ++seen;
    EXPECT_EQ(seen, 5000);
    // Another session sees all of it kept.
    Connection other;
    // A second connection sees committed work only, so the counts below prove that the updates
    // were really committed and not just visible to the session that made them.
    other.Open(pg.ConnectionString());
    EXPECT_EQ(other.Execute("select count(*) from s where n = 1")[0].ToInt64(), 5);
    EXPECT_EQ(other.Execute("select coalesce(sum(n), 0) from s where id in (1, 2)")[0].ToInt64(), 2);
}

// A statement run again and again with new values (the INSERT or UPDATE of a loop over
// rows) is parsed once by the server, and stays sound when a run fails inside a
// transaction or the server forgets the statement.
TEST(DbPostgreSql, RepeatedStatementsAreParsedOnceAndStaySound) {
    MERVAN_REQUIRE_PG();
    dbtest::PgTestDatabase pg;
    Connection& cn = pg.Connection();
    cn.ExecuteNonQuery("create table r (id integer primary key, v varchar(10))");
    const QString insert = "insert into r (id, v) values (?, ?)";
    const QString update = "update r set v = ? where id = ?";
    cn.BeginTrans();
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(cn.ExecuteNonQuery(insert, {i, "a" + QString::number(i)}), 1);
    // A refused row leaves the transaction as it was; the rows after it go in.
    EXPECT_THROW(cn.ExecuteNonQuery(insert, {3, "dup"}), db::Error);
    // The text has 15 characters and the column takes 10. Together with the duplicate id before
    // it, this makes two failures of one repeated statement in a row, after which id 7 must still
    // go in.
    EXPECT_THROW(cn.ExecuteNonQuery(insert, {7, "too long a text"}), db::Error);
    EXPECT_EQ(cn.ExecuteNonQuery(insert, {7, Value::Null()}), 1);
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(cn.ExecuteNonQuery(update, {"u", i}), 1);
    EXPECT_EQ(cn.ExecuteNonQuery(update, {"none", 99}), 0);
    cn.CommitTrans();
    if (!dbtest::PgOverOdbcRun()) {
        // Held by the server under a name, once each.
        EXPECT_EQ(cn.Execute("select count(*) from pg_prepared_statements where statement like 'insert into r%' "
                             "or statement like 'update r set%'")[0].ToInt64(), 2);
    }
    // The server forgets them: the next runs parse them again, outside a transaction and in one.
    cn.ExecuteNonQuery("DEALLOCATE ALL");
    EXPECT_EQ(cn.ExecuteNonQuery(insert, {8, "b"}), 1);
    cn.BeginTrans();
    // Here the statements vanish in the middle of a transaction, where a failed run would normally
    // abort the work; the update and the insert that follow must still succeed and be committed.
    cn.ExecuteNonQuery("DEALLOCATE ALL");
    EXPECT_EQ(cn.ExecuteNonQuery(update, {"w", 8}), 1);
    EXPECT_EQ(cn.ExecuteNonQuery(insert, {9, "c"}), 1);
    cn.CommitTrans();
    QStringList rows;
    for (db::Recordset rs = cn.Execute("select id, v from r order by id"); !rs.Eof(); rs.MoveNext())
        rows << rs[0].ToString() + '=' + rs[1].ToString();
    // Rows 1 to 7 carry the value from the update loop, row 8 was inserted as "b" and then set to
    // "w", and row 9 keeps what it was inserted with. The refused rows left no trace.
    EXPECT_EQ(rows, (QStringList{"1=u", "2=u", "3=u", "4=u", "5=u", "6=u", "7=u", "8=w", "9=c"}));
}

TEST_P(DbBackend, LongTextsAndTimeStampsWhateverTheReadingPath) {
    cn().ExecuteNonQuery("create table m (memo text, v varchar(4), d timestamp)");
    // Eight UTF-16 units repeated 2000 times make 16,000 units, with pairs of surrogates
    // throughout, so a cut in the middle of a character would be noticed.
    const QString longText = QString::fromUtf8("Ação 😀 ").repeated(2000);
    const QString surrogates = QString::fromUtf8("😀😀😀😀");  // four characters, eight UTF-16 units
    const QDateTime day(QDate(2021, 3, 4), QTime(5, 6, 7, 890));
    cn().ExecuteNonQuery("insert into m values (?, ?, ?)", {longText, surrogates, day});
    // With the long text the row is read piece by piece; without it, in blocks.
    db::Recordset all = cn().Execute("select memo, v, d from m");
    EXPECT_EQ(all["memo"].ToString(), longText);
    EXPECT_EQ(all["v"].ToString(), surrogates);
    EXPECT_EQ(all["d"].ToDateTime(), day);
    db::Recordset shortOnes = cn().Execute("select v, d from m");
    EXPECT_EQ(shortOnes["v"].ToString(), surrogates);
    EXPECT_EQ(shortOnes["d"].ToDateTime(), day);
    if (IsPg()) {
        // A stamp with a zone comes back as the same moment, in local time.
        const QString sql = "select timestamptz '2021-03-04 05:06:07+00' as z%1";
        const QDateTime utc(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);
        EXPECT_EQ(cn().Execute(sql.arg(""))["z"].ToDateTime(), utc);
        EXPECT_EQ(cn().Execute(sql.arg(", memo from m"))["z"].ToDateTime(), utc);
    }
}

TEST_P(DbBackend, StampsDecimalsAndNullsReadExactlyInBlocksAndPieces) {
    cn().ExecuteNonQuery("create table x (d timestamp, dd date, n numeric(14,4), f double precision, memo text)");
    struct Row { const char* stamp; const char* day; const char* amount; };
    // In the order of the stamps; the amounts are read in the user's regional settings
    // (a "," decimal separator) and must still come back with a point.
    const Row rows[] = {{"1999-12-31 23:59:59.5", "1999-12-31", "-0.0100"},
                        {"2000-02-29 00:00:00", "2000-02-29", "98765432.1234"},
                        {"2021-03-04 05:06:07.891", "2021-03-04", "-1234.5000"}};
    // With a null argument setlocale just tells the current setting. The name is copied into a
    // string because the next call may overwrite the buffer it points to.
    const std::string numeric = setlocale(LC_NUMERIC, nullptr);
    setlocale(LC_NUMERIC, "pt_BR.UTF-8");
    // A shared_ptr runs its deleter even when the pointer it holds is null, so the locale is put
    // back when the test ends, including when an ASSERT returns early.
    const std::shared_ptr<void> restore(nullptr, [&](void*) { setlocale(LC_NUMERIC, numeric.c_str()); });
    for (const Row& r : rows)
        cn().ExecuteNonQuery("insert into x (d, dd, n, f, memo) values (?, ?, ?, ?, 'm')",
                             {QDateTime::fromString(r.stamp, Qt::ISODateWithMs),
                              QDateTime::fromString(r.day, Qt::ISODate), Value::Decimal(r.amount),
                              QString(r.amount).toDouble()});
    cn().ExecuteNonQuery("insert into x (memo) values ('nulls')");
    // Without the text column the rows come in blocks; with it, field by field.
    for (const QString& cols : {QStringLiteral("d, dd, n, f"), QStringLiteral("d, dd, n, f, memo")}) {
        SCOPED_TRACE(cols.toStdString());
        // The two servers place nulls at opposite ends by default, so "nulls last" is needed for
        // the row of nulls to follow the three dated ones on both.
        db::Recordset rs = cn().Execute("select " + cols + " from x order by d nulls last");
        for (const Row& r : rows) {
            ASSERT_FALSE(rs.Eof());
            EXPECT_EQ(rs["d"].ToDateTime(), QDateTime::fromString(r.stamp, Qt::ISODateWithMs));
            EXPECT_EQ(rs["dd"].ToDateTime(), QDateTime::fromString(r.day, Qt::ISODate));
            EXPECT_TRUE(rs["d"].IsDate());
            // PostgreSQL gives the number back as a decimal with its four places, "-0.0100"
            // included. SQLite stores a number in such a column and the trailing zeros are gone,
            // so there the value is compared as a double.
            if (IsPg()) {
                EXPECT_EQ(rs["n"].kind(), Value::Kind::Decimal);
                EXPECT_EQ(rs["n"].ToString(), r.amount);
            }
            EXPECT_DOUBLE_EQ(rs["n"].ToDouble(), QString(r.amount).toDouble());
            EXPECT_DOUBLE_EQ(rs["f"].ToDouble(), QString(r.amount).toDouble());
            rs.MoveNext();
        }
        ASSERT_FALSE(rs.Eof());
        EXPECT_TRUE(rs["d"].IsNull());
        EXPECT_TRUE(rs["dd"].IsNull());
        EXPECT_TRUE(rs["n"].IsNull());
        EXPECT_TRUE(rs["f"].IsNull());
    }
}

// Rows that repeat many of the previous row's values, blocks of the cursor apart: every
// value comes back as written, a null next to an empty text stays what it is, a date
// column of many days reads right, and a row the caller kept is left as it was.
TEST_P(DbBackend, ValuesRepeatedFromRowToRowReadExactlyInEveryCursor) {
    cn().ExecuteNonQuery("create table r (id integer, name varchar(20), amount numeric(12,2), day date, note varchar(10))");
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
    QList<QList<Value>> rows;
    for (int i = 0; i < 4500; ++i) {
        // Runs of equal names, a null beside an empty text, amounts and days that repeat
        // a while and then change (over a hundred days, so that days seen long ago return).
        const Value name = i % 7 == 3 ? Value::Null() : i % 7 == 4 ? Value(QString()) : Value(QString("n%1").arg(i / 5));
        // Row 7, for example, has name "n1" (7 / 5), amount 2.50 (7 / 3 % 4 is 2), the fourth of
        // January (7 / 2 is 3 days on) and a null note. The 130 days change every second row, so
        // each returns after 260 rows.
        rows.append({i, name, Value::Decimal(QString::number(i / 3 % 4) + ".50"), start.addDays(i / 2 % 130),
                     i % 2 ? Value::Null() : Value(QStringLiteral("x"))});
    }
    const QStringList columns{"id", "name", "amount", "day", "note"};
    cn().WriteRows("r", columns, rows);
    const auto expected = [&](int i, const QString& column) { return rows[i][columns.indexOf(column)]; };
    for (const CursorKind cursor : {CursorKind::Forward, CursorKind::Static}) {
        SCOPED_TRACE(cursor == CursorKind::Forward ? "forward" : "static");
        db::Recordset rs = cn().Execute("select id, name, amount, day, note from r order by id", {}, cursor);
        QList<Value> kept;
        int i = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++i) {
            // Stops the test if the cursor gives more rows than were written, before expected()
            // would index past the end of the list.
            ASSERT_LT(i, rows.size());
            if (i > 0) {
                // The copy taken of the row before still holds that row.
                ASSERT_EQ(kept[0].ToInt64(), i - 1);
                EXPECT_EQ(kept[3].ToDateTime(), expected(i - 1, "day").ToDateTime());
            }
            EXPECT_EQ(rs["id"].ToInt64(), i);
            const Value name = expected(i, "name");
            if (name.IsNull()) EXPECT_TRUE(rs["name"].IsNull()) << i;
            else EXPECT_EQ(rs["name"], name) << i;
            EXPECT_DOUBLE_EQ(rs["amount"].ToDouble(), expected(i, "amount").ToDouble()) << i;
            EXPECT_EQ(rs["day"].ToDateTime(), expected(i, "day").ToDateTime()) << i;
            EXPECT_EQ(rs["note"].IsNull(), i % 2 == 1) << i;
            // Every third row is copied from the recordset itself, and the check at the start of
            // the next pass tells whether moving on has altered that copy. For the other rows the
            // list is built from expected values, which keeps the check valid without a copy.
            if (i % 3 == 0) kept = rs.Row();
            else kept = QList<Value>{i, {}, {}, expected(i, "day")};
        }
        EXPECT_EQ(i, rows.size());
    }
}

TEST_P(DbBackend, ParametersOfAnyKindMeetColumnsOfAnyType) {
    // Statements run again and again: the same text comes back with values of other kinds.
    const QString insert = "insert into t (id, name, amount, day, note) values (?, ?, ?, ?, ?)";
    const QDateTime day(QDate(2022, 5, 6), QTime(7, 8, 9));
    const QList<QList<Value>> rows = {
        {1, "um", Value::Decimal("-1.50"), day, "a"},
        {QString("2"), 22, QString("-2.25"), day.toString("yyyy-MM-dd hh:mm:ss"), Value::Null()},
        {Value::Null(), Value::Null(), Value::Null(), Value::Null(), Value()},
        {4, "quatro", 4.75, day, true},
    };
    for (const auto& row : rows) EXPECT_EQ(cn().ExecuteNonQuery(insert, row), 1);
    // Row 2 was inserted with its id as text. The column turns it into an integer, so looking for
    // the text "2" and for the number 2 must both find it.
    EXPECT_EQ(cn().Execute("select count(*) from t where id = ?", {QString("2")})[0].ToInt64(), 1);
    EXPECT_EQ(cn().Execute("select count(*) from t where id = ?", {2})[0].ToInt64(), 1);
    EXPECT_EQ(cn().Execute("select name from t where id = ?", {2})[0].ToString(), "22");
    EXPECT_EQ(cn().Execute("select amount from t where id = ?", {2})[0].ToDouble(), -2.25);
    EXPECT_EQ(cn().Execute("select day from t where id = ?", {2})[0].ToDateTime(), day);
    EXPECT_EQ(cn().Execute("select amount from t where id = ?", {4})[0].ToDouble(), 4.75);
    EXPECT_EQ(cn().Execute("select count(*) from t where id is null and name is null")[0].ToInt64(), 1);
    EXPECT_EQ(cn().ExecuteNonQuery("update t set amount = ? where id = ?", {Value::Decimal("9.99"), 1}), 1);
    EXPECT_EQ(cn().ExecuteNonQuery("update t set amount = ? where id = ?", {Value::Decimal("8.88"), 4}), 1);
    EXPECT_EQ(cn().Execute("select sum(amount) from t where id in (1, 4)")[0].ToDouble(), 18.87);

    // A failing run does not spoil the next ones, inside a transaction or outside.
    cn().ExecuteNonQuery("create unique index t_id on t (id)");
    cn().BeginTrans();
    EXPECT_EQ(cn().ExecuteNonQuery(insert, {5, "cinco", Value::Decimal("5"), day, "b"}), 1);
    EXPECT_THROW(cn().ExecuteNonQuery(insert, {5, "de novo", Value::Decimal("1"), day, "c"}), db::Error);
    cn().RollbackTrans();
    EXPECT_EQ(cn().ExecuteNonQuery(insert, {6, "seis", Value::Decimal("6"), day, "d"}), 1);
    EXPECT_EQ(cn().Execute("select count(*) from t where id >= 5")[0].ToInt64(), 1);
    // Changing the table alters what a statement prepared earlier refers to, so the same insert
    // text must still work after it.
    cn().ExecuteNonQuery("alter table t add column extra integer");
    EXPECT_EQ(cn().ExecuteNonQuery(insert, {7, "sete", Value::Decimal("7"), day, "e"}), 1);
    // Four rows from the start plus ids 6 and 7 make six; id 5 went with the rollback.
    EXPECT_EQ(cn().Execute("select count(*) from t")[0].ToInt64(), 6);
}

TEST_P(DbBackend, TextsLongerThanTheSizeTheDriverTellsComeBackWhole) {
    // An unbounded varchar is declared 255 wide by the PostgreSQL driver; text is long.
    cn().ExecuteNonQuery("create table w (id integer, u varchar, memo text)");
    // The lengths lie on both sides of 255, then jump to 1,048,576 and drop to 3, so a buffer that
    // has grown must not leave remains of a long text in a short one.
    const int lengths[] = {1, 255, 256, 1 << 20, 3};
    QStringList texts;
    for (int i = 0; i < int(std::size(lengths)); ++i) {
        // The last character takes two bytes in UTF-8, so a text cut one byte or one character
        // short fails the comparison. With length 1 it is the whole text.
        texts << QString(lengths[i] - 1, QChar('a' + i)) + QString::fromUtf8("ç");
        cn().ExecuteNonQuery("insert into w (id, u, memo) values (?, ?, ?)", {i, texts.last(), texts.last()});
    }
    struct Read { const char* sql; CursorKind cursor; };
    const Read reads[] = {{"select id, u from w order by id", CursorKind::Forward},   // in blocks
                          {"select id, u from w order by id", CursorKind::Static},
                          {"select id, memo as u from w order by id", CursorKind::Forward},
                          {"select id, u, memo from w order by id", CursorKind::Forward}};  // piece by piece
    for (const Read& r : reads) {
        SCOPED_TRACE(r.sql);
        db::Recordset rs = cn().Execute(r.sql, {}, r.cursor);
        for (const QString& text : texts) {
            ASSERT_FALSE(rs.Eof());
            EXPECT_EQ(rs["u"].ToString().size(), text.size());
            // The texts are compared inside EXPECT_TRUE, so a failure does not print a million
            // characters; the size checked before it gives the first hint.
            EXPECT_TRUE(rs["u"].ToString() == text);
            rs.MoveNext();
        }
        EXPECT_TRUE(rs.Eof());
    }
    if (IsPg()) {
        EXPECT_EQ(cn().Execute("select repeat('x', 1000)::varchar as v")["v"].ToString(), QString(1000, 'x'));
    }
}

TEST_P(DbBackend, AStatementWithFewerValuesThanMarksIsRefused) {
    cn().ExecuteNonQuery("insert into t (id, name) values (1, 'um')");
    const QList<QPair<QString, QList<Value>>> cases = {
        {"insert into t (id, name) values (?, ?)", {2}},
        {"update t set name = ? where id = ?", {"novo"}},
        {"select id from t where id = ? or name = ?", {}},
    };
    for (const auto& [sql, values] : cases) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_THROW(cn().Execute(sql, values), db::Error);
    }
    // A run with nulls in place of the lacking values would show here: the insert would add a
    // second row.
    EXPECT_EQ(cn().Execute("select count(*) from t")[0].ToInt64(), 1);
    EXPECT_EQ(cn().Execute("select name from t")[0].ToString(), "um");
}

// ---- Bulk writes ----------------------------------------------------------------------

TEST_P(DbBackend, WriteRowsWritesManyRowsExactly) {
    const QString awkward = QString::fromUtf8("tab\there\nline\\back 'q' \"dq\" ção \r end");
    const QDateTime day(QDate(2023, 1, 2), QTime(3, 4, 5, 600));
    QList<QList<Value>> rows;
    // The notes alternate between Null and an unset value, and both must be stored as NULL, so the
    // count of null notes equals the number of rows.
    for (int i = 1; i <= 2500; ++i)
        rows.append({i, i == 7 ? Value(awkward) : Value(QString("nome %1").arg(i)),
                     Value::Decimal(QString::number(i) + ".25"), day.addSecs(i), i % 2 ? Value::Null() : Value()});
    EXPECT_EQ(cn().WriteRows("t", {"id", "name", "amount", "day", "note"}, rows), 2500);
    EXPECT_EQ(cn().Execute("select count(*) from t where note is null")[0].ToInt64(), 2500);
    db::Recordset r = cn().Execute("select name, amount, day from t where id = 7");
    EXPECT_EQ(r["name"].ToString(), awkward);
    EXPECT_DOUBLE_EQ(r["amount"].ToDouble(), 7.25);
    // Each row's stamp lies as many seconds after the base as its id: row 7 has 03:04:12.600, with
    // the milliseconds kept by the bulk write.
    EXPECT_EQ(r["day"].ToDateTime(), day.addSecs(7));
    EXPECT_EQ(cn().Execute("select sum(id) from t")[0].ToInt64(), 2500LL * 2501 / 2);

    // Inside the caller's transaction the rows go with it.
    cn().BeginTrans();
    EXPECT_EQ(cn().WriteRows("t", {"id"}, QList<QList<Value>>{{9001}, {9002}}), 2);
    cn().RollbackTrans();
    EXPECT_EQ(cn().Execute("select count(*) from t where id > 9000")[0].ToInt64(), 0);
}

TEST_P(DbBackend, WriteRowsKeepsEveryTextAndValueExactly) {
    // Texts that a literal, an array or a copy line could take apart, beside the empty
    // text and Null; more rows than one batch holds.
    const QList<Value> texts{
        Value(QString()), Value::Null(), Value("NULL"), Value("null"), Value("\""), Value("\\"), Value("\\\""),
        Value("{a,b}"), Value("}"), Value(","), Value("  spaced  "), Value(" "), Value("a\tb\nc\rd"),
        Value("it's"), Value("(1,2)"), Value(QString::fromUtf8("Ação 😀 ß € ½")), Value("\\N"), Value("x\\\\y\"\"z")};
    QList<QList<Value>> rows;
    // The texts repeat every 18 rows, so row 0 has the empty text, row 1 Null, and row 18 the
    // empty text again. Milliseconds run from 0 to 999, and the note is left unset in every third
    // row.
    for (int i = 0; i < 12000; ++i)
        rows.append({i, texts[i % texts.size()], Value::Decimal(i % 2 ? "-0.01" : "9876543.21"),
                     QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, i % 1000)), i % 3 ? Value("S") : Value()});
    EXPECT_EQ(cn().WriteRows("t", {"ID", "name", "amount", "day", "note"}, rows), rows.size());
    int seen = 0;
    for (db::Recordset rs = cn().Execute("select id, name, amount, day, note from t order by id"); !rs.Eof();
         rs.MoveNext(), ++seen) {
        const QList<Value>& row = rows[seen];
        SCOPED_TRACE(seen);
        ASSERT_EQ(rs["id"].ToInt64(), seen);
        const Value& text = row[1];
        if (text.IsNull()) EXPECT_TRUE(rs["name"].IsNull());
        else EXPECT_EQ(rs["name"].ToString(), text.ToString());
        // Catches an empty text that came back as null, which comparing the texts can miss, as Qt
        // counts a null QString and an empty one as equal.
        EXPECT_FALSE(!text.IsNull() && rs["name"].IsNull());
        if (IsPg()) EXPECT_EQ(rs["amount"].ToString(), row[2].ToString());
        else EXPECT_DOUBLE_EQ(rs["amount"].ToDouble(), row[2].ToDouble());
        EXPECT_EQ(rs["day"].ToDateTime(), row[3].ToDateTime());
        EXPECT_EQ(rs["note"].IsNull(), row[4].IsEmpty());
        // Stops at the first bad row, since one shift in the data would otherwise report thousands
        // of failures.
        if (HasFailure()) break;
    }
    EXPECT_EQ(seen, rows.size());
    if (!IsPg()) return;

    // The other kinds of value, names that need quotes or fold to lower case, and a table
    // with an array column (which takes the other form of INSERT).
    cn().ExecuteNonQuery("create table \"Outra Tabela\" (\"Código\" bigint, real_v double precision, ok boolean, "
                         "d date, ts timestamptz, Mixed text, fixed char(4))");
    const QDateTime midnight(QDate(1999, 12, 31), QTime(0, 0));
    const QDateTime stamp(QDate(2001, 7, 8), QTime(9, 10, 11, 12));
    QList<QList<Value>> others{
        {Value(qint64(-9223372036854775807LL - 1)), Value(0.1), Value(true), midnight, stamp, Value("A\""), Value("ab")},
        {Value(qint64(9223372036854775807LL)), Value(-1.5e300), Value(false), Value::Null(), Value::Null(), Value(),
         Value("abcd")},
        {Value(0), Value(0.5), Value::Null(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)), stamp, Value("b"), Value("")}};
    // These rows give a value for the first column alone, and the columns left out must become
    // NULL; the count of null "fixed" values at the end expects 150 of them.
    for (int i = 1; i <= 150; ++i) others.append(QList<Value>{i});
    EXPECT_EQ(cn().WriteRows("Outra Tabela", {"Código", "REAL_V", "ok", "d", "ts", "Mixed", "fixed"}, others),
              others.size());
    // Leaves the 150 filler rows out, so the three full rows remain, ordered as smallest integer,
    // zero and largest integer, which is not the order they were written in.
    db::Recordset o = cn().Execute("select * from \"Outra Tabela\" where \"Código\" not between 1 and 150 "
                                   "order by \"Código\"");
    ASSERT_FALSE(o.Eof());
    EXPECT_EQ(o[0].ToInt64(), -9223372036854775807LL - 1);
    EXPECT_EQ(o[1].ToDouble(), 0.1);
    EXPECT_TRUE(o[2].ToBool());
    EXPECT_EQ(o[3].ToDateTime(), midnight);
    EXPECT_EQ(o[4].ToDateTime(), stamp);
    EXPECT_EQ(o[5].ToString(), "A\"");
    EXPECT_EQ(o[6].ToString(), "ab  ");  // a fixed-width text is padded, never cut
    o.MoveNext();
    EXPECT_EQ(o[0].ToInt64(), 0);
    EXPECT_EQ(o[1].ToDouble(), 0.5);
    EXPECT_TRUE(o[2].IsNull());
    EXPECT_EQ(o[6].ToString(), "    ");
    o.MoveNext();
    EXPECT_EQ(o[1].ToDouble(), -1.5e300);
    EXPECT_FALSE(o[2].ToBool());
    EXPECT_TRUE(o[3].IsNull() && o[4].IsNull() && o[5].IsNull());
    EXPECT_EQ(o[6].ToString(), "abcd");
    EXPECT_EQ(cn().Execute("select count(*) from \"Outra Tabela\" where fixed is null")[0].ToInt64(), 150);

    cn().ExecuteNonQuery("create table lists (id integer, tags text[])");
    QList<QList<Value>> lists;
    // The value is the text form of an array with two items. PostgreSQL counts items from 1, so
    // tags[2] is 'b c', and the even rows out of 300 have it: 150.
    for (int i = 0; i < 300; ++i) lists.append({i, i % 2 ? Value::Null() : Value("{a,\"b c\"}")});
    EXPECT_EQ(cn().WriteRows("lists", {"id", "tags"}, lists), lists.size());
    EXPECT_EQ(cn().Execute("select count(*) from lists where tags[2] = 'b c'")[0].ToInt64(), 150);
}

TEST_P(DbBackend, WriteRowsRefusingARowWritesNothingAndNamesTheRow) {
    cn().ExecuteNonQuery("create table r (id integer not null, name varchar(20))");
    struct Case { int rows; int refused; bool inTransaction; };
    // The first case fails early in a small write outside a transaction, the second deep in a
    // large write inside one, so that rows already sent before the refused one have to be undone
    // as well.
    for (const Case& c : {Case{5, 2, false}, Case{2500, 1700, true}}) {
        SCOPED_TRACE(c.rows);
        QList<QList<Value>> rows;
        for (int i = 0; i < c.rows; ++i) rows.append({i == c.refused ? Value::Null() : Value(i), "n"});
        if (c.inTransaction) {
            cn().BeginTrans();
            // The caller's own rows have negative ids, so the count over ids from 0 up sees just
            // what WriteRows might have left behind.
            cn().ExecuteNonQuery("insert into r (id, name) values (?, ?)", {-1, "before"});
        }
        try {
            cn().WriteRows("r", {"id", "name"}, rows);
            ADD_FAILURE() << "the refused row was written";
        } catch (const db::RowError& e) {
            // Row() counts from 0 within the list passed in, also when the refused row lies far
            // into a large write: 1700 is its index in the list.
            EXPECT_EQ(e.Row(), c.refused);
            EXPECT_FALSE(e.Text().isEmpty());
        }
        // Nothing of the call is written; the caller's transaction goes on.
        if (c.inTransaction) {
            EXPECT_EQ(cn().ExecuteNonQuery("insert into r (id, name) values (?, ?)", {-2, "after"}), 1);
            cn().CommitTrans();
        }
        EXPECT_EQ(cn().Execute("select count(*) from r where id >= 0")[0].ToInt64(), 0);
    }
    // Rows -1 and -2, written by the caller before and after the failed call, are what remains of
    // both cases.
    EXPECT_EQ(cn().Execute("select count(*) from r")[0].ToInt64(), 2);
}
