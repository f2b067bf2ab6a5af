// The received-files pass on PostgreSQL and the SQLite file: packages stored with their
// rows, hostile report lines, a failure in mid-storing retried in the next pass, the
// administrator log and the pick-up notice.
#include "AdminBulletin.h"
#include "InstalledDb.h"
#include "ReceivedFixture.h"
#include "ReceivedReport.h"
#include "ReceivedSql.h"
#include "TestSupport.h"
#include "Unpack.h"

#include <QCoreApplication>
#include <QProcess>


namespace {

using Kind = dbtest::InstalledDb::Kind;

// Each test runs once per database kind on a fresh work folder and its own database. The global
// MainConnection, which the pass uses, and Db(), which the tests query, are opened on that same
// database, so a test sees exactly what the pass committed.
class ReceivedPass : public ReceivedFolders, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        // The kind is checked before any folder or database is made for it.
        MERVAN_REQUIRE_KIND(GetParam());
        ReceivedFolders::SetUp();
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        MainConnection.Open(db_->ConnectionString());
        // This row makes 12345678 the one known partner. Rows of that sender carry the name
        // PARCEIRO, while a sender without a row here comes out as "Não Cadastrado".
        Db().ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome) values ('12345678', 'PARCEIRO')");
    }
    void TearDown() override {
        // The global connection is closed before the object that owns its database goes away.
        MainConnection.Close();
        db_.reset();
        ReceivedFolders::TearDown();
    }
    db::Connection& Db() { return db_->Connection(); }
    // Writes a report as the pass reads it: a heading line first, CRLF line ends and code page
    // 1252. An empty list gives a report of the heading alone, which still counts as a report
    // being there.
    void Report(const QStringList& lines, const QString& name = "INBOX/rel_in.ok") {
        QString header = QString("ORIGEM").leftJustified(66, ' ');
        Home().Write(name, platform::ToCp1252((QStringList{header} + lines).join("\r\n") + "\r\n"));
    }
    // re_arquivo/re_arq_gerado/re_redisp/re_remetente/re_cxpostal_remetente of every row.
    QStringList Rows(const QString& where = "1=1") {
        // A null column gives an empty field, so a row with only a name and a number reads
        // "old||998|||". The order is by number first, so expected lists follow the numbering and
        // not the order of insertion. The condition goes into the statement as it is and must be
        // valid SQL.
        QStringList out;
        for (db::Recordset rs = Db().Execute("select re_arquivo, re_arq_gerado, re_redisp, re_remetente, "
                                             "re_cxpostal_remetente, re_status from recebidos where " + where +
                                             " order by re_redisp, re_arq_gerado");
             !rs.Eof(); rs.MoveNext())
            out << QStringList{rs[0].ToString(), rs[1].ToString(), rs[2].ToString(), rs[3].ToString(),
                               rs[4].ToString().trimmed(), rs[5].ToString()}
                       .join('|');
        return out;
    }
    QString RetryFile() const { return "INBOX/" + ReportErrorFileName(); }
    std::unique_ptr<dbtest::InstalledDb> db_;
};

