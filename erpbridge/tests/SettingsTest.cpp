// The two settings files, the connections they give and the start-up's failure lines.
#include "BridgeDb.h"
#include "BridgeSettings.h"
#include "ErpMovement.h"
#include "Recorder.h"

#include <QDir>
#include <QRegularExpression>

#include <QFileInfo>

using namespace bridgetest;

namespace {

// The start-up lines of a run in a program folder of the test's own, connections recorded.
class StartTest : public ::testing::Test {
protected:
    StartTest() {
        // The conversion log doesn't create its folder, so without this directory the run couldn't
        // open its log.
        QDir(home.Path()).mkdir("LOG");
        WriteSettings();
    }
    // Also called again between cases, to restore files that a case removed or replaced.
    void WriteSettings() {
        home.Write("mervan.ini", "SERVER = srv01\r\nTIPOSERVER = SQL2005\r\n");
        home.Write("Cnn_ConversorMervanBramo.ini",
                   "Protocol=mssql\r\nHostName=erp01\r\nPort=1433\r\nDataBase=bramo\r\nUser=sa\r\nPassword=s3gr;edo\r\n");
    }
    // Returns the log lines after the first "Transp" line. With the default argument that is the
    // last parameter line; an ArqTxt value would add one after it. If no such line exists, indexOf
    // gives -1 and the whole log is returned.
    QStringList Run(const QString& arg = "1;;;TODOS;;;;1;0") {
        platform::NoProgress none;
        bridge::RunBridge({arg}, none);
        // The file name follows the fixed clock's day. Runs in one test append to the same file,
        // so later results also hold the lines of earlier runs.
        QFile f(bridge::ConversionLog::PathFor(kRunNow.date()));
        f.open(QIODevice::ReadOnly);
        const QStringList lines = EventLines(f.readAll());
        // The parameter lines are told elsewhere.
        return lines.mid(lines.indexOf(QRegularExpression("^Transp = .*")) + 1);
    }
    testsupport::TempAppFolder home;
    testsupport::RegionalScope regional;
    testsupport::ClockScope clock{kRunNow};
};

} // namespace

TEST(BridgeSettings, DatabaseKindGivesTheLocalProtocol) {
    testsupport::TempAppFolder home;
    // Kinds that aren't in the SQL Server list, and a missing kind, fall back to PostgreSQL. A
    // missing SERVER gives an empty host and lines that aren't settings are passed over; neither
    // is a failure.
    struct Case {
        const char* ini;
        const char* protocol;
        const char* server;
    } cases[] = {
        {"TIPOSERVER = sql2005\r\nSERVER = a\r\n", "mssql", "a"},
        {"TIPOSERVER = SQL2\r\nSERVER = a\r\n", "mssql", "a"},  // a part of the list's text
        {"TIPOSERVER = ORACLE\r\n", "postgresql-7.4", ""},
        {"TIPOSERVER = ACCESS\r\n", "postgresql-7.4", ""},
        {"SERVER = b\r\n", "postgresql-7.4", "b"},
        {"tiposerver=SQL\r\nserver= c \r\n", "mssql", " c "},  // no blanks: the second lookup, as it stands
        {"junk line\r\nTIPOSERVER = SQL\r\n", "mssql", ""},
    };
    for (const Case& c : cases) {
        home.Write("mervan.ini", c.ini);
        const bridge::SettingsResult r = bridge::ReadLocalSettings();
        ASSERT_TRUE(r.settings) << c.ini;
        EXPECT_EQ(r.settings->protocolName, c.protocol) << c.ini;
        EXPECT_EQ(r.settings->host, c.server) << c.ini;
        // The file has no entry for the database or the password, so these are built-in values.
        EXPECT_EQ(r.settings->database, "mervan");
        EXPECT_EQ(r.settings->password, "pirnek");
    }
}

