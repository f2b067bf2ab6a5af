// The traffic window and its actions: the four lists' texts and buttons, "Diversos" and the
// destinations panel, delete with its log lines and files, re-send, view and copy with
// their messages, a name that tries to leave its folder, and a user without the right
// "T"; on PostgreSQL and the file database, RECEBE and OUTBOX in a program folder of the
// test's own.
#include "Clicks.h"
#include "Consulta2frm.h"
#include "Entries.h"
#include "InstalledDb.h"
#include "Logviewfrm.h"
#include "ProgramState.h"
#include "SendQueue.h"
#include "TestSupport.h"
#include "TrafficLogic.h"
#include "TrafficWindows.h"
#include "frmCopiar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using mainwin::AdminUserFlag;
using mainwin::Logviewfrm;
using mainwin::NotAuthorisedMessage;
using mainwin::OpenEntry;
using mainwin::ReceivedFolderPath;
using mainwin::ResetProgramState;
using mainwin::UserRights;

using traffic::Consulta2frm;
using traffic::CopyOver;
using traffic::CopyPlan;
using traffic::CopyStep;
using traffic::DriveOfPath;
using traffic::PlanCopy;
using traffic::PlugTrafficWindows;
using traffic::ResendTrafficRows;
using traffic::TrafficButtons;
using traffic::TrafficButtonsFor;
using traffic::TrafficList;
using traffic::frmCopiar;

using platform::Value;

namespace {

// Gives each test its own installed database and program folder with the same starting rows: two
// files waiting, one sent, one failed, three received and one log line. The tests count rows and
// name grid positions from this set, so a row added here changes their expected numbers.
class TrafficTest : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        // The program's state is global, so it is reset first and the user, rights and folder are
        // set after it.
        ResetProgramState();
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        MainConnection.Open(db_->ConnectionString());
        CurrentUser = "ana";
        UserRights = "T";
        QDir(app_.Path()).mkpath("Recebe");
        QDir(app_.Path()).mkpath("OUTBOX");
        ReceivedFolderPath = app_.File("Recebe");
        db::Connection& cn = MainConnection;
        for (const auto& [box, name] : {std::pair{"40070001", "Alfa"}, std::pair{"40070002", "Bravo"}, std::pair{"40070003", "Charlie"}})
            cn.ExecuteNonQuery("insert into destinos (de_cxpostal, de_nome, de_fluxo) values (?, ?, 'AMBOS')", {box, name});
        const QDateTime t(QDate(2024, 5, 2), QTime(10, 0));
        // The four files are queued a minute apart, from 10:00 to 10:03, which gives the lists a
        // definite order by date.
        many_ = QueueFileForSending(cn, {"/d/MUITOS.TXT", "MUITOS", 1, {}}, {"40070001", "40070002", "40070003"}, t);
        one_ = QueueFileForSending(cn, {"/d/UM.TXT", "UM", 2, {}}, {"40070002"}, t.addSecs(60));
        sent_ = QueueFileForSending(cn, {"/d/ENVIADO.TXT", "ENVIADO", 3, {}}, {"40070001", "40070003"}, t.addSecs(120));
        failed_ = QueueFileForSending(cn, {"/d/ERRO.TXT", "ERRO", 4, {}}, {"40070001"}, t.addSecs(180));
        // The re-send count starts at 2 so that the re-send test can tell counting on, which gives
        // 3, from starting again at 1.
        cn.ExecuteNonQuery("update selecionados set sl_status = 'ENVIADOS', sl_data_envio = ?, sl_tam_cmp = 77, sl_reenvio = 2 "
                           "where sl_referencia = ?", {QDateTime(QDate(2024, 5, 3), QTime(8, 1, 2)), sent_});
        cn.ExecuteNonQuery("update selecionados set sl_status = 'COM ERRO' where sl_referencia = ?", {failed_});
        // The three received rows cover an administrator file that exists, a stored name that
        // climbs out of Recebe, and an administrator file that is missing from the disk.
        Received("R1", "ADMIN01.TXT", "adm01.rec");
        Received("R2", "NOTAS.TXT", "../fora.txt");
        Received("R3", "ADMLOG.TXT", "ausente.rec");
        app_.Write("Recebe/adm01.rec", "linha do administrador\r\n");
        // "../fora.txt", seen from Recebe, is this very file; it must outlive the delete of its
        // row.
        app_.Write("fora.txt", "fora de RECEBE");
        // The spaces around the text and the midnight time are there for the list test, which
        // expects "longa" and a date without hours.
        cn.ExecuteNonQuery("insert into logdelecao (lg_usuario, lg_ocorrencia, lg_data_ult_atz) values ('x', '   longa   ', ?)",
                           {QDateTime(QDate(2024, 1, 1), QTime(0, 0))});
    }
    // The global connection closes here, before the fixture's destructor takes away the database
    // it is open on.
    void TearDown() override { MainConnection.Close(); }

    void Received(const QString& ref, const QString& name, const QString& stored) {
        // The counter gives each row a later minute than the one before and runs on across tests
        // in the same process. Two tests on two databases with three rows each reach minute 12;
        // past 59 the QTime would be invalid.
        static int n = 0;
        MainConnection.ExecuteNonQuery("insert into recebidos (re_referencia, re_arquivo, re_arq_gerado, re_tamanho, "
                                       "re_remetente, re_data_recep, re_arq_perfil) values (?, ?, ?, 10, 'ADMIN', ?, ?)",
                                       {ref, name, stored, QDateTime(QDate(2024, 5, 1), QTime(9, ++n)),
                                        app_.File("perfil_" + name)});
    }
    qint64 Count(const QString& sql, const QList<Value>& params = {}) { return MainConnection.Execute(sql, params)[0].ToInt64(); }
    // Reads a grid column from top to bottom, so one comparison checks both the texts and the
    // order of the rows.
    static QStringList Column(Consulta2frm& w, int col) {
        QStringList out;
        for (int r = 1; r <= w.VS->MaxRows(); ++r) out << w.VS->CellText(col, r);
        return out;
    }

    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
    testsupport::TempAppFolder app_;
    std::unique_ptr<dbtest::InstalledDb> db_;
    QString many_, one_, sent_, failed_;
};

} // namespace