TEST_P(ReceivedPass, PackagesAreStoredWithNumberedRowsAndLeaveTheInbox) {
    // Four cases in one package: an avt file, which is filed away without a row, a name with an
    // apostrophe, which would end an SQL string early if it were pasted in, a name already taken
    // in RECEBE, and a plain one.
    MakeZip(Home().File("INBOX/P1.ZIP"),
            {{"avt0001.txt", "endorsement"}, {"O'BRIEN.TXT", "o"}, {"b.txt", "b"}, {"c.txt", "c"}});
    Home().Write("RECEBE/b.txt", "older");
    MakeZip(Home().File("INBOX/P2.ZIP"), {{"avc.txt", "only data"}});
    MakeZip(Home().File("INBOX/P3.ZIP"), {{"d.txt", "d"}});
    Home().Write("INBOX/BAD.ZIP", "no archive");
    // P1 and P3 share a reference, so their files must share one run of numbers. P3 has no sender
    // and a different sent name, and BAD.ZIP is not an archive at all.
    Report({ReportLine("12345678", "P1.ZIP", "NOTFIS0001"), ReportLine("12345678", "P2.ZIP", "NOTFIS0002"),
            ReportLine("", "P3.ZIP", "NOTFIS0001", "ORIG3.ZIP"), ReportLine("99990000", "BAD.ZIP", "NOTFIS0003")});
    Trata_Arquivos_RecebidosTR();

    // P1 takes 000 to 002 in the order b, c, OBRIEN, not in the order of the archive, and P3 goes
    // on with 003 under the same reference. The apostrophe is dropped from the name. Since b.txt
    // exists, the new one is kept as b.txt.001 while re_arquivo still holds b.txt. P2 held only an
    // avc file and has no row.
    EXPECT_EQ(Rows(), QStringList({"b.txt|b.txt.001|000|PARCEIRO|12345678|N", "c.txt|c.txt|001|PARCEIRO|12345678|N",
                                   "OBRIEN.TXT|OBRIEN.TXT|002|PARCEIRO|12345678|N",
                                   QString::fromUtf8("d.txt|d.txt|003|Não Cadastrado||N")}));
    EXPECT_EQ(Home().Read("RECEBE/b.txt"), "older");
    // The sender and "_L" go in before the extension, so avt0001.txt from 12345678 becomes
    // avt0001_12345678_L.txt.
    EXPECT_EQ(Files("RecAv"), QStringList({"avc_12345678_L.txt", "avt0001_12345678_L.txt"}));
    EXPECT_EQ(Files("INBOX"), QStringList());  // the damaged one is kept in ERRLOG
    EXPECT_EQ(Files("ERRLOG"), QStringList({"BAD.ZIP"}));
    EXPECT_EQ(Files("TEMP"), QStringList());
    QString bulletin;
    platform::ReadCp1252File(AdminBulletinPath(), &bulletin);
    // The missing sender is only reported: the file of P3 was stored all the same, as the row with
    // 003 shows.
    EXPECT_TRUE(bulletin.contains(QString::fromUtf8("ERRO. Origem não identificada. Arq.:P3.ZIP Arq. Original:ORIG3.ZIP")));
    EXPECT_TRUE(bulletin.contains(QString::fromUtf8("ERRO. FORMATO DE COMPACTAÇÃO COM ERRO. Arq:BAD.ZIP From:99990000")));
    db::Recordset rs = Db().Execute("select re_data_recep, re_data_envio, re_tamanho from recebidos where re_arquivo = 'c.txt'");
    // Dates in the report are day first with a two-digit year: 07/03/26 is 7 March 2026. The first
    // date of a line is the sending, the second the reception.
    EXPECT_EQ(rs[0].ToDateTime(), QDateTime(QDate(2026, 3, 7), QTime(14, 0)));
    EXPECT_EQ(rs[1].ToDateTime(), QDateTime(QDate(2026, 3, 5), QTime(10, 20)));
    // The size is that of the unpacked file, one byte for "c", not of the package.
    EXPECT_EQ(rs[2].ToInt64(), 1);
}

TEST_P(ReceivedPass, HostileReportLinesReachNothingOutsideTheInbox) {
    Home().Write("outside.zip", ZipBytes({{"x.txt", "x"}}, Home().File("s.zip")));
    QDir(Home().File("INBOX")).mkdir("sub");
    Home().Write("INBOX/sub/P.ZIP", "x");
    MakeZip(Home().File("INBOX/OK.ZIP"), {{"ok.txt", "fine"}});
    // Seven lines have a name that is a path, a dot folder or holds a control character. The
    // eighth has a good name and a bad sender, which shows that the two are judged separately.
    struct Line {
        QString sender, name;
    } lines[] = {{"12345678", "../outside.z"}, {"12345678", "/etc/passwd"}, {"12345678", "sub\\P.ZIP"},
                 {"12345678", "sub/P.ZIP"},     {"12345678", "."},          {"12345678", ".."},
                 {"12345678", QString("a\tb")}, {"../../x", "OK.ZIP"}};
    QStringList report;
    for (const Line& l : lines) report << ReportLine(l.sender, l.name, "NOTFIS0009");
    Report(report);
    Trata_Arquivos_RecebidosTR();
    // Each of the seven refused names leaves the message twice in the mirrored log, 14 in all. The
    // eighth line adds none, since OK.ZIP is found.
    EXPECT_EQ(Logged().count(QString::fromUtf8("Arquivo não localizado na INBOX")), 2 * 7);
    EXPECT_TRUE(QFile::exists(Home().File("outside.zip")));
    EXPECT_TRUE(QFile::exists(Home().File("INBOX/sub/P.ZIP")));
    EXPECT_FALSE(QFile::exists(Home().File(RetryFile())));  // missing files are not queued
    // The bad sender is no sender: no text of it reaches a name or a row.
    EXPECT_EQ(Rows(), QStringList({QString::fromUtf8("ok.txt|ok.txt|000|Não Cadastrado||N")}));
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Remetente inválido ignorado. Arquivo:OK.ZIP")));
    EXPECT_FALSE(QFile::exists(Home().File("INBOX/rel_in.ok")));
}

