// The authorised stipulations: entry checks, the statements' values and the window through
// its controls, offscreen, on both kinds.
#include "PartiesFixture.h"

#include "Clicks.h"
#include "Globals.h"
#include "RightsLogic.h"
#include "frmCadEstipulacaoAtz.h"
#include "frmCadSeg.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using parties::CheckStipulation;
using parties::StipulationCellText;
using parties::StipulationEntry;
using parties::frmCadEstipulacaoAtz;
using parties::frmCadSeg;

using browser::SelectedKey;
using browser::SharedRecordset;

namespace {

// Fixture for the stipulation window. Open hands a party to the window through the browser's
// shared state, Type fills the entry fields, and Rows reads what a save left in the table. The
// window lives in w_, so the helpers and the test work on the same one.
class StipulationTest : public PartiesTest {
protected:
    void SetUp() override {
        PartiesTest::SetUp();
        if (HasFailure() || IsSkipped()) return;
        AddParty("40000001", "123", "CURTO");  // a company number stored short
        AddParty("40000002", "011222333000181", "LONGO");
        Db().ExecuteNonQuery("insert into TabSeguradora (seg_fantasia) values ('SEG B'), ('SEG A')");
    }
    // The window learns its party from SharedRecordset and the name for its caption from
    // SelectedKey, so both must be set before ShowForm. The name is deliberately not the stored
    // one. Calling Open again replaces the previous window, which is destroyed then.
    void Open(const QString& company) {
        SharedRecordset = MainConnection.Execute("select * from segurados where sg_cgc_averbacao = ?", {company});
        SelectedKey = "NOME";
        w_ = std::make_unique<frmCadEstipulacaoAtz>();
        w_->ShowForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w_.get()));
        QApplication::processEvents();
    }
    // Puts the texts in directly, without key events, and replaces all seven fields, so nothing
    // from an earlier entry remains. The behaviour of the boxes under real typing has its own
    // test.
    void Type(const StipulationEntry& e) {
        w_->txtCNPJEmb->setText(e.client);
        w_->txtRazaoEmb->setText(e.razao);
        w_->txtFantasiaEmb->setText(e.fantasia);
        w_->cmbSeguradora->setCurrentText(e.insurer);
        w_->txtInicio->SetText(e.start);
        w_->txtFim->SetText(e.end);
        w_->cmbFiliais->setCurrentText(e.branches);
    }
    // Takes the party's number as stored in the stipulation, that is filled to 15 digits, and
    // sorts by es_fantasia. The times are left out because they differ from run to run.
    QStringList Rows(const QString& party) {
        QStringList out;
        for (db::Recordset rs = Db().Execute("select es_cxpostal, es_cnpjcpf_segurado, es_cnpjcpf_cliente, es_razao, "
                                             "es_fantasia, es_seguradora, es_filial, es_us_inc, es_us_ult_atz from "
                                             "TabEstipulacao where es_cnpjcpf_segurado = ? order by es_fantasia",
                                             {party});
             !rs.Eof(); rs.MoveNext()) {
            QStringList f;
            for (int i = 0; i < 9; ++i) f << (rs[i].IsNull() ? "<null>" : rs[i].ToString());
            out << f.join('|');
        }
        return out;
    }
    std::unique_ptr<frmCadEstipulacaoAtz> w_;
    void TearDown() override {
        // The window goes before the base fixture is taken down; left to the destructor of the
        // member, it would outlive PartiesTest::TearDown.
        w_.reset();
        PartiesTest::TearDown();
    }
};

} // namespace

