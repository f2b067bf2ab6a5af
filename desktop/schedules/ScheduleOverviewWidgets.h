#pragma once
// The pieces the schedule overviews of both editions share: a month calendar with its
// month and year boxes (marked days in dark cyan), an hour list with its headings and its
// mouse buttons, and the four tabs that hold two calendars, the date and day searches and
// four hour lists. The window around them adds its buttons and decides what a list's
// double-click or mouse press opens.
//
//   ScheduleTabs* tabs = new ScheduleTabs(this);       // reads MainConnection
//   tabs->Start();                                      // "Todos" on this month, drawn
//   connect(tabs->lstHorario, &HourList::DoubleClicked, this, [this] {
//       OpenSchedule(tabs->lstHorario->SelectedCode());
//   });
//   connect(tabs->lstHorario, &HourList::MousePressed, this, [this](int button) {
//       if (button == platform::vbRightButton) ShowScheduleFiles(tabs->CurrentList()->SelectedCode());
//   });
//   tabs->ShowTodos();                                  // after a delete: redrawn, list emptied
//
// Every statement runs on MainConnection with its values bound; a database error shows
// "Erro: <number> - <text>" and leaves the tab usable.

#include "ControlEvents.h"
#include "Grid.h"
#include "MaskedEdit.h"

#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <functional>
#include <optional>

namespace schedules {

// The text colour of a day that has schedules; a double-click tests it.
inline const QColor kCalendarMarkColour(0, 128, 128);

// One month calendar: "Mês :" month box, "Ano :" year box (at most 4 characters) and the
// 7 x 6 grid headed "DOM" .. "SAB". A click on a month name, or a year box reaching 4
// characters, draws it; a double-click on a marked day emits DayDoubleClicked, on any
// other cell UnmarkedDoubleClicked.
class ScheduleCalendar : public QWidget {
    Q_OBJECT
public:
    // The days of a month that hold schedules (the database is read by the caller).
    using MarkSource = std::function<QSet<int>(int year, int month)>;
    ScheduleCalendar(MarkSource marks, QWidget* parent = nullptr);

    QComboBox* cmbMes;
    QLineEdit* txtAno;
    platform::Grid* grid;

    // The month box to the month's name and the year box to its year (which draws when the
    // year text changes).
    void SetMonthYear(const QDate& date);
    // Draws the month of the boxes: nothing changes when a box is empty, the year is not 1
    // to 9999 or the month no name; a failing read of the marks draws the days unmarked.
    void Draw();
    bool IsMarked(int col, int row) const;
    // The date of a cell (nothing for an empty or header cell).
    std::optional<QDate> DateAt(int col, int row) const;
    // A double-click on the cell, as the grid raises it.
    void CellDoubleClicked(int col, int row);

signals:
    void DayDoubleClicked(const QDate& date);
    void UnmarkedDoubleClicked();

private:
    MarkSource marks_;
};

// A time list: the headings "Horario" and "Cod. Prog" over a sorted list of entries
// ("HH:MM", three blanks, the schedule code). A mouse press emits MousePressed with the
// button bits (vbLeftButton, vbRightButton) after a left press has selected the entry
// under the pointer; a right press leaves the selection as it was.
class HourList : public QWidget {
    Q_OBJECT
public:
    explicit HourList(QWidget* parent = nullptr);

    QListWidget* list;

    void SetEntries(const QStringList& entries);
    void Clear();
    QStringList Entries() const;
    void Select(int index);
    // The selected entry and its code (characters 9 to 14); empty when none is selected.
    QString SelectedEntry() const;
    QString SelectedCode() const;

signals:
    void DoubleClicked();
    void MousePressed(int button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The overview's four tabs: "Todos" (calendar of every kind, lstTodosHora), "Semanal"
// (weekly calendar, lstHorario), "Específica" (date search, lstHoraEsp) and "Diária" (day
// search, lstHoraDia), with the tab changes, the searches and the field checks of the two
// boxes. Today comes from platform::Now().
class ScheduleTabs : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleTabs(QWidget* parent = nullptr);

    QTabWidget* tabProg;
    ScheduleCalendar* todos;     // cmbTodosMes, txtTodosAno, grdTodos
    ScheduleCalendar* semanal;   // cmbMes, txtAno, grdCalendario
    HourList* lstTodosHora;
    HourList* lstHorario;
    platform::MaskedEdit* txtEspecifica;
    QPushButton* cmdProcurar;
    HourList* lstHoraEsp;
    platform::MaskedEdit* txtDia;
    QPushButton* Command1;
    HourList* lstHoraDia;

    // The window's load: "Todos" on the current month and year.
    void Start();
    // The list of the tab shown (by its caption).
    HourList* CurrentList() const;
    QString CurrentCaption() const;
    // "Todos" drawn again, its list emptied and its tab shown.
    void ShowTodos();

    // Handlers (the tests call them as the controls do).
    void tabProg_Click();
    void cmdProcurar_Click();
    void Command1_Click();
    // The field checks when the boxes lose the focus; false when the text was refused (the
    // message shown, the focus back in the box).
    bool txtDia_LostFocus();
    bool txtEspecifica_LostFocus();

private:
    void Search(const QString& kind, const QString& day, HourList* list, const QString& notFound);
};

} // namespace schedules