TEST_P(TrafficTest, ListsTheirTextsButtonsAndTheDestinationsPanel) {
    const TrafficButtons p = TrafficButtonsFor(TrafficList::Prontos), e = TrafficButtonsFor(TrafficList::Enviados),
                         r = TrafficButtonsFor(TrafficList::Recebidos), l = TrafficButtonsFor(TrafficList::LogDel);
    EXPECT_TRUE(p.eliminar && !p.copiar && !p.reenvia);
    EXPECT_TRUE(e.eliminar && !e.copiar && e.reenvia);
    EXPECT_TRUE(r.eliminar && r.copiar && !r.reenvia);
    EXPECT_TRUE(!l.eliminar && !l.copiar && !l.reenvia);

    Consulta2frm w;
    w.LoadForm();
    EXPECT_TRUE(w.optProntos->isChecked());
    // isVisibleTo tells whether a control would show along with the window, so these checks do not
    // need the window on the screen.
    EXPECT_FALSE(w.VS->isVisibleTo(&w));
    EXPECT_EQ(w.List(), TrafficList::None);  // nothing read until a list is chosen
    EXPECT_FALSE(w.cmdView->isVisibleTo(&w));
    EXPECT_TRUE(w.cmdEliminar->isVisibleTo(&w));

    w.ChooseList(TrafficList::Prontos);
    EXPECT_EQ(w.VS->MaxCols(), 7);
    EXPECT_EQ(Column(w, 1), (QStringList{"/d/UM.TXT", "/d/MUITOS.TXT"}));  // newest first; neither sent nor failed
    // UM.TXT has one destination and shows its name; MUITOS.TXT has three and shows the collective
    // word.
    EXPECT_EQ(Column(w, 4), (QStringList{"Bravo", "Diversos"}));
    EXPECT_EQ(Column(w, 7), (QStringList{"", ""}));
    EXPECT_EQ(w.VS->CellText(3, 2), "02/05/2024 10:00:00");
    // Row 2 is MUITOS.TXT, the one with several destinations, so the click opens the panel.
    w.VS_Click(1, 2);
    EXPECT_TRUE(w.pnlDestinos->isVisibleTo(&w));
    QStringList names;
    for (int i = 0; i < w.lstDestinos->count(); ++i) names << w.lstDestinos->item(i)->text();
    // Sorted because the names come in the database's order, which this test does not fix.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Alfa", "Bravo", "Charlie"}));
    w.VS_Click(1, 0);  // the header row changes nothing
    EXPECT_TRUE(w.pnlDestinos->isVisibleTo(&w));
    // Row 1 has a single destination, so the panel left open by the earlier click must close.
    w.VS_Click(1, 1);
    EXPECT_FALSE(w.pnlDestinos->isVisibleTo(&w));

    w.ChooseList(TrafficList::Enviados);
    EXPECT_TRUE(w.cmdReEnvia->isVisibleTo(&w));
    EXPECT_EQ(w.VS->MaxRows(), 1);
    EXPECT_EQ(w.VS->CellText(3, 1), "77");
    // The seconds and the leading zeros of 08:01:02 show that the time of day is written in full.
    EXPECT_EQ(w.VS->CellText(5, 1), "03/05/2024 08:01:02");
    EXPECT_EQ(w.VS->CellText(6, 1), "Diversos");
    EXPECT_EQ(w.VS->CellText(8, 1), sent_);

    w.ChooseList(TrafficList::LogDel);
    EXPECT_FALSE(w.cmdEliminar->isVisibleTo(&w));
    EXPECT_EQ(w.VS->CellText(3, 1), "longa");
    EXPECT_EQ(w.VS->CellText(2, 1), "01/01/2024");
    w.ChooseList(TrafficList::Recebidos);
    EXPECT_TRUE(w.cmdCopiar->isVisibleTo(&w));
    EXPECT_EQ(w.VS->MaxCols(), 11);
    // Received last comes first: R3, R2, R1. The other test relies on this order when it picks
    // rows 1 to 3.
    EXPECT_EQ(Column(w, 1), (QStringList{"ADMLOG.TXT", "NOTAS.TXT", "ADMIN01.TXT"}));
    w.Unload();

    // A user without "T" is refused at the opening.
    PlugTrafficWindows();
    // The entry has to be plugged in before it can be opened. "CS" lacks the "T", so the opening
    // must fail and leave one message, the first box of this test.
    UserRights = "CS";
    EXPECT_FALSE(OpenEntry(mainwin::entrykey::kQuery, nullptr));
    EXPECT_EQ(boxes_.Texts().value(0), NotAuthorisedMessage());
}

