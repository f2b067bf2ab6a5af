// The shared pieces of the schedule windows offscreen, without a database: the calendar's
// placing, marking and double-click, the hour list's mouse buttons, the day-rule questions
// and box checks, and the time list's adding and removing.

#include "Clicks.h"
#include "ScheduleEditorWidgets.h"
#include "ScheduleOverview.h"
#include "ScheduleOverviewWidgets.h"
#include "ScheduleRules.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace schedules;
using platform::vbNo;
using platform::vbYes;

namespace {

struct CalendarFixture {
    QList<QPair<int, int>> asked;  // (year, month) of every mark read
    QSet<int> marks;
    ScheduleCalendar calendar{[this](int y, int m) {
        asked << qMakePair(y, m);
        return marks;
    }};
    void Show(const QString& month, const QString& year) {
        calendar.cmbMes->setCurrentText(month);
        calendar.txtAno->setText(year);
    }
    QString Cell(int col, int row) { return calendar.grid->CellText(col, row); }
};

} // namespace

TEST(ScheduleCalendar, PlacesTheMonthFromItsFirstWeekday) {
    const struct {
        const char* month;
        const char* year;
        int firstCol, lastDay, lastCol, lastRow;
    } cases[] = {
        {"Março", "2025", 7, 31, 2, 6},      // a Saturday start reaches row 6
        {"Fevereiro", "2015", 1, 28, 7, 4},  // a Sunday start fills four rows
    };
    for (const auto& c : cases) {
        CalendarFixture f;
        f.Show(QString::fromUtf8(c.month), c.year);
        EXPECT_EQ(f.Cell(c.firstCol, 1), "1") << c.month << c.year;
        EXPECT_EQ(f.Cell(c.lastCol, c.lastRow), QString::number(c.lastDay)) << c.month << c.year;
        int filled = 0;
        for (int r = 1; r <= 6; ++r)
            for (int col = 1; col <= 7; ++col) filled += f.Cell(col, r).isEmpty() ? 0 : 1;
        EXPECT_EQ(filled, c.lastDay) << c.month << c.year;
    }
}

TEST(ScheduleCalendar, DrawsOnTheFourthYearDigitAndKeepsItselfOnBadInput) {
    CalendarFixture f;
    f.calendar.cmbMes->setCurrentText("Janeiro");
    f.calendar.txtAno->setText("202");
    EXPECT_TRUE(f.asked.isEmpty());
    f.calendar.txtAno->setText("2025");
    ASSERT_EQ(f.asked.size(), 1);
    EXPECT_EQ(f.asked.first(), qMakePair(2025, 1));
    EXPECT_EQ(f.Cell(4, 1), "1");
    for (const char* bad : {"0000", "abcd", "-999"}) {
        f.calendar.txtAno->setText(bad);
        EXPECT_EQ(f.Cell(4, 1), "1") << bad;
    }
    f.calendar.txtAno->setText("2025");
    f.calendar.cmbMes->setEditable(true);
    f.calendar.cmbMes->setEditText("Brumário");
    f.calendar.Draw();
    EXPECT_EQ(f.Cell(4, 1), "1");
    EXPECT_EQ(f.asked.size(), 2);
}

TEST(ScheduleCalendar, MarksDaysAndDoubleClickTellsThem) {
    CalendarFixture f;
    f.marks = {5, 12};
    f.Show("Março", "2025");  // day 5 is a Wednesday: column 4, row 2
    EXPECT_TRUE(f.calendar.IsMarked(4, 2));
    EXPECT_FALSE(f.calendar.IsMarked(5, 2));
    QSignalSpy marked(&f.calendar, &ScheduleCalendar::DayDoubleClicked);
    QSignalSpy unmarked(&f.calendar, &ScheduleCalendar::UnmarkedDoubleClicked);
    f.calendar.CellDoubleClicked(4, 2);
    ASSERT_EQ(marked.size(), 1);
    EXPECT_EQ(marked.first().first().toDate(), QDate(2025, 3, 5));
    f.calendar.CellDoubleClicked(5, 2);  // unmarked
    f.calendar.CellDoubleClicked(1, 1);  // empty cell
    f.calendar.CellDoubleClicked(4, 0);  // header
    EXPECT_EQ(unmarked.size(), 3);
    // a new drawing clears the marks it no longer holds
    f.marks.clear();
    f.calendar.Draw();
    EXPECT_FALSE(f.calendar.IsMarked(4, 2));
}

