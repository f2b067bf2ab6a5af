// The document converter's whole run, on PostgreSQL and on the Access kind's file
// database: the file it writes, the statuses it sets, its result files and its log.
#include "CnvConfig.h"
#include "CnvState.h"
#include "ConverterDb.h"
#include "ExportLog.h"
#include "frmConvZibaLogic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace cnvtest;
using platform::Value;

namespace {

// Runs each test on a fresh converter database of the kind given as the parameter, and reads the
// results back from the output folder, the status columns, the result files and the log.
class RunTest : public KindTest {
protected:
    QString Out() const { return db->OutFolder(); }
    // The record kinds of the lines ("000", "037", "038").
    static QStringList Kinds(const QStringList& lines) {
        QStringList k;
        for (const QString& l : lines) k << l.left(3);
        return k;
    }
    // The fields before the number take 3 + 1 + 1 + 3 + 7 + 1 = 16 characters. This reads the
    // whole number only in a six-digit record; in a nine-digit one it would give the first six
    // digits.
    static QString Number6(const QString& line038) { return line038.mid(16, 6); }
};

// A document that the default run selects; tests change single members to move it out of the
// selection or to alter its record.
Doc D(const char* numero, const char* cxpostal = "ABCD1234", const char* cgc = "12345678000195") {
    Doc d;
    d.numero = numero;
    d.cxpostal = cxpostal;
    d.cgc = cgc;
    return d;
}

} // namespace

// Two parties, documents inserted out of order, and three documents that must stay out: a test
// document, one issued after the period and one already exported.
TEST_P(RunTest, GroupsByInsuredPartyAndMarksWhatItWrote) {
    db->InsertParty("ABCD1234", "12345678000195", "TRANSP A", "11222333000144");
    db->InsertParty("WXYZ9876", "98765432000110", "TRANSP B");
    for (const char* n : {"000000000003", "000000000001", "000000000002"}) db->Insert(D(n));
    Doc b = D("000000000010", "WXYZ9876", "98765432000110");
    b.status = Value::Null();  // no status yet: exported and marked all the same
    db->Insert(b);
    Doc test = D("000000000020");
    test.tipoDocto = "6";  // a test document: never exported
    db->Insert(test);
    Doc late = D("000000000030");
    // One day after the period of the default fields, which ends on 31/03/2024.
    late.emissao = QDate(2024, 4, 1);
    db->Insert(late);
    Doc done = D("000000000040");
    done.status = "S";
    db->Insert(done);

    // The group field is empty, so both parties are exported, although fields 5 and 6 name only
    // ABCD1234.
    db->Run(Fields("1", Out()));

    EXPECT_EQ(db->ErrLine(), "");
    EXPECT_FALSE(QFile::exists(db->Home().File("ok_exp.txt")));
    const QStringList lines = db->DatLines();
    // One header for the file, then for each party a 037 followed by its documents in number
    // order, whatever the order of insertion.
    ASSERT_EQ(Kinds(lines), (QStringList{"000", "037", "038", "038", "038", "037", "038"}));
    EXPECT_EQ(lines[0].size(), 83);
    // The insurer's own CNPJ is used here, filled to 15 digits. The 60 blanks are the four
    // coverage fields that have no value, and the last character is the indicator.
    EXPECT_EQ(lines[1], "037" "011222333000144" "TRANSP A       " "7     " "RR1            " + QString(60, ' ') +
                            "ABCD1234" "6");
    EXPECT_TRUE(lines[5].startsWith("037" "098765432000110" "TRANSP B"));  // insurer from av_cgc
    EXPECT_EQ(QStringList({Number6(lines[2]), Number6(lines[3]), Number6(lines[4]), Number6(lines[6])}),
              (QStringList{"000001", "000002", "000003", "000010"}));
    for (int i : {2, 3, 4, 6}) EXPECT_EQ(lines[i].size(), 318);

    // With marker "0" only av_status is set; the automatic column stays null.
    for (const char* n : {"000000000001", "000000000002", "000000000003", "000000000010"})
        EXPECT_EQ(db->Status(n), "S/<null>") << n;
    EXPECT_EQ(db->Status("000000000020"), "N/<null>");
    EXPECT_EQ(db->Status("000000000030"), "N/<null>");
    EXPECT_EQ(db->Status("000000000040"), "S/<null>");

    const QStringList log = db->LogLines();
    EXPECT_EQ(log.first(), "1,01/03/2024,31/03/2024,," + Out() + ",ABCD1234,12345678000195,1,T");
    // The count is logged per party, 3 and 1, while the total of 4 was logged once for the whole
    // selection.
    EXPECT_EQ(log.filter("Exportados:").join('|'), "Exportados:  3, com sucesso.|Exportados:  1, com sucesso.");
    EXPECT_EQ(log.filter("segurado:").join('|'),
              "Exportando dados para o segurado: TRANSP A|Exportando dados para o segurado: TRANSP B");
    ASSERT_EQ(log.filter("Exportado com sucesso.").size(), 1);
    EXPECT_TRUE(log.filter("Exportado com sucesso.")[0].endsWith(".dat"));
    EXPECT_TRUE(log.contains("Encontrados 4 registros. Aguarde..."));
    EXPECT_EQ(log.last(), "Processo encerrado.");
    EXPECT_EQ(db->OutFiles().filter(".tmp").size(), 0);
    // The file database opens with the built-in default password, which the log names once;
    // the PostgreSQL run has its own from mervan.ini.
    EXPECT_EQ(log.filter("Aviso:"),
              GetParam() == Kind::Access
                  ? QStringList{QString::fromUtf8("Aviso: ACCESSPASSWORD usa o valor padrão de fábrica; defina outro em "
                                                  "instalacao.ini.")}
                  : QStringList());
}

