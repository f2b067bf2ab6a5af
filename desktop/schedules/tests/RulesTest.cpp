// The plain rules of the schedule editor and the scheduler-computer check.

#include "ScheduleRules.h"
#include "SchedulerComputerCheck.h"
#include "SendSelection.h"

#include <gtest/gtest.h>

using namespace schedules;

// Times are built by stepping the interval in minutes from the start. A blank end runs to the end
// of the day, so 90 from 22:00 gives 22:00 and 23:30. The one-minute tolerance at the end does not
// carry past midnight: 60 from 22:00 to 23:59 stops at 23:00 and adds no 00:00. A negative
// interval yields the start alone, and "15abc" is read as 15.
TEST(ScheduleRules, IntervalTimes) {
    struct Case {
        const char* interval;
        const char* from;
        const char* to;
        QStringList times;
    };
    const Case cases[] = {
        {"30", "08:00", "09:00", {"08:00", "08:30", "09:00"}},
        {"30", "08:00", "08:59", {"08:00", "08:30", "09:00"}},  // one minute after "Até as" still counts
        {"60", "22:00", "  :  ", {"22:00", "23:00"}},
        {"60", "22:00", "23:59", {"22:00", "23:00"}},
        {"90", "22:00", "  :  ", {"22:00", "23:30"}},
        {"30", "10:00", "09:00", {}},
        {"-5", "10:00", "  :  ", {"10:00"}},
        {"15abc", "23:30", "  :  ", {"23:30", "23:45"}},
    };
    // An end before the start must give a present but empty list. A missing result would not
    // compare equal to it, so the two outcomes stay distinct: nothing to add against an interval
    // that was refused.
    for (const Case& c : cases)
        EXPECT_EQ(IntervalTimes(c.interval, c.from, c.to), c.times) << c.interval << " " << c.from << "-" << c.to;
    // With both boxes blank the range is the whole day, and one-minute steps give 24 x 60 = 1440
    // entries.
    const std::optional<QStringList> all = IntervalTimes("1", "  :  ", "  :  ");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 1440);
    EXPECT_EQ(all->first(), "00:00");
    EXPECT_EQ(all->last(), "23:59");
    // an interval that would never end is refused
    for (const char* never : {"0", "", "  ", "abc", "-0"}) EXPECT_FALSE(IntervalTimes(never, "08:00", "09:00")) << never;
}

TEST(ScheduleRules, BoxChecks) {
    // The second value is what the box holds once it is left, and nullopt means the typed text is
    // refused. A single digit is padded, "5 " to "05", while a blank box stays blank. "00" passes
    // at this point; the save is what refuses it, with "Dia inválido!".
    const struct {
        const char* typed;
        std::optional<QString> left;
    } days[] = {{"  ", QString("  ")}, {"0 ", QString("00")}, {"00", QString("00")}, {"5 ", QString("05")},
                {"31", QString("31")}, {"32", std::nullopt}, {"x", std::nullopt}};
    for (const auto& d : days) EXPECT_EQ(DayOfMonthLeft(d.typed), d.left) << d.typed;

    EXPECT_EQ(ParseDate("29/02/2024"), QDate(2024, 2, 29));
    EXPECT_EQ(ParseDate("01/01/2001"), QDate(2001, 1, 1));  // a past date is accepted
    // The full dd/mm/yyyy shape is required as well as a real date, so "1/1/2024" fails although
    // the day exists.
    for (const char* bad : {"29/02/2023", "31/04/2024", "  /  /    ", "1/1/2024", "00/01/2024"})
        EXPECT_FALSE(ParseDate(bad)) << bad;

    for (const char* good : {"00:00", "08:05", "23:59"}) EXPECT_TRUE(IsCompleteTime(good)) << good;
    // Each of the four digit positions must be filled: "08: 5" and "12:5 " are refused for the
    // gap, "24:00" and "12:60" for the range.
    for (const char* bad : {"24:00", "8:05", "08: 5", "  :  ", "12:60", "12:5 "}) EXPECT_FALSE(IsCompleteTime(bad)) << bad;
}

