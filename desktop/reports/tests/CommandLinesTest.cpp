// The export windows' checks in their order and their command lines, without windows or
// database: a table of choices and the argument vectors they give.
#include "EndorsementSearch.h"
#include "ExportLogic.h"
#include "RiskExportLogic.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using reports::DateCriterion;
using reports::DbSetupProgram;
using reports::ExportChoices;
using reports::ExportFocus;
using reports::ExportLists;
using reports::ExportPlan;
using reports::MaskedCnpj;
using reports::PartyChoice;
using reports::PlanExport;
using reports::PlanRiskExport;
using reports::RiskChoices;
using reports::SixDigitConverter;

namespace {

// A QString rather than a plain literal, because "1" + T + "2" compiles only when one operand of
// each + is a QString.
const QString T = "\t";

// The cases pick parties and groups by position in these lists, so the order matters. Party 0 is
// ordinary, party 1 has both separators (";" and TAB) in its name, and party 2 has no name. A new
// entry belongs at the end.
ExportLists Lists() {
    return {{{"Agro", "40011111", "11111111000111", ""},
             {"Bravo;Tab\tX", "40022222", "22222222000122", ""},
             {"", "40033333", "33333333000133", ""}},
            {{"SO BRAVO", "00000001"}}};
}

// Gives each test its own regional settings and folder. The folder serves twice: as the export
// destination in Base and as the place where the planned program is expected.
class CommandLines : public ::testing::Test {
protected:
    testsupport::RegionalScope regional_;
    testsupport::TempAppFolder home_;
    // A set of choices that passes the checks, so a case only states what it changes. The
    // criterion, the party choice and notExported keep the defaults of ExportChoices, which the
    // cases below treat as shipment date, all parties and not yet exported.
    ExportChoices Base() const {
        ExportChoices c;
        c.start = "01/03/2024";
        c.end = "31/03/2024";
        c.folder = home_.Path();
        c.converter = "P_Cnv-MERVAN-03";
        return c;
    }
};

// The order is proved by breaking two things at once and expecting the message of the earlier
// check. A missing folder together with start "xx" must report the folder, a bad start with end
// "x" the start, and a missing group with no converter the group.
TEST_F(CommandLines, ChecksRunInTheirOrderWithTheirMessages) {
    struct Case {
        const char* what;
        std::function<void(ExportChoices&)> change;
        // Left empty when the message contains the folder, whose path is known only at run time;
        // the loop fills it in. That is why the array and the loop variable are not const.
        QString refusal;
        ExportFocus focus;
    } cases[] = {
        {"missing folder", [](ExportChoices& c) { c.folder += "/nada"; c.start = "xx"; }, "", ExportFocus::None},
        {"folder with a TAB", [](ExportChoices& c) { c.folder += "\tx"; }, "", ExportFocus::None},
        {"invalid start before the 2007 rule", [](ExportChoices& c) { c.start = "31/02/2005"; c.end = "x"; },
         "Data inicial inválida. ", ExportFocus::Start},
        {"shipment before July 2007", [](ExportChoices& c) { c.start = "30/06/2007"; c.end = "x"; },
         "Data inicial não deve ser inferior a 01/07/2007.", ExportFocus::Start},
        {"emission accepts 2007", [](ExportChoices& c) { c.criterion = DateCriterion::Emission; c.start = "30/06/2007"; c.end = "__/__/____"; },
         "Data final inválida. ", ExportFocus::End},
        {"group without choice", [](ExportChoices& c) { c.choice = PartyChoice::Group; c.converter.clear(); },
         "Você selecionou exportar por grupo mas não escolheu nenhum.Favor selecionar um grupo.", ExportFocus::None},
        {"party without choice", [](ExportChoices& c) { c.choice = PartyChoice::One; c.converter.clear(); },
         "Você selecionou exportar por segurado mas não escolheu nenhum.Favor selecionar um segurado.",
         ExportFocus::None},
        {"no converter", [](ExportChoices& c) { c.converter.clear(); }, "Você não selecionou um conversor.",
         ExportFocus::None},
    };
    for (Case& c : cases) {
        ExportChoices choices = Base();
        c.change(choices);
        // Has to follow change(), since the case alters the folder that the message quotes.
        if (c.refusal.isEmpty()) c.refusal = "Pasta " + choices.folder + " não encontrada.";
        const ExportPlan plan = PlanExport(choices, Lists());
        EXPECT_EQ(plan.refusal, c.refusal) << c.what;
        EXPECT_EQ(plan.focus, c.focus) << c.what;
        // A refused plan must carry no command line, so that a caller cannot start a converter
        // with half-checked choices.
        EXPECT_TRUE(plan.arguments.isEmpty()) << c.what;
    }
    // An empty folder is not checked; a ";" is refused for the bridge only.
    ExportChoices c = Base();
    c.folder.clear();
    EXPECT_TRUE(PlanExport(c, Lists()).ok());
    // The folder is really created, so the refusal for the bridge below can only come from the
    // ";". The bridge's fields are joined by ";", and one inside the path would shift the fields
    // after it.
    QDir(home_.Path()).mkpath("a;b");
    c.folder = home_.File("a;b");
    EXPECT_TRUE(PlanExport(c, Lists()).ok());
    c.converter = "P_CnvKVLSEG.exe";
    EXPECT_EQ(PlanExport(c, Lists()).refusal, "Pasta " + c.folder + " não encontrada.");
}

// widthSix exists on both sides: in the choices it is the width left by the previous plan, in the
// plan the width to remember for the next. The first plan with a six-digit converter yields 6
// without asking; repeated with widthSix already true, it asks and gives no arguments until the
// third parameter is true.
TEST_F(CommandLines, TheSixDigitQuestionComesOnlyWhenTheWidthStoodAtSix) {
    ExportChoices c = Base();
    c.converter = "P_Cnv-mervan01";
    ExportPlan plan = PlanExport(c, Lists());
    EXPECT_TRUE(plan.ok());
    EXPECT_TRUE(plan.widthSix);
    EXPECT_TRUE(plan.arguments[0].endsWith(T + "6"));
    c.widthSix = true;
    plan = PlanExport(c, Lists());
    EXPECT_TRUE(plan.askSixDigits);
    EXPECT_TRUE(plan.arguments.isEmpty());
    EXPECT_TRUE(PlanExport(c, Lists(), true).ok());
    c.converter = "P_Cnv-MERVAN-03";
    EXPECT_TRUE(PlanExport(c, Lists()).ok());  // a 6 left from another converter asks nothing
    EXPECT_FALSE(PlanExport(c, Lists()).widthSix);
}

// A converter gets one argument of eleven TAB-separated fields with dates as 2024/03/01. The
// bridge gets two: nine fields separated by ";" with dates as 01/03/2024, then the width alone.
// Field 1 is 1 for documents not yet exported and 2 for all. The converter's tenth field is 0 for
// emission, 1 for shipment and 2 for inclusion, whereas the bridge's ninth is 1 for shipment and 0
// for inclusion.
TEST_F(CommandLines, EveryChoiceGivesItsArgumentVector) {
    const QString f = home_.Path();
    struct Case {
        const char* what;
        std::function<void(ExportChoices&)> change;
        // Field 4 holds the party's name padded to 15 characters, "-" and its code: "Agro" gets 11
        // spaces before "-40011111". Separators in the name become spaces, or they would split the
        // field. A group puts "GRUPO" and its code there instead. Fields 6 and 7 follow the party
        // index even when the choice is back at all parties; with no party they are a single space
        // for the converter and empty for the bridge.
        QStringList expected;
    } cases[] = {
        {"converter, defaults", [](ExportChoices&) {},
         {"1" + T + "2024/03/01" + T + "2024/03/31" + T + T + f + T + " " + T + " " + T + "0" + T + "0" + T + "1" + T + "9"}},
        {"converter, all documents by emission, a party",
         [](ExportChoices& c) { c.notExported = false; c.criterion = DateCriterion::Emission; c.choice = PartyChoice::One; c.party = 0; },
         {"2" + T + "2024/03/01" + T + "2024/03/31" + T + "Agro           -40011111" + T + f + T + "40011111" + T +
          "11111111000111" + T + "0" + T + "0" + T + "0" + T + "9"}},
        {"converter, inclusion, party picked then Todos",
         [](ExportChoices& c) { c.criterion = DateCriterion::Inclusion; c.party = 0; },
         {"1" + T + "2024/03/01" + T + "2024/03/31" + T + T + f + T + "40011111" + T + "11111111000111" + T + "0" + T +
          "0" + T + "2" + T + "9"}},
        {"converter, party whose name holds ; and TAB",
         [](ExportChoices& c) { c.choice = PartyChoice::One; c.party = 1; },
         {"1" + T + "2024/03/01" + T + "2024/03/31" + T + "Bravo Tab X    -40022222" + T + f + T + "40022222" + T +
          "22222222000122" + T + "0" + T + "0" + T + "1" + T + "9"}},
        {"converter, party without a name exports that party",
         [](ExportChoices& c) { c.choice = PartyChoice::One; c.party = 2; c.folder.clear(); },
         {"1" + T + "2024/03/01" + T + "2024/03/31" + T + "               -40033333" + T + T + "40033333" + T +
          "33333333000133" + T + "0" + T + "0" + T + "1" + T + "9"}},
        {"converter, group", [](ExportChoices& c) { c.choice = PartyChoice::Group; c.group = 0; },
         {"1" + T + "2024/03/01" + T + "2024/03/31" + T + "GRUPO00000001" + T + f + T + " " + T + " " + T + "0" + T +
          "0" + T + "1" + T + "9"}},
        {"bridge, shipment", [](ExportChoices& c) { c.converter = "P_CnvKVLSEG.exe"; },
         {"1;01/03/2024;31/03/2024;;" + f + ";;;0;1", "9"}},
        {"bridge, inclusion is 0, a party, 6 digits",
         [](ExportChoices& c) { c.converter = "p_cnvkvlseg_mervan01"; c.criterion = DateCriterion::Inclusion; c.choice = PartyChoice::One; c.party = 1; c.notExported = false; },
         {"2;01/03/2024;31/03/2024;Bravo Tab X    -40022222;" + f + ";40022222;22222222000122;0;0", "6"}},
    };
    for (const Case& c : cases) {
        ExportChoices choices = Base();
        c.change(choices);
        const ExportPlan plan = PlanExport(choices, Lists());
        // Stops at the first refused plan and prints its message, since comparing the arguments of
        // a refused plan would say nothing.
        ASSERT_TRUE(plan.ok()) << c.what << ": " << plan.refusal.toStdString();
        EXPECT_EQ(plan.arguments, c.expected) << c.what << "\n" << plan.arguments.join("|").toStdString();
        // The converter's name goes into the path exactly as chosen, although it is recognised in
        // either letter case.
        EXPECT_EQ(plan.program, home_.Path() + "/" + choices.converter) << c.what;
    }
}

// Covers the month arithmetic that goes wrong easily: January falls back into the previous year,
// March 2024 gives a February of 29 days, and 31 March 2023 must end on 28 February although the
// day number does not exist there.
TEST(ExportPeriod, IsThePreviousMonth) {
    const struct {
        QDate today, start, end;
    } cases[] = {{{2025, 1, 15}, {2024, 12, 1}, {2024, 12, 31}},
                 {{2024, 3, 1}, {2024, 2, 1}, {2024, 2, 29}},
                 {{2023, 3, 31}, {2023, 2, 1}, {2023, 2, 28}},
                 {{2024, 8, 10}, {2024, 7, 1}, {2024, 7, 31}}};
    for (const auto& c : cases) {
        const endorsements::Period p = endorsements::DefaultPeriod(c.today);
        EXPECT_EQ(p.first, c.start) << c.today.toString().toStdString();
        EXPECT_EQ(p.last, c.end) << c.today.toString().toStdString();
    }
    EXPECT_TRUE(SixDigitConverter("p_cnv-Mervan-01.exe"));
    EXPECT_FALSE(SixDigitConverter("P_Cnv-MERVAN-03"));
    // A converter with a setup program yields that program's name; an empty string means there is
    // none.
    EXPECT_EQ(DbSetupProgram("p_cnvdblink.exe"), "p_cnvdblink.exe");
    EXPECT_EQ(DbSetupProgram("P_Cnv-MERVAN-03"), "");
}

// The risk converter's single argument differs from the other converters': code and CNPJ share
// field 6, so 40011111 and 11111111000111 become one run of 22 digits. With no party that field is
// empty, not a space.
TEST_F(CommandLines, TheRiskConverterGetsItsTenFields) {
    RiskChoices c;
    c.start = "01/03/2024";
    c.end = "31/03/2024";
    c.folder = home_.Path();
    const ExportLists lists = Lists();
    EXPECT_EQ(PlanRiskExport(c, lists).arguments,
              QStringList{"1" + T + "2024/03/01" + T + "2024/03/31" + T + T + home_.Path() + T + T + "0" + T + "0" + T +
                          "2" + T + "6"});
    c.party = 0;  // picked, then Todos again: field 6 keeps it
    c.notExported = false;
    EXPECT_EQ(PlanRiskExport(c, lists).arguments,
              QStringList{"2" + T + "2024/03/01" + T + "2024/03/31" + T + T + home_.Path() + T +
                          "4001111111111111000111" + T + "0" + T + "0" + T + "2" + T + "6"});
    // The TAB on both sides proves that the group fills a whole field, not just part of one.
    c.choice = PartyChoice::Group;
    c.group = 0;
    EXPECT_TRUE(PlanRiskExport(c, lists).arguments[0].contains(T + "GRUPO00000001" + T));

    // Unlike PlanExport, an empty folder is refused here, and before the dates are looked at, as
    // the bad start in the same case shows. The group and party texts have a space after "nenhum."
    // that PlanExport's lack, so the two sets cannot share one string.
    const struct {
        const char* what;
        std::function<void(RiskChoices&)> change;
        QString refusal;
    } refusals[] = {
        {"empty folder", [](RiskChoices& r) { r.folder.clear(); r.start = "x"; },
         "Pasta para destino dos arquivos para Quorvia deverá ser informada."},
        {"missing folder", [](RiskChoices& r) { r.folder = "/nao/existe"; }, "Pasta /nao/existe não encontrada."},
        {"empty start", [](RiskChoices& r) { r.start = "__/__/____"; }, "Data inicial inválida. "},
        {"31 February", [](RiskChoices& r) { r.end = "31/02/2010"; }, "Data final inválida. "},
        {"no group", [](RiskChoices& r) { r.choice = PartyChoice::Group; r.group = -1; },
         "Você selecionou exportar por grupo mas não escolheu nenhum. Favor selecionar um grupo."},
        {"no party", [](RiskChoices& r) { r.choice = PartyChoice::One; r.party = -1; },
         "Você selecionou exportar por segurado mas não escolheu nenhum. Favor selecionar um segurado."},
    };
    for (const auto& r : refusals) {
        RiskChoices choices = c;
        // c still carries the group choice and the indexes set above. Going back to all parties
        // keeps the folder and date cases free of them; the last two cases set their own choice
        // and an index of -1, meaning nothing picked.
        choices.choice = PartyChoice::All;
        r.change(choices);
        EXPECT_EQ(PlanRiskExport(choices, lists).refusal, r.refusal) << r.what;
    }
    // The mask has 15 places: 14 digits get a leading zero, and 15 digits are formatted as they
    // stand, so both inputs give the same text.
    EXPECT_EQ(MaskedCnpj("12345678000195"), "012.345.678/0001-95");
    EXPECT_EQ(MaskedCnpj("012345678000195"), "012.345.678/0001-95");
}

} // namespace