TEST_P(ReceivedPass, AFailureInMidStoringRollsBackAndIsRetriedWholeInTheNextPass) {
    // The reference holds "998": the package's first file takes "999", its second finds
    // no number left.
    Db().ExecuteNonQuery("insert into recebidos (re_referencia, re_redisp, re_arquivo) values ('NOTFIS0001', '998', 'old')");
    MakeZip(Home().File("INBOX/P1.ZIP"), {{"avt0001.txt", "e"}, {"a.txt", "a"}, {"b.txt", "b"}});
    MakeZip(Home().File("INBOX/P2.ZIP"), {{"z.txt", "z"}});
    Report({ReportLine("12345678", "P1.ZIP", "NOTFIS0001"), ReportLine("12345678", "P2.ZIP", "NOTFIS0002")});
    Trata_Arquivos_RecebidosTR();
    // The row of a.txt was already written when b.txt failed, so its absence shows the rollback.
    // The two checks below show that the files placed in RECEBE and RecAv were taken back as well.
    EXPECT_EQ(Rows("re_referencia = 'NOTFIS0001'"), QStringList({"old||998|||"}));
    EXPECT_EQ(Files("RECEBE"), QStringList({"z.txt"}));  // the next line went on
    EXPECT_EQ(Files("RecAv"), QStringList());
    // The package stays beside its kept line, because the retry unpacks it again from the start.
    // The report itself is gone.
    EXPECT_EQ(Files("INBOX"), QStringList({"P1.ZIP", ReportErrorFileName()}));
    EXPECT_TRUE(Logged().contains("ERRO: StoreReceivedPackage-"));

    // A pass that received nothing leaves the kept line waiting.
    Trata_Arquivos_RecebidosTR();
    EXPECT_TRUE(QFile::exists(Home().File(RetryFile())));

    // The next exchange brings a report; the kept line is merged after its lines.
    Db().ExecuteNonQuery("delete from recebidos where re_referencia = 'NOTFIS0001'");
    MakeZip(Home().File("INBOX/P3.ZIP"), {{"w.txt", "w"}});
    Report({ReportLine("12345678", "P3.ZIP", "NOTFIS0003")});
    Trata_Arquivos_RecebidosTR();
    // Numbering starts at 000, so the failed attempt used up no number.
    EXPECT_EQ(Rows("re_referencia = 'NOTFIS0001'"),
              QStringList({"a.txt|a.txt|000|PARCEIRO|12345678|N", "b.txt|b.txt|001|PARCEIRO|12345678|N"}));
    EXPECT_EQ(Files("RecAv"), QStringList({"avt0001_12345678_L.txt"}));
    EXPECT_EQ(Files("INBOX"), QStringList());
    EXPECT_EQ(Files("RECEBE"), QStringList({"a.txt", "b.txt", "w.txt", "z.txt"}));
}

TEST_P(ReceivedPass, ACrashAfterTheCommitKeepsTheStoredFilesAndTakesThePackageOut) {
    // The rows were committed; the crash came before the marker said so.
    Db().ExecuteNonQuery("insert into recebidos (re_referencia, re_redisp, re_arquivo, re_arq_gerado) "
                         "values ('NOTFIS0009', '000', 'a.txt', 'a.txt')");
    Home().Write("INBOX/DONE.ZIP", "stored already");
    Home().Write("RECEBE/a.txt", "stored");
    // The marker of an unfinished package, one item a line: sender, reference, package, the state
    // reached, then the path of a file already placed. Its state is from before the commit, so
    // only the row in the database can tell the pass that the package was stored.
    Home().Write("TEMP/.recebendo", ("12345678\nNOTFIS0009\nDONE.ZIP\ncolocado\n" + Home().File("RECEBE/a.txt") + "\n").toUtf8());
    MakeZip(Home().File("INBOX/P4.ZIP"), {{"y.txt", "y"}});
    Report({ReportLine("12345678", "P4.ZIP", "NOTFIS0004")});
    Trata_Arquivos_RecebidosTR();
    // Had the marker alone been believed, a.txt would have been taken back as part of a failed
    // storing, leaving a row without its file.
    EXPECT_EQ(Files("RECEBE"), QStringList({"a.txt", "y.txt"}));
    EXPECT_FALSE(QFile::exists(Home().File("INBOX/DONE.ZIP")));
    EXPECT_EQ(Rows("re_referencia = 'NOTFIS0009'").size(), 1);
}

