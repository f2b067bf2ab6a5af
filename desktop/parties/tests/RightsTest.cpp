// The rights window and the field-rule editor, through their controls, offscreen, on both kinds.
#include "PartiesFixture.h"
#include "TwoWorkstations.h"

#include "Globals.h"
#include "RightsLogic.h"
#include "frmConvTomador1.h"
#include "frmSegurados.h"
#include "frmUsuSeg.h"
#include "PartyWindows.h"

#include <QApplication>
#include <QTimer>

#include <QTest>

using parties::CheckTomadorRule;
using parties::GroupParty;
using parties::SaveRights;
using parties::ShowTomadorEditor;
using parties::TomadorCheck;
using parties::frmConvTomador1;
using parties::frmSegurados;
using parties::frmUsuSeg;

using browser::EditAlteracao;
using browser::EditInclusao;
using browser::EditMode;
using browser::SharedRecordset;

using platform::Grid;

namespace {

// Fixture for the rights and rule tests. SetUp stores three parties and two users, LogOn sets who
// is working, and the helpers drive a window through its controls and then read the tables
// directly, so a test compares what the window shows with what was really stored.
class RightsTest : public PartiesTest {
protected:
    void SetUp() override {
        PartiesTest::SetUp();
        // A failed assertion or a skip in the base SetUp only leaves that function, so it has to
        // be asked for here; otherwise the inserts below would run against a database that was not
        // set up.
        if (HasFailure() || IsSkipped()) return;
        AddParty("40000001", "111", "ALFA");
        AddParty("40000002", "222", "BETA");
        AddParty("40000003", "333", "GAMA");
        // BASE may already be among the users, so it is added only when absent; ANA and BOB are
        // added without asking.
        if (Count("select count(*) from usuarios where us_usuario = 'BASE'") == 0)
            Db().ExecuteNonQuery("insert into usuarios (us_usuario) values ('BASE')");
        for (const char* u : {"ANA", "BOB"})
            Db().ExecuteNonQuery("insert into usuarios (us_usuario) values (?)", {QString(u)});
        Grant("ANA", "40000002", "222");
        // ANA thus has two stored grants but one that can be listed: her right list shows BETA
        // alone while Rights("ANA") gives 222 and 999. That difference tells a real rewrite of her
        // rows from a save that did nothing.
        Grant("ANA", "40000009", "999");  // a party that no longer exists
    }
    // Grid rows count from 1 to MaxRows, and an empty grid gives an empty list. The texts stay in
    // screen order, so the comparisons also check the order of the rows.
    static QStringList Column(const Grid& g, int col) {
        QStringList out;
        for (int r = 1; r <= g.MaxRows(); ++r) out << g.CellText(col, r);
        return out;
    }
    // Sorted by ug_segurado_cgc, so the expected lists do not depend on the order in which the
    // rows were written.
    QStringList Rights(const QString& user) {
        return Strings("select ug_segurado_cgc from ususegurado where ug_usuario = ? order by ug_segurado_cgc", {user});
    }
    // The assertion ends Show, not the test that called it; a calling test goes on after a window
    // that was not exposed.
    template <class W> void Show(W& w) {
        w.ShowForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    // Setting the text of a combo box from code does not emit activated, which Qt keeps for a
    // choice by the user. The signal is therefore emitted by hand, so that the window reacts as it
    // would to a real choice.
    static void Choose(frmUsuSeg& w, const QString& user) {
        w.cmbClientes->setCurrentText(user);
        emit w.cmbClientes->activated(w.cmbClientes->currentIndex());
    }
    // One line per rule, seven columns joined by a bar. Within a field, status S sorts before N,
    // so the rules in force come ahead of the retired ones.
    QStringList Rules() {
        QStringList rows;
        for (db::Recordset rs = Db().Execute("select tom_cnpj_cpf, tom_campo, tom_valor, tom_status, tom_historico, "
                                             "tom_fantasia, tom_us_ult_atz from TabTomador "
                                             "order by tom_campo, tom_status desc, tom_historico, tom_cnpj_cpf");
             !rs.Eof(); rs.MoveNext()) {
            QStringList f;
            // A null gets its own mark, or it would look the same as an empty string in the joined
            // line.
            for (int i = 0; i < 7; ++i) f << (rs[i].IsNull() ? "<null>" : rs[i].ToString());
            rows << f.join('|');
        }
        return rows;
    }
};

} // namespace

TEST_P(RightsTest, UsersListsAndMovesForEachKindOfUser) {
    // A users value of -1 means that the number of names is not compared. ANA with restriction S
    // must find exactly one name in the box.
    const struct { const char* logged; const char* restriction; int users; bool mayChange; } cases[] = {
        {"BASE", "S", -1, true}, {"ANA", "N", -1, true}, {"ANA", "S", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.logged) + c.restriction);
        LogOn(c.logged, c.restriction);
        // Cleared before the window is built, because the check after Show is about boxes raised
        // while it loads.
        boxes_.Clear();
        frmUsuSeg w;
        Show(w);
        EXPECT_FALSE(boxes_.Texts().contains("Nenhum usuario encontrado."));
        if (c.users > 0) { EXPECT_EQ(w.cmbClientes->count(), c.users); }
        Choose(w, "ANA");
        EXPECT_EQ(w.cmbClientes->currentText(), "ANA");
        // The lists split the existing parties in two: BETA is granted and so missing on the left,
        // and party 999 appears on neither side.
        EXPECT_EQ(Column(*w.vsDestinatariosToSelect, 1), (QStringList{"ALFA", "GAMA"}));
        EXPECT_EQ(Column(*w.vsDestinatariosSelecionados, 1), QStringList{"BETA"});
        EXPECT_EQ(w.cmdAddDests->isEnabled(), c.mayChange);
        EXPECT_EQ(w.cmdDelDests->isEnabled(), c.mayChange);
        EXPECT_EQ(w.cmdBot[0]->isEnabled(), c.mayChange);
        w.vsDestinatariosToSelect->SetSelection(-1, 1, -1, 2);  // both rows
        QTest::mouseClick(w.cmdAddDests, Qt::LeftButton);
        if (c.mayChange) {
            // Moved rows go to the end of the target list, which is not sorted again: BETA was
            // there first, then ALFA and GAMA follow. Row 1 is therefore still BETA when it is
            // sent back below.
            EXPECT_EQ(Column(*w.vsDestinatariosSelecionados, 1), (QStringList{"BETA", "ALFA", "GAMA"}));
            EXPECT_EQ(w.vsDestinatariosToSelect->MaxRows(), 0);
            w.vsDestinatariosSelecionados->SetSelection(-1, 1, -1, 1);
            QTest::mouseClick(w.cmdDelDests, Qt::LeftButton);
            EXPECT_EQ(Column(*w.vsDestinatariosToSelect, 1), QStringList{"BETA"});
        } else {
            // A restricted user cannot grant himself anything, not even through the handler.
            w.cmdAddDests_Click();
            w.GravarDados();
            EXPECT_EQ(w.vsDestinatariosSelecionados->MaxRows(), 1);
            EXPECT_EQ(Rights("ANA"), (QStringList{"222", "999"}));
        }
        w.Unload();
    }
    // BASE sees every party on the right, with the arrows off, and the left list empty.
    LogOn("BASE", "S");
    frmUsuSeg w;
    Show(w);
    Choose(w, "BASE");
    EXPECT_EQ(Column(*w.vsDestinatariosSelecionados, 1), (QStringList{"ALFA", "BETA", "GAMA"}));
    EXPECT_EQ(w.vsDestinatariosToSelect->MaxRows(), 0);
    EXPECT_FALSE(w.cmdAddDests->isEnabled());
    boxes_.Clear();
    // SetUp grants BASE nothing, so the three rows found after this click come from the list on
    // the right and not from earlier data.
    QTest::mouseClick(w.cmdBot[0], Qt::LeftButton);
    EXPECT_EQ(Rights("BASE"), (QStringList{"111", "222", "333"}));
    EXPECT_EQ(boxes_.Texts().last(), "Segurados gravados para o segurado: BASE .");
}