TEST_P(RunTest, ExportStatusRulesOfEachRun) {
    // Each row: the run (kind, marker), a document's statuses before, and after.
    struct Case {
        const char* kind;
        const char* marker;
        Value status, statusAuto;
        const char* after;
        bool written;
    } cases[] = {
        {"1", "0", "N", Value::Null(), "S/<null>", true},
        {"1", "0", Value::Null(), "N", "S/N", true},
        {"1", "0", "S", Value::Null(), "S/<null>", false},
        {"1", "0", "T", Value::Null(), "T/<null>", false},  // another run is writing it: left to that run
        {"1", "AUTO", "S", Value::Null(), "S/S", true},     // the automatic column decides
        {"1", "AUTO", "N", "S", "N/S", false},
        {"2", "0", "S", "S", "S/S", true},
        {"2", "AUTO", "S", Value::Null(), "S/S", true},
        {"3", "0", "S", Value::Null(), "S/<null>", false},
        {"3", "AUTO", Value::Null(), "S", "S/S", true},
    };
    int n = 0;
    // Kind 1 goes by the column of its marker: av_status for "0", av_status_auto for "AUTO". Kind
    // 2 writes a document again even if both columns are S. Kind 3 goes by av_status under either
    // marker, as its last row shows: the automatic S does not keep the document out. A written
    // document gets S in av_status, and under "AUTO" in both columns.
    for (const Case& c : cases) {
        // Each case needs an empty table and an empty folder; a .dat left by the case before would
        // be counted as this one's.
        db->Db().ExecuteNonQuery("DELETE FROM averbacao");
        QDir(Out()).removeRecursively();
        Doc d = D("000000000001");
        d.status = c.status;
        d.statusAuto = c.statusAuto;
        db->Insert(d);
        db->Run(Fields(c.kind, Out(), "", c.marker));
        const QString where = QStringLiteral("case %1: kind %2 %3").arg(++n).arg(c.kind, c.marker);
        EXPECT_EQ(db->Status("000000000001"), c.after) << where.toStdString();
        EXPECT_EQ(db->OutFiles().filter(".dat").size(), c.written ? 1 : 0) << where.toStdString();
        EXPECT_EQ(db->ErrLine(), "") << where.toStdString();
    }
}

