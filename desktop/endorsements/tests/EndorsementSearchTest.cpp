// The search's condition per mode, date kind, dialect and restriction, its date checks,
// the default period, the find in the selection list and the column sets, without windows.
#include "Clock.h"
#include "DialectForms.h"
#include "EndorsementColumns.h"
#include "EndorsementSearch.h"
#include "FuncUtils.h"
#include "Regional.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using endorsements::ComposeSearch;
using endorsements::DateKind;
using endorsements::DefineEndorsementColumns;
using endorsements::EndorsementColumnSet;
using endorsements::FindColumnOfTitle;
using endorsements::FindNextInList;
using endorsements::FindStep;
using endorsements::SearchFocus;
using endorsements::SearchInput;
using endorsements::SearchOutcome;

namespace {

// Checks the SQL conditions, refusals and notices that ComposeSearch makes from a filled-in search
// form. The table tests start from one National() baseline, change a few fields for each case and
// compare the whole resulting text, so blanks and letter case count too. The remaining tests cover
// the helpers around the search: the previous month as default period, month lengths that may
// depend on a replaced clock, a list search whose position the caller hands back, number parsing
// and the column sets. Nothing here opens a database; the dialect is just an argument.
const QString kPgJoin = " and av_cxpostalcgc = segurados.sg_cxpostal||segurados.sg_cgc_averbacao ";
// The three SQL Server kinds expect "+" between mailbox and CGC. PostgreSQL, Oracle and the file
// database all expect the "||" form above.
const QString kSqlJoin = " and av_cxpostalcgc = segurados.sg_cxpostal+segurados.sg_cgc_averbacao ";
// No leading " and ", unlike the two joins above: the international condition may begin with this
// text, and a clause placed before it brings its own " and ".
const QString kAviJoins = "avi_despachante.des_id = avi_averba_internacional.avi_cd_despachante"
                          " and avi_importador.imp_id=avi_averba_internacional.avi_cd_importador";

// The blanks after the CNPJ and before the terminal are deliberate. The expected key
// '4001234512345678000190' holds only if both values are trimmed and joined with the terminal
// first. Fields not set here keep the defaults of SearchInput, and the cases rely on them:
// national, by shipment date, no number.
SearchInput National() {
    SearchInput in;
    in.startText = "01/02/2024";
    in.endText = "29/02/2024";
    in.gridCnpj = "12345678000190 ";
    in.gridTerminal = " 40012345";
    in.user = "BASE";
    // With "S", user "ana" gets the ususegurado subselect and "BASE" gets none, so a case switches
    // the limit on just by changing the user.
    in.insuredRestriction = "S";
    return in;
}

TEST(EndorsementSearch, ConditionPerModeKindDialectAndRestriction) {
    // Named so that it lives until the end of the test; an unnamed temporary would be destroyed on
    // this very line.
    testsupport::RegionalScope regional;
    struct Case {
        const char* name;
        DbKind kind;
        // Changes a fresh baseline, so a case states only its difference from National().
        std::function<void(SearchInput&)> set;
        QString condition;
    };
    // The limit goes between the search's own clause and the party join, hence its leading " and
    // ". This is the "||" form for user 'ana'; the cases with another user or with "+" spell
    // theirs out.
    const QString limitPg = " and av_cxpostalcgc in (select ususegurado.ug_segurado_cxpostal||ususegurado.ug_segurado_cgc"
                            " from ususegurado where ususegurado.ug_usuario = 'ana')";
    // A number is padded to twelve digits, "77" giving '000000000077', and wins over "not
    // exported", which in turn replaces the period. Where whole days are expected, the end
    // 29/02/2024 becomes < '2024-03-01', because <= '2024-02-29' would lose rows with a time later
    // on that day. In the international cases the user "ana" adds no limit.
    const Case cases[] = {
        {"series and number", DbKind::PostgreSql, [](SearchInput& in) { in.series = "AB"; in.number = "123"; },
         " av_serie = 'AB' and av_numero  = '000000000123'" + kPgJoin},
        {"number alone", DbKind::SqlServer, [](SearchInput& in) { in.number = "77"; },
         "av_numero  = '000000000077'" + kSqlJoin},
        {"a series without a number is the period search", DbKind::PostgreSql, [](SearchInput& in) { in.series = "AB"; },
         " AV_Dt_Emb >='2024-02-01' and AV_Dt_emb <= '2024-02-29' and  av_cxpostalcgc = '4001234512345678000190'" +
             kPgJoin},
        {"not exported", DbKind::SqlServer, [](SearchInput& in) { in.notExported = true; },
         "(av_status<> 'S' or av_status is null)" + kSqlJoin},
        {"not exported, risk exports", DbKind::SqlServer2008,
         [](SearchInput& in) { in.notExported = true; in.riskExportsPresent = true; },
         " year(av_data_inc) >= '2009' and (av_status_tarvine <> 'S' or av_status_tarvine is null)" + kSqlJoin},
        {"number wins over not exported", DbKind::PostgreSql, [](SearchInput& in) { in.notExported = true; in.number = "5"; },
         "av_numero  = '000000000005'" + kPgJoin},
        {"shipment on SQL Server: whole days", DbKind::SqlServer2005, [](SearchInput&) {},
         " AV_Dt_Emb >='2024-02-01' and AV_Dt_Emb < '2024-03-01' and  av_cxpostalcgc = '4001234512345678000190'" +
             kSqlJoin},
        {"emission on PostgreSQL", DbKind::PostgreSql,
         [](SearchInput& in) { in.dateKind = DateKind::Emission; in.startText = "01/01/2005"; },
         " AV_Data_emissao >='2005-01-01' and AV_data_emissao <= '2024-02-29' and  av_cxpostalcgc = "
         "'4001234512345678000190'" + kPgJoin},
        {"emission on the file database: whole days", DbKind::Access, [](SearchInput& in) { in.dateKind = DateKind::Emission; },
         " AV_Data_emissao >='2024-02-01' and AV_Data_emissao < '2024-03-01' and  av_cxpostalcgc = "
         "'4001234512345678000190'" + kPgJoin},
        {"inclusion: whole days on every kind", DbKind::Oracle, [](SearchInput& in) { in.dateKind = DateKind::Inclusion; },
         " av_data_inc >='2024-02-01' and av_data_inc < '2024-03-01' and  av_cxpostalcgc = '4001234512345678000190'" +
             kPgJoin},
        {"a limited user's number search", DbKind::PostgreSql,
         [](SearchInput& in) { in.user = "ana"; in.number = "9"; },
         "av_numero  = '000000000009'" + limitPg + kPgJoin},
        {"a limited user's period search", DbKind::PostgreSql, [](SearchInput& in) { in.user = "ana"; },
         " AV_Dt_Emb >='2024-02-01' and AV_Dt_emb <= '2024-02-29' and  av_cxpostalcgc = '4001234512345678000190'" +
             limitPg + kPgJoin},
        {"base in lower case is limited", DbKind::SqlServer, [](SearchInput& in) { in.user = "base"; in.notExported = true; },
         "(av_status<> 'S' or av_status is null) and av_cxpostalcgc in (select ususegurado.ug_segurado_cxpostal+"
         "ususegurado.ug_segurado_cgc from ususegurado where ususegurado.ug_usuario = 'base')" + kSqlJoin},
        {"quotes typed stay values", DbKind::PostgreSql,
         [](SearchInput& in) { in.series = "A'B"; in.number = "1"; in.user = "o'neil"; },
         " av_serie = 'A''B' and av_numero  = '000000000001' and av_cxpostalcgc in (select "
         "ususegurado.ug_segurado_cxpostal||ususegurado.ug_segurado_cgc from ususegurado where "
         "ususegurado.ug_usuario = 'o''neil')" + kPgJoin},
        {"international, inclusion, dispatcher", DbKind::PostgreSql,
         [](SearchInput& in) { in.national = false; in.dateKind = DateKind::Inclusion; in.notExported = true; },
         kAviJoins + " and avi_despachante.des_terminal='40012345' and avi_despachante.des_cnpj_cpf='12345678000190'"},
        {"international, departure, importer", DbKind::SqlServer,
         [](SearchInput& in) { in.national = false; in.importer = true; in.user = "ana"; },
         " avi_dt_saida >='2024-02-01' and avi_dt_saida <= '2024-02-29' and " + kAviJoins +
             " and avi_importador.imp_cnpj_cpf='12345678000190'"},
        {"international DI number", DbKind::PostgreSql, [](SearchInput& in) { in.national = false; in.number = "42"; },
         "avi_num_di='000000000042' and " + kAviJoins +
             " and avi_despachante.des_terminal='40012345' and avi_despachante.des_cnpj_cpf='12345678000190'"},
    };
    for (const Case& c : cases) {
        // A new baseline in each pass; a shared one would carry the number or user of one case
        // into the next.
        SearchInput in = National();
        c.set(in);
        const SearchOutcome out = ComposeSearch(in, c.kind);
        EXPECT_TRUE(out.ok) << c.name;
        EXPECT_EQ(out.condition, c.condition) << c.name;
        // A check independent of the expected text: a form of another dialect is reported even if
        // the same slip was made in both the code and the case.
        EXPECT_EQ(dbtest::ForeignDialectForms(c.kind, {out.condition}), QStringList()) << c.name;
    }
}

// A notice accompanies a search that still goes ahead, unlike a refusal. Its text depends on which
// of the typed fields the search leaves out of the condition.
TEST(EndorsementSearch, NoticesOfTheSearchesThatIgnoreFields) {
    testsupport::RegionalScope regional;
    SearchInput in = National();
    in.number = "1";
    // ASSERT, because the next line reads notices[0], which does not exist in an empty list.
    ASSERT_EQ(ComposeSearch(in, DbKind::PostgreSql).notices.size(), 1);
    EXPECT_EQ(ComposeSearch(in, DbKind::PostgreSql).notices[0].text,
              QString::fromUtf8("ATENÇÃO: Na pesquisa por número/série o PERÍODO de data e o SEGURADO são IGNORADOS."));
    // The number is still "1", so this is the international number search. Its notice mentions
    // only the period, since the dispatcher or importer stays in that condition.
    in.national = false;
    EXPECT_EQ(ComposeSearch(in, DbKind::PostgreSql).notices[0].text,
              QString::fromUtf8("ATENÇÃO: Na pesquisa por número o período de data é IGNORADO."));
    in = National();
    // Works only after the reset to National(): with the number still filled in, the number search
    // would win and give its own notice.
    in.notExported = true;
    EXPECT_EQ(ComposeSearch(in, DbKind::PostgreSql).notices[0].text,
              QString::fromUtf8("ATENÇÃO: Na pesquisa dos não exportados o Período de data e Segurado é IGNORADO."));
    // The period search uses both the dates and the party, so it has nothing to announce.
    EXPECT_TRUE(ComposeSearch(National(), DbKind::PostgreSql).notices.isEmpty());
}

TEST(EndorsementSearch, DateChecks) {
    testsupport::RegionalScope regional;
    struct Case {
        const char* start;
        const char* end;
        DateKind kind;
        bool national;
        const char* number;
        const char* message;  // empty: accepted
        SearchFocus focus;
    };
    // A blank start date is refused even when a number is given, although the number search
    // ignores the period. The lower limit holds for shipment dates, national or not: 30/06/2007 is
    // refused and 01/07/2007 passes, while an emission search accepts 01/01/2005. A day that does
    // not exist, such as 30/02/2024, is refused as invalid.
    const Case cases[] = {
        {"__/__/____", "29/02/2024", DateKind::Shipment, true, "12", "Data Inicial não pode estar em branco",
         SearchFocus::StartDate},
        {"30/06/2007", "29/02/2024", DateKind::Shipment, true, "", "Data Inicial deve ser maior que 01/07/2007.",
         SearchFocus::StartDate},
        {"30/06/2007", "29/02/2024", DateKind::Shipment, false, "", "Data Inicial deve ser maior que 01/07/2007.",
         SearchFocus::StartDate},
        {"01/07/2007", "29/02/2024", DateKind::Shipment, true, "", "", SearchFocus::None},
        {"01/01/2005", "29/02/2024", DateKind::Emission, true, "", "", SearchFocus::None},
        {"01/02/2024", "__/__/____", DateKind::Inclusion, true, "", "Data Final não pode estar em branco",
         SearchFocus::EndDate},
        {"30/02/2024", "29/02/2024", DateKind::Inclusion, true, "", "Data Inválida", SearchFocus::StartDate},
        {"01/03/2024", "01/02/2024", DateKind::Inclusion, true, "", "", SearchFocus::None},  // no order check
    };
    for (const Case& c : cases) {
        SearchInput in = National();
        in.startText = c.start;
        in.endText = c.end;
        in.dateKind = c.kind;
        in.national = c.national;
        in.number = c.number;
        const SearchOutcome out = ComposeSearch(in, DbKind::PostgreSql);
        // The literals hold accented letters in UTF-8, hence the conversion. An empty message
        // doubles as the expectation that the search is accepted.
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(out.ok, message.isEmpty()) << c.start;
        EXPECT_EQ(out.refusal.text, message) << c.start;
        EXPECT_EQ(out.focus, c.focus) << c.start;
        if (!out.ok) { EXPECT_EQ(out.refusal.icon, platform::MsgIcon::Exclamation); }
    }
    // The titles differ by refusal and are not part of the table: the lower limit has one, the
    // blank date another.
    SearchInput in = National();
    in.startText = "30/06/2007";
    EXPECT_EQ(ComposeSearch(in, DbKind::PostgreSql).refusal.title, "Mervan");
    in.startText = "__/__/____";
    EXPECT_EQ(ComposeSearch(in, DbKind::PostgreSql).refusal.title, "Mensagem");
}

TEST(EndorsementSearch, DefaultPeriodAndMonthLength) {
    EXPECT_EQ(endorsements::DefaultPeriod(QDate(2024, 3, 15)).first, QDate(2024, 2, 1));
    EXPECT_EQ(endorsements::DefaultPeriod(QDate(2024, 3, 15)).last, QDate(2024, 2, 29));
    // January goes back into December of the year before.
    EXPECT_EQ(endorsements::DefaultPeriod(QDate(2024, 1, 10)).first, QDate(2023, 12, 1));
    EXPECT_EQ(endorsements::DefaultPeriod(QDate(2024, 1, 10)).last, QDate(2023, 12, 31));
    // The 31st has no counterpart in February, so the end must come from the length of the
    // previous month: 28 days in 2025.
    EXPECT_EQ(endorsements::DefaultPeriod(QDate(2025, 3, 31)).last, QDate(2025, 2, 28));
    // February from the calendar: every fourth year, but not the centuries not divisible by 400.
    const struct { int month, year, days; } months[] = {
        {0, 2024, 0},  {13, 2024, 0}, {4, 2023, 30},  {11, 2023, 30}, {2, 2024, 29},  {2, 2023, 28},
        {1, 2023, 31}, {12, 1, 31},   {2, 1900, 28},  {2, 2000, 29},  {2, 2100, 28},  {2, 2400, 29}};
    // Months outside 1 to 12 give 0 days. Year 1 is taken literally; only year 0 stands for the
    // current year, as checked below.
    for (const auto& m : months) EXPECT_EQ(UltimoDiaMes(m.month, m.year), m.days) << m.month << "/" << m.year;
    // No year: the year of the suite's clock.
    auto previous = platform::SetClock([] { return QDateTime(QDate(2100, 6, 1), QTime(12, 0)); });
    // 2100 is divisible by 100 but not by 400, so its February has 28 days.
    EXPECT_EQ(UltimoDiaMes(2, 0), 28);
    // The returned clock is dropped on purpose. It is the 2100 one set above; the suite's own
    // clock is already in "previous".
    platform::SetClock([] { return QDateTime(QDate(2028, 6, 1), QTime(12, 0)); });
    EXPECT_EQ(UltimoDiaMes(2, 0), 29);
    // Puts the suite's clock back, so that later tests do not run in 2028.
    platform::SetClock(previous);
}

TEST(EndorsementSearch, FindInTheSelectionList) {
    // Rows count from 1 and a hit of 0 means not found. The function keeps no state: the caller
    // passes the last position back, and the search starts on the row after it. Here a hit in row
    // 1 makes the next search start at row 2, which finds row 3.
    const QStringList cells = {"AGRO SUL", "CARGA", "AGRO NORTE"};
    // From row 1: the first hit, then the next one, then past the end.
    FindStep s = FindNextInList(cells, 0, "AGRO");
    EXPECT_EQ(s.hit, 1);
    s = FindNextInList(cells, s.position, "AGRO");
    EXPECT_EQ(s.start, 2);
    EXPECT_EQ(s.hit, 3);
    s = FindNextInList(cells, s.position, "AGRO");  // position n: starts again at row 1
    EXPECT_EQ(s.start, 1);
    EXPECT_EQ(s.hit, 1);
    s = FindNextInList(cells, 0, "agro");  // case counts
    EXPECT_EQ(s.hit, 0);
    // Without a hit the position ends one past the last row, 4 for three cells.
    EXPECT_EQ(s.position, 4);
    // A one-row list is found: the last row is examined too.
    EXPECT_EQ(FindNextInList({"UNICO"}, 0, "UNI").hit, 1);
    // An empty list gives no hit and reads no cell.
    EXPECT_EQ(FindNextInList({}, 0, "X").hit, 0);
    EXPECT_EQ(FindColumnOfTitle("Terminal despachante"), 3);
    EXPECT_EQ(FindColumnOfTitle("CNPJ importador"), 2);
    // An unknown title gives 0, which is no column, as columns count from 1.
    EXPECT_EQ(FindColumnOfTitle("outra"), 0);
}

TEST(EndorsementSearch, RegionalNumbers) {
    testsupport::RegionalScope regional;
    // The dot groups thousands and the comma marks decimals. "12.34" is refused because its last
    // group has two digits instead of three, "1,2,3" because it has two decimal commas, and "-"
    // because it has no digits. No value is distinct from zero.
    const struct { const char* text; std::optional<double> value; } cases[] = {
        {"1.234,50", 1234.5}, {"1234,50", 1234.5}, {"-12", -12.0}, {"0,5", 0.5}, {" 7 ", 7.0},
        {"1.234.567", 1234567.0}, {"12a", std::nullopt}, {"1,2,3", std::nullopt}, {"12.34", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt},
    };
    // Comparing doubles exactly is sound here, since values such as 1234.5 and 0.5 have an exact
    // binary form.
    for (const auto& c : cases) EXPECT_EQ(platform::ParseRegionalNumber(c.text), c.value) << c.text;
}

TEST(EndorsementColumns, NationalAndInternationalSets) {
    const EndorsementColumnSet n = DefineEndorsementColumns(true, true);
    EXPECT_EQ(n.caption, QString::fromUtf8("Averbações do Segurado"));
    // Stops the test if the count is off, because the lines below index far into the lists.
    // Widths, fields and types run parallel to the titles and must have the same length.
    ASSERT_EQ(n.Count(), 42);
    EXPECT_EQ(n.ColumnWidths.size(), 42);
    EXPECT_EQ(n.ColumnFields.size(), 42);
    EXPECT_EQ(n.ColumnTypes.size(), 42);
    EXPECT_EQ(n.KeyColumns, (QList<short>{3, 4, 5, 8, 28, 26}));
    EXPECT_EQ(n.ColumnTitles[8], "Hora");
    EXPECT_EQ(n.ColumnTitles[10], "Hora");
    EXPECT_EQ(n.ColumnTitles[12], "Hora");
    // One field fills two columns, first as a date ("DC") and then as an hour ("H").
    EXPECT_EQ(n.Field(30), n.Field(31));
    EXPECT_EQ(n.Type(30), "DC");
    EXPECT_EQ(n.Type(31), "H");
    // Field() and Type() count from 1 while the title and width lists count from 0, so title 29
    // belongs to Field(30). Mixing the two shifts everything by one column.
    EXPECT_EQ(n.ColumnTitles[29], QString::fromUtf8("Dt.Inclusão "));
    EXPECT_EQ(n.Field(41), "av_prot_can_sefaz");
    EXPECT_EQ(n.Field(28), "AV_Transportadora");

    const EndorsementColumnSet imp = DefineEndorsementColumns(false, true);
    const EndorsementColumnSet des = DefineEndorsementColumns(false, false);
    // What holds for both international sets is checked once; only the importer and dispatcher
    // columns differ.
    for (const EndorsementColumnSet* s : {&imp, &des}) {
        ASSERT_EQ(s->Count(), 61);
        EXPECT_EQ(s->ColumnWidths.size(), 61);
        EXPECT_EQ(s->KeyColumns, (QList<short>{1, 2, 3, 4, 5, 6}));
        // Width 0 for the first column, whose field is avi_id: the key is carried in the row but
        // takes no space.
        EXPECT_EQ(s->ColumnWidths[0], 0);
        EXPECT_EQ(s->Field(1), "avi_id");
        EXPECT_EQ(s->Type(7), "H");
        EXPECT_EQ(s->Type(59), "TE");
        EXPECT_EQ(s->ColumnWidths[58], 17);
        EXPECT_EQ(s->Field(55), "avi_cd_tipo_consigntario");
    }
    // The flag swaps the second and third columns: the importer's name comes first in this set,
    // the dispatcher's in the other.
    EXPECT_EQ(imp.caption, "Importador");
    EXPECT_EQ(imp.ColumnTitles[1], "Importador");
    EXPECT_EQ(imp.Field(2), "imp_nome");
    EXPECT_EQ(imp.ColumnTitles[2], "Despachante");
    EXPECT_EQ(imp.Field(3), "des_fantasia");
    EXPECT_EQ(des.caption, "Despachante");
    EXPECT_EQ(des.Field(2), "des_fantasia");
    EXPECT_EQ(des.Field(3), "imp_nome");
    // A later national set holds nothing of an earlier international one.
    EXPECT_EQ(DefineEndorsementColumns(true, false).Count(), 42);
}

} // namespace