TEST_P(ReceivedPass, AKillAtAnyMomentAfterTheCommitStoresThePackageOnce) {
    for (const char* point : {"guardado", "retirado"}) {
        SCOPED_TRACE(point);
        // Both points run in one test on one database, so the rows and folders of the first must
        // go before the second, or its counts would include them.
        Db().ExecuteNonQuery("delete from recebidos");
        for (const char* folder : {"INBOX", "TEMP", "RecAv", "RECEBE"}) {
            QDir(Home().File(folder)).removeRecursively();
            QDir(Home().Path()).mkdir(folder);
        }
        MakeZip(Home().File("INBOX/P1.ZIP"), {{"avt0001.txt", "e"}, {"a.txt", "a"}});
        Report({ReportLine("12345678", "P1.ZIP", "NOTFIS0001")});
        // The pass in a child process, killed at the point.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MERVAN_TEST_PASS_HOME", Home().Path());
        env.insert("MERVAN_TEST_PASS_DB", db_->ConnectionString());
        env.insert("MERVAN_TEST_PASS_KIND", GetParam() == Kind::PostgreSql ? "PostgreSql" : "Access");
        const QString crashAt = testsupport::CrashAt(point);
        // CrashAt gives "NAME=value". The first part is the name and everything after the first
        // equals sign the value, so "A=b=c" would set A to "b=c".
        env.insert(crashAt.section('=', 0, 0), crashAt.section('=', 1));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ReceivedPassChild.OnePass"});
        ASSERT_TRUE(child.waitForFinished(60000));
        // Without this check a child that ran to its end, or failed early, could let the checks
        // below pass without any kill at the point.
        ASSERT_TRUE(testsupport::DiedAt(child, point));
        // The next pass finishes what the killed one did, without a word of error.
        Trata_Arquivos_RecebidosTR();
        EXPECT_EQ(Rows("re_referencia = 'NOTFIS0001'"), QStringList({"a.txt|a.txt|000|PARCEIRO|12345678|N"}));
        EXPECT_EQ(Files("RECEBE"), QStringList({"a.txt"}));
        EXPECT_EQ(Files("RecAv"), QStringList({"avt0001_12345678_L.txt"}));
        EXPECT_EQ(Files("INBOX"), QStringList());
        EXPECT_EQ(Files("TEMP"), QStringList());
        // The mirror belongs to this process, so it holds the lines of the finishing pass and none
        // of the child's.
        EXPECT_FALSE(Logged().contains("ERRO")) << Logged().toStdString();
        EXPECT_FALSE(Logged().contains(QString::fromUtf8("não localizado"))) << Logged().toStdString();
    }
}

