#include "CnvConfig.h"
#include "CnvState.h"
#include "Recorder.h"
#include "ResultFiles.h"
#include "Scramble.h"
#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace cnv;

namespace {

class CnvConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCnvState();
        ResetCnvConnection();
        CurrentRoutine = "Principal";
    }
    void TearDown() override { ResetCnvConnection(); }
    void Ini(const QByteArray& text) { home.Write("mervan.ini", text); }
    // The line of err_exp.txt, without its CR LF.
    QString ErrLine() const {
        const QByteArray b = home.Read("err_exp.txt");
        EXPECT_TRUE(b.endsWith("\r\n"));
        return QString::fromLatin1(b.left(b.size() - 2));
    }
    QString Latin1(const QString& s) const { return QString::fromLatin1(s.toLatin1()); }
    testsupport::TempAppFolder home;
};

} // namespace

TEST_F(CnvConfigTest, ReadConfigValueFindsKeysAsTheSuiteWritesThem) {
    Ini("\r\n  server =  dbhost \r\nTIPOSERVER = sql2005\r\nDATABASE = a=b\r\nSERVER = second\r\n[sec]\r\n");
    EXPECT_EQ(ReadConfigValue("SERVER"), "dbhost");
    EXPECT_EQ(ReadConfigValue("TIPOSERVER"), "sql2005");
    EXPECT_EQ(ReadConfigValue("DATABASE"), "a=b");
    EXPECT_EQ(DbKindOf(ReadConfigValue("TIPOSERVER")), DbKind::PostgreSql);  // compared exactly
    Ini("\xEF\xBB\xBFSERVER = bom\r\n");  // an editor's UTF-8 mark is no part of the first key
    EXPECT_EQ(ReadConfigValue("SERVER"), "bom");
    Ini("SERVER =\r\n");
    EXPECT_EQ(ReadConfigValue("SERVER"), "");
    QFile::remove(home.File("mervan.ini"));
    EXPECT_EQ(ReadConfigValue("SERVER"), "");
}

TEST_F(CnvConfigTest, ReadFailuresEndTheRun) {
    struct Case { QByteArray content; const char* key; } cases[] = {
        {"", "SERVER"},                         // zero-length file
        {"[mervan]\r\nSERVER = x\r\n", "SERVER"},  // a line without "=" before the key
    };
    for (const Case& c : cases) {
        Ini(c.content);
        EXPECT_THROW(ReadConfigValue(c.key), ExportEnded);
        EXPECT_TRUE(ErrLine().startsWith(Latin1("Erro na exportação. Rotina:Principal . Erro na leitura do mervan.ini. Erro: ")))
            << ErrLine().toStdString();
    }
    Ini("SERVER = x\r\n[after]\r\n");
    EXPECT_EQ(ReadConfigValue("SERVER"), "x");  // never read past the key
}

TEST_F(CnvConfigTest, ConnectionTextsByKindNeverShowThePassword) {
    struct Case { DbKind kind; const char* string; const char* display; } cases[] = {
        {DbKind::PostgreSql,
         "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=db;SERVER=srv;PORT=5432;UID=usr;PWD=secret",
         "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=db;SERVER=srv;PORT=5432"},
        {DbKind::Oracle, "Provider=MSDAORA;Data Source=ali;User ID=usr;Password=secret",
         "Provider=MSDAORA;Data Source=ali"},
        {DbKind::SqlServer2005, "Driver={SQL Native Client}; Server=srv; database=db; Uid=usr; Pwd=secret",
         "Driver={SQL Native Client}; Server=srv; database=db"},
        {DbKind::SqlServer2008, "Provider=sqloledb;Data Source=srv;Initial Catalog=db;User ID=usr;Password=secret;",
         "Provider=sqloledb;Data Source=srv;Initial Catalog=db"},
        {DbKind::SqlServer, "Driver={SQL Server}; Server=srv;database=db;Uid=usr;Pwd=secret",
         "Driver={SQL Server}; Server=srv;database=db"},
        {DbKind::Access,
         "driver={Microsoft Access Driver (*.mdb)}; DBQ=\\opt\\mervan\\mervan.mdb; uid=Admin;Pwd=secret;",
         "driver={Microsoft Access Driver (*.mdb)}; DBQ=\\opt\\mervan\\mervan.mdb; uid=Admin;Pwd=******;"},
    };
    for (const Case& c : cases) {
        const ConnectionTexts t = MakeConnectionTexts(c.kind, "srv", "db", "usr", "secret", "ali", "/opt/mervan");
        EXPECT_EQ(t.connectionString, QString::fromLatin1(c.string));
        EXPECT_EQ(t.displayText, QString::fromLatin1(c.display));
    }
    // A ";" in a value cannot add attributes.
    const ConnectionTexts t = MakeConnectionTexts(DbKind::PostgreSql, "srv", "db", "u", "a;DATABASE=x", "", "");
    EXPECT_TRUE(t.connectionString.endsWith("PWD={a;DATABASE=x}"));
    const ConnectionTexts a = MakeConnectionTexts(DbKind::Access, "", "", "", "p", "", "/opt/a;b");
    EXPECT_EQ(db::TranslateConnectionString(a.connectionString).file, "/opt/a;b/mervan.mdb");
}

