// The small windows other windows call: the log viewer (accents, print to PDF with its
// pages, any file), the log entry's list, the folder chooser and the help window.
#include "Logviewfrm.h"
#include "ProgramState.h"
#include "TestSupport.h"
#include "frmDuvida.h"
#include "frmLogs.h"
#include "frmPegaDir.h"
#include "FolderPicker.h"

#include <QApplication>
#include <QLineEdit>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using mainwin::DriveNotReadyMessage;
using mainwin::HelpNotFoundText;
using mainwin::HelpTopic;
using mainwin::LogFilesNewestFirst;
using mainwin::Logviewfrm;
using mainwin::ResetProgramState;
using mainwin::ShowLogView;
using mainwin::frmDuvida;
using mainwin::frmLogs;
using mainwin::frmPegaDir;

// GoogleTest finds this printer by argument-dependent lookup, so it must stand in QString's own
// global namespace, outside the unnamed one. Failed comparisons then show readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Program state is reset on both sides of a test, so that a test neither starts from an earlier
// one's state nor hands its own on.
class SharedWindows : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
    // Closing after the write could itself stamp the file with the current time, so the file is
    // reopened to set the wanted one. ReadWrite keeps the content, which WriteOnly would truncate.
    // A failed ASSERT leaves only this helper, not the calling test.
    void Touch(const QString& path, const QByteArray& bytes, const QDateTime& when)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    testsupport::TempAppFolder home_;
    testsupport::ScriptedMsgBoxes boxes_;
};

// The accents are single Windows-1252 bytes, and the literal is split after \xed because the
// letters "da" that follow would otherwise be read as more hex digits.
TEST_F(SharedWindows, ViewerShowsWindows1252LogsAndPrintsEachFormFeedAsAPage)
{
    // A scheduler log: CR LF lines, accents in Windows-1252, a page break between pages.
    const QByteArray log = "Pagina 1 - Conex\xe3o\r\n10:00:01 Opera\xe7\xe3o conclu\xed" "da\r\n\x0c\r\n"
                           "Pagina 2 - Recep\xe7\xe3o\r\n10:05:00 Fim\r\n";
    QDir().mkpath(home_.File("LOG"));
    home_.Write("LOG/LOG_SC_12_29.PRN", log);
    Logviewfrm w;
    ASSERT_TRUE(w.LoadLog(home_.File("LOG/LOG_SC_12_29.PRN")));
    EXPECT_EQ(w.Caption(), "Visualizador de Logs");
    EXPECT_TRUE(w.RichTextBox1->isReadOnly());
    EXPECT_FALSE(w.ShowsRtf());
    // The bytes E7 E3 must come out as "çã", and CR LF as a bare line feed.
    EXPECT_TRUE(w.Text().contains(QString::fromUtf8("10:00:01 Operação concluída\n"))) << w.Text().toStdString();
    EXPECT_FALSE(w.Text().contains('\r'));
    QTemporaryDir out;
    const QString pdf = out.filePath("log.pdf");
    {
        // The PDF is complete only when the writer is destroyed, so the block must end before the
        // file is read back.
        QPdfWriter writer(pdf);
        w.PrintTo(&writer);
    }
    const QString text = testsupport::PdfText(pdf);
    // The extracted text separates pages by form feeds as well; empty parts are dropped, so
    // pages[0] and pages[1] are the first two that hold something.
    const QStringList pages = text.split(QChar(0x0C), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2) << text.toStdString();
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8("Operação concluída"))) << text.toStdString();
    EXPECT_FALSE(pages[0].contains(QString::fromUtf8("Recepção")));
    EXPECT_TRUE(pages[1].contains(QString::fromUtf8("Pagina 2 - Recepção")));

    // A selection prints alone.
    w.txtLog->Select({0, 0}, {0, w.txtLog->Line(0).size()});
    const QString pdf2 = out.filePath("sel.pdf");
    {
        QPdfWriter writer(pdf2);
        w.PrintTo(&writer);
    }
    const QString selected = testsupport::PdfText(pdf2);
    EXPECT_TRUE(selected.contains(QString::fromUtf8("Pagina 1 - Conexão")));
    EXPECT_FALSE(selected.contains("10:00:01"));

    // The close button unloads it.
    w.ShowForm();
    QTest::mouseClick(w.cmdFechar, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(SharedWindows, ViewerLoadsAnyFileAndRefusesAMissingOneWithAMessage)
{
    QByteArray binary(300000, '\0');
    // The bytes differ on each run, so the test asks for success and a long text, not for given
    // content.
    for (int i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));
    home_.Write("bin.dat", binary);
    home_.Write("vazio.txt", "");
    home_.Write("rtf.rtf", "{\\rtf1\\ansi Ajuda \\'e9 \\b negrito\\b0\\par}");
    Logviewfrm w;
    EXPECT_TRUE(w.LoadLog(home_.File("bin.dat")));
    EXPECT_GT(w.Text().size(), 1000);
    EXPECT_TRUE(w.LoadLog(home_.File("vazio.txt")));
    EXPECT_TRUE(w.Text().isEmpty());
    EXPECT_TRUE(w.LoadLog(home_.File("rtf.rtf")));
    EXPECT_TRUE(w.ShowsRtf());
    EXPECT_TRUE(w.Text().contains(QString::fromUtf8("Ajuda é negrito")));
    EXPECT_TRUE(boxes_.Texts().isEmpty());
    EXPECT_FALSE(w.LoadLog(home_.File("nada.txt")));
    EXPECT_EQ(boxes_.Texts().size(), 1);
    // A failed load leaves the text of the last good one in place.
    EXPECT_TRUE(w.Text().contains(QString::fromUtf8("Ajuda é negrito")));
    EXPECT_EQ(ShowLogView(home_.File("nada.txt"), nullptr), nullptr);
}