TEST_P(ReceivedPass, FailedLinesAreKeptAndBadLinesDoNotBlockTheOthers) {
    Home().Write("INBOX/DEST.TXT", "partners");
    MakeZip(Home().File("INBOX/P1.ZIP"), {{"a.txt", "a"}});
    MakeZip(Home().File("INBOX/P2.ZIP"), {{"b.txt", "b"}});
    // Neither 99 can be a day or a month, so the line fails although its package is good.
    const QString badDate = ReportLine("12345678", "P1.ZIP", "NOTFIS0001", "", "99/99/26 10:20");
    Report({ReportLine("ADMIN001", "DEST.TXT", "ADMINDESTINOS"), badDate, ReportLine("12345678", "P2.ZIP", "NOTFIS0002")});
    Setting("ADMINMAILBOX = ADMIN001\n");
    const ReceivedHandler previous =
        SetAdministrativeHandler(AdministrativeSubject::PartnerList, [](const ReceivedLine&) { return false; });
    Trata_Arquivos_RecebidosTR();
    SetAdministrativeHandler(AdministrativeSubject::PartnerList, previous);
    // The partner list's handler failed; the unreadable date is an error of its line.
    QString kept;
    platform::ReadCp1252File(Home().File(RetryFile()), &kept);
    // Each failed line is kept exactly once, whether its handler or its own contents failed, and
    // P2 behind them is still stored.
    EXPECT_EQ(platform::SplitLines(kept).filter("DEST.TXT").size(), 1);
    EXPECT_EQ(platform::SplitLines(kept).filter("P1.ZIP").size(), 1);
    EXPECT_EQ(Files("RECEBE"), QStringList({"b.txt"}));
    EXPECT_FALSE(QFile::exists(Home().File("INBOX/rel_in.ok")));
    // A kept line whose file has gone is dropped when merged.
    QFile::remove(Home().File("INBOX/DEST.TXT"));
    // A report with only the heading gives the merge a file to add to. The kept file is gone
    // afterwards, so its lines cannot be merged twice.
    Report({});
    RequeueReportErrors();
    QString merged;
    platform::ReadCp1252File(Home().File("INBOX/rel_in.ok"), &merged);
    EXPECT_FALSE(merged.contains("DEST.TXT"));
    EXPECT_TRUE(merged.contains("P1.ZIP"));
    EXPECT_FALSE(QFile::exists(Home().File(RetryFile())));
}

TEST_P(ReceivedPass, AdministratorLogsAndPickUpNotices) {
    // With .OK and .001 taken, the log must go to the next free number, ADM1220.002.
    Home().Write("RECEBE/ADM1220.OK", "1");
    Home().Write("RECEBE/ADM1220.001", "2");
    Home().Write("INBOX/ADM1220.OK", "log");
    Report({ReportLine("ADMIN001", "ADM1220.OK", "LOGADMIN12345678ADM1220.")});
    Db().ExecuteNonQuery("insert into selecionados (sl_referencia, sl_arquivo) values ('REF@1', 'nota.txt')");
    Db().ExecuteNonQuery("insert into destinos_selecionados (se_referencia, se_cxpostal) values ('REF@1', '12345678')");
    // The connection program's pick-up lines: the reference from column 56, its receipt
    // file in INBOX (holding the line) under the name that columns 54-65 then show.
    auto notice = [](const QString& partner, const QString& at, const QString& ref) {
        // The fields before the reference fill 8+1+14+1+14+1+16 = 55 columns, so it starts at
        // column 56. The spaces after nota.txt are part of that count.
        return partner + " " + at + " 07/03/26 14:00 nota.txt        " + ref.leftJustified(25);
    };
    const QString pickUp = notice("12345678", "05/03/26 10:20", "REF@1");
    const QString stranger = notice("55554444", "05/03/26 11:20", "REF@1");
    const QString unknown = notice("55554444", "05/03/26 11:20", "REF@9");
    Home().Write("INBOX/REF@1", platform::ToCp1252(pickUp + "\r\n"));
    // The name matches the reference of the third notice, but the contents do not hold its line,
    // so the name alone must not get the file deleted.
    Home().Write("INBOX/REF@9", "a file of that name that is no receipt");
    Report({pickUp, stranger, unknown}, "INBOX/REL_OUT.OK");
    Trata_Arquivos_RecebidosTR();
    EXPECT_EQ(Home().Read("RECEBE/ADM1220.002"), "log");
    db::Recordset rs = Db().Execute("select re_arq_gerado, re_referencia, re_remetente from recebidos");
    EXPECT_EQ(rs[0].ToString(), "ADM1220.002");
    // The subject ends in a dot and the number is added to it, here 000 as the first of that
    // reference. It is independent of the .002 in the file name.
    EXPECT_EQ(rs[1].ToString(), "LOGADMIN12345678ADM1220.000");
    EXPECT_EQ(rs[2].ToString(), QString::fromUtf8("Não Cadastrado"));
    rs = Db().Execute("select sl_data_recep from selecionados");
    // The date of the file follows the later notice, 11:20, even though that mailbox is not among
    // its recipients. The recipient's own row below keeps 10:20, the time of its own pick-up.
    EXPECT_EQ(rs[0].ToDateTime(), QDateTime(QDate(2026, 3, 5), QTime(11, 20)));
    rs = Db().Execute("select se_data_recep from destinos_selecionados");
    EXPECT_EQ(rs[0].ToDateTime(), QDateTime(QDate(2026, 3, 5), QTime(10, 20)));
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("CxPostal não encontrado na tabela de destinos.")));
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Mensagem original não encontrada.")));
    EXPECT_TRUE(Logged().contains("Confirmando retirada do arquivo : nota.txt por 12345678"));
    // The receipt is consumed with its lines; a file that is no receipt stays.
    EXPECT_FALSE(QFile::exists(Home().File("INBOX/REF@1")));
    EXPECT_TRUE(QFile::exists(Home().File("INBOX/REF@9")));
    EXPECT_FALSE(QFile::exists(Home().File("INBOX/REL_OUT.OK")));
}