TEST(ScheduleRules, DayRuleAndKind) {
    // Position 0 of the array is Sunday and becomes digit 1, so positions 1, 3 and 5 give "246".
    // DaysOf goes the other way: "27" sets positions 1 and 6.
    EXPECT_EQ(DayDigits({false, true, false, true, false, true, false}), "246");
    EXPECT_EQ(DayDigits({}), "");
    const std::array<bool, 7> monSat{false, true, false, false, false, false, true};
    EXPECT_EQ(DaysOf("27"), monSat);

    const struct {
        const char* dayOfMonth;
        const char* date;
        const char* weekdays;
        const char* kind;
        const char* day;
    } cases[] = {
        {"5 ", "  /  /    ", "", "M", "05"},
        {"05", "10/10/2024", "246", "M", "05"},  // the day of the month wins over a date
        {"  ", "10/10/2024", "246", "E", "10/10/2024"},
        {"  ", "  /  /    ", "246", "S", "246"},
        {"  ", "  /  /    ", "", "S", ""},
    };
    for (const auto& c : cases) {
        // The kind follows from the first filled box: day of the month gives M, then a date gives
        // E, and weekdays are the fallback S. With nothing filled the result is still S with an
        // empty day, which the save later refuses as no days selected.
        const KindAndDay kd = ScheduleKindAndDay(c.dayOfMonth, c.date, c.weekdays);
        EXPECT_EQ(kd.kind, c.kind) << c.dayOfMonth << "|" << c.date;
        EXPECT_EQ(kd.day, c.day) << c.dayOfMonth << "|" << c.date;
    }
}

TEST(ScheduleRules, CleanupPeriodAndPreview) {
    // Whole numbers from 1 to 12 are kept, with surrounding spaces removed. A period of 1 passes
    // this check although the save demands at least 2.
    const struct {
        const char* typed;
        std::optional<QString> kept;
    } cases[] = {{"13", std::nullopt}, {"0", std::nullopt}, {"x", std::nullopt}, {"", std::nullopt},
                 {"1", QString("1")},  {"12", QString("12")}, {" 3 ", QString("3")}};
    for (const auto& c : cases) EXPECT_EQ(PeriodAfterChange(c.typed), c.kept) << c.typed;
    // 30 days a month, not calendar months
    EXPECT_EQ(CleanupPreview(QDate(2024, 3, 31), 2), "Irá manter apenas 01/01/2024 em diante");
    // 12 x 30 = 360 days before 31/03/2024 is 06/04/2023, shown as the first of that month. Twelve
    // calendar months would have given 01/03/2023.
    EXPECT_EQ(CleanupPreview(QDate(2024, 3, 31), 12), "Irá manter apenas 01/04/2023 em diante");
    // Without a current date the month and year are left out and just the fixed "01/" remains.
    EXPECT_EQ(CleanupPreview(std::nullopt, 2), "Irá manter apenas 01/ em diante");
}

TEST(SchedulerComputer, VariantByRecordedComputer) {
    // The padding around the address and name is deliberate input: the messages checked below must
    // show both trimmed.
    const SchedulerComputer other{" 10.0.0.9 ", " SERVIDOR "};
    const SchedulerComputer same{"10.0.0.5", "ESTA"};
    const SchedulerComputer empty{"", ""};
    enum Expect { Silent, Unidentified, Different };
    // The same situation leads to different results by variant. With another computer recorded,
    // the two overview variants warn but open with restrictions, while the editor stays closed.
    // With no row at all the overviews open silently and the editor opens with a message. A row
    // with blank fields is not the same as no row: for the editor it counts as a different
    // computer. Full access is granted to the overviews alone, and only on the recorded computer.
    const struct {
        CheckVariant variant;
        QString local;
        std::optional<SchedulerComputer> row;
        Expect message;
        bool opens;
        bool full;
    } cases[] = {
        {CheckVariant::OverviewSend, "10.0.0.5", std::nullopt, Silent, true, false},
        {CheckVariant::OverviewSend, "", other, Unidentified, true, false},
        {CheckVariant::OverviewSend, "10.0.0.5", other, Different, true, false},
        {CheckVariant::OverviewSend, "10.0.0.5", same, Silent, true, true},
        {CheckVariant::OverviewReceive, "10.0.0.5", std::nullopt, Silent, true, false},
        {CheckVariant::OverviewReceive, "", other, Unidentified, true, false},
        {CheckVariant::OverviewReceive, "10.0.0.5", other, Different, true, false},
        {CheckVariant::OverviewReceive, "10.0.0.5", same, Silent, true, true},
        {CheckVariant::Editor, "10.0.0.5", std::nullopt, Unidentified, true, false},
        {CheckVariant::Editor, "", other, Unidentified, true, false},
        {CheckVariant::Editor, "10.0.0.5", other, Different, false, false},
        {CheckVariant::Editor, "10.0.0.5", same, Silent, true, false},
        {CheckVariant::Editor, "10.0.0.5", empty, Different, false, false},
    };
    for (const auto& c : cases) {
        const CheckResult r = DecideSchedulerComputer(c.variant, c.local, c.row);
        // A scoped enum cannot be streamed into a GoogleTest message, so failures name the variant
        // by its number.
        const int v = int(c.variant);
        EXPECT_EQ(r.opens, c.opens) << v;
        EXPECT_EQ(r.grantsFullAccess, c.full) << v;
        switch (c.message) {
        case Silent: EXPECT_TRUE(r.message.isEmpty()) << v; break;
        case Unidentified: EXPECT_TRUE(r.message.startsWith("Não foi possível identificar")) << v; break;
        // Reading c.row here relies on the table: a case expecting Different must carry a row.
        case Different: EXPECT_TRUE(r.message.contains("\rComputador IP:" + (c.row->address.trimmed()) + "Nome:")) << v; break;
        }
    }
    // The text is compared whole, including the carriage returns and the address and "Nome:"
    // joined with no separator.
    EXPECT_EQ(DecideSchedulerComputer(CheckVariant::Editor, "10.0.0.5", other).message,
              "Opção disponível somente no computador onde o Mervan Connect esta sendo executado.\r"
              "Computador IP:10.0.0.9Nome:SERVIDOR\rSe o computador acima não é o computador onde o Mervan Connect "
              "esta executando, favor acionar o Mervan Connect para atualizar os dados.");
    EXPECT_TRUE(DecideSchedulerComputer(CheckVariant::OverviewReceive, "1.2.3.4", other).message.startsWith(
        "Acesso permitido com restrições,Acesso comleto"));
}