TEST_F(SharedWindows, LogEntryListsNewestFirstAndOpensTheChosenOne)
{
    const QDateTime t0(QDate(2026, 12, 20), QTime(8, 0));
    Touch(home_.File("LOG/LOG_SC_12_20.PRN"), "velho\r\n", t0);
    Touch(home_.File("LOG/LOG_PR_12_28.PRN"), "ontem\r\n", t0.addDays(8));
    // Same time as the PR file but written after it: the expected list puts ER first, so equal
    // times are ordered by name.
    Touch(home_.File("LOG/LOG_ER_12_28.PRN"), "ontem erro\r\n", t0.addDays(8));
    Touch(home_.File("LOG/LOG_SC_12_29.PRN"), "hoje\r\n", t0.addDays(9));
    // A folder inside LOG must not be listed, which is why the count below is 4 and not 5.
    QDir().mkpath(home_.File("LOG/pasta"));
    EXPECT_EQ(LogFilesNewestFirst(),
              (QStringList{"LOG_SC_12_29.PRN", "LOG_ER_12_28.PRN", "LOG_PR_12_28.PRN", "LOG_SC_12_20.PRN"}));
    frmLogs w;
    w.ShowForm();
    ASSERT_EQ(w.lstArquivos->count(), 4);
    EXPECT_EQ(w.lstArquivos->currentItem()->text(), "LOG_SC_12_29.PRN");
    w.lstArquivos->setCurrentRow(3);
    QTest::mouseClick(w.cmdAbrir, Qt::LeftButton);
    // The viewer may be a child of the list window or a window of its own, so the visible
    // top-level windows are searched when the first lookup finds nothing.
    Logviewfrm* viewer = w.findChild<Logviewfrm*>();
    if (!viewer)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<Logviewfrm*>(top); v && v->isVisible()) viewer = v;
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Text(), "velho\n");
    viewer->Unload();
    w.Unload();
}