TEST(StipulationChecks, FirstRefusalWithItsMessage) {
    // Accepted although razao and insurer are empty and the branches text is neither SIM nor NAO:
    // those three are not checked.
    const StipulationEntry ok{"1", "", "F", "", "05/03/2024", "01/01/2020", "x"};
    // The number returned is the place of the refused field: 1 client, 2 fantasia, 3 start, 4 end,
    // and 0 when nothing is refused. Blanks count as empty, and 31/02/2024 has the right shape but
    // is no day of the calendar, so it is refused just like the unfilled mask.
    const struct { StipulationEntry e; int refused; const char* message; } cases[] = {
        {{"  ", "", "F", "", "05/03/2024", "06/03/2024", "SIM"}, 1, "O Campo CNPJ não pode ser vazio!"},
        {{"1", "", " ", "", "05/03/2024", "06/03/2024", "SIM"}, 2, "O Campo Fantasia não pode ser vazio!"},
        {{"1", "", "F", "", "31/02/2024", "06/03/2024", "SIM"}, 3, "O Campo Inicio não é uma data valida!"},
        {{"1", "", "F", "", "__/__/____", "06/03/2024", "SIM"}, 3, "O Campo Inicio não é uma data valida!"},
        {{"1", "", "F", "", "05/03/2024", "__/__/____", "SIM"}, 4, "O Campo Fim não é uma data valida!"},
        {ok, 0, ""},  // a start after the end is accepted
    };
    testsupport::RegionalScope regional;
    for (const auto& c : cases) {
        QString message;
        EXPECT_EQ(CheckStipulation(c.e, &message), c.refused) << c.message;
        // Compared in the accepted case too, where the message must stay empty.
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
}

TEST(StipulationChecks, ListCells) {
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
    // Columns 5 and 9 show the date part and 10 and 13 the time part, whether the value arrives as
    // a date or as text: 2024-03-05 14:07:09 gives 05/03/2024 in one and 14:07:09 in the other.
    // Column 7 is SIM for a capital S alone; a small s and null are NAO. The rest is text without
    // trailing blanks, with null shown as empty.
    const struct { int column; platform::Value v; const char* text; } cases[] = {
        {5, at, "05/03/2024"},          {10, at, "14:07:09"},           {5, QString("2024-03-05"), "05/03/2024"},
        {9, QString("2024-03-05 14:07:09"), "05/03/2024"},             {13, QString("2024-03-05 14:07:09"), "14:07:09"},
        {7, QString("S"), "SIM"},       {7, QString("s"), "NAO"},       {7, platform::Value::Null(), "NAO"},
        {4, QString("SEG A   "), "SEG A"}, {2, platform::Value::Null(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StipulationCellText(c.column, c.v), c.text) << c.column;
}

TEST_P(StipulationTest, EmptyPartyAndTheChecksWithTheirFocus) {
    boxes_.Clear();
    Open("123");
    EXPECT_EQ(boxes_.Texts(), QStringList{"Nenhum registro encontrado."});
    EXPECT_EQ(w_->Caption(), QString::fromUtf8("Cadastro de Estipulação Autorizada - 40000001- NOME"));
    EXPECT_TRUE(w_->InsertMode);
    EXPECT_EQ(w_->cmbSeguradora->currentText(), QString::fromUtf8("Não Informado"));
    // One entry more than the table has insurers, for the one that stands for no insurer. The
    // count is read from the table, so insurers that were there before do not matter.
    EXPECT_EQ(w_->cmbSeguradora->count(), 1 + Count("select count(*) from TabSeguradora"));
    EXPECT_EQ(w_->cmbFiliais->currentText(), "SIM");
    EXPECT_EQ(w_->txtInicio->Text(), "__/__/____");
    w_->activateWindow();
    // Qt reports a focus widget only for the active window, so the focus checks below have to wait
    // for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_.get()));
    // Built after Open because it holds pointers to the window's own fields. The first three
    // entries have more than one bad field; in the first the client and both dates are wrong, yet
    // the focus must go to the client, the earliest refusal.
    const struct { StipulationEntry e; QWidget* focus; } cases[] = {
        {{" ", "", "F", "", "", "", "SIM"}, w_->txtCNPJEmb},
        {{"1", "", "", "", "", "", "SIM"}, w_->txtFantasiaEmb},
        {{"1", "", "F", "", "31/02/2024", "", "SIM"}, w_->txtInicio},
        {{"1", "", "F", "", "05/03/2024", "", "SIM"}, w_->txtFim},
    };
    for (const auto& c : cases) {
        Type(c.e);
        // Moves the focus away first, so that a case cannot pass on the focus that the one before
        // it left behind.
        w_->cmdSair->setFocus();
        boxes_.Clear();
        QTest::mouseClick(w_->cmdGravar, Qt::LeftButton);
        // One message per save, even with several bad fields; the next line also needs that entry
        // to exist.
        ASSERT_EQ(boxes_.Shown().size(), 1);
        EXPECT_EQ(boxes_.Shown()[0].icon, platform::MsgIcon::Exclamation);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
    }
    EXPECT_EQ(Count("select count(*) from TabEstipulacao"), 0);
}

TEST_P(StipulationTest, InsertChangeOfTheChosenRowOnlyAndClear) {
    Open("123");
    // Inserted under the party's number filled to 15; the list still finds it.
    Type({"777", "", "ALFA", QString::fromUtf8("Não Informado"), "05/03/2024", "01/01/2024", "sim"});
    QTest::mouseClick(w_->cmdGravar, Qt::LeftButton);
    // The apostrophe is dropped on saving, so d'avila ltda is stored as davila ltda, with its
    // small letters kept. No click on cmdLimpar is needed between the inserts: the window stays in
    // insert mode after a save.
    Type({"888", "d'avila ltda", "BETA", "SEG A", "01/04/2024", "30/04/2024", "SIM"});
    QTest::mouseClick(w_->cmdGravar, Qt::LeftButton);
    Type({"999", "", "GAMA", "SEG B", "01/05/2024", "31/05/2024", "NAO"});
    QTest::mouseClick(w_->cmdGravar, Qt::LeftButton);
    EXPECT_EQ(Rows("000000000000123"),
              (QStringList{QString::fromUtf8("40000001|000000000000123|000000000000777|<null>|ALFA|Não Informado|N|BASE|BASE"),
                           "40000001|000000000000123|000000000000888|davila ltda|BETA|SEG A|S|BASE|BASE",
                           "40000001|000000000000123|000000000000999|<null>|GAMA|SEG B|N|BASE|BASE"}));
    // The party is stored as 123 and its rows as 000000000000123, so the list must match both
    // forms to find all three.
    ASSERT_EQ(w_->Vs->MaxRows(), 3) << boxes_.Texts().join("\n").toStdString();
    // An insert writes the same moment as creation and last change, so the two columns must be
    // equal in each row.
    EXPECT_EQ(Count("select count(*) from TabEstipulacao where es_dt_inc is not null and es_dt_inc = es_dt_ult_atz"),
              3);
    // The cells cannot be edited.
    w_->Vs->SetRow(1);
    w_->Vs->SetCol(2);
    EXPECT_TRUE(w_->Vs->Lock());
    int row = 0;
    for (int r = 1; r <= 3; ++r)
        if (w_->Vs->CellText(3, r) == "BETA") row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(w_->Vs->CellText(5, row), "01/04/2024");
    EXPECT_EQ(w_->Vs->CellText(7, row), "SIM");
    // The grid counts rows from 1 and its model from 0, hence row - 1.
    const QRect cell = w_->Vs->visualRect(w_->Vs->model()->index(row - 1, 5));
    QTest::mouseClick(w_->Vs->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(w_->Vs->viewport(), Qt::LeftButton, {}, cell.center());
    // InsertMode decides whether the next save adds a row or changes the chosen one. The test
    // stops if the row was not taken over, as the steps after it would otherwise insert.
    ASSERT_FALSE(w_->InsertMode);
    EXPECT_EQ(w_->txtFantasiaEmb->text(), "BETA");
    EXPECT_EQ(w_->txtInicio->Text(), "01/04/2024");
    // Both the client and the name change, so the save has to find its row by something other than
    // these entry fields.
    w_->txtCNPJEmb->setText("4444");
    w_->txtFantasiaEmb->setText("BETA2");
    QTest::mouseClick(w_->cmdGravar, Qt::LeftButton);
    // The row remains chosen after a save, so a second save changes it again without another
    // double click. ALFA and GAMA must come out unchanged, and the count stays at 3.
    w_->txtRazaoEmb->setText("NOVA");
    QTest::mouseClick(w_->cmdGravar, Qt::LeftButton);  // the same row again
    EXPECT_EQ(Rows("000000000000123"),
              (QStringList{QString::fromUtf8("40000001|000000000000123|000000000000777|<null>|ALFA|Não Informado|N|BASE|BASE"),
                           "40000001|000000000000123|000000000004444|NOVA|BETA2|SEG A|S|BASE|BASE",
                           "40000001|000000000000123|000000000000999|<null>|GAMA|SEG B|N|BASE|BASE"}));
    EXPECT_EQ(Count("select count(*) from TabEstipulacao"), 3);
    // Limpar: inserting again.
    QTest::mouseClick(w_->cmdLimpar, Qt::LeftButton);
    EXPECT_TRUE(w_->InsertMode);
    EXPECT_EQ(w_->txtCNPJEmb->text(), "");
    EXPECT_EQ(w_->txtFim->Text(), "__/__/____");
    EXPECT_EQ(w_->cmbSeguradora->currentText(), QString::fromUtf8("Não Informado"));
    Type({"555", "", "DELTA", "", "01/06/2024", "30/06/2024", "SIM"});
    QTest::mouseClick(w_->cmdGravar, Qt::LeftButton);
    EXPECT_EQ(Count("select count(*) from TabEstipulacao"), 4);
    EXPECT_EQ(w_->Vs->MaxRows(), 4);
    // Another party sees none of them.
    w_->Unload();
    boxes_.Clear();
    Open("011222333000181");
    EXPECT_EQ(w_->Vs->MaxRows(), 0);
}

// The insurer and branches boxes keep what is typed, key by key: "SEG" stays "SEG" (not the
// listed "SEG A"), and "S" is not "SIM", so the rule is stored without the branches.
TEST_P(StipulationTest, TheBoxesKeepWhatIsTypedAndSaveIt) {
    Open("123");
    // Both boxes start empty, so that what they hold later comes from the keys alone.
    Type({"777", "", "ALFA", "", "05/03/2024", "01/01/2024", ""});
    const struct {
        QComboBox* box;
        const char* typed;
    } cases[] = {{w_->cmbSeguradora, "SEG"}, {w_->cmbFiliais, "S"}};
    for (const auto& c : cases) {
        testsupport::TypeInto(c.box, c.typed);
        EXPECT_EQ(c.box->currentText(), c.typed);
        // Leaving the box is the other moment at which a listed entry could replace the typed
        // text, so it is compared again after Tab. The key goes to the widget that has the focus,
        // which may be the editor inside the box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(c.box->currentText(), c.typed);
    }
    QTest::mouseClick(w_->cmdGravar, Qt::LeftButton);
    EXPECT_EQ(Rows("000000000000123"), QStringList{"40000001|000000000000123|000000000000777|<null>|ALFA|SEG|N|BASE|BASE"})
        << boxes_.Texts().join("\n").toStdString();
}

TEST_P(StipulationTest, TheInsuredPartyWindowShowsItsStipulations) {
    SharedRecordset = MainConnection.Execute("select * from segurados where sg_cgc_averbacao = '123'");
    SelectedKey = "CURTO";
    frmCadSeg w;
    w.ShowForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.cmdEstipulacao->isVisible());
    bool opened = false;
    // Queued before the click, since the click does not return while the stipulation window is
    // open. The timer runs inside that window's loop, notes whether it is the right one for this
    // party, and closes it so that the test can go on.
    QTimer::singleShot(0, [&] {
        auto* s = qobject_cast<frmCadEstipulacaoAtz*>(platform::Form::ActiveForm());
        opened = s != nullptr && s->Caption().endsWith("40000001- CURTO");
        if (s) s->cmdSair->click();
    });
    QTest::mouseClick(w.cmdEstipulacao, Qt::LeftButton);
    EXPECT_TRUE(opened);
    w.Unload();
}

// Covers the TEST_P cases of the window; the StipulationChecks tests are plain TESTs without this
// fixture and run once.
PARTIES_KINDS(StipulationTest);
