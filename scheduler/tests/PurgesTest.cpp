// The clean-ups and the connection-warning gate: on PostgreSQL and the SQLite file with
// dates on both sides of each limit, the statement texts as every kind runs them, the
// error paths with their log, bulletin and box texts.
#include "AdminBulletin.h"
#include "AverbacaoRows.h"
#include "ConnectionChecks.h"
#include "Cp1252.h"
#include "InstalledDb.h"
#include "PagedLog.h"
#include "Purges.h"
#include "Recorder.h"
#include "SchedulerFixture.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

namespace {

using Kind = dbtest::InstalledDb::Kind;

// Runs the clean-up routines and the connection checks over a home folder whose files are given
// chosen ages, and compares what is left. SetUp makes the folders, opens both logs and notes how
// many lines the opening wrote, so that LogLines returns just what a purge added. The ages count
// back from now_, the fixture's clock, and the log names depend on it too. Derived classes add an
// installed database, where rows around each limit are really deleted, or leave the database to a
// recorder that supplies results and failures.
class PurgeFolders : public SchedulerTest {
protected:
    void SetUp() override {
        SchedulerTest::SetUp();
        for (const char* folder : {"RECEBE", "LOG", "ENVIA", "OUTBOX", "INBOX", "ApoInfos"})
            QDir(Home().Path()).mkdir(folder);
        OpenErrorLog();
        OpenProcessLog("");
        // Must follow the opening of both logs. LogLines still finds opening_ empty while these
        // counts are made, so it skips nothing and returns all the opening lines.
        opening_ = {{"LOG_OK_", LogLines("LOG_OK_").size()}, {"LOG_ER_", LogLines("LOG_ER_").size()}};
    }
    // Creates a one-byte file with the given modification time. A name that starts with a slash is
    // taken as it is, any other lies under the home folder.
    void File(const QString& name, const QDateTime& when) {
        QFile f(name.startsWith('/') ? name : Home().File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("x");
        // The byte has to be on disk before the time is set; written later, at the close, it would
        // set the modification time back to the present.
        f.flush();
        f.setFileTime(when, QFileDevice::FileModificationTime);
    }
    // The default of 23:59 puts a file as late as possible on its day. With a limit of 60 days,
    // one from day 61 is then just one minute too old.
    void DaysBack(const QString& name, int days, QTime at = QTime(23, 59)) { File(name, QDateTime(now_.date().addDays(-days), at)); }
    // Joins the sorted names into one text. Sub-folders and links are listed too, so a test also
    // sees what a purge must leave alone.
    QString Names(const QString& folder) {
        return QDir(Home().File(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name).join(' ');
    }
    // Returns the texts of the lines that start with a time, read from the log of now_'s date. A
    // line such as "14:05:09 texto" has colons at 2 and 5 and gives "texto"; other lines are
    // dropped.
    QStringList LogLines(const QString& prefix) {
        QStringList out;
        const QString name = "LOG/" + LogFileName(prefix, now_.date());
        for (const QString& l : platform::SplitLines(platform::FromCp1252(Home().Read(name))))
            if (l.size() > 9 && l[2] == ':' && l[5] == ':') out << l.mid(9).trimmed();
        return out.mid(opening_.value(prefix));  // without the lines of the logs' opening
    }
    // Number of timed lines the opening wrote, by log prefix. A prefix without an entry counts as
    // 0.
    QMap<QString, qsizetype> opening_;
    // Picks timed lines as LogLines does, but from the administrator's bulletin and without
    // skipping any.
    QStringList BulletinEvents() {
        QStringList out;
        QString text;
        platform::ReadCp1252File(AdminBulletinPath(), &text);
        for (const QString& l : platform::SplitLines(text))
            if (l.size() > 9 && l[2] == ':' && l[5] == ':') out << l.mid(9);
        return out;
    }
};

// Purges a real installed database of each kind. MainConnection, which the purges use, and Db(),
// which the tests use, are two connections to the same data.
class PurgesOnEachKind : public PurgeFolders, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        PurgeFolders::SetUp();
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        MainConnection.Open(db_->ConnectionString());
        // The tests set their options with update statements, which would change nothing in an
        // empty parametros table.
        if (Db().Execute("select count(*) from parametros").Field(0).ToInt64() == 0)
            Db().ExecuteNonQuery("insert into parametros (pa_limpeza) values ('N')");
    }
    void TearDown() override {
        // The scheduler's connection closes first, because the next line gives up the database it
        // is connected to.
        MainConnection.Close();
        db_.reset();
        PurgeFolders::TearDown();
    }
    db::Connection& Db() { return db_->Connection(); }
    // Noon by default, for rows whose distance from the limit does not hang on the time of day.
    QDateTime At(int daysBack, QTime time = QTime(12, 0)) const { return QDateTime(now_.date().addDays(-daysBack), time); }
    // Joins the first column of all rows with blanks. A statement that can return several rows
    // needs an order by to give a fixed text.
    QString Column(const QString& sql) {
        QStringList out;
        for (db::Recordset rs = Db().Execute(sql); !rs.Eof(); rs.MoveNext()) out << rs[0].ToString().trimmed();
        return out.join(' ');
    }
    void Received(const QString& name, const QDateTime& when, const QString& status = "S") {
        Db().ExecuteNonQuery("insert into recebidos (re_arquivo, re_data_recep, re_status) values (?, ?, ?)", {name, when, status});
    }
    std::unique_ptr<dbtest::InstalledDb> db_;
};

TEST_P(PurgesOnEachKind, PurgeReceivedTakesRowsAndFilesOlderThanTheirLimits) {
    // The limit is 60 days back at 00:00 and the comparison is strict: r61 goes although only a
    // minute older, r60 lies exactly on the limit and stays. Status N protects neither.
    Received("r61", At(61, QTime(23, 59)), "N");
    Received("r60", At(60, QTime(0, 0)), "N");
    Received("r59", At(59));
    DaysBack("RECEBE/velho.zip", 61);
    DaysBack("RECEBE/limite.zip", 60, QTime(0, 0));
    // Logs have a limit of their own, 150 days. The extension is matched in either case, and
    // antigo.txt stays at 400 days because it is no .prn file.
    DaysBack("LOG/LOG_OK_01_01.PRN", 151);
    DaysBack("LOG/LOG_OK_01_02.prn", 150, QTime(0, 0));
    DaysBack("LOG/antigo.txt", 400);
    testsupport::ScriptedMsgBoxes boxes;
    PurgeReceived();
    EXPECT_TRUE(boxes.Shown().isEmpty());
    EXPECT_EQ(Column("select re_arquivo from recebidos order by re_arquivo"), "r59 r60");
    EXPECT_EQ(Names("RECEBE"), "limite.zip");
    EXPECT_TRUE(QFile::exists(Home().File("LOG/LOG_OK_01_02.prn")));
    EXPECT_FALSE(QFile::exists(Home().File("LOG/LOG_OK_01_01.PRN")));
    EXPECT_TRUE(QFile::exists(Home().File("LOG/antigo.txt")));
}

TEST_P(PurgesOnEachKind, OldEndorsementsGoOnceADayFromTheFirstOfTheCutOffMonth) {
    // A period of 6 counts as 6 times 30 days. The cut-off then drops from 16 January to the first
    // of that month, so a row of 2025-01-01 00:00 stays and one of 2024-12-31 23:00 goes.
    now_ = QDateTime(QDate(2025, 7, 15), QTime(18, 30));  // 180 days back is 16 January
    // The log's name carries the date, so the changed clock needs the log opened again; LogLines
    // looks for the file of the new day.
    OpenProcessLog("");
    for (const char* shipped : {"2024-12-31 23:00:00", "2025-01-01 00:00:00", "2025-01-20 00:00:00"})
        dbtest::InsertEndorsement(Db(), {{"av_cxpostal", "40001234"},
                                         {"av_numero", QString(shipped).left(10)},
                                         {"av_dt_emb", QDateTime::fromString(shipped, "yyyy-MM-dd hh:mm:ss")}});
    // The purge runs only if it is switched on and its last run lies before today. A last run
    // dated tomorrow blocks it like one of today, and a null date counts as never run.
    const struct { const char* on; const char* last; bool deletes; } cases[] = {
        {"N", nullptr, false}, {"S", "2025-07-15", false}, {"S", "2025-07-16", false}, {"S", "2025-07-14", true}, {"S", nullptr, true}};
    for (const auto& c : cases) {
        const platform::Value last = c.last ? platform::Value(QDate::fromString(c.last, "yyyy-MM-dd")) : platform::Value::Null();
        Db().ExecuteNonQuery("update parametros set pa_limpeza=?, pa_periodo_limpeza=6, pa_dt_ult_limpeza=?", {c.on, last});
        const qint64 before = Db().Execute("select count(*) from averbacao").Field(0).ToInt64();
        PurgeOldEndorsements();
        const qint64 after = Db().Execute("select count(*) from averbacao").Field(0).ToInt64();
        // Only the first deleting case finds the row of December. The null case runs as well, but
        // just two rows are left and both lie within the limit.
        EXPECT_EQ(before - after, c.deletes && before == 3 ? 1 : 0) << c.on << (c.last ? c.last : "null");
        if (c.deletes) {
            // The run stamps its own day, which is what holds back the second call below.
            EXPECT_EQ(Db().Execute("select pa_dt_ult_limpeza from parametros").Field(0).ToDateTime().date(), now_.date());
            // A second run of the day deletes nothing again.
            dbtest::InsertEndorsement(Db(), {{"av_cxpostal", "40001234"},
                                             {"av_numero", "x"},
                                             {"av_dt_emb", QDateTime(QDate(2024, 6, 1), QTime(0, 0))}});
            // The new row of June 2024 is far past the cut-off, so its survival proves that the
            // second call did not reach the delete.
            PurgeOldEndorsements();
            EXPECT_EQ(Db().Execute("select count(*) from averbacao where av_numero='x'").Field(0).ToInt64(), 1);
            // Removes the extra row so that the next case counts only the shipped dates inserted
            // at the start.
            Db().ExecuteNonQuery("delete from averbacao where av_numero='x'");
        }
    }
    EXPECT_EQ(Column("select av_numero from averbacao order by av_numero"), "2025-01-01 2025-01-20");
    const QStringList log = LogLines("LOG_OK_");
    // Two cases deleted, so each line appears twice; the repeated calls of the same day write
    // neither. The date in the text has a two-digit day but no leading zero in the month.
    EXPECT_EQ(log.filter(QString::fromUtf8("Executando limpeza automátizada de averbações com data de embarque inferior à 01/1/2025")).size(), 2);
    EXPECT_EQ(log.filter(QString::fromUtf8("Limpeza de averbações automática concluída com sucesso")).size(), 2);
}

TEST_P(PurgesOnEachKind, SendAndReceiveFoldersKeepWhatIsStillToSendAndNeverLeaveTheFolder) {
    // The period is in months of 30 days, so 2 gives the 60 days used below.
    Db().ExecuteNonQuery("update parametros set pa_limpEnvia_ativo='S', pa_LimpEnvia_tempo='2'");
    // Cut-off: today at 00:00 minus 60 days.
    DaysBack("ENVIA/velho.zip", 61);
    // As old as velho.zip, but the envelope in OUTBOX still names it. The envelope writes the name
    // in small letters, so the match has to ignore case.
    DaysBack("ENVIA/EMENVELOPE.ZIP", 61);
    DaysBack("ENVIA/limite.zip", 60, QTime(0, 0));
    Home().Write("OUTBOX/0001.out", "TO      87654321,\r\nFILE    .\\ENVIA\\emenvelope.zip\r\nSUBJECT REF\r\n");
    DaysBack("RECEBE/velho.txt", 61);
    DaysBack("RECEBE/novo.txt", 1);
    // An old link to a file outside and an old sub-folder: neither is followed.
    QTemporaryDir outside;
    File(outside.filePath("alvo.txt"), At(90));
    // The target is 90 days old and past the limit. Both it and the link have to survive.
    ASSERT_TRUE(QFile::link(outside.filePath("alvo.txt"), Home().File("RECEBE/link.txt")));
    ASSERT_TRUE(QDir(Home().Path()).mkpath("RECEBE/sub"));
    DaysBack("RECEBE/sub/dentro.txt", 90);
    // One row on each side of the limit in both tables. The replace turns s61 and s60 into r61 and
    // r60 for recebidos.
    for (const auto& [name, days] : {std::pair{"s61", 61}, std::pair{"s60", 60}}) {
        Db().ExecuteNonQuery("insert into selecionados (sl_arquivo, sl_data_envio) values (?, ?)", {QString(name), At(days, QTime(0, 0))});
        Received(QString(name).replace('s', 'r'), At(days, QTime(0, 0)));
    }
    PurgeSendReceiveFolders();
    // The names sort by character code, which puts capitals before small letters.
    EXPECT_EQ(Names("ENVIA"), "EMENVELOPE.ZIP limite.zip");
    EXPECT_EQ(Names("RECEBE"), "link.txt novo.txt sub");
    EXPECT_TRUE(QFile::exists(outside.filePath("alvo.txt")));
    EXPECT_TRUE(QFile::exists(Home().File("RECEBE/sub/dentro.txt")));
    EXPECT_EQ(Column("select sl_arquivo from selecionados"), "s60");
    EXPECT_EQ(Column("select re_arquivo from recebidos"), "r60");
    EXPECT_EQ(LogLines("LOG_OK_"), (QStringList{"Executando tarefa de limpeza da pasta Envia",
                                                 "Tarefa de limpeza da pasta Envia finalizado.",
                                                 "Executando tarefa de limpeza da pasta Recebe",
                                                 "Tarefa de limpeza da pasta Recebe finalizado."}));
    // Off: nothing goes.
    Db().ExecuteNonQuery("update parametros set pa_limpEnvia_ativo='N'");
    DaysBack("ENVIA/outro.zip", 200);
    PurgeSendReceiveFolders();
    EXPECT_TRUE(QFile::exists(Home().File("ENVIA/outro.zip")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PurgesOnEachKind, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

class PurgesRecorded : public PurgeFolders {};

// Checks the exact statements and their order for the three purges run one after the other. The
// limits travel as bound values, so the texts hold no date in any database's own notation.
TEST_F(PurgesRecorded, StatementsKeepTheirTextWithTheDateBoundOnEveryKind) {
    db::Recorder rec;
    MainConnection.Open("Provider=MSDAORA;Data Source=x");
    rec.Answer("select pa_limpeza, pa_periodo_limpeza, pa_dt_ult_limpeza from parametros",
               db::Result::Rows({"pa_limpeza", "pa_periodo_limpeza", "pa_dt_ult_limpeza"}, {{"S", 2, platform::Value::Null()}}));
    // The period comes with a trailing blank and must still be read as 1, which gives 30 days.
    rec.Answer("select pa_limpEnvia_ativo, pa_LimpEnvia_tempo from parametros",
               db::Result::Rows({"pa_limpEnvia_ativo", "pa_LimpEnvia_tempo"}, {{"S", "1 "}}));
    PurgeReceived();
    PurgeOldEndorsements();
    PurgeSendReceiveFolders();
    // The run date is written after the delete of averbacao, and both settings are read before
    // anything is deleted under them.
    const QStringList expected = {"delete from RECEBIDOS WHERE re_DATA_RECEP<?",
                                  "select pa_limpeza, pa_periodo_limpeza, pa_dt_ult_limpeza from parametros",
                                  "delete from averbacao where av_dt_emb<?",
                                  "update parametros set pa_dt_ult_limpeza=?",
                                  "select pa_limpEnvia_ativo, pa_LimpEnvia_tempo from parametros",
                                  "delete from selecionados where sl_data_envio<?",
                                  "delete from Recebidos where re_data_recep<?"};
    EXPECT_EQ(rec.Sql(), expected);
    const auto& st = rec.Statements();
    // Stops the test here if a statement is absent, since the lines below index into the list.
    ASSERT_EQ(st.size(), expected.size());
    // Today is 07/03/2026: 60 days back, the first of the month of 60 days back, now, 30 days back.
    EXPECT_EQ(st[0].params, (QList<platform::Value>{QDate(2026, 1, 6)}));
    EXPECT_EQ(st[2].params, (QList<platform::Value>{QDate(2026, 1, 1)}));
    // The run is stamped with the full current time, while the limits carry a date alone.
    EXPECT_EQ(st[3].params, (QList<platform::Value>{now_}));
    EXPECT_EQ(st[5].params, (QList<platform::Value>{QDate(2026, 2, 5)}));
    EXPECT_TRUE(st[0].params[0].IsDate());
}

// Lets a delete fail in each of the three purges. PurgeReceived shows a message box, the other two
// write to both logs and the bulletin instead.
TEST_F(PurgesRecorded, ErrorsReachTheirBoxLogsAndBulletin) {
    db::Recorder rec;
    MainConnection.Open("DRIVER={PostgreSQL};SERVER=x");
    const db::Error failure(42, "tabela bloqueada");
    rec.Answer("delete from RECEBIDOS WHERE re_DATA_RECEP<?", db::Result::Fail(failure));
    // A period of 6 takes 180 days off 7 March 2026, which is 8 September 2025, and so the first
    // of September as cut-off.
    rec.Answer("select pa_limpeza, pa_periodo_limpeza, pa_dt_ult_limpeza from parametros",
               db::Result::Rows({"pa_limpeza", "pa_periodo_limpeza", "pa_dt_ult_limpeza"}, {{"S", 6, platform::Value::Null()}}));
    rec.Answer("delete from averbacao where av_dt_emb<?", db::Result::Fail(failure));
    rec.Answer("select pa_limpEnvia_ativo, pa_LimpEnvia_tempo from parametros",
               db::Result::Rows({"pa_limpEnvia_ativo", "pa_LimpEnvia_tempo"}, {{"S", "1"}}));
    rec.Answer("delete from Recebidos where re_data_recep<?", db::Result::Fail(failure));
    DaysBack("RECEBE/velho.zip", 90);
    testsupport::ScriptedMsgBoxes boxes;
    PurgeReceived();
    ASSERT_EQ(boxes.Texts(), QStringList{"tabela bloqueada"});
    EXPECT_TRUE(QFile::exists(Home().File("RECEBE/velho.zip")));  // the purge stopped at the error
    PurgeOldEndorsements();
    PurgeSendReceiveFolders();
    const QString db = QString::fromUtf8("Erro na limpeza do banco de dados Automática: ");
    // For the log the marker is replaced by the value, so the line shows the statement with its
    // date.
    const QString del = "delete from averbacao where av_dt_emb<'2025-09-01'";
    const QString env = "Erro na limpeza da pasta Envia : ";
    const QString sel = "select pa_limpEnvia_ativo, pa_LimpEnvia_tempo from parametros";
    // Each failure gives two lines, the statement and then the error. The error number stands
    // before the text for the database purge and after it for the folder purge. The error log
    // below holds the same four lines.
    EXPECT_EQ(BulletinEvents(), (QStringList{db + del, db + "Erro 42 tabela bloqueada", env + sel, env + "Erro tabela bloqueada 42"}));
    EXPECT_EQ(LogLines("LOG_ER_"), (QStringList{db + del, db + "Erro 42 tabela bloqueada", env + sel, env + "Erro tabela bloqueada 42"}));
    const QStringList log = LogLines("LOG_OK_");
    // The process log words the same errors without the second "Erro", and must not report success
    // after a failed delete.
    EXPECT_TRUE(log.contains(db + "42 tabela bloqueada"));
    EXPECT_TRUE(log.contains(env + "tabela bloqueada"));
    EXPECT_FALSE(log.contains(QString::fromUtf8("Limpeza de averbações automática concluída com sucesso")));
}

// True means that the warning counts as sent already, so the caller stays silent; false lets it
// out.
TEST_F(PurgesRecorded, TheGateLetsOneWarningOutEachHalfDay) {
    const QDate today = now_.date();
    // The day splits at 13:00. A stamp of 09:30 silences 12:45 but not 13:00, and one of 14:00
    // silences 18:00 but not 11:00 of the same day. A stamp from tomorrow silences, one from
    // yesterday does not. A kind other than CNX is answered with true.
    const struct { const char* kind; QDateTime stamp; QTime now; bool sent; } cases[] = {
        {"SMTP", {}, QTime(8, 0), true},
        {"CNX", {}, QTime(8, 0), false},
        {"CNX", QDateTime(today, QTime(9, 30)), QTime(12, 45), true},
        {"CNX", QDateTime(today, QTime(9, 30)), QTime(13, 0), false},
        {"CNX", QDateTime(today, QTime(12, 59)), QTime(23, 0), false},
        {"CNX", QDateTime(today, QTime(14, 0)), QTime(18, 0), true},
        {"CNX", QDateTime(today, QTime(14, 0)), QTime(11, 0), false},
        {"CNX", QDateTime(today.addDays(1), QTime(8, 0)), QTime(9, 0), true},
        {"CNX", QDateTime(today.addDays(-1), QTime(18, 0)), QTime(8, 0), false},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so that its statement list cannot hold the update of an
        // earlier one.
        db::Recorder rec;
        MainConnection.Open("Provider=MSDAORA;Data Source=x");
        IsOracle = true;
        // An invalid time in the table stands for a null column, that is, no warning stamped so
        // far.
        const platform::Value stamp = c.stamp.isValid() ? platform::Value(c.stamp) : platform::Value::Null();
        rec.Answer("Select pa_dt_email_cnx from parametros ", db::Result::Rows({"pa_dt_email_cnx"}, {{stamp}}));
        now_ = QDateTime(today, c.now);
        EXPECT_EQ(ConnectionWarningSent(c.kind), c.sent) << c.kind << c.stamp.toString().toStdString() << c.now.toString().toStdString();
        // The stamp is written exactly when a CNX warning is let out; a silenced call must leave
        // the old time alone.
        const bool stamped = rec.Sql().contains("update parametros set pa_dt_email_cnx=sysdate");
        EXPECT_EQ(stamped, !c.sent && QString(c.kind) == "CNX");
        // The flag is global and would otherwise stay set for the PostgreSQL calls after the loop.
        IsOracle = false;
    }
    // No row: no warning; a database error: a warning rather than none.
    db::Recorder rec;
    MainConnection.Open("DRIVER={PostgreSQL};SERVER=x");
    EXPECT_TRUE(ConnectionWarningSent("CNX"));
    rec.Answer("Select pa_dt_email_cnx from parametros ", db::Result::Fail(db::Error(1, "falhou")));
    EXPECT_FALSE(ConnectionWarningSent("CNX"));
}

TEST(FileNameOfPath, TakesTheTextAfterTheLastBackslash) {
    // A path without a backslash is returned whole, and one that ends in a backslash gives an
    // empty name.
    const struct { const char* path; const char* name; } cases[] = {
        {"C:\\mervan\\ENVIA\\A0001.ZIP", "A0001.ZIP"}, {"A0001.ZIP", "A0001.ZIP"}, {"C:\\mervan\\", ""}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(FileNameOfPath(c.path), QString(c.name)) << c.path;
}

class ConnectionChecksTest : public PurgeFolders {};

TEST_F(ConnectionChecksTest, InboxLeftoversAreReportedAndOnlyTheRotatedLogsGo) {
    MailboxId = "40001234";
    // Three of these names end in a number after _log or _dat and are to be deleted.
    // debug-buffer.dat has no such ending and stays.
    for (const char* name : {"REL_OUT.OK", "A0001.KVL", "B0002.kv", "JexNet_log.1", "JexNet_log.2", "debug-buffer_dat.3",
                             "debug-buffer.dat", "outro.txt"})
        Home().Write(QString("INBOX/") + name, "x");
    Home().Write("fora.txt", "x");
    // Named like a rotated log, but a link to a file outside INBOX: it is reported and kept, and
    // its target is not touched.
    ASSERT_TRUE(QFile::link(Home().File("fora.txt"), Home().File("INBOX/JexNet_log.9")));
    // A folder whose name resembles a rotated log is neither deleted nor reported.
    ASSERT_TRUE(QDir(Home().Path()).mkpath("INBOX/JexNet_log.d"));
    CheckInboxLeftovers();
    EXPECT_EQ(Names("INBOX"), "A0001.KVL B0002.kv JexNet_log.9 JexNet_log.d REL_OUT.OK debug-buffer.dat outro.txt");
    EXPECT_TRUE(QFile::exists(Home().File("fora.txt")));
    // The .OK, .KVL and .kv files come first, then the rest by name regardless of case. The
    // deleted logs are not listed.
    EXPECT_EQ(LogLines("LOG_OK_"), (QStringList{"Encontrados arquivos no inbox.", "Arquivo: REL_OUT.OK", "Arquivo: A0001.KVL",
                                                 "Arquivo: B0002.kv", "Arquivo: debug-buffer.dat", "Arquivo: JexNet_log.9",
                                                 "Arquivo: outro.txt"}));
    EXPECT_EQ(BulletinEvents(), (QStringList{QString::fromUtf8("Erro . Recepção de dados."), QString::fromUtf8("Recepção de dados.")}));
}

TEST_F(ConnectionChecksTest, UnsentEnvelopesAndOldPolicyFiles) {
    // OUTBOX is still empty, so this call must write nothing; the single line expected below comes
    // from the second call.
    WarnUnsentEnvelopes();
    Home().Write("OUTBOX/0001.OUT", "x");
    WarnUnsentEnvelopes();
    const QString text = QString::fromUtf8("ERRO! Existem arquivos não enviados, conecte novamente.");
    EXPECT_EQ(LogLines("LOG_OK_"), QStringList{text});
    EXPECT_EQ(LogLines("LOG_ER_"), QStringList{text});

    // Ages count in calendar days: the file of day 30 stays whatever its hour, while the one of
    // day 31 goes even from late in the evening.
    DaysBack("ApoInfos/a31.txt", 31, QTime(23, 0));
    DaysBack("ApoInfos/a30.txt", 30, QTime(10, 0));
    DaysBack("ApoInfos/a29.txt", 29, QTime(0, 0));
    PurgeOldApoInfos();
    EXPECT_EQ(Names("ApoInfos"), "a29.txt a30.txt");
    QDir(Home().File("ApoInfos")).removeRecursively();
    PurgeOldApoInfos();  // no folder: nothing, no word
}

} // namespace