TEST(BridgeSettings, ErpFileReadAndNeverRewritten) {
    testsupport::TempAppFolder home;
    // Covers a line that is no setting, a key given twice in different case, an empty port and
    // blanks around a value. The blanks must survive, because they may be part of a password.
    const QByteArray text = "x\nprotocol=postgresql-8\nPROTOCOL=mssql\nHostName=h\nPort=\nDataBase=d\nUser=u\nPassword= p \n";
    home.Write("Cnn_ConversorMervanBramo.ini", text);
    const bridge::SettingsResult r = bridge::ReadErpSettings();
    ASSERT_TRUE(r.settings);
    EXPECT_EQ(r.settings->protocolName, "postgresql-8");  // the first matching line
    // The port is read with a "0" put in front, so an empty one becomes "0" and 1433 is unchanged.
    // The same rule explains the '0abc' in the failure text further down.
    EXPECT_EQ(r.settings->port, 0);
    EXPECT_EQ(r.settings->password, " p ");
    // This text goes to the log, so it leaves out the password.
    EXPECT_EQ(bridge::ErpDescription(*r.settings), "Protocolo:postgresql-8,Hostname:h,Port:0,Database:d,User:u");
    EXPECT_EQ(home.Read("Cnn_ConversorMervanBramo.ini"), text);

    home.Write("Cnn_ConversorMervanBramo.ini", "Port=abc\r\n");
    EXPECT_EQ(bridge::ReadErpSettings().failure,
              "Erro na leitura do arquivo " + home.File("Cnn_ConversorMervanBramo.ini") +
                  " '0abc' não é um valor inteiro válido.");
    // A missing file has its own message, different from that of a file with a bad value.
    QFile::remove(home.File("Cnn_ConversorMervanBramo.ini"));
    EXPECT_EQ(bridge::ReadErpSettings().failure,
              "Arquivo não encontrado. " + home.File("Cnn_ConversorMervanBramo.ini") + ".");
}

TEST_F(StartTest, SqlServerConnectionsAndStatements) {
    db::Recorder rec;
    // Answers are chosen by how the statement begins; what matches none is taken as a change to
    // one row.
    rec.SetDefault([](const db::RecordedStatement& s) {
        if (s.sql.startsWith("SELECT count(*)")) return db::Result::Rows({"n"}, {{1}});
        if (s.sql.startsWith("SELECT * FROM averbacao")) {
            QStringList cols;
            QList<platform::Value> row;
            for (int i = 0; i < bridge::kColCount; ++i) {
                // Every column starts as "1", which passes as text and as a number. The date and
                // time columns are then replaced, since "1" converts to neither.
                cols << bridge::ColName(bridge::Col(i));
                row << platform::Value("1");
            }
            row[int(bridge::Col::DataChancela)] = "10/03/24";
            row[int(bridge::Col::HoraChancela)] = "08:30";
            row[int(bridge::Col::Status)] = "N";
            row[int(bridge::Col::DataEmissao)] = platform::Value(QDate(2024, 3, 10));
            return db::Result::Rows(cols, {row});
        }
        if (s.sql.startsWith("SELECT sg_")) return db::Result::Rows({"a", "b", "c", "d"}, {{"F", "33164021000100", "", "CX"}});
        if (s.sql.startsWith("SELECT cdi_"))
            return db::Result::Rows({"cdi_cd_clidivisao", "cdi_cd_cliente"}, {{"000", "33164021000100"}});
        // The count must be 1: the run checks it after the local mark, and 0 would count as a
        // failed mark.
        return db::Result::Affected(1);
    });
    const QStringList log = Run();
    // The local database is opened twice and the ERP once. A port of 0 is left out, any other
    // follows the server after a comma. The ERP password is put in braces because it holds a ";",
    // which would otherwise end the entry.
    EXPECT_EQ(rec.Opened(), (QStringList{"DRIVER={SQL Server};SERVER=srv01;DATABASE=mervan;UID=mervan;PWD=pirnek",
                                         "DRIVER={SQL Server};SERVER=srv01;DATABASE=mervan;UID=mervan;PWD=pirnek",
                                         "DRIVER={SQL Server};SERVER=erp01,1433;DATABASE=bramo;UID=sa;PWD={s3gr;edo}"}));
    // The built-in database password it connects with is named once, never its value.
    EXPECT_EQ(log.mid(0, 3),
              (QStringList{"Aviso: DBPASSWORD usa o valor padrão de fábrica; defina outro em instalacao.ini.",
                           "Conexão com Mervan: TipoServer:SQL2005,Protocolo:mssql,Hostname:srv01,Port:0,"
                           "Database:mervan,User:mervan.",
                           "Conexão com ERP: Protocolo:mssql,Hostname:erp01,Port:1433,Database:bramo,User:sa."}));
    EXPECT_FALSE(log.join('\n').contains("pirnek"));
    const QStringList sql = rec.Sql();
    const QString mark = "UPDATE averbacao SET av_status = ?, av_data_ult_atz = getdate() WHERE av_serie = ? AND "
                         "av_numero = ? AND av_cgc = ? AND av_cxpostal = ? AND av_filial = ? AND av_data_emissao = ?";
    // The pair: ERP insert, local mark, ERP commit, local commit.
    const int insert = sql.indexOf(bridge::ErpInsertSql());
    // The slice below starts one statement earlier, so the insert must be found and can't be the
    // first statement.
    ASSERT_GE(insert, 1) << sql.join('\n').toStdString();
    // The ERP transaction is still open while the local mark runs, so a failed mark can undo the
    // insert. Both commits come last, the ERP's first.
    EXPECT_EQ(sql.mid(insert - 1, 6),
              (QStringList{"BEGIN TRANSACTION", bridge::ErpInsertSql(), "BEGIN TRANSACTION", mark, "COMMIT", "COMMIT"}));
    EXPECT_TRUE(log.contains("1 documento(s) exportado(s) com SUCESSO.")) << log.join('\n').toStdString();
}

