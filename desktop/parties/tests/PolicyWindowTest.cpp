// The policy data editor as a window: its lists and entries, the lock and the DOS
// refusal, the boxes driven through focus and keys, both buttons, the print button, and
// its entries in the main window.
#include "PolicyFixture.h"

#include "Entries.h"
#include "MaskedEdit.h"
#include "Parties.h"
#include "frmAltApo.h"
#include "frmPrincipal.h"

using platform::MaskedEdit;

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using mainwin::AverbaFlag;
using mainwin::InsuredRestriction;
using mainwin::OpenEntry;
using mainwin::PlugEntry;
using mainwin::UserRights;
using mainwin::frmPrincipal;

using parties::PlugPolicyEntries;
using parties::RegisterPolicyExpiryReport;
using parties::frmAltApo;

using namespace parties::policy;
using platform::Value;
namespace ps = schema::policy_status;

namespace {

QStringList Items(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

class PolicyWindow : public PolicyDbTest {
protected:
    void SetUp() override
    {
        PolicyDbTest::SetUp();
        if (IsSkipped()) return;
        RegisterPolicyExpiryReport();
        const QDate today = QDate::currentDate();
        // Two destinations of one name: the first locked, the second open.
        Destination("30000001", "MESMO", "N");
        AddParty("30000001", "00000000000001", "TRAVADA");
        Policy("30000001", ps::kSent, {"apo_dest_tipo", "apo_rr"}, {"S", "DA-PRIMEIRA"});
        Destination("30000002", "MESMO", "");
        AddParty("30000002", "00000000000002", "ABERTA");
        Policy("30000002", ps::kSent,
               {"apo_dest_tipo", "apo_user_ult_atz", "apo_rr", "apo_rr_vig_dt_ini", "apo_rr_vig_dt_fin",
                "apo_rr_limite", "apo_data_ult_atz"},
               {"S", "ANA", "DA-SEGUNDA", today.addYears(-1), today.addDays(3), Value(150000000),
                QDateTime(QDate(2024, 7, 1), QTime(8, 0))});
        Destination("10990001", "ANTIGO", Value::Null());
        AddParty("10990001", "00000000000003", "DOS");
        Policy("10990001", Value::Null(), {"apo_dest_tipo", "apo_rr"}, {"S", "NAO-MOSTRA"});
    }
    // The window shown with its first activation done.
    std::unique_ptr<frmAltApo> Open(const QString& sTipo = QString())
    {
        auto w = std::make_unique<frmAltApo>();
        w->sTipo = sTipo;
        w->ShowForm();
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w.get(), 2000);
        QCoreApplication::processEvents();
        return w;
    }
    void Choose(frmAltApo& w, const QString& mailbox)
    {
        const int i = w.cbCxp->findText(mailbox);
        ASSERT_GE(i, 0) << mailbox.toStdString();
        w.cmbCliSeguradora->setCurrentIndex(i);
        w.cmbCliSeguradora_Click(i);
    }
    bool FramesEnabled(frmAltApo& w)
    {
        for (auto& l : w.lines)
            if (!l.frame->isEnabled()) return false;
        return true;
    }
};

TEST_P(PolicyWindow, EntriesLoadTheirOwnMailboxAndLock)
{
    auto w = Open();
    // The lists run in parallel, in the list's order; the first entry is loaded (locked).
    EXPECT_EQ(Items(w->cmbClientes), (QStringList{"ANTIGO", "MESMO", "MESMO"}));
    EXPECT_EQ(Items(w->cbCxp), (QStringList{"10990001", "30000001", "30000002"}));
    EXPECT_EQ(Items(w->cmbCliSeguradora), (QStringList{"DOS", "TRAVADA", "ABERTA"}));
    EXPECT_TRUE(w->cmdPrint->isHidden());
    ASSERT_EQ(boxes_.Texts(), QStringList{QString::fromUtf8("Segurado com Averbação DOS. Não envia dados de Apólice")});
    EXPECT_EQ(boxes_.Shown()[0].title, "AVISO");
    // After the DOS refusal the unlocked entry has every control enabled again, the boxes
    // empty and "Cliente Mervan" selected.
    EXPECT_TRUE(w->optMervan->isChecked());
    EXPECT_FALSE(w->optSegurado->isChecked());
    EXPECT_TRUE(w->optSegurado->isEnabled());
    EXPECT_TRUE(w->cmdSalvar->isEnabled());
    EXPECT_TRUE(w->cmdFechar->isEnabled());
    EXPECT_TRUE(FramesEnabled(*w));
    EXPECT_EQ(w->lines[RR].number->Text(), "");
    EXPECT_EQ(w->lines[RR].start->Text(), "__/__/____");
    EXPECT_EQ(w->txtDataEnvio->text(), "__/__/____");
    EXPECT_TRUE(w->lblAltApo->isHidden());

    // The second "MESMO" shows its own row and is open, though the first of the name is locked.
    boxes_.Clear();
    Choose(*w, "30000002");
    EXPECT_EQ(w->cmbClientes->currentIndex(), 2);
    EXPECT_EQ(w->cbCxp->currentText(), "30000002");
    EXPECT_EQ(w->lines[RR].number->Text(), "DA-SEGUNDA");
    EXPECT_EQ(w->lines[RR].end->Text(), QDate::currentDate().addDays(3).toString("dd/MM/yyyy"));
    EXPECT_EQ(w->lines[RR].limit->Text(), "1500000,00");
    EXPECT_EQ(w->lines[RR].limit->FormattedText(), "1.500.000,00");
    EXPECT_EQ(w->txtStatus->text(), ps::kSent);
    EXPECT_EQ(w->txtUsuarioUltAtz->text(), "ANA");
    EXPECT_EQ(w->txtDataUltAtz->text(), "01/07/2024");
    EXPECT_TRUE(w->optSegurado->isChecked());
    EXPECT_TRUE(w->lblAltApo->isHidden());
    EXPECT_TRUE(w->cmdSalvar->isEnabled());
    EXPECT_TRUE(boxes_.Texts().isEmpty());

    // The first "MESMO": its own row, locked with the banner.
    Choose(*w, "30000001");
    EXPECT_EQ(w->lines[RR].number->Text(), "DA-PRIMEIRA");
    EXPECT_FALSE(w->lblAltApo->isHidden());
    EXPECT_FALSE(w->Shape1->isHidden());
    EXPECT_FALSE(w->cmdSalvar->isEnabled());
    EXPECT_FALSE(w->cmdFechar->isEnabled());
    EXPECT_FALSE(w->optSegurado->isEnabled());
    EXPECT_FALSE(FramesEnabled(*w));
    w->Unload();
}

TEST_P(PolicyWindow, RestrictedUsersAndTheKinds)
{
    InsuredRestriction = "S";
    Grant("ANA", "30000002", "00000000000002");
    CurrentUser = "ANA";
    {
        auto w = Open("Vencidas");
        EXPECT_EQ(Items(w->cbCxp), QStringList{"30000002"});
        EXPECT_FALSE(w->cmdPrint->isHidden());
        w->Unload();
    }
    CurrentUser = "base";  // an ordinary user
    {
        auto w = Open();
        EXPECT_EQ(w->cbCxp->count(), 0);
        EXPECT_EQ(boxes_.Texts(), QStringList{"Nenhum segurado encontrado."});
        EXPECT_EQ(boxes_.Shown()[0].title, "Aviso");
        w->Unload();
    }
    CurrentUser = "BASE";
    auto w = Open("Enviados");
    EXPECT_EQ(Items(w->cbCxp), (QStringList{"30000001", "30000002"}));
    w->Unload();

    // A list that fails says "Erro: <n>:<text>" alone and leaves the lists empty.
    RenameTable("tabapolices", "tabapolices_fora");
    boxes_.Clear();
    auto broken = Open();
    RenameTable("tabapolices_fora", "tabapolices");
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(QRegularExpression("^Erro: -?\\d+:.+").match(boxes_.Texts()[0]).hasMatch()) << boxes_.Texts()[0].toStdString();
    EXPECT_EQ(broken->cbCxp->count(), 0);
    broken->Unload();
}

TEST_P(PolicyWindow, BoxesThroughFocusAndKeys)
{
    auto w = Open();
    Choose(*w, "30000002");
    boxes_.Clear();
    MaskedEdit* limit = w->lines[RCFDC].limit;
    MaskedEdit* other = w->lines[RCFDC].number;
    // Letters, "-" and Backspace are discarded; leaving normalises and shows the format.
    limit->setFocus();
    QTest::keyClicks(limit, "a1.2-34,5x");
    QTest::keyClick(limit, Qt::Key_Backspace);
    EXPECT_EQ(limit->Text(), "1.234,5");
    other->setFocus();
    EXPECT_EQ(limit->Text(), "1234,50");
    EXPECT_EQ(limit->FormattedText(), "1.234,50");
    EXPECT_EQ(limit->displayText(), "1.234,50");
    limit->setFocus();
    EXPECT_EQ(limit->displayText(), "1234,50");
    limit->SetText("12,345");
    other->setFocus();
    EXPECT_EQ(limit->Text(), "12,35");
    limit->SetText("");
    limit->setFocus();
    other->setFocus();
    EXPECT_EQ(limit->Text(), "");

    // Validity boxes: a text that is no date keeps the focus with its message; a blank box
    // and 01/13/2024 (13 January) leave quietly.
    struct Case {
        MaskedEdit* box;
        const char* typed;
        QString message;
    } cases[] = {
        {w->lines[RCTAC].start, "31022024", QString::fromUtf8("Data inicial inválida.")},
        {w->lines[RcInt].end, "3102", QString::fromUtf8("Data final inválida.")},
        {w->lines[RCTAC].start, "", QString()},
        {w->lines[RCTAC].end, "01132024", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes_.Clear();
        c.box->SetText("");
        c.box->setFocus();
        QTest::keyClick(c.box, Qt::Key_Home);
        QTest::keyClicks(c.box, c.typed);
        other->setFocus();
        QCoreApplication::processEvents();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes_.Texts().isEmpty());
            EXPECT_TRUE(other->hasFocus());
        } else {
            EXPECT_EQ(boxes_.Texts(), QStringList{c.message});
            EXPECT_TRUE(c.box->hasFocus());
            EXPECT_EQ(c.box->selectedText(), c.box->displayText());
        }
        // Emptied, the box lets the focus go.
        c.box->SetText("");
    }
    // The RR end box selects its text when it gets the focus.
    w->lines[RR].end->setFocus();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w->lines[RR].end->selectedText() == w->lines[RR].end->displayText(); }, 2000));
    EXPECT_EQ(w->lines[RR].end->selectedText(), w->lines[RR].end->displayText());
    w->Unload();
}

