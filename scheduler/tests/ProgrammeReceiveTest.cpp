// The programme receive operation: the names it composes, and its hand-over of received
// files on an installed database of each kind.

#include "ProgrammeReceive.h"
#include "SendFixture.h"

namespace {

// The flags as one text: separator, day, month, year, hour, minute, second, sequence.
OperationRow Naming(const char* flags, const char* name, const char* extension) {
    // The flags text must hold at least eight characters, as the loop reads that many without
    // checking the length.
    OperationRow op;
    op.name = name;
    op.extension = extension;
    QString* fields[] = {&op.separator, &op.day, &op.month, &op.year, &op.hour, &op.minute, &op.second, &op.sequence};
    // Trimming turns a blank into an empty field, while the letter's case is kept so that "s" can
    // be told from "S".
    for (int i = 0; i < 8; ++i) *fields[i] = QString(QChar::fromLatin1(flags[i])).trimmed();
    return op;
}

TEST(ReceivedFileNames, ComposedFromTheOperationsFlags) {
    // Minute and second have one digit, which shows the zero padding: 14:05:09 becomes 140509.
    const QDateTime at(QDate(2026, 10, 20), QTime(14, 5, 9));
    const struct {
        const char* flags;
        const char* name;
        const char* extension;
        const char* sequence;
        const char* expected;
    } cases[] = {
        {"SSSSSSSS", "EDI", "TXT", "001", "EDI_20102026_140509.TXT001"},
        {"S   SSS ", "EDI", "TXT", "", "EDI__140509.TXT"},
        {"S       ", "EDI", "TXT", "", "EDI_.TXT"},
        {"SSSS    ", "EDI", "", "", "EDI_20102026"},
        {" SS     ", "EDI", "", "", "EDI2010"},
        {"sSSSsss ", "EDI", "TXT", "", "EDI20102026.TXT"},  // only "S" counts
        {"        ", "", "", "", ""},
    };
    // The separator goes before the date and before the time, even when the date is empty: "S
    // SSS " gives EDI, "_", nothing, "_", 140509, hence EDI__140509.TXT. With no extension the dot
    // is left out too, as in EDI_20102026.
    for (const auto& c : cases) {
        const OperationRow op = Naming(c.flags, c.name, c.extension);
        const ReceivedNamePattern pattern = ReceivedNamePattern::Of(op);
        EXPECT_EQ(ReceivedFileName(op, pattern, at, c.sequence), c.expected) << c.flags;
        EXPECT_EQ(pattern.sequence, c.flags[7] == 'S');
    }
}

class ProgrammeReceiveTest : public SendTest {
protected:
    // The generated name is the one looked up in RECEBE; the original is the sender's name, used
    // when the operation composes none.
    void Row(const char* reference, const char* generated, const char* original) {
        folder_->InsertRow("recebidos", {{"re_referencia", reference}, {"re_arq_gerado", generated},
                                         {"re_arquivo", original}, {"re_status", "N"}, {"re_redisp", "0"}});
    }
    // Handing a file over changes re_status, the column this query filters on, hence the static
    // cursor. The order by reference fixes which file gets which sequence number.
    db::Recordset Waiting() {
        return MainConnection.Execute("select * from recebidos where re_status='N' order by re_referencia", {},
                                      db::CursorKind::Static);
    }
    // "status|profile|error" of a row.
    QString State(const char* reference) {
        db::Recordset rs = folder_->Db().Execute(
            "select re_status, re_arq_perfil, re_erro_dsc, re_dt_exportado, re_dt_erro from recebidos where re_referencia=?",
            {reference});
        // The two dates are reduced to whether they are set, so the expected texts don't depend on
        // the time. An untouched row reads "N|||".
        return rs[0].ToString().trimmed() + "|" + rs[1].ToString() + "|" + rs[2].ToString() + "|" +
               (rs[3].IsNull() ? "" : "exportado") + (rs[4].IsNull() ? "" : "erro");
    }
    // The operation's folder as a user types it, "/" separators, another letter case.
    QString TypedFolder() const { return Path("SAIDA"); }
};

TEST_P(ProgrammeReceiveTest, ReceivedFilesAreHandedOverUnderTheirNewNames) {
    // The folder on disk is lower case while the operation says "SAIDA", so the hand-over has to
    // find it without regard to case. ARQ2.GER and arq2.ger below ask the same of the file name.
    QDir(Home().Path()).mkdir("saida");
    Write("RECEBE/ARQ1.GER", "um");
    Write("RECEBE/arq2.ger", "dois");
    // This file does exist one level above RECEBE, so R4 ends as not found because of where it
    // points and not because the file is absent.
    Write("fora.ger", "fora");
    Row("R1", "ARQ1.GER", "orig1.txt");
    Row("R2", "ARQ2.GER", "orig2.txt");
    Row("R3", "FALTA.GER", "orig3.txt");
    Row("R4", "../fora.ger", "orig4.txt");  // never looked for outside Recebe
    // Only the eighth flag is set: the name is EDI.TXT plus a three-digit number, 001 for R1 and
    // 002 for R2.
    OperationRow op = Naming("       S", "EDI", "TXT");
    op.folder = TypedFolder();
    db::Recordset rows = Waiting();
    // A caller's routine name is set first, to show that the hand-over puts it back when it ends.
    CurrentRoutineName = "Executa_ProgramacaoTR";
    TrataRecebidosProg(rows, op);
    EXPECT_EQ(CurrentRoutineName, "Executa_ProgramacaoTR");
    EXPECT_EQ(Read("saida/EDI.TXT001"), "um");
    EXPECT_EQ(Read("saida/EDI.TXT002"), "dois");
    EXPECT_EQ(Names("saida"), (QStringList{"EDI.TXT001", "EDI.TXT002"}));  // no temporary file left
    EXPECT_EQ(Read("RECEBE/ARQ1.GER"), "um");                             // the received file stays
    // The row keeps the folder as typed, with a dot before the last separator, and not the
    // spelling found on disk.
    EXPECT_EQ(State("R1"), "S|" + TypedFolder() + "./EDI.TXT001||exportado");
    EXPECT_EQ(State("R2"), "S|" + TypedFolder() + "./EDI.TXT002||exportado");
    // A file that is not found gets status "R", the error text and the error date, but no target
    // path and no export date.
    const QString missing = QString::fromUtf8("R||Arquivo recebido não localizado.|erro");
    EXPECT_EQ(State("R3"), missing);
    EXPECT_EQ(State("R4"), missing);
    // One wait of 1200 for each of the four rows, the two missing files included.
    EXPECT_EQ(waits_.count(1200), 4);
    // The log shows the path with Windows separators, whereas the row above keeps "/".
    const QString folderText = platform::ToWindowsPath(TypedFolder());
    EXPECT_TRUE(LoggedLines().contains("Arquivo: ARQ1.GER recebido e renomeado para:" + folderText + ".\\EDI.TXT001"));
    EXPECT_TRUE(LoggedJoined().contains(QString::fromUtf8("Erro. Arquivo: FALTA.GER recebido não localizado. Verificar erro.")));
}

// Without a composed name the sender's bare name is taken; a copy that fails leaves its
// row for the next run; a folder that is not there changes nothing.
TEST_P(ProgrammeReceiveTest, SenderNamesFailedCopiesAndMissingFolders) {
    QDir(Home().Path()).mkpath("saida/orig2.txt");  // a folder where the copy would go
    Write("RECEBE/A.GER", "a");
    Write("RECEBE/B.GER", "b");
    // The folders in the sender's name are dropped: the copy lands in saida/orig1.txt and not two
    // levels higher.
    Row("R1", "A.GER", "..\\..\\orig1.txt");
    Row("R2", "B.GER", "orig2.txt");
    // Blank flags with an empty name and extension compose an empty text, which brings in the
    // sender's name.
    OperationRow op = Naming("        ", "", "");
    op.folder = TypedFolder();
    db::Recordset rows = Waiting();
    TrataRecebidosProg(rows, op);
    EXPECT_EQ(Read("saida/orig1.txt"), "a");
    EXPECT_EQ(State("R1"), "S|" + TypedFolder() + "./orig1.txt||exportado");
    // Still "N" and without an error text, unlike a missing file, so the next query finds R2
    // again.
    EXPECT_EQ(State("R2"), "N|||");
    const QString target = platform::ToWindowsPath(TypedFolder()) + ".\\orig2.txt";
    EXPECT_TRUE(LoggedJoined().contains("Erro na copia do arquivo: " + target + ". Ver log."));
    EXPECT_TRUE(LoggedJoined().contains("Erro: 75 - "));
    EXPECT_FALSE(LoggedJoined().contains("recebido e renomeado para:" + target));

    op.folder = Path("naoexiste");
    // Queried afresh: R1 is now "S", which leaves R2 as the only row offered.
    db::Recordset again = Waiting();
    // Emptied so that the last check sees only the second call's waits.
    waits_.clear();
    TrataRecebidosProg(again, op);
    EXPECT_TRUE(LoggedJoined().contains(
        QString::fromUtf8("Erro. Impossível copiar arquivo recebido.Pasta definida pelo usuário não existe : ") +
        platform::ToWindowsPath(Path("naoexiste"))));
    EXPECT_EQ(State("R2"), "N|||");
    // No wait was recorded, so the missing folder ended the call before the per-row work.
    EXPECT_TRUE(waits_.isEmpty());
}

// Each test above runs once per database kind, with the kind's name as its suffix.
INSTANTIATE_TEST_SUITE_P(Kinds, ProgrammeReceiveTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