TEST_P(RunTest, SelectionByGroupPartyAndDateColumn) {
    // Two parties belong to the group; the third party's document must appear only when no party
    // is asked for.
    db->InsertGroupMember("G7", "ABCD1234", "12345678000195");
    db->InsertGroupMember("G7", "EFGH5678", "11111111000111");
    db->Insert(D("000000000001"));
    db->Insert(D("000000000002", "EFGH5678", "11111111000111"));
    db->Insert(D("000000000003", "OTHR0000", "22222222000122"));
    Doc shipped = D("000000000004");
    shipped.emissao = QDate(2024, 2, 20);  // issued before the period, shipped in it
    shipped.embarque = QDate(2024, 3, 31);
    db->Insert(shipped);

    // Runs one selection and returns the numbers in file order. Each run marks what it writes, so
    // the statuses go back to N first; otherwise the next selection would find nothing. An empty
    // list stands for no .dat file.
    auto written = [&](const QStringList& fields) {
        db->Db().ExecuteNonQuery("UPDATE averbacao SET av_status = 'N'");
        QDir(Out()).removeRecursively();
        db->Run(fields);
        QStringList numbers;
        if (db->OutFiles().filter(".dat").isEmpty()) return numbers;
        for (const QString& l : db->DatLines())
            if (l.startsWith("038")) numbers << Number6(l);
        return numbers;
    };
    // Extra blanks around the group's name do not matter. Document 4 belongs to a member but was
    // issued in February, so it stays out here.
    EXPECT_EQ(written(Fields("1", Out(), "GRUPO  G7  ")), (QStringList{"000001", "000002"}));
    EXPECT_EQ(written(Fields("1", Out(), "grupo G7")), (QStringList{"000001"}));  // the one party of fields 5, 6
    EXPECT_EQ(written(Fields("1", Out(), " ")), (QStringList{"000001"}));
    EXPECT_EQ(written(Fields("1", Out(), "GRUPO NADA")), QStringList{});
    EXPECT_EQ(written(Fields("1", Out())), (QStringList{"000001", "000002", "000003"}));
    // A blank in place of "0" compares the period with the shipping date, which lets document 4
    // in. It comes second because documents are grouped by party, and 1 and 4 share one.
    EXPECT_EQ(written(Fields("1", Out(), "", "0", "1", " ")), (QStringList{"000001", "000004", "000002", "000003"}));
    // No document was issued on 31 March, so the issue date finds nothing; the next check asks for
    // the same day by shipping date and finds document 4.
    EXPECT_EQ(written(Fields("1", Out(), "", "0", "1", "0", "6", "2024/03/31", "2024/03/31")), QStringList{});
    EXPECT_EQ(written(Fields("1", Out(), "", "0", "1", "1", "6", "31/03/2024", "31/03/2024")),
              (QStringList{"000004"}));  // the end day is included
}

// Finding nothing is a normal end and not an error, so err_exp stays empty.
TEST_P(RunTest, EmptySelection) {
    db->Run(Fields("1", Out()));
    EXPECT_EQ(db->ErrLine(), "");
    const QStringList files = db->OutFiles();  // the pass's empty temporary file stays
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d{8}_\\d{6}_\\d+\\.tmp$").match(files[0]).hasMatch()) << files[0].toStdString();
    // Zero bytes: not even the 000 header is written when there is no document to follow it.
    EXPECT_EQ(QFileInfo(Out() + '/' + files[0]).size(), 0);
    EXPECT_TRUE(db->LogLines().contains("Não existem registros para essa seleção."));
    // The default fields describe an unattended run, which must not stop at a message box; the run
    // after this one sets that field to "0" and expects exactly one.
    EXPECT_TRUE(boxes.Shown().isEmpty());

    db->Run(Fields("1", Out(), "", "0", "0"));  // interactive: the box, then a normal end
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].text, "Não existem registros para essa seleção.");
    EXPECT_EQ(boxes.Shown()[0].title, "CnvZiba");
    EXPECT_EQ(db->LogLines().last(), "Processo encerrado.");
}

// The three documents start with different statuses, so giving the claims back has to restore each
// document's own earlier values; setting them all to N would fail the checks at the end.
TEST_P(RunTest, AFailedRunLeavesNoFileAndGivesTheClaimsBack) {
    db->InsertParty("ABCD1234", "12345678000195", "TRANSP A");
    Doc a = D("000000000001");
    a.status = "S";
    Doc b = D("000000000002");
    b.status = Value::Null();
    b.statusAuto = "N";
    Doc bad = D("000000000003");
    bad.valor = Value::Decimal("-5.00");  // no form in the file
    bad.status = "S";
    for (const Doc& d : {a, b, bad}) db->Insert(d);

    // Kind 2 is used because it also selects documents that are already S; two of the three would
    // otherwise not be claimed through av_status.
    db->Run(Fields("2", Out(), "", "AUTO"));

    const QString err = db->ErrLine();
    EXPECT_TRUE(err.startsWith("Erro na exportação. Rotina:CarregaCampos . 6-Valor fora do formato do arquivo: "
                               "av_valor = \"-5")) << err.toStdString();
    EXPECT_TRUE(err.endsWith("\" no documento 1/000000000003 ABCD123412345678000195")) << err.toStdString();
    // Documents 1 and 2 were fit to be written, but a single bad document means that no file
    // remains, neither final nor temporary.
    EXPECT_TRUE(db->OutFiles().isEmpty());
    EXPECT_EQ(db->Status("000000000001"), "S/<null>");
    EXPECT_EQ(db->Status("000000000002"), "<null>/N");
    EXPECT_EQ(db->Status("000000000003"), "S/<null>");
    EXPECT_NE(db->LogLines().last(), "Processo encerrado.");
}

