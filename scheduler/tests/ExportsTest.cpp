// The export operations on the current operation row: the arguments the converter, the
// bridge and the automatic export get (recorded by stand-in programs), the result files,
// the refusals and the error path, a real run of P_Cnv-MERVAN-03; the automatic export's
// error file; the one-time branch fix. On PostgreSQL and the SQLite file.
#include "AppError.h"
#include "BranchFix.h"
#include "Exports.h"
#include "SendFixture.h"

#include <QFile>

namespace {

// Each test puts one export row in a real database, leaves the shared cursor on it and calls the
// export routine. What the started program received is read back from a file it wrote, and what
// the export made of the result files is read from the log.
class ExportsTest : public SendTest {
protected:
    // A taboperacao row of code 050 with the export columns, and the cursor standing on it.
    void Operation(const QMap<QString, platform::Value>& columns) {
        // These defaults go in first, so a test names just the export columns it is about, and a
        // column it passes replaces a default with the same key.
        QMap<QString, platform::Value> row{{"oe_cd_operacao", "050"}, {"oe_seq", 1}, {"oe_ds_operacao", "Exportar"},
                                           {"oe_exp", "S"}};
        for (auto i = columns.begin(); i != columns.end(); ++i) row[i.key()] = i.value();
        folder_->InsertRow("taboperacao", row);
        Cursor();
    }
    // Tests that update taboperacao after Operation call this again, so that the next export reads
    // the changed values and not the rows fetched earlier.
    void Cursor() {
        CurrentOperationCursor = MainConnection.Execute("select * from taboperacao where oe_cd_operacao = ? order by oe_seq",
                                                        {QString("050")}, db::CursorKind::Static);
    }
    // A program of the program folder that writes its arguments, one a line between
    // brackets, into <name>.args, then runs the extra shell lines.
    void StandIn(const QString& name, const QByteArray& extra = {}) {
        // The quoted "$@" keeps each argument whole, with its tabs and empty fields, so the
        // brackets show where one argument ends and the next begins. The single > replaces the
        // file on each start, which leaves the arguments of the last run.
        Write(name, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$MERVAN_HOME/" + name.toUtf8() +
                        ".args\"\n" + extra);
        // The script is started as a program, which needs the owner's execute permission.
        QFile::setPermissions(Path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Args(const QString& name) const { return QString::fromUtf8(Read(name + ".args")); }
    // Error reports: each one is a line of the processing and of the error log.
    qsizetype Errors() const { return LoggedJoined().count("ERRO: Exporta-") / 2; }
};

const QString kStart = "06/01/2026";  // 60 days before the fixed clock's 07/03/2026
const QString kToday = "07/03/2026";

TEST(ExportArguments, FieldsFromTheOperationColumns) {
    // The period starts 60 days earlier: 20/10/2026 gives 21/08/2026. The second case takes
    // 15/01/2027, whose start, 16/11/2026, lies in the year before.
    const QDate day(2026, 10, 20);
    struct Case {
        ExportColumns columns;
        QDate today;
        QStringList arguments;
    } cases[] = {
        {{"P_Cnv-MERVAN-03.exe", "12", "D:/saida/x", "S", "9"}, day,
         {"2\t21/08/2026\t20/10/2026\tGRUPO12\tD:\\saida\\x\t\t\t1\tAUTO\t \t9"}},
        {{"P_Cnv-MERVAN-03.exe", "TODOS", "", "s", ""}, QDate(2027, 1, 15),
         {"1\t16/11/2026\t15/01/2027\t\t\t\t\t1\tAUTO\t \t6"}},
        {{"P_Cnv-MERVAN-03.exe", "", "out", "", ""}, day, {"1\t21/08/2026\t20/10/2026\tGRUPO\tout\t\t\t1\tAUTO\t \t6"}},
        {{"p_cnvkvlseg.exe", "", "D:/saida", "N", ""}, day, {"1;21/08/2026;20/10/2026;GRUPO;D:\\saida;;;1;AUTO", "6"}},
        {{"P_CnvKVLSEG", "TODOS", "D:\\saida", "S", "9"}, day, {"2;21/08/2026;20/10/2026;;D:\\saida;;;1;AUTO", "9"}},
    };
    // Comparing whole lists also checks how many arguments there are: one tab-separated text for
    // the converter, but two for the bridge, which takes semicolons and a separate width. The
    // bridge is recognised in either letter case, with or without .exe.
    for (const Case& c : cases) EXPECT_EQ(ExportArguments(c.columns, c.today), c.arguments) << c.columns.converter.toStdString();
    EXPECT_EQ(AutoExportArguments("9", day), QStringList{"1\t21/08/2026\t20/10/2026\tTODOS\t \t\t\t1\t9"});
    // An empty width stays empty here; the default of 6 used by the other exports is not applied.
    EXPECT_EQ(AutoExportArguments("", day), QStringList{"1\t21/08/2026\t20/10/2026\tTODOS\t \t\t\t1\t"});
    // A value that would move the fields the program reads.
    for (const ExportColumns& bad : {ExportColumns{"P_Cnv-MERVAN-03", "1\t2", "", "", ""},
                                     ExportColumns{"P_Cnv-MERVAN-03", "", "a\"b", "", ""},
                                     ExportColumns{"P_Cnv-MERVAN-03", "", "a\nb", "", ""},
                                     ExportColumns{"P_Cnv-MERVAN-03", "", "", "", "\r"},
                                     ExportColumns{"P_CnvKVLSEG", "", "a;b", "", ""}})
        EXPECT_THROW(ExportArguments(bad, day), AppError) << bad.folder.toStdString();
    // The width is the one text the caller supplies here, so a tab in it has to be refused too.
    EXPECT_THROW(AutoExportArguments("\t", day), AppError);
}

TEST_P(ExportsTest, TheConverterGetsOneArgumentAndItsResultFilesAreLogged) {
    Operation({{"oe_exp_conversor", "P_Cnv-MERVAN-03.exe"}, {"oe_exp_cd_grupo_cli", "TODOS"},
               {"oe_exp_dir_destino", "/tmp/saida"}, {"oe_exp_todos", "S"}, {"oe_qte_pos_numero", "9"}});
    // The CR LF line ends and the blanks around the second line are there to show that the log
    // receives trimmed lines.
    StandIn("P_Cnv-MERVAN-03", "printf 'feito\\r\\n  12 documentos  \\r\\n' > \"$MERVAN_HOME/ok_exp.txt\"\n");
    // If this older error file were still there after the run, a good export would be reported as
    // failed.
    Write("err_exp.txt", "de antes\r\n");
    Exporta();
    // One pair of brackets proves that the tabs did not split the text into several arguments. The
    // row says P_Cnv-MERVAN-03.exe, yet the file started has no extension.
    EXPECT_EQ(Args("P_Cnv-MERVAN-03"), "[2\t" + kStart + "\t" + kToday + "\t\t\\tmp\\saida\t\t\t1\tAUTO\t \t9]\n");
    const QStringList lines = LoggedLines();
    const qsizetype at = lines.indexOf(QString::fromUtf8("Executando exportação:Exportar,  Conversor:P_Cnv-MERVAN-03.exe, Grupo: TODOS"));
    // Without the start line the position would be -1 and the comparison below would read from the
    // top of the log, so the test stops here.
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.mid(at + 1, 3), (QStringList{"feito", "12 documentos", QString::fromUtf8("Exportação finalizada.")}));
    EXPECT_FALSE(QFile::exists(Path("err_exp.txt")));  // the earlier export's, removed before the start
    EXPECT_TRUE(QFile::exists(Path("ok_exp.txt")));    // this one's stays until the next export
    EXPECT_EQ(Errors(), 0);
    EXPECT_TRUE(CurrentOperationCursor.IsOpen() && !CurrentOperationCursor.Eof());  // not moved
}

// The row gives neither the "S" switch nor a width, so the bridge is expected to get mode 1 and
// width 6.
TEST_P(ExportsTest, TheBridgeGetsTheFieldsAndTheWidthAsTwoArguments) {
    Operation({{"oe_exp_conversor", "p_cnvkvlseg.exe"}, {"oe_exp_cd_grupo_cli", "7"}, {"oe_exp_dir_destino", "D:/saida"}});
    // The row spells the name in lower case with .exe, while the file is P_CnvKVLSEG. On a
    // case-sensitive file system the export must therefore start it under its own spelling.
    StandIn("P_CnvKVLSEG");
    Exporta();
    EXPECT_EQ(Args("P_CnvKVLSEG"), "[1;" + kStart + ";" + kToday + ";GRUPO7;D:\\saida;;;1;AUTO]\n[6]\n");
    EXPECT_TRUE(LoggedLines().contains(QString::fromUtf8("Exportação finalizada.")));
}

// The presence of err_exp.txt decides that the export failed, not its content: the second case
// writes an empty file and still expects a report, with nothing after the colon.
TEST_P(ExportsTest, AnErrorFileIsLoggedAndReportedWithItsLastLine) {
    Operation({{"oe_exp_conversor", "P_Cnv-MERVAN-03"}});
    // printf formats of the file's content, and the line reported.
    for (const auto& [content, last] : {std::pair<QByteArray, QString>{"um\\r\\n dois \\r\\n  tres  \\r\\n", "tres"}, {"", ""}}) {
        // The content is a printf format, so the shell turns its \r\n into real line ends. An
        // empty format still creates the file.
        StandIn("P_Cnv-MERVAN-03", "printf '" + content + "' > \"$MERVAN_HOME/err_exp.txt\"\n");
        // The log grows over both rounds, so the lines of this round are taken from here on.
        const qsizetype before = LoggedLines().size();
        Exporta();
        const QStringList lines = LoggedLines().mid(before);
        // Index 0 is the start line, and the three trimmed lines of the error file follow it.
        if (!content.isEmpty()) { EXPECT_EQ(lines.mid(1, 3), (QStringList{"um", "dois", "tres"})); }
        // No statement was in progress: the line ends with the error itself.
        EXPECT_TRUE(lines.contains(QString::fromUtf8("ERRO: Exporta-Erro na exportação. Erro:") + last))
            << content.toStdString() << lines.join("\n").toStdString();
        // A reported error does not cut the run short: the closing line still comes last.
        EXPECT_EQ(lines.last(), QString::fromUtf8("Exportação finalizada."));
    }
    // One report for each of the two rounds. Errors() halves the matches because a report appears
    // twice in the log.
    EXPECT_EQ(Errors(), 2);
}

// Two kinds of refusal are told apart by their number: 5 for a value that cannot go into the
// arguments, 53 for a program name that is not accepted or not found.
TEST_P(ExportsTest, RefusedAndMissingProgramsTakeTheErrorPath) {
    // A working program of that name exists, so a missing conv.args means that nothing was
    // started, not that there was nothing to start.
    StandIn("conv");
    // This one leaves a file named ran if it is ever started through a path.
    Write("sub/conv", "#!/bin/sh\ntouch \"$MERVAN_HOME/ran\"\n");
    QFile::setPermissions(Path("sub/conv"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The converter name is good here, so the refusal can come only from the tab in the folder.
    Operation({{"oe_exp_conversor", "conv"}, {"oe_exp_dir_destino", "a\tb"}});
    Write("ok_exp.txt", "velho");
    Exporta();
    EXPECT_TRUE(LoggedJoined().contains(QString::fromUtf8("ERRO: Exporta-Erro ao exportar dados. Erro: 5-")));
    EXPECT_FALSE(QFile::exists(Path("conv.args")));
    EXPECT_TRUE(QFile::exists(Path("ok_exp.txt")));  // refused before anything was removed
    // A name with a folder part is refused even where the file exists, as for sub/conv and
    // /bin/true. Quotes around a good name and an empty name end in the same error.
    for (const char* name : {"sub/conv", "../conv", "/bin/true", "nada.exe", "\"conv\"", ""}) {
        // The folder is cleared as well, or the tab from the first row would still raise error 5
        // and hide the check of the name.
        folder_->Db().ExecuteNonQuery("update taboperacao set oe_exp_conversor = ?, oe_exp_dir_destino = NULL", {QString(name)});
        Cursor();
        Exporta();
        // The message repeats the name as the row holds it. For the empty name it ends at the
        // colon, hence the trimming of the expected text.
        EXPECT_EQ(LoggedLines().last(),
                  (QString::fromUtf8("ERRO: Exporta-Erro ao exportar dados. Erro: 53-Arquivo não encontrado: ") + QString(name)).trimmed());
    }
    EXPECT_FALSE(QFile::exists(Path("ran")));
    EXPECT_FALSE(QFile::exists(Path("conv.args")));
    EXPECT_FALSE(LoggedLines().contains(QString::fromUtf8("Exportação finalizada.")));

    // No row: nothing starts.
    CurrentOperationCursor = MainConnection.Execute("select * from taboperacao where oe_cd_operacao = '999'", {},
                                                    db::CursorKind::Static);
    Exporta();
    EXPECT_EQ(LoggedLines().last(), QString::fromUtf8("ERRO.Dados da exportação não localizados..."));
    // Reports are made under this name, so a value left behind would put a later error under the
    // wrong routine.
    EXPECT_EQ(CurrentRoutineName, "");
}

// The result files are handled as for the converter, except that ok_exp.txt is ignored. The width
// comes from the current row, and three states are tried: a value, no row and a null.
TEST_P(ExportsTest, TheAutomaticExportWithAndWithoutItsWidth) {
    StandIn("P_cnvZiba_Auto", "printf 'falhou\\r\\n' > \"$MERVAN_HOME/err_exp.txt\"\nprintf 'x' > \"$MERVAN_HOME/ok_exp.txt\"\n");
    Operation({{"oe_qte_pos_numero", "9"}});
    RunAutomaticExport();
    EXPECT_EQ(Args("P_cnvZiba_Auto"), "[1\t" + kStart + "\t" + kToday + "\tTODOS\t \t\t\t1\t9]\n");
    const QStringList lines = LoggedLines();
    // ok_exp.txt is not read.
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{"falhou", QString::fromUtf8("ERRO: Exporta-Erro na exportação. Erro:falhou"),
                           QString::fromUtf8("ERRO: Exporta-Erro na exportação. Erro:falhou"),
                           QString::fromUtf8("Exportação Automatica finalizada.")}));

    // No row: an empty width. A null width cannot be written: the error path.
    CurrentOperationCursor = db::Recordset();
    // A closed cursor is no error here: the program still starts, and its argument ends with the
    // tab before the missing width.
    RunAutomaticExport();
    EXPECT_EQ(Args("P_cnvZiba_Auto"), "[1\t" + kStart + "\t" + kToday + "\tTODOS\t \t\t\t1\t]\n");
    folder_->Db().ExecuteNonQuery("update taboperacao set oe_qte_pos_numero = NULL");
    Cursor();
    // The file from the earlier run has to go, since its absence afterwards is the proof that the
    // program was not started.
    QFile::remove(Path("P_cnvZiba_Auto.args"));
    RunAutomaticExport();
    EXPECT_FALSE(QFile::exists(Path("P_cnvZiba_Auto.args")));
    EXPECT_EQ(LoggedLines().last(), QString::fromUtf8("ERRO: Exporta-Erro ao exportar dados. Erro: 94-Uso inválido de Nulo"));
}

// The real document converter, started as an export operation starts it.
TEST_P(ExportsTest, TheDocumentConverterExportsTheOperationsPeriod) {
    ASSERT_TRUE(QFile::link(dbtest::ProgramFile("P_Cnv-MERVAN-03"), Path("P_Cnv-MERVAN-03")));
    folder_->InsertRow("segurados", {{"sg_cxpostal", "40001234"}, {"sg_cgc_averbacao", "12345678000195"},
                                     {"sg_fantasia", "TRANSP ALFA"}, {"sg_codigo", "101"}});
    // The two documents differ only in number and dates. With the clock at 07/03/2026 the period
    // begins on 06/01/2026, so 02/03/2026 falls inside it and 01/12/2025 before it.
    for (const auto& [numero, shipped] : {std::pair<const char*, QDate>{"000000012345", {2026, 3, 2}},
                                          {"000000012346", {2025, 12, 1}}})
        folder_->InsertRow("averbacao", {{"av_cxpostal", "40001234"}, {"av_cgc", "12345678000195"},
                                         {"av_cxpostalcgc", "4000123412345678000195"}, {"av_serie", "1"},
                                         {"av_numero", numero}, {"av_filial", "SP01"}, {"av_tipo_docto", "2"},
                                         {"av_tipo_transp", "1"}, {"av_tipo_movto", "1"}, {"av_ramo", "54"},
                                         {"av_origem", "SP"}, {"av_destino", "RJ"},
                                         {"av_data_emissao", QDateTime(shipped.addDays(-1), QTime())},
                                         {"av_dt_emb", QDateTime(shipped, QTime())},
                                         {"av_valor", platform::Value::Decimal("15230.50")}, {"av_status", "N"}});
    Operation({{"oe_exp_conversor", "P_Cnv-MERVAN-03.exe"}, {"oe_exp_cd_grupo_cli", "TODOS"},
               {"oe_exp_dir_destino", Path("saida")}});
    const QByteArray locale = qgetenv("LC_ALL");
    // The converter runs as a child process and inherits this setting, so it is made just around
    // the export.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    Exporta();
    qputenv("LC_ALL", locale);
    EXPECT_EQ(Errors(), 0) << LoggedJoined().toStdString();
    const QStringList out = QDir(Path("saida")).entryList(QDir::Files);
    // The name of the output file is not fixed by the test, so exactly one file must be there
    // before out[0] is read.
    ASSERT_EQ(out.size(), 1) << out.join(' ').toStdString();
    const QString dat = platform::FromCp1252(Read("saida/" + out[0]));
    EXPECT_TRUE(dat.contains("12345")) << dat.toStdString();  // the document shipped in the period
    // Sorted by number, the document inside the period comes first. Both were inserted with status
    // N, so a change to S marks the one exported.
    db::Recordset rs = folder_->Db().Execute("select av_numero, av_status, av_status_auto from averbacao order by av_numero");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[1].ToString() + "/" + rs[2].ToString(), "S/S");
    rs.MoveNext();
    EXPECT_EQ(rs[1].ToString(), "N");  // shipped before the period
    EXPECT_TRUE(LoggedLines().contains(QString::fromUtf8("Exportação finalizada.")));
}

TEST_P(ExportsTest, TheAutomaticExportsErrorFileIsReportedOnceAndRemoved) {
    VerExisteErrexp();  // none: nothing
    EXPECT_FALSE(LoggedJoined().contains("ERRO:"));
    for (const auto& [content, report] :
         {std::pair<QByteArray, QString>{"  primeira  \r\nsegunda\r\n", "primeira  segunda  "}, {"", ""}}) {
        // The content is trimmed at the front only: "  primeira  " loses its blanks on both sides,
        // but the line end after "segunda" stays and shows as the two closing blanks. An empty
        // file is reported too.
        Write("err.txt", content);
        // Starting with the switch off means the routine has to turn it on itself for the alert to
        // go out.
        AlertSwitch = "N";
        VerExisteErrexp();
        // The log shows each CR LF of the report as two blanks; the alert is on.
        EXPECT_TRUE(LoggedJoined().contains(QString::fromUtf8("ERRO: VerExisteErrexp-Ocorreu um erro na exportação de dados.  ") +
                                            report))
            << LoggedJoined().toStdString();
        EXPECT_TRUE(LoggedLines().contains("Enviando eMail."));
        // Removing the file is what keeps the next call from reporting the same error again.
        EXPECT_FALSE(QFile::exists(Path("err.txt")));
    }
    EXPECT_EQ(CurrentRoutineName, "");
}

// The fix rewrites the branch of every document, not just the empty ones: SP01 and the null both
// become N.Inf. The flag is what protects branches entered later.
TEST_P(ExportsTest, TheBranchFixRunsOnceAndOnlyWhenItsFlagIsEmpty) {
    const auto insert = [&](const char* numero, const platform::Value& filial) {
        folder_->InsertRow("averbacao", {{"av_cxpostal", "40001234"}, {"av_numero", numero}, {"av_filial", filial}});
    };
    // Null and empty text are shown differently, because the third document must keep its empty
    // branch and not merely lack a value.
    const auto filiais = [&] {
        QStringList out;
        for (db::Recordset rs = folder_->Db().Execute("select av_filial from averbacao order by av_numero"); !rs.Eof(); rs.MoveNext())
            out << (rs[0].IsNull() ? QString("<null>") : rs[0].ToString().trimmed());
        return out;
    };
    // A null flag and one of blanks both count as not yet run.
    for (const platform::Value& flag : {platform::Value::Null(), platform::Value("   ")}) {
        folder_->Db().ExecuteNonQuery("delete from averbacao");
        insert("1", "SP01");
        insert("2", platform::Value::Null());
        Set("pa_up_filial=?", {flag});
        SetUnknownFilialOnce();
        EXPECT_EQ(filiais(), (QStringList{"N.Inf", "N.Inf"}));
        EXPECT_EQ(Column("pa_up_filial"), "S");
        insert("3", "");
        SetUnknownFilialOnce();  // the next start changes nothing
        EXPECT_EQ(filiais(), (QStringList{"N.Inf", "N.Inf", ""}));
    }
    // The update fails: the flag stays empty and the fix comes again at the next start.
    Set("pa_up_filial=NULL");
    const bool pg = GetParam() == Kind::PostgreSql;
    // Rows from the last round already hold N.Inf, so the PostgreSQL constraint is added as not
    // valid: existing rows are not checked, but an update to that value fails. The SQLite trigger
    // aborts each update of the table.
    folder_->Db().ExecuteNonQuery(pg ? "alter table averbacao add constraint filial_sp check (av_filial <> 'N.Inf') not valid"
                                     : "create trigger no_update before update on averbacao begin select raise(abort, 'no'); end");
    SetUnknownFilialOnce();
    // The obstacle goes before the second attempt, which must then also reach the third document.
    folder_->Db().ExecuteNonQuery(pg ? "alter table averbacao drop constraint filial_sp" : "drop trigger no_update");
    EXPECT_EQ(Column("pa_up_filial"), "");
    SetUnknownFilialOnce();
    EXPECT_EQ(filiais(), (QStringList{"N.Inf", "N.Inf", "N.Inf"}));
}

// Each TEST_P above runs once per kind; the Access kind is the one that gets the SQLite trigger in
// the branch test.
INSTANTIATE_TEST_SUITE_P(Kinds, ExportsTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
