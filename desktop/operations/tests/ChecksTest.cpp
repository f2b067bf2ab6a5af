// The editors' checks in their order, with their messages, and the entry rules they add;
// the converters offered and the folder forms.
#include "AccessCode.h"
#include "OperationsLogic.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <functional>

using operations::AccessCodeCollector;
using operations::EqualInConstantTime;

using namespace operations;

namespace {

void Touch(const QString& path, bool executable = false) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

template <typename Input>
struct CheckCase {
    const char* name;
    std::function<void(Input&)> change;
    QString text;   // empty: passes
    QString title;
};

} // namespace

TEST(Checks, SendChecksRunInOrderWithTheirMessages) {
    testsupport::TempAppFolder home;
    QDir().mkpath(home.File("envia"));
    SendInput ok;
    ok.description = "d";
    ok.standard = "NOTFIS";
    ok.folder = home.File("ENVIA");  // letter case ignored
    ok.name = "NF???";
    ok.extension = "*";
    ok.moveFolder = home.File("envia");
    ok.partners = {"40011111"};
    const QList<CheckCase<SendInput>> cases{
        {"passes", [](SendInput&) {}, "", ""},
        {"description", [](SendInput& i) { i.description = "  "; i.standard.clear(); },
         QString::fromUtf8("Digite uma descrição para a operação. Exemplo: ENVIO NOTFIS PARA X."), "Erro"},
        {"document", [](SendInput& i) { i.standard.clear(); i.newDocument = " "; i.folder = "\""; },
         QString::fromUtf8("Escolha o Padrão do documento de envio. Exemplo: NOTFIS,OCOREN,... Ou digite um no campo novo."),
         "Erro"},
        {"document characters", [](SendInput& i) { i.standard.clear(); i.newDocument = "NF/1"; }, SendDocumentRefusal(), "Erro"},
        {"document allowed", [](SendInput& i) { i.standard.clear(); i.newDocument = "Meu doc_1-a"; }, "", ""},
        {"a standard wins", [](SendInput& i) { i.newDocument = "NF/1"; }, "", ""},
        {"placeholder folder", [](SendInput& i) { i.folder = "\""; i.partners.clear(); },
         "Escolha uma pasta para o arquivo de envio.", "Erro"},
        {"missing folder", [&](SendInput& i) { i.folder = home.File("nada"); i.partners.clear(); },
         "Pasta " + home.File("nada") + QString::fromUtf8(" não encontrada."), ""},
        {"a pattern that finds a file", [&](SendInput& i) { i.folder = home.File("envia/*.TXT"); }, "", ""},
        {"no partner", [](SendInput& i) { i.partners.clear(); i.name.clear(); i.extension.clear(); },
         QString::fromUtf8("Você não escolheu nenhum parceiro. Você deve escolher pelo menos um destino ."), "Aviso"},
        {"no name or extension", [](SendInput& i) { i.name.clear(); i.extension.clear(); i.moveFolder = "\""; },
         QString::fromUtf8("Informe o nome e/ou a extensão do arquivo a ser enviado."), ""},
        {"extension only", [](SendInput& i) { i.name.clear(); }, "", ""},
        {"mask with a folder", [](SendInput& i) { i.name = "../x*"; }, SendMaskRefusal(), "Erro"},
        {"mask with a slash", [](SendInput& i) { i.extension = "a\\b"; }, SendMaskRefusal(), "Erro"},
        {"mask with a drive", [](SendInput& i) { i.name = "c:x"; }, SendMaskRefusal(), "Erro"},
        {"move without folder", [](SendInput& i) { i.moveFolder = "\""; },
         QString::fromUtf8("Favor informar a pasta para onde deseja que o Mervan transfira o arquivo original após o envio."),
         ""},
        {"delete without folder", [](SendInput& i) { i.moveFolder = ""; i.move = false; }, "", ""},
    };
    Touch(home.File("envia/a.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SendInput in = ok;
        c.change(in);
        const std::optional<Notice> n = CheckSend(in);
        EXPECT_EQ(n ? n->text : QString(), c.text);
        EXPECT_EQ(n ? n->title : QString(), c.title);
    }
}

TEST(Checks, ReceiveChecksRunInOrderAndRefuseNamesThatCannotBeAFileName) {
    testsupport::TempAppFolder home;
    QDir().mkpath(home.File("recebe"));
    ReceiveInput ok;
    ok.description = "d";
    ok.newDocument = "ocoren";
    ok.folder = home.File("recebe");
    const QList<CheckCase<ReceiveInput>> cases{
        {"passes, without partners", [](ReceiveInput&) {}, "", ""},
        {"document", [](ReceiveInput& i) { i.newDocument.clear(); i.description.clear(); },
         QString::fromUtf8("Informe um nome de documento. Escolha um padrão ou digite, no campo novo."), "Erro"},
        {"blanks are a document", [](ReceiveInput& i) { i.newDocument = " "; }, "", ""},
        {"description", [](ReceiveInput& i) { i.description = " "; i.folder = "\""; },
         QString::fromUtf8("Digite uma descrição para a operação. Exemplo: ENVIO NOTFIS PARA X."), "Erro"},
        {"placeholder", [](ReceiveInput& i) { i.folder = " \" "; }, "Escolha uma pasta para o arquivo de envio.", "Erro"},
        {"missing folder", [&](ReceiveInput& i) { i.folder = home.File("x"); i.name = "a/b"; },
         "Pasta " + home.File("x") + QString::fromUtf8(" não encontrada."), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiveInput in = ok;
        c.change(in);
        const std::optional<Notice> n = CheckReceive(in);
        EXPECT_EQ(n ? n->text : QString(), c.text);
        EXPECT_EQ(n ? n->title : QString(), c.title);
    }
    for (const char* bad : {"a/b", "a\\b", "c:", "*", "?", "\"", "<", ">", "|", ".."}) {
        SCOPED_TRACE(bad);
        ReceiveInput name = ok, ext = ok;
        name.name = bad;
        ext.extension = bad;
        EXPECT_EQ(CheckReceive(name)->text, ReceiveNameRefusal());
        EXPECT_EQ(CheckReceive(ext)->text, ReceiveNameRefusal());
    }
    ReceiveInput dotted = ok;
    dotted.name = "NOTA.FISCAL";
    EXPECT_FALSE(CheckReceive(dotted));
}

TEST(Checks, ExportChecksAndTheProgramOfTheSite) {
    testsupport::TempAppFolder home;
    QDir().mkpath(home.File("exporta"));
    QDir().mkpath(home.File("prog"));
    Touch(home.File("prog/Atualiza"), true);
    Touch(home.File("prog/leia.txt"));
    QDir().mkpath(home.File("prog/pasta"));
    ExportInput ok;
    ok.description = "d";
    ok.folder = home.File("exporta");
    const QList<CheckCase<ExportInput>> cases{
        {"passes", [](ExportInput&) {}, "", ""},
        {"description", [](ExportInput& i) { i.description = " "; i.folder.clear(); },
         QString::fromUtf8("Digite uma descrição para a Exportação. Exemplo: SEGURADOS DA SEGURADORA ABC."), "Erro"},
        {"folder", [](ExportInput& i) { i.folder = " "; },
         QString::fromUtf8("Escolha uma pasta para gravar o arquivo gerado pela exportação."), "Erro"},
        {"placeholder", [](ExportInput& i) { i.folder = "\""; }, QString::fromUtf8("Pasta \" não encontrada."), ""},
        {"groups without a group", [](ExportInput& i) { i.allInsured = false; },
         QString::fromUtf8("Você escolheu por grupo de segurados mas não escolheu nenhum grupo. Escolha pelo menos um "
                           "grupo ou todos os segurados."),
         "Aviso"},
        {"groups", [](ExportInput& i) { i.allInsured = false; i.groups = {"G1"}; }, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExportInput in = ok;
        c.change(in);
        const std::optional<Notice> n = CheckExport(in);
        EXPECT_EQ(n ? n->text : QString(), c.text);
        EXPECT_EQ(n ? n->title : QString(), c.title);
    }
    // Unlocked: the program must be a bare name of a regular executable file in the stored
    // folder (txDest), letter case ignored.
    struct ProgramCase { const char* name; QString folder; const char* message; };
    const QList<ProgramCase> programs{
        {"", home.File("prog"), "Digite o nome doprograma a ser executado."},
        {"atualiza", home.File("prog"), ""},
        {"Atualiza", home.File("exporta"), "Programa não localizado."},
        {"leia.txt", home.File("prog"), "Programa não localizado."},
        {"pasta", home.File("prog"), "Programa não localizado."},
        {"../prog/Atualiza", home.File("prog/pasta"), "Programa não localizado."},
        {"/bin/sh", home.File("prog"), "Programa não localizado."},
        {"\"Atualiza\"", home.File("prog"), "Programa não localizado."},
        {"Atualiza", "\"", "Programa não localizado."},
    };
    for (const ProgramCase& p : programs) {
        SCOPED_TRACE(p.name);
        ExportInput in = ok;
        in.unlocked = true;
        in.programName = p.name;
        in.folder = p.folder;
        const std::optional<Notice> n = CheckProgram(in);
        EXPECT_EQ(n ? n->text : QString(), QString::fromUtf8(p.message));
    }
    ExportInput locked = ok;
    EXPECT_FALSE(CheckProgram(locked));
}

TEST(Checks, ConvertersWidthsFoldersAndDocuments) {
    testsupport::TempAppFolder home;
    Touch(home.File("P_Cnv-MERVAN-03.exe"));
    Touch(home.File("p_cnv_rptnw.EXE"));
    Touch(home.File("P_Cnv-MERVAN-02"), true);
    Touch(home.File("P_Cnv_RptXls"));        // not executable
    Touch(home.File("P_Cnv_leia.txt"), true); // an extension other than .exe
    Touch(home.File("Outro.exe"));
    EXPECT_EQ(ConverterList(home.Path()), (QStringList{"P_Cnv-MERVAN-02", "P_Cnv-MERVAN-03.exe", "p_cnv_rptnw.EXE"}));
    EXPECT_EQ(NumberWidthFor("P_Cnv-mervan01.exe"), "6");
    EXPECT_EQ(NumberWidthFor("P_CNV-MERVAN-01"), "6");
    EXPECT_EQ(NumberWidthFor("P_Cnv-MERVAN-03.exe"), "9");
    EXPECT_EQ(NumberWidthFor(""), "9");
    EXPECT_EQ(StoredFolder("C:\\dados\\envia"), "C:/dados/envia");
    EXPECT_EQ(ShownFolder("/dados/envia"), QDir::toNativeSeparators("/dados/envia"));
    for (const char* ok : {"NOTFIS", "PEDHC3M", "Doc 1", "A_B-C", "Ação"}) EXPECT_TRUE(IsSendDocumentAllowed(ok)) << ok;
    for (const char* bad : {"a/b", "a.b", "a'b", "a*", "a;b"}) EXPECT_FALSE(IsSendDocumentAllowed(bad)) << bad;
    EXPECT_EQ(DocumentStandards(), (QStringList{"NOTFIS", "OCOREN", "DOCCOB", "CONEMB", "PEDHC3M"}));
}

TEST(Checks, TheAccessCodeIsTheSettingTypedInUpperCaseAndAFailedTryStaysRefused) {
    testsupport::TempAppFolder home;
    {
        AccessCodeCollector c;
        c.Keys("qvr584");
        EXPECT_TRUE(c.Check());
    }
    {
        // Backspace counts as a key: the collected text no longer matches.
        AccessCodeCollector c;
        c.Keys("QVR5844");
        c.Key(8);
        EXPECT_FALSE(c.Check());
    }
    {
        AccessCodeCollector c;
        c.Keys("QVR583");
        EXPECT_FALSE(c.Check());
        c.Keys("QVR584");  // appended to the wrong try
        EXPECT_FALSE(c.Check());
    }
    home.Write("instalacao.ini", "SERVICEACCESSCODE = ABC123\r\n");
    AccessCodeCollector other;
    other.Keys("QVR584");
    EXPECT_FALSE(other.Check());
    AccessCodeCollector set;
    set.Keys("abc123");
    EXPECT_TRUE(set.Check());
    EXPECT_TRUE(EqualInConstantTime("", ""));
    EXPECT_FALSE(EqualInConstantTime("ABC", "ABC1"));
}