TEST_F(CnvConfigTest, ConnectsWithTheUnscrambledUserAndPassword) {
    db::Recorder rec;
    Ini(("SERVER = dbhost\r\nUSER = " + EncodeText("joao") + "\r\nPASS = " + EncodeText("s3nha") + "\r\n").toLatin1());
    EXPECT_TRUE(ConnectWithRetries());
    ASSERT_EQ(rec.Opened().size(), 1);
    EXPECT_EQ(rec.Opened()[0],
              "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=mervan;SERVER=dbhost;PORT=5432;UID=joao;PWD=s3nha");
    EXPECT_EQ(CnvDatabaseName(), "mervan");
    EXPECT_EQ(CnvConnection().CommandTimeout(), 120);

    rec.Clear();
    Ini("SERVER = dbhost\r\nDATABASE = outra\r\n");
    EXPECT_TRUE(ConnectWithRetries());
    EXPECT_EQ(rec.Opened()[0],
              "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=outra;SERVER=dbhost;PORT=5432;UID=mervan;PWD=pirnek");
}

TEST_F(CnvConfigTest, ConnectionFailuresEndTheRunWithTheirMessage) {
    const QString tail = Latin1(
        "VERIFIQUE: Se o BANCO DE DADOS configurado no mervan.ini está rodando no computador: dbhost. Se não estiver acione o mesmo.");
    const QString display = "Provider=MSDASQL.1;DRIVER={PostgreSQL};DATABASE=mervan;SERVER=dbhost;PORT=5432";
    {
        db::Recorder rec;
        rec.FailOpen("dbhost", db::Error(101, "Could not connect to the server"));
        Ini("SERVER = dbhost\r\nPASS = " + EncodeText("segredo").toLatin1() + "\r\n");
        EXPECT_THROW(ConnectWithRetries(), ExportEnded);
        EXPECT_EQ(ErrLine(), Latin1("Erro na exportação. Rotina:Principal . Erro na conexão com o banco de dados. ") + tail +
                                 " ( ConectionString = " + display + ").");
        EXPECT_FALSE(ErrLine().contains("segredo"));
    }
    {
        db::Recorder rec;
        rec.FailOpen("dbhost", db::Error(210, "password authentication failed"));
        EXPECT_THROW(ConnectWithRetries(), ExportEnded);
        EXPECT_EQ(ErrLine(), Latin1("Erro na exportação. Rotina:Principal . Erro:210-password authentication failed. ") +
                                 tail + "  ( ConectionString = " + display + ").");
    }
    Ini("TIPOSERVER = ACCESS\r\n");
    EXPECT_THROW(ConnectWithRetries(), ExportEnded);
    EXPECT_EQ(ErrLine(), Latin1("Erro na exportação. Rotina:Principal . Servidor não definido no arquivo mervan.ini"));
    Ini("SERVER = x\r\nTIPOSERVER = ACCESS\r\n");
    EXPECT_THROW(ConnectWithRetries(), ExportEnded);
    EXPECT_EQ(ErrLine(), Latin1("Erro na exportação. Rotina:Principal . Erro: Verifique se o arquivo mervan.mdb esta no diretório: ") +
                             QString(home.Path()).replace('/', '\\'));
}