// Not a test of its own: the received pass of the crash test above, in its child process,
// on the program folder and database that the test names.
TEST(ReceivedPassChild, OnePass) {
    // In an ordinary run of all tests the variable is not set and the test is skipped.
    const QString home = qEnvironmentVariable("MERVAN_TEST_PASS_HOME");
    if (home.isEmpty()) GTEST_SKIP() << "run by AKillAtAnyMomentAfterTheCommitStoresThePackageOnce";
    // There is no fixture here, so the child sets the folder, the globals, the connection and the
    // logs itself before the pass.
    qputenv("MERVAN_HOME", home.toLocal8Bit());
    ResetSchedulerState();
    ResetGlobals();
    ExecutableName = "iniciar";
    IsPostgreSql = qEnvironmentVariable("MERVAN_TEST_PASS_KIND") == "PostgreSql";
    IsAccess = !IsPostgreSql;
    MainConnection.Open(qEnvironmentVariable("MERVAN_TEST_PASS_DB"));
    OpenErrorLog();
    OpenProcessLog("");
    Trata_Arquivos_RecebidosTR();
}

// An SQL file from the administrator, stored by the pass, runs once at the next log-on;
// the same signed bytes delivered again by a partner are refused.
TEST_P(ReceivedPass, AStoredSqlFileRunsOnceForTheDeliveryThatBroughtIt) {
    const QByteArray key = testsupport::NewEd25519KeyPem();
    Setting("ADMINMAILBOX = 4ADMIN01\nTRUSTEDKEYS = " + testsupport::TrustedKeyOf(key) + "\n");
    // The table has no key, so a second run of the file would go through and show as a count of 2.
    Db().ExecuteNonQuery("create table t (a integer)");
    const QByteArray sql = "insert into t values (1)";
    // The signature travels as a second file named after the first with ".sig" added. Both
    // deliveries use this same list, so they differ in package name, sender and subject but not in
    // a byte of the contents.
    const QList<ZipEntry> package = {{"FIX01.SQL", sql}, {"FIX01.SQL.sig", testsupport::SignedManifestOf(key, "FIX01.SQL", sql)}};
    struct Silent : platform::Progress {
        void Status(const QString&) override {}
        void Step(long long, long long) override {}
    } progress;
    const auto count = [&] { return Db().Execute("select count(*) from t")[0].ToInt64(); };
    MakeZip(Home().File("INBOX/A.ZIP"), package);
    Report({ReportLine("4ADMIN01", "A.ZIP", "ADMSQL0001")});
    Trata_Arquivos_RecebidosTR();
    RunReceivedSql(progress);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(Files("RECEBE"), QStringList());
    MakeZip(Home().File("INBOX/B.ZIP"), package);
    Report({ReportLine("12345678", "B.ZIP", "NOTFIS0005")});
    Trata_Arquivos_RecebidosTR();
    // The pass stores the partner's pair like other files. The refusal comes only when
    // RunReceivedSql looks at it, which moves both to ERRLOG and leaves the count at 1.
    EXPECT_EQ(Files("RECEBE"), QStringList({"FIX01.SQL", "FIX01.SQL.sig"}));
    RunReceivedSql(progress);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(Files("RECEBE"), QStringList());
    EXPECT_EQ(Files("ERRLOG"), QStringList({"FIX01.SQL", "FIX01.SQL.sig"}));
}

// The name of the kind becomes part of the test name, so KindName must give distinct names of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ReceivedPass, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