TEST(HourList, LeftPressSelectsUnderThePointerRightPressKeepsTheSelection) {
    HourList l;
    l.resize(200, 200);
    l.show();
    l.SetEntries({TimeEntry("14:00", "000002"), TimeEntry("08:00", "000123")});
    EXPECT_EQ(l.Entries().first(), "08:00   000123");
    EXPECT_EQ(l.SelectedCode(), "");
    QSignalSpy pressed(&l, &HourList::MousePressed);
    const QPoint second = l.list->visualItemRect(l.list->item(1)).center();
    QTest::mousePress(l.list->viewport(), Qt::RightButton, {}, second);
    EXPECT_EQ(l.SelectedCode(), "");
    QTest::mousePress(l.list->viewport(), Qt::LeftButton, {}, l.list->visualItemRect(l.list->item(0)).center());
    EXPECT_EQ(l.SelectedCode(), "000123");
    QTest::mousePress(l.list->viewport(), Qt::RightButton, {}, second);
    EXPECT_EQ(l.SelectedCode(), "000123");
    ASSERT_EQ(pressed.size(), 3);
    EXPECT_EQ(pressed.at(0).first().toInt(), platform::vbRightButton);
    EXPECT_EQ(pressed.at(1).first().toInt(), platform::vbLeftButton);
}

TEST(DayRuleFields, OneRuleAtATime) {
    testsupport::ScriptedMsgBoxes boxes;
    DayRuleFields f;
    f.chkSegunda->setChecked(true);
    f.txtDiaMes->SetText("05");
    // entering the date: weekdays first, No stops before the day of the month
    boxes.Answer(vbNo);
    f.txtEspecifica_GotFocus();
    ASSERT_EQ(boxes.Texts(), QStringList{"Dias da semana ja escolhidos. Deseja Limpa-los?"});
    EXPECT_EQ(f.BuscaDias(), "2");
    // Yes clears the weekdays and goes on to the day of the month
    boxes.Clear();
    boxes.Answer(vbYes);
    boxes.Answer(vbYes);
    f.txtEspecifica_GotFocus();
    EXPECT_EQ(boxes.Texts(), (QStringList{"Dias da semana ja escolhidos. Deseja Limpa-los?",
                                          QString::fromUtf8("Dia do mês ja escolhido. Deseja Limpa-lo?")}));
    EXPECT_EQ(f.BuscaDias(), "");
    EXPECT_EQ(f.txtDiaMes->Text(), kBlankDay);
    EXPECT_EQ(boxes.Shown().first().title, "Pergunta");
    // a weekday asks about the date
    boxes.Clear();
    f.txtEspecifica->SetText("10/10/2030");
    boxes.Answer(vbNo);
    f.Weekday_GotFocus();
    EXPECT_EQ(boxes.Texts(), QStringList{"Data Especifica ja escolhida. Deseja Limpa-la?"});
    EXPECT_EQ(f.txtEspecifica->Text(), "10/10/2030");
    // nothing filled: no question
    boxes.Clear();
    f.Clear();
    f.txtDiaMes_GotFocus();
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST(DayRuleFields, LeavingTheBoxesAndStoredRules) {
    testsupport::ScriptedMsgBoxes boxes;
    DayRuleFields f;
    const struct {
        const char* typed;
        const char* after;
        bool ok;
    } days[] = {{"7 ", "07", true}, {"0 ", "00", true}, {"  ", "  ", true}, {"32", "32", false}};
    for (const auto& d : days) {
        boxes.Clear();
        f.txtDiaMes->SetText(d.typed);
        EXPECT_EQ(f.txtDiaMes_LostFocus(), d.ok) << d.typed;
        EXPECT_EQ(f.txtDiaMes->Text(), d.after) << d.typed;
        EXPECT_EQ(boxes.Texts().size(), d.ok ? 0 : 1) << d.typed;
    }
    EXPECT_EQ(boxes.Texts().last(), kInvalidDay);
    boxes.Clear();
    f.txtEspecifica->SetText("31/02/2024");
    EXPECT_FALSE(f.txtEspecifica_LostFocus());
    EXPECT_EQ(boxes.Texts(), QStringList{kInvalidDate});
    EXPECT_EQ(f.txtEspecifica->Text(), "31/02/2024");  // kept as typed

    f.Clear();
    f.LoadStored("S", "27");
    EXPECT_TRUE(f.chkSegunda->isChecked());
    EXPECT_TRUE(f.chkSabado->isChecked());
    EXPECT_EQ(f.BuscaDias(), "27");
    f.Clear();
    f.LoadStored("M", "5");
    EXPECT_EQ(f.txtDiaMes->Text(), "05");
    f.LoadStored("E", "05/03/2025");
    EXPECT_EQ(f.txtEspecifica->Text(), "05/03/2025");
}

TEST(TimeListFields, AddsTimesAndIntervals) {
    testsupport::ScriptedMsgBoxes boxes;
    TimeListFields t;
    testsupport::Click(t.cmdAddHora);
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8("Não existem informações para serem incluídas!")});
    for (const char* time : {"10:00", "10:00", "08:15"}) {
        t.txtHorario->SetText(time);
        testsupport::Click(t.cmdAddHora);
    }
    EXPECT_EQ(t.Times(), (QStringList{"08:15", "10:00", "10:00"}));
    EXPECT_EQ(t.txtHorario->Text(), kBlankTime);
    // an incomplete time is refused
    boxes.Clear();
    t.txtHorario->SetText("1 :  ");
    testsupport::Click(t.cmdAddHora);
    EXPECT_EQ(boxes.Texts(), QStringList{kInvalidTime});
    EXPECT_EQ(t.Times().size(), 3);
    // the interval with its range, which hides again afterwards
    t.SetTimes({});
    t.txtIntervalo_GotFocus();
    EXPECT_EQ(t.txtHorario->Text(), kBlankTime);
    t.txtIntervalo->setText("30");
    EXPECT_FALSE(t.txtApartir->isHidden());
    t.txtApartir->SetText("08:00");
    t.txtAte->SetText("09:00");
    testsupport::Click(t.cmdAddHora);
    EXPECT_EQ(t.Times(), (QStringList{"08:00", "08:30", "09:00"}));
    EXPECT_TRUE(t.txtIntervalo->text().isEmpty());
    EXPECT_TRUE(t.txtApartir->isHidden());
    EXPECT_EQ(t.txtApartir->Text(), kBlankTime);
    // an interval that would never end
    boxes.Clear();
    for (const char* never : {"0", "x"}) {
        t.txtIntervalo->setText(never);
        testsupport::Click(t.cmdAddHora);
    }
    EXPECT_EQ(boxes.Texts(), (QStringList{kInvalidInterval, kInvalidInterval}));
    EXPECT_EQ(boxes.Shown().first().title, "Erro");
    EXPECT_EQ(t.Times().size(), 3);
    // the time box empties the interval
    t.txtHorario_GotFocus();
    EXPECT_TRUE(t.txtIntervalo->text().isEmpty());
    // a filter drops what it refuses
    t.SetTimeFilter([](const QStringList& times) {
        QStringList kept = times;
        kept.removeAll("09:00");
        return kept;
    });
    t.SetTimes({});
    t.txtIntervalo->setText("60");
    t.txtApartir->SetText("08:00");
    t.txtAte->SetText("10:00");
    testsupport::Click(t.cmdAddHora);
    EXPECT_EQ(t.Times(), (QStringList{"08:00", "10:00"}));
}