// Every refusal here comes before a document is marked. Errors raised inside a named step carry
// its name after "Rotina:"; the checks made ahead of the run leave that name empty.
TEST_P(RunTest, RefusedRunsReportThroughErrExp) {
    db->Insert(D("000000000001"));
    db->Run(Fields("1", ""));
    EXPECT_EQ(db->ErrLine(), "Erro na exportação. Rotina:Principal . Pasta de destino dos arquivos não informada.");
    // A missing folder is found out without leaving a claim behind.
    EXPECT_EQ(db->Status("000000000001"), "N/<null>");

    // Day 32 makes the start date unreadable, so the run stops while it is still building the
    // selection.
    db->Run(Fields("1", Out(), "", "0", "1", "0", "6", "32/03/2024"));
    EXPECT_TRUE(db->ErrLine().startsWith("Erro na exportação. Rotina:MontaSelectDados . 13-")) << db->ErrLine().toStdString();

    {
        // A region that writes dates with "-" is in force until the end of this block. The file
        // written next stands for an earlier run's result and shows how far the refused run got.
        testsupport::RegionalScope iso({"yyyy-MM-dd", ',', '.'});
        db->Home().Write("ok_exp.txt", "earlier\r\n");
        db->Run(Fields("1", Out()));
        EXPECT_TRUE(db->ErrLine().startsWith("Erro na exportação. Rotina: . Separador de data inválido."));
        EXPECT_TRUE(QFile::exists(db->Home().File("ok_exp.txt")));  // checked before the result files go
        // The same refusal in an interactive run goes to a message box. One box in all shows that
        // the unattended runs before it opened none.
        db->Run(Fields("1", Out(), "", "0", "0"));
        ASSERT_EQ(boxes.Shown().size(), 1);
        EXPECT_TRUE(boxes.Shown()[0].text.startsWith("Separador de data inválido."));
    }

    // The other region ended with its block; this puts a usable one in force, so that the missing
    // log folder is the only thing left to fail.
    testsupport::RegionalScope pt;
    ASSERT_TRUE(QDir(db->Home().File("LOG")).removeRecursively());
    // Capturing has to start before the run, since the message about the log goes to the error
    // output when the log itself cannot be written.
    testing::internal::CaptureStderr();
    db->Run(Fields("1", Out()));
    const std::string errorOutput = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(db->ErrLine().startsWith("Erro na exportação. Rotina: . 76-")) << db->ErrLine().toStdString();
    EXPECT_NE(errorOutput.find("o log de exportação não pôde ser escrito: " + cnvdoc::ExportLogPath().toStdString()),
              std::string::npos) << errorOutput;
    // A run that cannot write its log exports nothing: the document is still waiting.
    EXPECT_EQ(db->Status("000000000001"), "N/<null>");
}

// CR and LF become one blank each, so the first remark must come out the same as the second, which
// has two blanks in that place. A line end that got through would split the record for whoever
// reads the file.
TEST_P(RunTest, ALineEndInsideAFieldIsABlankAndTheRecordKeepsItsWidth) {
    db->Insert(D("000000000001"));
    db->Insert(D("000000000002"));
    db->Db().ExecuteNonQuery("UPDATE averbacao SET av_obs = ? WHERE av_numero = ?", {"linha um\r\nlinha dois", "000000000001"});
    db->Db().ExecuteNonQuery("UPDATE averbacao SET av_obs = ? WHERE av_numero = ?", {"linha um  linha dois", "000000000002"});
    db->Run(Fields("1", Out()));
    const QStringList docs = db->DatLines().filter(QRegularExpression("^038"));  // each line checked for CR LF
    ASSERT_EQ(docs.size(), 2);
    // The number is the only field in which the two documents differ, so it is masked on both
    // sides and the rest must match character for character.
    EXPECT_EQ(QString(docs[0]).replace(16, 6, "------"), QString(docs[1]).replace(16, 6, "------"));
}