// Follows one window through the lists in turn. The steps share the database, so each begins with
// what the earlier ones left, and their order matters.
TEST_P(TrafficTest, DeleteResendViewAndCopy) {
    // Set before the window loads; in the list test, which does not set it, the view button stays
    // hidden.
    AdminUserFlag = true;  // the view button is an administrator's
    Consulta2frm w;
    w.LoadForm();
    // "Prontos": a cell selection deletes nothing; whole rows go, without a log line.
    w.ChooseList(TrafficList::Prontos);
    // The arguments are column and row of one corner, then of the other. Here they mark a single
    // cell; a column of -1, as further down, stands for whole rows.
    w.VS->SetSelection(1, 1, 1, 1);
    boxes_.Answer(platform::vbYes);
    testsupport::Click(w.cmdEliminar);
    // One row per queued file, however many destinations it has: the files went to 3, 1, 2 and 1
    // partners, and the count is 4.
    EXPECT_EQ(Count("select count(*) from selecionados"), 4);
    w.VS->SetSelection(-1, 1, -1, 2);
    boxes_.Answer(platform::vbYes);
    testsupport::Click(w.cmdEliminar);
    EXPECT_EQ(Count("select count(*) from selecionados where sl_referencia in (?, ?)", {many_, one_}), 0);
    EXPECT_EQ(w.VS->MaxRows(), 0);
    // The single line is the one SetUp wrote, so this delete logged nothing.
    EXPECT_EQ(Count("select count(*) from logdelecao"), 1);

    // "Enviados": re-send counts on; the delete writes its log line.
    w.ChooseList(TrafficList::Enviados);
    w.VS->SetSelection(1, 1, 1, 1);
    boxes_.Clear();
    testsupport::Click(w.cmdReEnvia);
    EXPECT_EQ(boxes_.Texts(), QStringList{"Arquivo redisponibilizado para envio."});
    // The new row counts on from 2 to 3, is marked as not processed and keeps the size 77 of the
    // row it was made from.
    EXPECT_EQ(Count("select count(*) from selecionados where sl_referencia = ? and sl_status = 'PRONTOS' and sl_reenvio = 3 "
                    "and sl_processado = 'N' and sl_tam_cmp = 77", {sent_}), 1);
    // Called directly, because the grid has no row with a reference that is missing from the
    // database.
    EXPECT_EQ(ResendTrafficRows(MainConnection, {"SUMIU"}).message, "Nenhum registro encontrado.");
    boxes_.Answer(platform::vbYes);
    testsupport::Click(w.cmdEliminar);
    // Nothing of the reference is left, neither the sent row nor the one the re-send has just
    // queued.
    EXPECT_EQ(Count("select count(*) from selecionados where sl_referencia = ?", {sent_}), 0);
    // 'ana' is the CurrentUser from SetUp, so the line names who deleted.
    EXPECT_EQ(Count("select count(*) from logdelecao where lg_usuario = 'ana' and lg_ocorrencia = ?",
                    {"delecao do arquivo enviado referencia=" + sent_}), 1);

    // "Recebidos": view refuses what is not an administrator file and opens one in RECEBE.
    w.ChooseList(TrafficList::Recebidos);
    // Cleared so that the texts below count from 0 again.
    boxes_.Clear();
    w.VS->SetSelection(1, 2, 1, 2);  // NOTAS.TXT
    testsupport::Click(w.cmdView);
    EXPECT_EQ(boxes_.Texts().value(0), QString::fromUtf8("Opção disponível apenas para arqs recebidos e arquivos ADMIN."));
    w.VS->SetSelection(1, 1, 1, 1);  // ADMLOG.TXT, its file missing
    testsupport::Click(w.cmdView);
    // The name passes the administrator check, and the message then gives the full path in RECEBE
    // under the stored name, not the received one.
    EXPECT_EQ(boxes_.Texts().value(1), QDir(ReceivedFolderPath).filePath("ausente.rec") + QString::fromUtf8(" não encontrado."));
    w.VS->SetSelection(1, 3, 1, 3);  // ADMIN01.TXT
    testsupport::Click(w.cmdView);
    Logviewfrm* viewer = nullptr;
    // The viewer is a window of its own, not a child of w, so it is looked for among the top-level
    // windows; hidden ones are passed over.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<Logviewfrm*>(top); v && v->isVisible()) viewer = v;
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->Text().contains("linha do administrador"));
    viewer->Unload();
    // Copiar opens the copy window on the chosen row's file (here left with Cancelar).
    w.VS->SetSelection(1, 3, 1, 3);
    QString copyTitle;
    // Set before the click because the copy window holds the click until it closes; the timer
    // fires while that window is open. If Cancelar fails to close it, Unload does, so the test
    // reports a failure instead of hanging.
    QTimer::singleShot(0, [&] {
        if (auto* copy = qobject_cast<frmCopiar*>(platform::Form::ActiveForm())) {
            copyTitle = copy->windowTitle();
            testsupport::Click(copy->cmdCancelar);
            if (copy->isVisible()) {
                ADD_FAILURE() << "Cancelar left the copy window open";
                copy->Unload();
            }
        }
    });
    testsupport::Click(w.cmdCopiar);
    // The title stays empty if no copy window came up, so this comparison catches that case too.
    EXPECT_EQ(copyTitle, "Copia Arquivo Recebido : " + w.VS->CellText(traffic::kReceivedNameColumn, 3));
    // The traffic window must accept input again once the copy window is gone.
    EXPECT_TRUE(w.isEnabled());
    // Deleting every row: each row and its log line; the files in RECEBE go, and "../" never
    // leaves the folder.
    w.VS->SetSelection(-1, 1, -1, 3);
    boxes_.Answer(platform::vbYes);
    testsupport::Click(w.cmdEliminar);
    // All three rows go, although one has no file on the disk and another has a name that is
    // refused: neither stops the delete.
    EXPECT_EQ(Count("select count(*) from recebidos"), 0);
    // The log line keeps the stored name exactly as the database had it, even though no file was
    // touched for it.
    EXPECT_EQ(Count("select count(*) from logdelecao where lg_ocorrencia = ?",
                    {"delecao do arquivo recebido:../fora.txt, referencia=R2"}), 1);
    EXPECT_FALSE(QFile::exists(app_.File("Recebe/adm01.rec")));
    EXPECT_TRUE(QFile::exists(app_.File("fora.txt")));
    w.Unload();

    // An empty list: the confirmation, then the message.
    boxes_.Clear();
    boxes_.Answer(platform::vbYes);
    testsupport::Click(w.cmdEliminar);
    // Text 0 is the confirmation, answered with yes; the message comes second.
    EXPECT_EQ(boxes_.Texts().value(1), QString::fromUtf8("Não existem registros para serem eliminados!"));
}