TEST_P(PolicyWindow, ButtonsSaveAndRefuse)
{
    auto w = Open();
    Choose(*w, "30000002");
    boxes_.Clear();
    auto& rr = w->lines[RR];
    rr.number->SetText("2100045");
    rr.start->SetText("01/02/2025");
    rr.end->SetText("31/01/2026");
    rr.limit->SetText("1500,00");
    CurrentUser = "BIA";
    QTest::mouseClick(w->cmdFechar, Qt::LeftButton);
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join("|").toStdString();
    EXPECT_EQ(w->txtStatus->text(), ps::kChangedToSend);
    EXPECT_EQ(w->txtDataUltAtz->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(w->txtUsuarioUltAtz->text(), "ANA");
    EXPECT_EQ(Text("30000002", "apo_status"), ps::kChangedToSend);
    EXPECT_EQ(Column("30000002", "apo_rr_limite").ToDouble(), 150000);
    EXPECT_EQ(Text("30000002", "apo_user_ult_atz"), "ANA");

    // "Corretor" disables the lines and "Salvar p/ Enviar"; the save is status-only.
    QTest::mouseClick(w->optCorretor, Qt::LeftButton);
    EXPECT_TRUE(w->optCorretor->isChecked());
    EXPECT_FALSE(w->optSegurado->isChecked());
    EXPECT_FALSE(w->cmdFechar->isEnabled());
    EXPECT_FALSE(FramesEnabled(*w));
    QTest::mouseClick(w->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(Text("30000002", "apo_dest_tipo"), "C");
    EXPECT_EQ(Text("30000002", "apo_status"), ps::kChangedNotToSend);
    EXPECT_EQ(Text("30000002", "apo_user_ult_atz"), "BIA");
    EXPECT_EQ(w->txtStatus->text(), ps::kChangedToSend);  // a status-only save changes nothing shown

    // Locked after the load: the save looks the flag up again and refuses.
    QTest::mouseClick(w->optSegurado, Qt::LeftButton);
    Db().ExecuteNonQuery("update destinos set de_altera_apo = 'N' where de_cxpostal = '30000002'");
    rr.number->SetText("NOVA");
    w->cmdSalvar_Click();
    EXPECT_EQ(boxes_.Texts(),
              QStringList{QString::fromUtf8("Alteração de Dados de Apolice  não  disponivel para este  segurado!")});
    EXPECT_EQ(Text("30000002", "apo_rr"), "2100045");

    // A database failure: its description, no title, the window stays.
    Db().ExecuteNonQuery("update destinos set de_altera_apo = '' where de_cxpostal = '30000002'");
    RenameTable("tabapolices", "tabapolices_fora");
    boxes_.Clear();
    w->cmdFechar_Click();
    RenameTable("tabapolices_fora", "tabapolices");
    ASSERT_EQ(boxes_.Shown().size(), 1);
    EXPECT_TRUE(boxes_.Shown()[0].title.isEmpty());
    EXPECT_FALSE(boxes_.Texts()[0].startsWith("Erro"));
    EXPECT_TRUE(w->isVisible());
    w->Unload();
}

TEST_P(PolicyWindow, PrintWritesTheKeysRowsAndTheReport)
{
    Insert("tmp_apol_vencidas", {"ve_usu_maquina", "ve_fantasia", "ve_cxpostal"}, {"BASECAIXA02", "DE OUTRA", "3"});
    auto w = Open("Vencidas");
    ASSERT_EQ(Items(w->cbCxp), QStringList{"30000002"});
    ASSERT_FALSE(w->cmdPrint->isHidden());
    boxes_.Clear();
    {
        platform::RecordedReports recorded;
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        ASSERT_EQ(recorded.Runs().size(), 1);
        EXPECT_EQ(recorded.Runs()[0].TemplateName(), OnPg() ? "MERVANAPOLVENCTA.rpt" : "S_MERVANAPOLVENCTA.rpt");
        EXPECT_EQ(recorded.Runs()[0].selectionFormula, "{tmp_apol_vencidas.ve_usu_maquina} ='BASECAIXA01'");
        EXPECT_TRUE(recorded.Runs()[0].connect.isEmpty());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Count("select count(*) from tmp_apol_vencidas where ve_usu_maquina = 'BASECAIXA01'"), 1);
    EXPECT_EQ(Count("select count(*) from tmp_apol_vencidas where ve_usu_maquina = 'BASECAIXA02'"), 1);

    // Drawn: the key's rows only, with the party, the mailbox and the lines.
    w->cmdPrint_Click();
    EXPECT_TRUE(boxes_.Texts().isEmpty()) << boxes_.Texts().join("|").toStdString();
    const QString text = testsupport::PdfText(w->Cristal.LastPdf());
    for (const QString& expected :
         {QString("ABERTA"), QString("30000002"), QString("DA-SEGUNDA"), QString("TN (21)"),
          QDate::currentDate().addDays(3).toString("dd/MM/yyyy")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("DE OUTRA"));
    EXPECT_FALSE(text.contains("RCFDC (55)"));  // a line with nothing in it is left out

    // A failing statement: "Erro no.<n>  . <text>", the pointer restored, other keys kept.
    RenameTable("tmp_apol_vencidas", "tmp_fora");
    w->cmdPrint_Click();
    RenameTable("tmp_fora", "tmp_apol_vencidas");
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].startsWith("Erro no.")) << boxes_.Texts()[0].toStdString();
    EXPECT_TRUE(boxes_.Texts()[0].contains("  . "));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Count("select count(*) from tmp_apol_vencidas"), 2);
    w->Unload();

    // An empty list prints nothing and says so.
    Db().ExecuteNonQuery("delete from tabapolices");
    boxes_.Clear();
    auto empty = Open("Vencidas");
    boxes_.Clear();
    empty->cmdPrint_Click();
    EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromUtf8("Nenhum segurado selecionado para impressão.")});
    EXPECT_EQ(Count("select count(*) from tmp_apol_vencidas where ve_usu_maquina = 'BASECAIXA01'"), 1);
    empty->Unload();
}

