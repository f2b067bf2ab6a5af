// The programme send operation on an installed database of each kind: what it queues and
// records, what it refuses, and what it takes back when a step fails; its insert as SQL
// Server and Oracle get it.

#include "DialectForms.h"
#include "ProgrammeSend.h"
#include "Recorder.h"
#include "SendFixture.h"

#include <QRandomGenerator>
#include <stdexcept>

namespace {

using platform::Value;

// Sends files through PreparaEnvioProg and checks the traces each send leaves: the rows in
// selecionados and destinos_selecionados, the packed file in ENVIA, the envelope in OUTBOX, the
// source file and the log. Prepare makes the call, while Selections and Destinies turn the rows
// into text lines that compare as lists. A step hook removes a file or throws in the middle of a
// send, which shows what is taken back. A second fixture answers the statements from a recorder,
// so their text, order and bound time can be checked without a database.
class ProgrammeSendTest : public SendTest {
protected:
    void SetUp() override {
        SendTest::SetUp();
        // A skip in the base SetUp ends just that function, so this one has to return by itself
        // before it touches the database.
        if (IsSkipped()) return;
        folder_->InsertRow("destinos", {{"de_cxpostal", "87654321"}, {"de_nome", "PARCEIRO"}});
        // The same mailbox twice on purpose: operation 003 then counts 2 destinations and gets two
        // destiny rows, yet its envelope names the mailbox once.
        for (const char* mailbox : {"87654321", "87654321"})
            folder_->InsertRow("progdestino", {{"pd_cd_operacao", "003"}, {"pd_cxpostal", mailbox}});
        // No row in destinos has this mailbox, so a send for operation 004 records NAO LOCALIZADO
        // as the partner's name.
        folder_->InsertRow("progdestino", {{"pd_cd_operacao", "004"}, {"pd_cxpostal", "99999999"}});
        QDir(Home().Path()).mkpath("arquivo");
        Set("pa_sequencia='0'");  // the packed files are ARQ000CP.KVL, ARQ001CP.KVL, ...
    }
    db::Recordset Destinations(const char* operation) {
        return MainConnection.Execute("select * from progdestino where pd_cd_operacao=?", {operation},
                                      db::CursorKind::Static);
    }
    // Calls the operation with the destinations of the given code. The routine name set before the
    // call must still stand afterwards, on refusals and failures as well as on success.
    bool Prepare(double index, const QString& path, const char* operation, const QString& after,
                 const QString& moveFolder = QString()) {
        db::Recordset destinations = Destinations(operation);
        CurrentRoutineName = "Executa_ProgramacaoTR";
        const bool ok = PreparaEnvioProg(index, path, operation, "DOC", destinations, after, moveFolder);
        EXPECT_EQ(CurrentRoutineName, "Executa_ProgramacaoTR");
        return ok;
    }
    // "arquivo|status|tamanho|dest_count|dest|processado|lote" of the selection rows.
    QStringList Selections() {
        // Joins the first eight columns and checks the other two on the spot, since the packed
        // size and the selection time do not belong in a fixed text. Values are trimmed so that
        // column padding does not matter.
        QStringList out;
        for (db::Recordset rs = folder_->Db().Execute(
                 "select sl_arquivo, sl_referencia, sl_status, sl_tamanho, sl_dest_count, sl_dest, sl_processado, sl_lote,"
                 " sl_tam_cmp, sl_data_sel from selecionados order by sl_referencia");
             !rs.Eof(); rs.MoveNext()) {
            QStringList f;
            for (int i = 0; i < 8; ++i) f << rs[i].ToString().trimmed();
            // f[7] is sl_lote, the packed file's name, so sl_tam_cmp must equal the size of that
            // file in ENVIA.
            EXPECT_EQ(rs[8].ToString().toLongLong(), QFileInfo(Path("ENVIA/" + f[7])).size());
            EXPECT_FALSE(rs[9].IsNull());
            out << f.join('|');
        }
        return out;
    }
    QStringList Destinies() {
        QStringList out;
        for (db::Recordset rs = folder_->Db().Execute(
                 "select se_referencia, se_cxpostal from destinos_selecionados order by se_referencia, se_cxpostal");
             !rs.Eof(); rs.MoveNext())
            out << rs[0].ToString().trimmed() + "|" + rs[1].ToString().trimmed();
        return out;
    }
};

TEST_P(ProgrammeSendTest, FilesAreQueuedRecordedAndDeletedOrMoved) {
    Write("saida/a.txt", "conteudo");
    Write("saida/b.txt", "outro");
    const QString first = "DOC@345678260307140509000LLLL";
    const QString second = "DOC@345678260307140509001LLLL";
    // The path reaches the file saida/a.txt although its folder part ends in a dot. The row keeps
    // the dot and turns the backslash into a slash: saida./a.txt.
    EXPECT_TRUE(Prepare(0, "saida.\\a.txt", "003", "A"));
    // The 1001st file of a listing is numbered 1; the file goes to the move folder.
    EXPECT_TRUE(Prepare(1000, "SAIDA\\.\\b.txt", "004", "S", "ARQUIVO/"));
    // Sizes are those of the unpacked text: 8 bytes for conteudo, 5 for outro. The packed names
    // move on by one with each send, from ARQ000CP to ARQ001CP.
    EXPECT_EQ(Selections(), (QStringList{"saida./a.txt|" + first + "|EXPEDIDO|8|2|PARCEIRO|N|ARQ000CP.KVL",
                                         "SAIDA/./b.txt|" + second + "|EXPEDIDO|5|1|NAO LOCALIZADO|N|ARQ001CP.KVL"}));
    // Repeated mailboxes: two destination rows, one mailbox in the envelope.
    EXPECT_EQ(Destinies(), (QStringList{first + "|87654321", first + "|87654321", second + "|99999999"}));
    EXPECT_EQ(Read("OUTBOX/ARQ000.OUT"),
              "TO      87654321,\r\nFILE    .\\ENVIA\\ARQ000CP.KVL\r\nSUBJECT " + first.toLatin1() + "\r\n");
    EXPECT_FALSE(QFile::exists(Path("saida/a.txt")));
    EXPECT_FALSE(QFile::exists(Path("saida/b.txt")));
    // The move folder was given as ARQUIVO/ but exists as arquivo, so neither the case nor the
    // closing slash may matter.
    EXPECT_EQ(Read("arquivo/b.txt"), "outro");
    const QString time = GetParam() == Kind::PostgreSql ? "now()" : "'2026-03-07 14:05:09'";
    // The logged statement shows values in place of markers. The compared text ends before
    // sl_tam_cmp, whose value depends on the packing.
    EXPECT_TRUE(LoggedJoined().contains("Ssql:insert into selecionados (sl_Arquivo,sl_referencia,sl_Status,sl_Tamanho,"
                                        "sl_Data_Sel,sl_Dest_count,sl_Dest,sl_tam_cmp,sl_processado,sl_lote) values ("
                                        "'saida./a.txt','" + first + "','EXPEDIDO',8," + time + ",2,'PARCEIRO',"))
        << LoggedJoined().toStdString();
    // A file that someone else removed meanwhile is no failure.
    Write("saida/c.txt", "c");
    // The hook runs inside the send, at the step named queued, so the source file vanishes before
    // the operation comes to delete it.
    SetSendStepHook([this](const char* step) {
        if (QString(step) == "queued") QFile::remove(Path("saida/c.txt"));
    });
    EXPECT_TRUE(Prepare(2, "saida.\\c.txt", "003", "A"));
}

// Refusals and failures: the file stays for the next run and nothing is left queued.
TEST_P(ProgrammeSendTest, RefusalsAndFailuresLeaveNothingQueued) {
    // Random bytes hardly compress, so 1,100,000 of them stay above the limit even when packed.
    // The fixed seed makes every run use the same content.
    QByteArray noise(1100000, Qt::Uninitialized);
    QRandomGenerator gen(7);
    for (char& c : noise) c = char(gen.generate() & 0xff);
    const struct {
        const char* name;
        QString file;
        QByteArray content;
        QString after;
        QString moveFolder;
        const char* failAt;
        QString logged;
    } cases[] = {
        {"missing file", "saida.\\falta.txt", {}, "A", {}, nullptr, QString::fromUtf8("Arquivo:saida.\\falta.txt não encontrado.")},
        {"missing move folder", "saida.\\a.txt", "a", "S", "nao/existe", nullptr,
         QString::fromUtf8("Não localizado o diretório nao/existe para mover o arquivo.")},
        {"packed file above the limit", "saida.\\grande.bin", noise, "A", {}, nullptr,
         QString::fromUtf8("Erro: Arquivo mesmo compactado excede o tamanho máximo permitido. Tamanho do arquivo compactado:1.1")},
        {"an insert fails", "saida.\\a.txt", "a", "A", {}, "queued", "ERRO: PreparaEnvioProg-falha"},
        {"the move fails after the commit", "saida.\\a.txt", "a", "S", "arquivo", "moved-copy", "ERRO: PreparaEnvioProg-falha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null content means the case wants no source file. mid(7) drops the seven characters of
        // "saida.\" and leaves the bare file name.
        if (!c.content.isNull()) Write("saida/" + c.file.mid(7), c.content);
        const char* failAt = c.failAt;
        // Throws at the one step the case names; a case without a step runs through unhindered and
        // has to be refused by the operation itself.
        SetSendStepHook([failAt](const char* step) {
            if (failAt && QString(step) == failAt) throw std::runtime_error("falha");
        });
        EXPECT_FALSE(Prepare(0, c.file, "003", c.after, c.moveFolder));
        SetSendStepHook(nullptr);
        EXPECT_TRUE(LoggedJoined().contains(c.logged)) << LoggedJoined().toStdString();
        // In the last case the rows were already committed when the move failed, so a rollback is
        // not enough: they have to be deleted again.
        EXPECT_EQ(Selections(), QStringList());
        EXPECT_EQ(Destinies(), QStringList());
        EXPECT_EQ(Names("ENVIA"), QStringList());
        EXPECT_EQ(Names("OUTBOX"), QStringList());
        // The source must keep its exact bytes, also when a copy had already reached the move
        // folder.
        if (!c.content.isNull()) { EXPECT_EQ(Read("saida/" + c.file.mid(7)), c.content); }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProgrammeSendTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

// sl_data_sel as SQL Server and Oracle get it: the scheduler's clock bound, or sysdate.
class ProgrammeSendStatements : public SchedulerTest, public ::testing::WithParamInterface<DbKind> {};

TEST_P(ProgrammeSendStatements, TheSelectionTimeFitsTheKind) {
    for (const char* f : {"ENVIA", "OUTBOX", "TEMP", "LOG", "saida"}) QDir(Home().Path()).mkdir(f);
    Home().Write("saida/a.txt", "a");
    db::Recorder rec;
    MainConnection.Open("Provider=MSDASQL;Data Source=x");
    // The connection string is the same for both kinds, so this call is what makes the code write
    // for SQL Server or Oracle.
    SetDbKindFlags(GetParam());
    MailboxId = "12345678";
    OpenProcessLog("");
    rec.Answer("select pa_sequencia from parametros", db::Result::Rows({"pa_sequencia"}, {{41}}));
    // The update repeats the number just read in its where clause. One affected row tells the
    // sender that the number is its own.
    rec.Answer("update parametros set pa_sequencia = ? where pa_sequencia = ?", db::Result::Affected(1));
    rec.Answer("select * from progdestino where pd_cd_operacao=?", db::Result::Rows({"pd_cxpostal"}, {{"87654321"}}));
    db::Recordset destinations =
        MainConnection.Execute("select * from progdestino where pd_cd_operacao=?", {"003"}, db::CursorKind::Static);
    EXPECT_TRUE(PreparaEnvioProg(0, "saida.\\a.txt", "003", "DOC", destinations, "A", ""));
    const bool oracle = GetParam() == DbKind::Oracle;
    // SQL Server gets eight markers and Oracle seven, because sysdate stands in the text where the
    // time would be bound.
    const QString insert = QString("insert into selecionados (sl_Arquivo,sl_referencia,sl_Status,sl_Tamanho,sl_Data_Sel,"
                                   "sl_Dest_count,sl_Dest,sl_tam_cmp,sl_processado,sl_lote) values (?,?,'EXPEDIDO',?,") +
                           (oracle ? "sysdate" : "?") + ",?,?,?,'N',?)";
    QStringList sql;
    for (const db::RecordedStatement& s : rec.Statements()) {
        // The statements that draw the sequence number are left out here, so the list below shows
        // the send alone.
        if (!s.sql.contains("pa_sequencia")) sql << s.sql;
        // Parameter 3 is the fourth marker, after file, reference and size. If the insert's text
        // differed, this check would not run, but the list comparison below would fail.
        if (s.sql == insert && !oracle) { EXPECT_EQ(s.params.value(3), Value(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)))); }
    }
    // The partner's name is looked up before the transaction begins, and both inserts lie between
    // BEGIN TRANSACTION and COMMIT.
    EXPECT_EQ(sql, (QStringList{"select * from progdestino where pd_cd_operacao=?", "Select * From Destinos Where de_cxpostal=?",
                                "BEGIN TRANSACTION", insert,
                                "insert into destinos_selecionados (se_Referencia,se_CxPostal) values (?,?)", "COMMIT"}));
    EXPECT_EQ(dbtest::ForeignDialectForms(GetParam(), rec.Sql()), QStringList());
    MainConnection.Close();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProgrammeSendStatements, ::testing::Values(DbKind::SqlServer, DbKind::Oracle),
                         [](const auto& info) {
                             return std::string(info.param == DbKind::Oracle ? "Oracle" : "SqlServer");
                         });

} // namespace