TEST_F(SharedWindows, FolderChooserGivesTheFolderBackAndRefusesADriveThatCannotBeRead)
{
    QDir().mkpath(home_.File("dados/envio"));
    frmPegaDir w;
    // The mount list is supplied by the test; the second mount point is a made-up path, which
    // stands for a drive that cannot be read.
    w.Drive1->SetMounts({{"/dev/sda1", "/", "ext4"}, {"/dev/fd0", "/nao-ha-disquete", "vfat"}});
    w.StartIn(home_.File("dados"));
    w.ShowForm();
    EXPECT_EQ(w.Dir1->Path(), home_.File("dados"));
    EXPECT_EQ(w.Drive1->Drive(), "/");
    // The unreadable drive: the message, and the list back on the folder's drive.
    w.Drive1->setCurrentIndex(w.Drive1->findText("/nao-ha-disquete"));
    EXPECT_EQ(boxes_.Texts(), QStringList{DriveNotReadyMessage()});
    EXPECT_EQ(w.Drive1->Drive(), "/");
    EXPECT_EQ(w.Dir1->Path(), home_.File("dados"));
    // OK gives the folder of Dir1; Cancel nothing.
    w.Dir1->SetPath(home_.File("dados/envio"));
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(w.Chosen().has_value());
    EXPECT_EQ(*w.Chosen(), home_.File("dados/envio"));
    // Shown again after an OK: cancelling must also drop the folder chosen before.
    w.ShowForm();
    QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
    EXPECT_FALSE(w.Chosen().has_value());

    // Offscreen the program keeps the scripted picker; a caller writes its own box.
    platform::ScriptedFolderPicker picker;
    // Two answers for two rounds: the first puts the folder "dados" into the box; the second is a
    // cancel, which leaves the box alone but records that the picker started in the folder chosen
    // in round one.
    picker.Answer(home_.File("dados"));
    picker.Answer(std::nullopt);
    QLineEdit box;
    box.setText("antes");
    for (int i = 0; i < 2; ++i)
        if (const auto path = platform::PickFolder(&box, "Pasta", box.text())) box.setText(*path);
    EXPECT_EQ(box.text(), home_.File("dados"));
    ASSERT_EQ(picker.Shown().size(), 2);
    EXPECT_EQ(picker.Shown()[1].startFolder, home_.File("dados"));
    EXPECT_EQ(picker.Shown()[1].parent, &box);
}

TEST_F(SharedWindows, HelpShowsTheTopicsFileFoundWithoutRegardToCase)
{
    home_.Write("NomeArquivo.RTF", "{\\rtf1\\ansi Nome do arquivo: \\'e9 o nome \\b gerado\\b0\\par}");
    // The topic's own letters must match: NomeArquivo finds the file, nomearquivo does not. An
    // empty or unknown topic gets the not-found text.
    const struct {
        const char* topic;
        bool file;
    } cases[] = {{"NomeArquivo", true}, {"nomearquivo", false}, {"", false}, {"Outro", false}};
    for (const auto& c : cases) {
        HelpTopic = c.topic;
        frmDuvida w;
        w.LoadForm();
        EXPECT_EQ(w.Caption(), "Ajuda");
        if (c.file)
            EXPECT_TRUE(w.RichTextBox1->Text().contains(QString::fromUtf8("Nome do arquivo: é o nome gerado"))) << c.topic;
        else
            EXPECT_EQ(w.RichTextBox1->Text(), QString::fromUtf8("Ajuda nãolocalizada.")) << c.topic;
    }
    // The same topic succeeded while the file was there, so its absence alone brings the not-found
    // text.
    QFile::remove(home_.File("NomeArquivo.RTF"));
    HelpTopic = "NomeArquivo";
    frmDuvida w;
    w.LoadForm();
    EXPECT_EQ(w.RichTextBox1->Text(), HelpNotFoundText());
}

} // namespace