TEST_P(PolicyWindow, MainWindowEntriesOpenTheEditorByKind)
{
    // The main window's first activation writes jexwcli.cnf and RPTOLDS/ and moves the
    // .rpt files it finds: into a program folder of the test's own.
    testsupport::TempAppFolder home;
    PlugPolicyEntries();
    const QStringList keys{mainwin::entrykey::kPolicyAll, mainwin::entrykey::kPolicySent, mainwin::entrykey::kPolicyToSend,
                           mainwin::entrykey::kPolicyExpiring};
    const QStringList kinds{"", "Enviados", "Enviar", "Vencidas"};
    UserRights = "CSTLAMUI";
    for (const QString averba : {"S", "N"}) {
        AverbaFlag = averba;
        frmPrincipal main;
        main.SetLogonHandler([](frmPrincipal&) { return true; });
        main.ShowForm();
        QCoreApplication::processEvents();
        QAction* parent = main.MenuEntry(mainwin::entrykey::kPolicyData);
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(parent->menu(), nullptr);
        EXPECT_EQ(parent->text(), QString::fromUtf8("Alterar Informações de Apólice"));
        EXPECT_EQ(parent->isVisible(), averba == "S");
        QStringList captions;
        for (QAction* a : parent->menu()->actions()) captions << a->text();
        EXPECT_EQ(captions, (QStringList{"Todas", "Enviados", "Enviar", "Vencidas"}));
        main.Unload();
    }
    AverbaFlag = "S";
    for (int i = 0; i < keys.size(); ++i) {
        QString seen = "not opened";
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<frmAltApo*>(platform::Form::ActiveForm());
            if (!f) return;
            seen = f->sTipo;
            f->Unload();
        });
        EXPECT_TRUE(OpenEntry(keys[i], nullptr));
        EXPECT_EQ(seen, kinds[i]);
    }
    AverbaFlag = "N";
    EXPECT_FALSE(OpenEntry(mainwin::entrykey::kPolicyAll, nullptr));
    for (const QString& k : keys) PlugEntry(k, {});
}

PARTIES_KINDS(PolicyWindow);

} // namespace