TEST_P(RightsTest, SavingRewritesTheUsersRowsAndAnEmptyListDeletesThem) {
    LogOn("BASE", "S");
    frmUsuSeg w;
    Show(w);
    Choose(w, "ANA");
    // The left list holds ALFA and GAMA, so row 2 is GAMA. With BETA already on the right, the
    // save should write 222 and 333.
    w.vsDestinatariosToSelect->SetSelection(-1, 2, -1, 2);  // GAMA
    QTest::mouseClick(w.cmdAddDests, Qt::LeftButton);
    QTest::mouseClick(w.cmdBot[0], Qt::LeftButton);
    // The grant of the vanished party drops out; the rows carry the saver and a time.
    EXPECT_EQ(Rights("ANA"), (QStringList{"222", "333"}));
    EXPECT_EQ(Count("select count(*) from ususegurado where ug_usuario = 'ANA' and ug_usu_ult_atz = 'BASE' "
                    "and ug_data_ult_atz is not null"),
              2);
    EXPECT_EQ(Rights("BOB"), QStringList());
    // Choosing ANA again loads her lists from the table, now with two rows on the right; both are
    // taken out so that the next save has an empty list.
    Choose(w, "ANA");
    w.vsDestinatariosSelecionados->SetSelection(-1, 1, -1, 2);
    QTest::mouseClick(w.cmdDelDests, Qt::LeftButton);
    boxes_.Clear();
    QTest::mouseClick(w.cmdBot[0], Qt::LeftButton);
    EXPECT_EQ(Rights("ANA"), QStringList());
    // An empty right list is a valid save. It shows up as the message for a user without parties
    // when she is chosen the next time.
    Choose(w, "ANA");
    EXPECT_TRUE(boxes_.Texts().contains(QString::fromUtf8("Usuário sem segurados cadastrados.")));
}