TEST(SendSelectionRules, PathsTypesAndChecks) {
    // The path is cut at its last separator into name and folder, and backslashes in the folder
    // become slashes. Wildcards are accepted as a name. A bare name has no folder, and "/A.TXT"
    // leaves an empty one, so both are refused.
    EXPECT_EQ(SplitTypedPath("/dados/envio/*.*"), (SelectedFile{"*.*", "/dados/envio"}));
    EXPECT_EQ(SplitTypedPath("C:\\envio\\A.TXT"), (SelectedFile{"A.TXT", "C:/envio"}));
    EXPECT_FALSE(SplitTypedPath("A.TXT"));
    EXPECT_FALSE(SplitTypedPath("/A.TXT"));
    // Either separator ends a folder, even when both occur in one path as in "x/y\\NOME.TXT", and
    // a bare name comes back unchanged.
    for (const char* p : {"/a/b/c/d/e/f/g/h/i/j/k/l/NOME.TXT", "C:\\a\\b\\NOME.TXT", "x/y\\NOME.TXT", "NOME.TXT"})
        EXPECT_EQ(NameOfStoredPath(p), "NOME.TXT") << p;

    // The first argument wins unless it is blank, then the second is taken; the result is in upper
    // case either way.
    EXPECT_EQ(DocumentTypeOf("notfis", "ocoren"), "NOTFIS");
    EXPECT_EQ(DocumentTypeOf("  ", "ocoren x"), "OCOREN X");
    EXPECT_TRUE(IsDocumentTypeAllowed("NOT FIS_1-2"));
    for (const char* bad : {"A/B", "A;B", "A'B", "..", "A@B"}) EXPECT_FALSE(IsDocumentTypeAllowed(bad)) << bad;

    struct Case {
        int files, dests;
        const char* type;
        const char* established;
        bool programme;
        const char* message;  // empty: passes
    };
    // Several rows break more than one rule and so fix the order of the checks. The 16-character
    // type also has no established type, yet the length is reported; no files and no recipients
    // reports the files. With programme set, the missing files become a question instead of a
    // refusal. 999 files is the highest count that passes.
    const Case cases[] = {
        {0, 1, "NOTFIS", "NOTFIS", false, "Arquivo não selecionado!"},
        {1, 1, "1234567890123456", "", false, "Documento deve ter no máximo 15 caracteres."},
        // a preset typed alone, with the established box empty
        {1, 1, "NOTFIS", "  ", false, "Escolha o Tipo de Documento. Para isto, acione o botão documento."},
        {1, 1, "NOT/FIS", "X", false, "Tipo de documento inválido. Use apenas letras, números, espaço, \"_\" ou \"-\"."},
        {1000, 1, "NOTFIS", "X", false, "Selecione no máximo 999 arquivos por vez."},
        {0, 0, "NOTFIS", "X", true, "Arquivo não selecionado. Deseja gravar uma programação sem arquivos para enviar ?"},
        {1, 0, "NOTFIS", "X", false, "Destinatario não selecionado!"},
        {999, 1, "NOTFIS", "X", false, ""},
    };
    for (const Case& c : cases) {
        // No result means the selection passed; it is turned into an empty text so that it can be
        // compared with the empty message in the table.
        const auto r = CheckSelection(c.files, c.dests, c.type, c.established, c.programme);
        EXPECT_EQ(r ? r->message : QString(), c.message) << c.files << " " << c.type;
    }
}