TEST_P(RunTest, OutsideTextNeverForgesALineOrAFolder) {
    db->Insert(D("000000000001"));
    // Control characters in the fields that the first log line shows.
    db->Run(Fields("1", Out(), "x\r\n[10:00:00] - Processo encerrado."));
    EXPECT_EQ(db->ErrLine(), "");
    const QStringList log = db->LogLines();  // each line checked for its stamp
    // The fields carry a copy of the closing line; only the real one may stand as a line of its
    // own, and the copy stays inside the first line.
    EXPECT_EQ(log.count("Processo encerrado."), 1);
    EXPECT_TRUE(log.first().contains("x  [10:00:00] - Processo encerrado.,")) << log.first().toStdString();

    // An output folder whose bytes are no text: refused, no folder of another name made.
    const QStringList before = QDir(db->Home().Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QByteArray raw = Fields("1", db->Home().Path() + "/sa", "", "AUTO").join('\t').toUtf8();
    // The bytes ff and fe cannot occur in UTF-8. The literal is split before "da" because a hex
    // escape takes every hex digit that follows, and d and a are hex digits.
    raw.replace("/sa\t", "/sa\xff\xfe" "da\t");
    QByteArray format;  // the bytes for printf, every one that is not plain as an octal escape
    // QProcess takes its arguments as QString, which cannot carry such bytes, so the shell's
    // printf rebuilds them: a tab becomes \011 and ff becomes \377. Three digits are needed, or a
    // digit that follows would be read as part of the escape. The cast to uchar matters where char
    // is signed, and the limit of 128 keeps accented Latin-1 letters from passing as plain.
    for (const char c : raw)
        format += QChar::fromLatin1(c).isLetterOrNumber() && uchar(c) < 128 ? QByteArray(1, c)
                                                                           : "\\" + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MERVAN_HOME", db->Home().Path());
    env.insert("LC_ALL", "pt_BR.UTF-8");
    p.setProcessEnvironment(env);
    // After -c the first argument is $0, the program, and the second is $1, the format. exec
    // replaces the shell, so the process waited for is the converter itself.
    p.start("/bin/sh", {"-c", "exec \"$0\" \"$(printf \"$1\")\"", dbtest::ProgramFile("P_Cnv-MERVAN-03"),
                        QString::fromLatin1(format)});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_TRUE(db->ErrLine().startsWith("Erro na exportação. Rotina:Principal . Nome de pasta de destino inválido: "))
        << db->ErrLine().toStdString();
    QStringList after = QDir(db->Home().Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The refused run may add its error file and nothing else, so that one is taken out before the
    // comparison.
    after.removeAll("err_exp.txt");
    EXPECT_EQ(after, before);
    EXPECT_EQ(db->Status("000000000001"), "S/<null>");  // from the first run only
}

TEST_P(RunTest, TheRunNeedsNoWindow) {
    // The run reports to any progress listener: here a recording one.
    struct Recorded : platform::Progress {
        QStringList statuses;
        QList<std::pair<long long, long long>> steps;
        void Status(const QString& t) override { statuses << t; }
        void Step(long long done, long long total) override { steps.append({done, total}); }
    } progress;
    db->InsertParty("ABCD1234", "12345678000195", "TRANSP A");
    for (const char* n : {"000000000001", "000000000002"}) db->Insert(D(n));
    // The run is called directly here, so the test does what a start of the program would: clear
    // the shared state, set the output folder with its closing slash and create it. Both resets
    // afterwards keep this connection and these settings from reaching the next test.
    cnv::ResetCnvState();
    cnv::OutputFolder = Out() + '/';
    QDir().mkpath(Out());
    cnvdoc::GeraZiba(cnv::ParseConverterCommandLine(Fields("1", Out()).join('\t')), cnvdoc::kCurrentLayout, progress);
    cnv::ResetCnvConnection();
    cnv::ResetCnvState();
    EXPECT_EQ(progress.statuses, (QStringList{"Abrindo Banco de dados. Aguarde...", "Selecionando dados. Aguarde...",
                                              "Encontrados 2 registros. Aguarde...", "TRANSP A"}));
    // A step is reported before the first document and after each one, so two documents give three
    // steps, from 0 of 2 to 2 of 2.
    EXPECT_EQ(progress.steps, (QList<std::pair<long long, long long>>{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(db->Status("000000000002"), "S/<null>");
}

TEST_P(RunTest, AClaimWithoutAConnectionOfItsOwnIsMadeOnTheRunsConnection) {
    // The server lets the run's role have no session beside the run's own: the claim
    // runs where the selection does, and the run is the same.
    if (GetParam() != Kind::PostgreSql) GTEST_SKIP() << "the claim has a connection of its own on PostgreSQL only";
    db->InsertParty("ABCD1234", "12345678000195", "TRANSP A");
    for (const char* n : {"000000000001", "000000000002"}) db->Insert(D(n));
    // Changing a role's connection limit takes more rights than the test's own role is assumed to
    // have, so a superuser connection does it.
    db::Connection super;
    super.Open(dbtest::PgSuperConnectionString());
    const QString role = db->Db().Execute("SELECT current_user")[0].ToString();
    // Counts the sessions the role has open at this moment. A limit of one more admits the run's
    // main connection and refuses the next: with one session open the limit is 2, and a separate
    // claim session would be the third.
    const qint64 sessions =
        super.Execute("SELECT COUNT(*) FROM pg_stat_activity WHERE usename = ?", {role})[0].ToInt64();
    super.ExecuteNonQuery("ALTER ROLE " + db::Connection::QuoteName(role) + " CONNECTION LIMIT " +
                          QString::number(sessions + 1));
    db->Run(Fields("1", Out()));
    // Lifted (-1 means no limit) before the checks, because a failed ASSERT leaves the test at
    // once and the role would stay limited for the tests that follow.
    super.ExecuteNonQuery("ALTER ROLE " + db::Connection::QuoteName(role) + " CONNECTION LIMIT -1");
    EXPECT_EQ(db->ErrLine(), "");
    EXPECT_EQ(db->Status("000000000001"), "S/<null>");
    EXPECT_EQ(db->Status("000000000002"), "S/<null>");
    ASSERT_EQ(db->OutFiles().filter(".dat").size(), 1);
    EXPECT_EQ(Kinds(db->DatLines()), (QStringList{"000", "037", "038", "038"}));
}

// The same converter with the layout of version 10: the record ends with field 39, and a cancelled
// document is not reduced to one hundredth.
TEST_P(RunTest, TheVersion10BuildWritesTheShorterRecord) {
    Doc c = D("000000000001");
    c.tipoMovto = "2";
    c.valor = Value::Decimal("250.00");
    db->Insert(c);
    db->Run(Fields("1", Out(), "", "0", "1", "0", "9"), cnvdoc::kVersion10Layout);
    const QStringList lines = db->DatLines();
    ASSERT_EQ(Kinds(lines), (QStringList{"000", "038"}));  // no segurados row: no "037"
    // 295 characters and three more for the nine-digit number, which also moves the amount from
    // offset 59 to 62.
    EXPECT_EQ(lines[1].size(), 298);
    EXPECT_EQ(lines[1].mid(62, 15), "000000000025000");  // a cancelled document keeps its value
}

TEST_P(RunTest, TheProgramsRunAsTheSchedulerStartsThem) {
    db->InsertParty("ABCD1234", "12345678000195", "TRANSP A");
    // Both programs get the same fields and must differ only in the length of the 038 record: 318
    // + 3 with the current layout, 295 + 3 with version 10.
    for (const auto& [program, length] : {std::pair{"P_Cnv-MERVAN-03", 321}, std::pair{"P_Cnv-MERVAN-02", 298}}) {
        // The first program marks the document, so the second needs a new one and an empty folder.
        db->Db().ExecuteNonQuery("DELETE FROM averbacao");
        QDir(Out()).removeRecursively();
        db->Insert(D("000000000001"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MERVAN_HOME", db->Home().Path());
        env.insert("LC_ALL", "pt_BR.UTF-8");
        // With no display and no Qt platform chosen, a program that opened a window would fail to
        // start; an unattended run has to do without one.
        env.remove("DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        // All fields travel as one argument, separated by tabs.
        p.start(dbtest::ProgramFile(program),
                {Fields("1", Out(), "", "AUTO", "1", " ", "9").join('\t')});
        ASSERT_TRUE(p.waitForFinished(60000)) << program;
        EXPECT_EQ(db->ErrLine(), "") << program;
        const QStringList lines = db->DatLines();
        ASSERT_EQ(Kinds(lines), (QStringList{"000", "037", "038"})) << program;
        EXPECT_EQ(lines[1].size(), 123) << program;
        EXPECT_EQ(lines[2].size(), length) << program;
        EXPECT_EQ(db->Status("000000000001"), "S/S") << program;
    }
}

// Every TEST_P above runs once per kind. The generator puts the kind's name into the test's name,
// so that a failure report shows which database it was and one kind can be run alone with a
// filter.
INSTANTIATE_TEST_SUITE_P(Kinds, RunTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(KindName(info.param)); });