TEST(TimeListFields, RemovesAndChecksTheBoxes) {
    testsupport::ScriptedMsgBoxes boxes;
    TimeListFields t;
    t.SetTimes({"08:00", "09:00", "10:00"});
    testsupport::Click(t.cmdDelHora);
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8("Horario não selecionado!")});
    t.lstHorarios->setCurrentRow(1);
    testsupport::Click(t.cmdDelHora);
    EXPECT_EQ(t.Times(), (QStringList{"08:00", "10:00"}));
    EXPECT_EQ(t.lstHorarios->currentItem()->text(), "10:00");
    testsupport::Click(t.cmdDelHora);
    EXPECT_EQ(t.lstHorarios->currentItem()->text(), "08:00");  // the last one now
    testsupport::Click(t.cmdDelHora);
    EXPECT_EQ(t.lstHorarios->count(), 0);

    const struct {
        const char* typed;
        const char* after;
        bool ok;
    } times[] = {{"8 :30", "08:30", true}, {"  :  ", "  :  ", true}, {"24:00", "24:00", false}, {"12:  ", "12:  ", false}};
    for (const auto& c : times) {
        t.txtHorario->SetText(c.typed);
        EXPECT_EQ(t.txtHorario_LostFocus(), c.ok) << c.typed;
        EXPECT_EQ(t.txtHorario->Text(), c.after) << c.typed;
    }
    t.txtAte->SetText("8 :30");
    EXPECT_TRUE(t.txtAte_LostFocus());
    EXPECT_EQ(t.txtAte->Text(), "8 :30");  // a valid range time is not rewritten
    t.txtApartir->SetText("25:00");
    EXPECT_FALSE(t.txtApartir_LostFocus());
}