TEST_F(StartTest, FailuresAtStartEndTheRunWithTheirLines) {
    db::Recorder rec;
    // Each case breaks one thing: a file, either connection, or the protocol. A protocol that
    // isn't supported is reported in the same form as a refused connection.
    struct Case {
        std::function<void()> arrange;
        QString last;
    } cases[] = {
        {[&] { QFile::remove(home.File("mervan.ini")); },
         "Arquivo não encontrado. " + home.File("mervan.ini") + "."},
        {[&] { rec.FailOpen("srv01", db::Error(18456, "Login failed")); },
         "Erro na tentativa de conexão com o Mervan: TipoServer:SQL2005,Protocolo:mssql,Hostname:srv01,Port:0,"
         "Database:mervan,User:mervan,Psw:********. Login failed."},
        {[&] { rec.FailOpen("erp01", db::Error(18456, "Login failed")); },
         "Erro na tentativa de conexão com o ERP: Protocolo:mssql,Hostname:erp01,Port:1433,Database:bramo,User:sa,"
         "Psw:********. Login failed."},
        {[&] { home.Write("Cnn_ConversorMervanBramo.ini", "Protocol=oracle-9i\r\nHostName=o\r\nPassword=x\r\n"); },
         "Erro na tentativa de conexão com o ERP: Protocolo:oracle-9i,Hostname:o,Port:0,Database:,User:,"
         "Psw:********. Protocolo oracle-9i não suportado."},
    };
    for (Case& c : cases) {
        // The previous case may have deleted or overwritten a file, and this case must fail only
        // for its own reason.
        WriteSettings();
        c.arrange();
        const QStringList log = Run();
        ASSERT_FALSE(log.isEmpty());
        // Only the last line is compared, because the file also holds the runs of the earlier
        // cases.
        EXPECT_EQ(log.last(), c.last);
        // No statement may touch the documents when the start fails.
        EXPECT_TRUE(rec.Sql().filter("averbacao").isEmpty());
        // The last two parts of the path, the folder and the file name, are what Read needs
        // relative to the test's folder.
        EXPECT_FALSE(QString::fromLatin1(home.Read(bridge::ConversionLog::PathFor(kRunNow.date()).section('/', -2)))
                         .contains("s3gr"));
        // The third case needs srv01 to open again, so the refusal set by the second can't stay.
        rec.Clear();
    }
}