TEST_P(RightsTest, OneUsersRightsSavedOnTwoWorkstationsAtOnceAreTheRightsOfOneSave) {
    // Each round a user of one old grant, his rights saved at once with one party on one
    // side and two others on the other: he ends with one side's grants, never both.
    const int rounds = 100;
    const auto user = [](int round) { return QStringLiteral("RACE%1").arg(round); };
    // Side 0 gets one party and side 1 gets two, with numbers padded to seven digits after the 4:
    // 0 gives 40000000, and 10 and 11 give 40000010 and 40000011. The last value is 111 for both
    // sides, so the result is judged by ug_segurado_cxpostal.
    const auto parties = [](int side) {
        QList<GroupParty> p;
        for (int i = 0; i < 1 + side; ++i) p << GroupParty{"P", QStringLiteral("4%1").arg(side * 10 + i, 7, 10, QChar('0')), "111"};
        return p;
    };
    // Each round has its own user, so rounds do not disturb one another. The old grant gives both
    // saves a row to replace, and finding 40000099 at the end would fail the comparison.
    for (int round = 0; round < rounds; ++round) Grant(user(round), "40000099", "999");
    const QList<QString> got = dbtest::RaceOnTwoConnections(*db_, rounds, [&](db::Connection& c, int round, int side) {
        const QString failure = SaveRights(c, user(round), parties(side), "BASE");
        // SaveRights reports success with an empty string. Turning it into a word keeps a result
        // that was never filled in from passing as a success.
        return failure.isEmpty() ? QStringLiteral("saved") : failure;
    });
    for (int round = 0; round < rounds; ++round) {
        const QStringList held = Strings(
            "select ug_segurado_cxpostal from ususegurado where ug_usuario = ? order by ug_segurado_cxpostal", {user(round)});
        EXPECT_TRUE(held == QStringList({"40000000"}) || held == QStringList({"40000010", "40000011"}))
            << round << ": " << held.join(' ').toStdString();
        // Both saves of a round must succeed, the one whose rows were replaced included. The
        // results are read as two runs of 100, so round 7 is found at 7 and 107.
        EXPECT_EQ(got[round], "saved");
        EXPECT_EQ(got[rounds + round], "saved");
    }
}

TEST_P(RightsTest, AFailedSaveLeavesTheEarlierRights) {
    if (!OnPg()) GTEST_SKIP() << "the failure is a PostgreSQL trigger";
    // Makes the insert of GAMA's row fail. The save has BETA, ALFA and GAMA to write, so it breaks
    // on one row of several after being given a valid list.
    FailOn("ususegurado", "insert", "ug_segurado_cgc", "333");
    LogOn("BASE", "N");
    frmUsuSeg w;
    Show(w);
    Choose(w, "ANA");
    w.vsDestinatariosToSelect->SetSelection(-1, 1, -1, 2);
    QTest::mouseClick(w.cmdAddDests, Qt::LeftButton);
    boxes_.Clear();
    QTest::mouseClick(w.cmdBot[0], Qt::LeftButton);
    // Finding 999 again shows that the removal of the old rows was undone too, and the absence of
    // 111 that no part of the new list stayed behind.
    EXPECT_EQ(Rights("ANA"), (QStringList{"222", "999"}));
    // An assertion and not an expectation, because the next line reads the first text and needs it
    // to exist.
    ASSERT_EQ(boxes_.Texts().size(), 1);
    EXPECT_TRUE(boxes_.Texts()[0].contains("falha de teste"));
}

TEST_P(RightsTest, GroupSaveOfTheRightList) {
    LogOn("BASE", "N");
    // EditMode is shared by the browser's windows and is set before this one is built, as the
    // browser would have left it.
    EditMode = EditInclusao;
    frmUsuSeg w;
    Show(w);
    Choose(w, "ANA");
    boxes_.Clear();
    // An empty name is refused with a message and stores nothing, as the single group found
    // afterwards shows; the window stays usable for the second try.
    w.GravarGrupo("");
    EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromUtf8("Erro. Nome do grupo não informado.")});
    w.GravarGrupo("norte");
    EXPECT_EQ(Strings("select gr_nome from grupo"), QStringList{"NORTE"});
    // The group takes the parties listed on the right, so it gets 222 and not the vanished 999,
    // though ANA still has a grant for it.
    EXPECT_EQ(Strings("select gi_cgc_averba from grupo_item"), QStringList{"222"});
    EXPECT_FALSE(w.isVisible());
}

TEST_P(RightsTest, RuleChecksInOrder) {
    Db().ExecuteNonQuery("insert into TabTomador (tom_fantasia, tom_cnpj_cpf, tom_campo, tom_valor, tom_status, "
                         "tom_historico) values ('X', '011222333000181', 'AV_SERIE', '1', 'S', 0)");
    // The number is compared after filling with zeros to 15 digits, so 11222333000181 meets the
    // stored 011222333000181. Its check digits are right: the weighted sums 102 and 120 leave 3
    // and 10 when divided by 11, giving 8 and 1. Ending in 82 it is refused. Another field is no
    // duplicate, and a change (isNew false) is not held to be a duplicate of itself.
    const struct { bool isNew; const char* entry; const char* cgc; QStringList refusals; } cases[] = {
        {true, "", "11222333000181", {QString::fromUtf8("Valor do campo inválido. Alteração recusada.")}},
        {true, "Serie", "11222333000181",
         {QString::fromUtf8("Dados já cadastrados para este CNPJ + Campo Averbação. Alteração recusada.")}},
        {true, "Serie", "11222333000182",
         {QString::fromUtf8("CGC inválido. Alteração recusada.")}},
        {true, "Filial", "11222333000181", {}},
        {false, "Serie", "011222333000181", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + c.cgc);
        const TomadorCheck r = CheckTomadorRule(MainConnection, c.isNew, c.entry, c.cgc);
        EXPECT_EQ(r.refusals, c.refusals);
    }
    // A duplicate with bad check digits: both, the duplicate first.
    Db().ExecuteNonQuery("insert into TabTomador (tom_fantasia, tom_cnpj_cpf, tom_campo, tom_valor, tom_status, "
                         "tom_historico) values ('X', '000000000000123', 'AV_FILIAL', '1', 'S', 0)");
    // Filled to 15 digits, 123 is the row just inserted, and its check digits are wrong as well.
    // The refusals add up; the first one does not end the checks.
    EXPECT_EQ(CheckTomadorRule(MainConnection, true, "Filial", "123").refusals.size(), 2);
}

TEST_P(RightsTest, RuleEditorFromTheBrowserNewThenAChainOfChanges) {
    // A rule in force stored with 14 digits.
    Db().ExecuteNonQuery("insert into TabTomador (tom_fantasia, tom_cnpj_cpf, tom_campo, tom_valor, tom_status, "
                         "tom_historico) values ('CURTO', '33444555000181', 'AV_SERIE', '7', 'S', 0)");
    // A static hook shared by all windows of the class. It is emptied at the end of the test so
    // that later tests do not inherit it.
    frmSegurados::SetTomadorEditor(ShowTomadorEditor);
    // Runs the step in the editor that the browser shows modally; false when none showed.
    auto inEditor = [&](std::function<void(frmConvTomador1&)> step, std::function<void()> open) {
        bool ran = false;
        // Queued before open() runs, because a modal window keeps open() from returning; the timer
        // then fires inside the window's own event loop.
        QTimer::singleShot(0, [&] {
            auto* e = qobject_cast<frmConvTomador1*>(platform::Form::ActiveForm());
            if (e == nullptr) return;
            ran = true;
            step(*e);
            // A step that leaves the editor showing would keep open() waiting, so the editor is
            // closed here.
            if (e->isVisible()) e->Unload();
        });
        open();
        // When no window was shown, the timer is still pending after open(). It has to run now,
        // while ran and step, which it holds by reference, still exist.
        QApplication::processEvents();
        return ran;
    };
    frmSegurados w;
    w.sTipoAverba = "Tomador";
    Show(w);
    ASSERT_EQ(w.VS->MaxRows(), 1);
    // New: nothing chosen, then a duplicate of nothing, then saved; a second save is a duplicate.
    auto create = [&](frmConvTomador1& e) {
        EXPECT_TRUE(e.txtCGC->isEnabled());
        e.txtFantasia->setText("novo");
        e.txtCGC->setText("11222333000181");
        e.txtValor->setText("pt");
        boxes_.Clear();
        QTest::mouseClick(e.cmdGravar, Qt::LeftButton);
        EXPECT_EQ(boxes_.Texts(), QStringList{QString::fromUtf8("Valor do campo inválido. Alteração recusada.")});
        EXPECT_EQ(Count("select count(*) from TabTomador"), 1);
        e.cmbCampo->setCurrentIndex(0);
        QTest::mouseClick(e.cmdGravar, Qt::LeftButton);
        EXPECT_EQ(boxes_.Texts().last(), "Dados gravados.");
        QTest::mouseClick(e.cmdGravar, Qt::LeftButton);
        EXPECT_EQ(Count("select count(*) from TabTomador"), 2);
        QTest::mouseClick(e.cmdVoltar, Qt::LeftButton);
    };
    ASSERT_TRUE(inEditor(create, [&] { w.GridBrowserToolbar(w.Toolbar1->Button(QString::fromUtf8("Inclusão"))); }));
    // The list is given up to two seconds to be read again after the editor closes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.VS->MaxRows() == 2; }, 2000));
    // Changes of the short-stored rule: retired under its own number, successors filled to 15.
    auto change = [&](const QString& value) {
        return [&, value](frmConvTomador1& e) {
            EXPECT_FALSE(e.txtCGC->isEnabled());
            EXPECT_FALSE(e.cmbCampo->isEnabled());
            EXPECT_EQ(e.cmbCampo->currentText(), "Serie");
            e.txtValor->setText(value);
            QTest::mouseClick(e.cmdGravar, Qt::LeftButton);
            QTest::mouseClick(e.cmdVoltar, Qt::LeftButton);
        };
    };
    // Two changes in a row: the first starts from the 14-digit row, the second from the 15-digit
    // successor written by the first.
    for (const QString& v : {QString("a8"), QString("b9")}) {
        int row = 0;
        // The row is looked up by name in each round, as the list has been read again since; 0
        // means not found.
        for (int r = 1; r <= w.VS->MaxRows(); ++r)
            if (w.VS->CellText(1, r) == "CURTO") row = r;
        ASSERT_GT(row, 0);
        w.VS->SetActiveCell(1, row);
        w.VS->SetSelection(-1, row, -1, row);
        ASSERT_TRUE(inEditor(change(v), [&] { w.VS_KeyPress(13); }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Count("select count(*) from TabTomador where tom_valor = ?",
                                                       {v.toUpper()}) == 1; }, 2000));
        // The list read again: the rule's row shows its new value.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (int r = 1; r <= w.VS->MaxRows(); ++r)
                for (int c = 1; c <= w.VS->MaxCols() && w.VS->CellText(1, r) == "CURTO"; ++c)
                    if (w.VS->CellText(c, r) == v.toUpper()) return true;
            return false;
        }, 2000));
    }
    // The chain 7, A8, B9 leaves one CURTO rule in force and two retired ones. A change marks the
    // old row N with history 1 and adds a row with S and 0. The oldest keeps its 14 digits, and
    // BASE on it shows that retiring a row also stamps the user.
    EXPECT_EQ(Rules(), (QStringList{"011222333000181|AV_SERIE|PT|S|0|NOVO|BASE",
                                    "033444555000181|AV_SERIE|B9|S|0|CURTO|BASE",
                                    "033444555000181|AV_SERIE|A8|N|1|CURTO|BASE",
                                    "33444555000181|AV_SERIE|7|N|1|CURTO|BASE"}));
    // A rule that is not in force any more, or of an unknown field, does not open.
    SharedRecordset = Db().Execute("select * from TabTomador where tom_valor = 'none'");
    EditMode = EditAlteracao;
    boxes_.Clear();
    frmConvTomador1 none;
    none.ShowForm();
    EXPECT_FALSE(none.isVisible());
    EXPECT_EQ(boxes_.Texts(), QStringList{"Nenhum registro encontrado."});
    // AV_X matches no entry of the field box, so loading the rule ends in an error and again no
    // window appears.
    Db().ExecuteNonQuery("update TabTomador set tom_campo = 'AV_X' where tom_valor = 'PT'");
    SharedRecordset = Db().Execute("select * from TabTomador where tom_valor = 'PT'");
    frmConvTomador1 odd;
    odd.ShowForm();
    EXPECT_FALSE(odd.isVisible());
    EXPECT_TRUE(boxes_.Texts().last().startsWith("Erro ao carregar valor"));
    w.Unload();
    frmSegurados::SetTomadorEditor({});
}

// A TEST_P body runs only once its suite is instantiated, so the fixture has to be named here.
PARTIES_KINDS(RightsTest);
