// The report selection window: its start state, what each option's click changes, the
// default period and the lists it loads for the built-in user, another user and a limited
// one.
#include "ReportRunFixture.h"

#include "EndorsementReports.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "Report.h"
#include "ReportLists.h"
#include "ReportPrint.h"
#include "frmAvRel2.h"

#include "Clicks.h"

using reports::frmAvRel2;

namespace {

using reports::DefaultPeriod;

TEST(ReportWindowPeriod, TheDefaultPeriodIsThePreviousMonth) {
    struct Case { QDate today; const char* start; const char* end; };
    // January has to step back into the previous year, and a March date shows the length of
    // February: 29 days in 2028 and 2000, 28 in 2027 and 2100. The day of the month does not
    // matter, as 29/12 still gives the whole of November.
    const Case cases[] = {
        {QDate(2027, 1, 15), "01/12/2026", "31/12/2026"},
        {QDate(2028, 3, 1), "01/02/2028", "29/02/2028"},
        {QDate(2027, 3, 31), "01/02/2027", "28/02/2027"},
        {QDate(2026, 12, 29), "01/11/2026", "30/11/2026"},
        {QDate(2100, 3, 10), "01/02/2100", "28/02/2100"},
        {QDate(2000, 3, 10), "01/02/2000", "29/02/2000"},
    };
    for (const Case& c : cases) {
        const reports::Period p = DefaultPeriod(c.today);
        EXPECT_EQ(p.start, c.start) << c.today.toString().toStdString();
        EXPECT_EQ(p.end, c.end) << c.today.toString().toStdString();
    }
    EXPECT_EQ(UltimoDiaMes(2, 2100), 28);  // a century not divisible by 400: no leap year
    EXPECT_EQ(UltimoDiaMes(2, 2000), 29);
    // A month outside 1 to 12 gives 0 rather than an error, so a caller can recognise it as no
    // valid day.
    EXPECT_EQ(UltimoDiaMes(13, 2027), 0);
    EXPECT_EQ(UltimoDiaMes(0, 2027), 0);
}

// Adds the rows the window's lists are filled from. The second group has the lower name but the
// higher code, so a list sorted by name differs from one sorted by code.
class ReportWindow : public ReportRunTest {
protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        // A fatal failure or a skip inside the base SetUp returns from that function alone.
        // Without this check the inserts below would run although the connection may not be open.
        if (HasFailure() || IsSkipped()) return;
        AddParty("40011111", "11111111000111", "Zeta O'Hara");
        AddParty("40022222", "22222222000122", "Alfa");
        // The null QString becomes a null trade name, the case for which the list texts are
        // checked separately.
        AddParty("40033333", "33333333000133", QString());
        AddGroup("00000001", "Grupo B", "ANA", {{"40011111", "11111111000111"}});
        // Owned by BASE and without members, so ANA must not see it while the built-in user does.
        AddGroup("00000002", "Grupo A", "BASE", {});
        Grant("ANA", "40011111", "11111111000111");
    }
    std::unique_ptr<frmAvRel2> Open() {
        auto w = std::make_unique<frmAvRel2>();
        // Set before LoadForm, because the default period is worked out from this date during the
        // load: 15/01/2027 gives 01/12/2026 to 31/12/2026. It also keeps the tests independent of
        // the real date.
        w->SetToday(QDate(2027, 1, 15));
        w->LoadForm();
        return w;
    }
    static QStringList Items(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
};

TEST_P(ReportWindow, ListsAndPeriodAtLoad) {
    struct Case { const char* user; const char* restriction; int parties; QStringList groups; bool message; };
    // The restriction "S" has no effect on "BASE" in capitals, but "base" is treated as an
    // ordinary user: limited and without grants, it gets empty lists and the message. With "N" the
    // same "base" sees everything. ANA gets her one granted party and her own group.
    const Case cases[] = {
        {"BASE", "S", 3, {"Grupo A", "Grupo B"}, false},
        {"base", "N", 3, {"Grupo A", "Grupo B"}, false},
        {"ANA", "S", 1, {"Grupo B"}, false},
        {"base", "S", 0, {}, true},
    };
    for (const Case& c : cases) {
        LogOn(c.user, c.restriction);
        // The recorded texts pile up over the loop, so they are emptied before each window is
        // loaded.
        boxes_.Clear();
        auto w = Open();
        EXPECT_EQ(w->cbxCliente->count(), c.parties) << c.user;
        EXPECT_EQ(w->cbxCliente2->count(), c.parties) << c.user;
        EXPECT_EQ(w->cbxCGC->count(), c.parties) << c.user;
        EXPECT_EQ(Items(w->cbxGrupo), c.groups) << c.user;
        EXPECT_EQ(w->cbxCodGrupo->count(), c.groups.size()) << c.user;
        EXPECT_EQ(boxes_.Texts(), c.message ? QStringList{reports::kNoInsuredForUser} : QStringList{}) << c.user;
        EXPECT_EQ(w->txtDataInicial->Text(), "01/12/2026");
        EXPECT_EQ(w->txtDataFinal->Text(), "31/12/2026");
    }
    // The three lists line up, a party without a trade name included, by trade name.
    LogOn("BASE", "N");
    auto w = Open();
    // (Where a missing name sorts is the database's choice.)
    QStringList lines;
    // One index must mean the same party in all three lists, which is why the texts are joined by
    // index before comparing. A list sorted differently from the others would show up as a mixed
    // line.
    for (int i = 0; i < w->cbxCGC->count(); ++i)
        lines << w->cbxCliente->itemText(i) + "|" + w->cbxCliente2->itemText(i) + "|" + w->cbxCGC->itemText(i);
    // Taken out wherever it stands, so the order of the other two can be compared on either
    // database. If its texts were different, nothing would be removed and the comparison below
    // would fail on three lines.
    lines.removeOne("||33333333000133,40033333,33333333000133");
    EXPECT_EQ(lines, (QStringList{"Alfa           -40022222|Alfa           |22222222000122,40022222,22222222000122",
                                  "Zeta O'Hara    -40011111|Zeta O'Hara    |11111111000111,40011111,11111111000111"}));
    // The trade name is padded with blanks before the dash, and a fixed-width font is what keeps
    // the second column aligned.
    EXPECT_EQ(w->cbxCliente->font().family(), "Courier New");
}

// What the option clicks leave: "+" shown, "-" hidden, "e" enabled, "d" disabled, "x"
// selected, "o" not selected.
struct State {
    QWidget* w;
    // One or more of the letters above, each checked on its own: "+d" means shown and disabled.
    const char* expect;
};

// The step name and the object name go into each failure message, because one call checks many
// controls.
void Check(const QList<State>& states, const char* step) {
    for (const State& s : states)
        for (const char* c = s.expect; *c; ++c) {
            const QString name = s.w->objectName();
            switch (*c) {
            case '+': EXPECT_FALSE(s.w->isHidden()) << step << " " << name.toStdString() << " shown"; break;
            // isHidden reads the control's own flag. isVisible would be false for every control
            // here, since Open does not show the window.
            case '-': EXPECT_TRUE(s.w->isHidden()) << step << " " << name.toStdString() << " hidden"; break;
            case 'e': EXPECT_TRUE(s.w->isEnabled()) << step << " " << name.toStdString() << " enabled"; break;
            case 'd': EXPECT_FALSE(s.w->isEnabled()) << step << " " << name.toStdString() << " disabled"; break;
            // The cast gives null for a widget that is not a button, so "x" and "o" may be used on
            // buttons only.
            case 'x': EXPECT_TRUE(qobject_cast<QAbstractButton*>(s.w)->isChecked()) << step << " " << name.toStdString() << " selected"; break;
            case 'o': EXPECT_FALSE(qobject_cast<QAbstractButton*>(s.w)->isChecked()) << step << " " << name.toStdString() << " clear"; break;
            }
        }
}

// One long walk through the options: each step starts from what the previous one left, so steps
// cannot be moved or removed without changing the expectations after them.
TEST_P(ReportWindow, OptionClicksSetTheOtherControls) {
    auto w = Open();
    frmAvRel2& f = *w;
    Check({{f.Option4, "x"}, {f.chkGeral, "x"}, {f.optDtEmbarque, "x"}, {f.optTodos2, "-x"}, {f.optTodos, "+o"},
           {f.optSelecionar, "+o"}, {f.optGrupo, "+o"}, {f.OptTranspProp, "-"}, {f.optCliente, "d"},
           {f.OptRepetidos, "d"}, {f.cbxCliente, "-"}, {f.cbxGrupo, "-d"}, {f.chkCGC, "-"}, {f.chkDespachante, "-"}},
          "start");
    EXPECT_EQ(f.windowTitle(), "Selecionar por:");

    // Chosen while the analytic kind is active, to show that the statistic kind disables this
    // option but leaves it selected. The summary kind below then clears it and selects chkOrigem
    // instead.
    f.optCancelado->setChecked(true);
    f.opt_estatistico->setChecked(true);
    Check({{f.optGrupo, "-"}, {f.chkGeral, "do"}, {f.chkOrigem, "do"}, {f.optSerie, "do"}, {f.optCancelado, "dx"},
           {f.OptRepetidos, "do"}, {f.chkCGC, "-"}, {f.Frame5, "+e"}},
          "statistic keeps Cancelados");

    f.chkResumo->setChecked(true);
    Check({{f.chkOrigem, "ex"}, {f.optCancelado, "do"}, {f.OptTranspProp, "+"}, {f.optCliente, "e"}, {f.OptFilial, "e"},
           {f.OptRepetidos, "e"}, {f.chkGeral, "d"}, {f.optSerie, "d"}, {f.optGrupo, "+e"}, {f.optTodos, "e"}},
          "summary");
    // This total forces the selection of one party: optSelecionar becomes selected, the other two
    // choices are disabled, and the party list opens on its first entry.
    f.OptFilial->setChecked(true);
    Check({{f.optSelecionar, "ex"}, {f.optGrupo, "d"}, {f.optTodos, "d"}, {f.cbxCliente, "+e"}}, "Por Filial");
    EXPECT_EQ(f.cbxCliente->currentIndex(), 0);
    // The opposite case: optTodos is forced and the party list disabled, although optSelecionar
    // was selected a step before.
    f.OptRepetidos->setChecked(true);
    Check({{f.optTodos, "ex"}, {f.optSelecionar, "d"}, {f.optGrupo, "d"}, {f.chkCGC, "-"}, {f.cbxCliente, "d"}},
          "Dctos Repetidos");
    // Gives both optTodos and optSelecionar back, but the group choice stays disabled until the
    // kind changes.
    f.optCliente->setChecked(true);
    Check({{f.optSelecionar, "e"}, {f.optTodos, "e"}, {f.optGrupo, "d"}}, "Por Cliente");

    f.Option4->setChecked(true);
    Check({{f.chkGeral, "ex"}, {f.optCliente, "d"}, {f.OptTranspProp, "-"}, {f.optGrupo, "+e"}}, "analytic");
    f.optGrupo->setChecked(true);
    Check({{f.cbxGrupo, "+e"}, {f.cbxCliente, "-d"}, {f.chkCGC, "+"}}, "Grupo");
    EXPECT_EQ(f.cbxGrupo->currentIndex(), 0);
    // The code list follows the name list: "Grupo A" comes first by name, so its code 00000002 is
    // current although 00000001 is lower.
    EXPECT_EQ(f.cbxCodGrupo->currentText(), "00000002");
    // Checked on purpose before leaving the group choice, so that the next step can show it being
    // cleared as well as hidden.
    f.chkCGC->setChecked(true);
    f.optSelecionar->setChecked(true);
    Check({{f.cbxCliente, "+e"}, {f.cbxGrupo, "-d"}, {f.chkCGC, "-o"}}, "Segurados");
    f.optTodos->setChecked(true);
    Check({{f.cbxCliente, "+d"}, {f.chkCGC, "+o"}}, "Todos");

    // setChecked works on a disabled button too, so this step also runs on Access, where the
    // option is disabled for the user.
    f.optInternacional->setChecked(true);
    Check({{f.Frame5, "-"}, {f.optSelecionar, "-"}, {f.optGrupo, "-"}, {f.optTodos2, "+x"}, {f.optDespachante, "+"},
           {f.optImportador, "+"}, {f.cbxDespImp, "-"}, {f.chkDespachante, "-"}, {f.cbxCliente, "-"}, {f.chkCGC, "-"}},
          "international");
    // The frame title and the captions of both date options change with the kind. The last line of
    // the test checks that "Embarque" comes back.
    EXPECT_EQ(f.fraSelecao->title(), QString::fromUtf8("Seleção Despachante/Importador"));
    EXPECT_EQ(f.optDtEmbarque->text(), QString::fromUtf8("Saída"));
    EXPECT_EQ(f.optDtEmissao->text(), QString::fromUtf8("Desembaraço"));
    f.optImportador->setChecked(true);
    Check({{f.chkDespachante, "+"}, {f.cbxDespImp, "+e"}}, "Importador");
    f.optTodos2->setChecked(true);
    Check({{f.chkDespachante, "+o"}, {f.cbxDespImp, "-d"}}, "Todos (international)");
    // Back to the analytic kind the hidden international choice stays selected.
    f.Option4->setChecked(true);
    // As a result none of the three national choices is selected at this point, unlike after the
    // click on Option4 that followed the summary kind.
    Check({{f.optTodos2, "-x"}, {f.optTodos, "o"}, {f.optSelecionar, "+o"}, {f.optGrupo, "+o"}}, "back to analytic");
    EXPECT_EQ(f.optDtEmbarque->text(), "Embarque");
}

// Imprimir and Cancelar reached with the mouse: the period is checked first, a good one
// prints the chosen report once, Cancelar closes the window.
TEST_P(ReportWindow, ImprimirPrintsAfterThePeriodCheckAndCancelarCloses) {
    reports::RegisterEndorsementReports();
    LogOn("BASE", "N");
    auto w = Open();
    // Needed for the mouse clicks, and for the last check: a window that was never shown would
    // pass isVisible() == false without Cancelar doing anything.
    w->show();
    // In place before the first click, so a report started in spite of the wrong date would be
    // recorded and seen.
    platform::RecordedReports recorded;
    // A date with the right shape that is not in the calendar, so a check of the format alone
    // would let it through.
    w->txtDataInicial->setText("31/02/2026");
    boxes_.Clear();
    testsupport::Click(w->cmdPrint);
    EXPECT_EQ(boxes_.Texts(), QStringList{reports::kInvalidDate});
    EXPECT_TRUE(recorded.Runs().isEmpty());
    w->txtDataInicial->setText("01/12/2026");
    boxes_.Clear();
    {
        // The hour in the formula comes from this clock and not from SetToday. 09:07:03 is printed
        // as 09:07, without the seconds.
        testsupport::ClockScope clock(QDateTime(QDate(2027, 1, 15), QTime(9, 7, 3)));
        testsupport::Click(w->cmdPrint);
    }
    EXPECT_EQ(boxes_.Texts(), QStringList{});
    // ASSERT and not EXPECT, because the next check reads element 0.
    ASSERT_EQ(recorded.Runs().size(), 1);
    EXPECT_TRUE(recorded.Runs()[0].formulas.contains("Hora = '15/01/27-09:07'"))  // the suite's clock
        << recorded.Runs()[0].formulas.join('\n').toStdString();
    testsupport::Click(w->cmdCancela);
    EXPECT_FALSE(w->isVisible());
}

TEST_P(ReportWindow, GroupWithoutGroupsFallsBackToTodos) {
    // Deleted before Open, because the group list is filled during the load.
    Db().ExecuteNonQuery("delete from grupo");
    auto w = Open();
    w->optGrupo->setChecked(true);
    // The complete list of messages is compared, so this also shows that loading without groups is
    // silent and that the message comes from the click.
    EXPECT_EQ(boxes_.Texts(), QStringList{reports::kNoGroups});
    EXPECT_TRUE(w->optTodos->isChecked());
    EXPECT_FALSE(w->chkCGC->isHidden());
}

TEST_P(ReportWindow, InternationalKindOnlyWhereTheTablesAre) {
    auto w = Open();
    EXPECT_EQ(w->optInternacional->isEnabled(), OnPg());
    // On Access the disabled option is all there is to check, and the test ends there as passed.
    if (!OnPg()) return;
    // Inserted after the window was opened and still listed below, so this list is read when the
    // options are clicked and not at load.
    Db().ExecuteNonQuery("insert into avi_despachante (des_cnpj_cpf, des_razao, des_fantasia, des_terminal) values "
                         "('55555555000155', 'Porto Seco Ltda', 'Porto Seco', 'T1')");
    Db().ExecuteNonQuery("insert into avi_importador (imp_cnpj_cpf, imp_nome) values ('66666666000166', 'Importa Sul')");
    w->optInternacional->setChecked(true);
    w->optDespachante->setChecked(true);
    // The entry shows des_fantasia and not des_razao. Nothing is preselected, so the user has to
    // choose or type.
    EXPECT_EQ(Items(w->cbxDespImp), QStringList{"55555555000155-Porto Seco"});
    EXPECT_EQ(w->cbxDespImp->currentText(), "");
    w->optImportador->setChecked(true);
    EXPECT_EQ(Items(w->cbxDespImp), QStringList{"66666666000166-Importa Sul"});
    // Typed key by key, the box keeps its text: "6666" is not completed to the listed entry.
    testsupport::TypeInto(w->cbxDespImp, "6666");
    EXPECT_EQ(w->cbxDespImp->currentText(), "6666");
}

// Runs each TEST_P of the suite once per database kind. Without it they would have no parameter
// and would not run.
REPORT_RUN_KINDS(ReportWindow);

} // namespace