// Works on plain files and needs no database, so it runs once and not for each kind.
TEST(TrafficCopy, CopiesAsksBeforeReplacingAndRefusesNamesOutsideTheFolder) {
    testsupport::ScriptedMsgBoxes boxes;
    testsupport::TempAppFolder app;
    QDir(app.Path()).mkpath("alvo");
    app.Write("perfil.txt", "novo");
    const QString target = app.File("alvo");
    EXPECT_EQ(PlanCopy(app.File("sumiu.txt"), target, "A.TXT").step, CopyStep::Missing);
    // The source exists here, so the refusal comes from the target name alone.
    EXPECT_EQ(PlanCopy(app.File("perfil.txt"), target, "../A.TXT").step, CopyStep::Refused);
    const CopyPlan fresh = PlanCopy(app.File("perfil.txt"), target, "A.TXT");
    ASSERT_EQ(fresh.step, CopyStep::Copy);
    EXPECT_EQ(CopyOver(fresh.source, fresh.target), "");
    EXPECT_EQ(app.Read("alvo/A.TXT"), "novo");
    // Same source, folder and name as the plan before; the answer differs because the copy has
    // since created A.TXT.
    EXPECT_EQ(PlanCopy(app.File("perfil.txt"), target, "A.TXT").step, CopyStep::AskOverwrite);
    // A copy that fails leaves the old file whole.
    app.Write("alvo/A.TXT", "velho");
    EXPECT_TRUE(CopyOver(app.File("sumiu.txt"), fresh.target).startsWith("Erro: "));
    EXPECT_EQ(app.Read("alvo/A.TXT"), "velho");
    // Hidden files are listed too, so a temporary file left behind by the failed copy would show
    // up here.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList{"A.TXT"});

    // The window: Cancel keeps the file, OK replaces it silently; the caption names the file.
    for (const auto& [answer, content] : {std::pair{platform::vbCancel, "velho"}, std::pair{platform::vbOK, "novo"}}) {
        // Cancel has to come first: it must find "velho" still in place, and OK then turns it into
        // "novo". Each round needs a new window, since OK unloads it.
        frmCopiar w("A.TXT", app.File("perfil.txt"));
        w.LoadForm();
        EXPECT_EQ(w.windowTitle(), "Copia Arquivo Recebido : A.TXT");
        w.Dir1->SetPath(target);
        boxes.Answer(answer);
        testsupport::Click(w.cmdOK);
        EXPECT_EQ(app.Read("alvo/A.TXT"), content);
    }
    // The calls to PlanCopy and CopyOver above show no box, so the window's question is the first
    // text.
    EXPECT_EQ(boxes.Texts().value(0), QString::fromUtf8("Arquivo já existe, copiar sobre o arquivo existente ?"));

    // A drive that cannot be read: the message, and the drive list back on the folder's drive.
    frmCopiar w("A.TXT", app.File("perfil.txt"));
    w.LoadForm();
    // The mount point names a folder that was never created, which stands in for a drive without a
    // disk.
    w.Drive1->SetMounts({{"/dev/fd0", app.File("sem-disco"), "vfat"}});
    // Read after SetMounts, so that it is the choice in the new list that has to come back.
    const QString before = w.Drive1->Drive();
    boxes.Clear();
    w.Drive1->setCurrentIndex(w.Drive1->findText(app.File("sem-disco")));
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8("O drive não está pronto. Insira o diskete no drive.")});
    EXPECT_EQ(boxes.Shown().value(0).icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(w.Drive1->Drive(), before);
    // The longest root wins although a shorter one, "/media", comes after it in the list.
    EXPECT_EQ(DriveOfPath({"/", "/media/disk", "/media"}, "/media/disk/x"), "/media/disk");
}

// Runs each TEST_P above once per database kind, with the kind's name as the suffix of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Kinds, TrafficTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });
