/*
 * Builds the calendar, hour list and tab widgets of the schedule overview and connects them by
 * signals. A calendar asks its mark source which days to colour, and a double-click later reads
 * that colour back to choose between its two signals. ScheduleTabs answers a marked day by filling
 * the list beside the calendar and an unmarked cell by emptying it, while the two search tabs
 * share Search. The constructor draws no month, so the window has to call Start. Tabs are
 * recognised by caption, so the texts given to addTab must match those in CurrentList and
 * tabProg_Click.
 */
#include "ScheduleOverviewWidgets.h"

#include "Clock.h"
#include "ControlEvents.h"
#include "DbError.h"
#include "FuncSpread.h"
#include "Globals.h"
#include "ListHelpers.h"
#include "MsgBox.h"
#include "OperationsLogic.h"
#include "ScheduleEditorWidgets.h"
#include "ScheduleOverview.h"
#include "ScheduleRules.h"
#include "Screen.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace schedules {

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

void ShowDbError(const std::exception& e) {
    MsgBox(operations::SaveErrorMessage(e), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Erro"));
}

} // namespace

// --- ScheduleCalendar ------------------------------------------------------------------

ScheduleCalendar::ScheduleCalendar(MarkSource marks, QWidget* parent) : QWidget(parent), marks_(std::move(marks)) {
    cmbMes = new QComboBox(this);
    cmbMes->addItems(MonthNames());
    // Filling the box would select "Janeiro"; with no selection the month text is empty and Draw
    // returns until a month is set.
    cmbMes->setCurrentIndex(-1);
    txtAno = new QLineEdit(this);
    txtAno->setMaxLength(4);
    grid = new platform::Grid(this);
    grid->SetMaxCols(7);
    FuncSpread::SetGridHeaders(*grid, {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB"});
    for (int c = 1; c <= 7; ++c) grid->SetColWidth(c, 4.62);
    grid->SetDisplayColHeaders(true);
    grid->SetDisplayRowHeaders(false);
    grid->SetOperationMode(platform::Grid::OperationModeReadOnly);
    grid->SetMaxRows(6);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Mês :")));
    boxes->addWidget(cmbMes);
    boxes->addWidget(new QLabel(QStringLiteral("Ano :")));
    boxes->addWidget(txtAno);
    boxes->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(boxes);
    layout->addWidget(grid, 1);

    // activated is raised by the user's choice and not by setCurrentIndex, so SetMonthYear can set
    // the month without drawing.
    connect(cmbMes, qOverload<int>(&QComboBox::activated), this, [this](int) { Draw(); });
    // Waiting for the fourth character avoids a query and a redraw for "2", "20" and "202" while
    // 2025 is typed.
    connect(txtAno, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.size() == 4) Draw();
    });
    connect(grid, &platform::Grid::DblClick, this, &ScheduleCalendar::CellDoubleClicked);
}

void ScheduleCalendar::SetMonthYear(const QDate& date) {
    // The month goes first because the new year text may draw at once, and would otherwise draw
    // the previous month's name with the new year.
    cmbMes->setCurrentIndex(date.month() - 1);
    txtAno->setText(QString::number(date.year()));
}

void ScheduleCalendar::Draw() {
    const QString month = cmbMes->currentText();
    const QString year = txtAno->text();
    if (month.isEmpty() || year.isEmpty()) return;
    platform::DoEvents();
    const std::optional<QList<CalendarDay>> days = CalendarOf(month, year);
    if (!days) return;
    QSet<int> marked;
    try {
        // Calling an empty std::function would throw, so a calendar without a mark source skips
        // the call and shows its days unmarked.
        if (marks_) marked = marks_(year.trimmed().toInt(), MonthToNumber(month).toInt());
    } catch (const std::exception& e) {
        ShowDbError(e);
    }
    // Nothing else in this method removes the previous month. A number or colour left in a cell
    // that the new month doesn't fill, or fills with an unmarked day, would mislead IsMarked and
    // DateAt.
    grid->SetMaxRows(0);
    grid->SetMaxRows(6);
    for (const CalendarDay& d : *days) {
        // SetForeColor takes no cell and works on the current one, so the column and row must be
        // set before it. SetCellText names its cell itself.
        grid->SetCol(d.col);
        grid->SetRow(d.row);
        if (marked.contains(d.day)) grid->SetForeColor(kCalendarMarkColour);
        grid->SetCellText(d.col, d.row, QString::number(d.day));
    }
}

bool ScheduleCalendar::IsMarked(int col, int row) const {
    if (col < 1 || row < 1 || grid->CellText(col, row).isEmpty()) return false;
    // ForeColor also reads the current cell, so this query moves the grid's current column and row
    // although the method is const.
    grid->SetCol(col);
    grid->SetRow(row);
    return grid->ForeColor() == kCalendarMarkColour;
}

std::optional<QDate> ScheduleCalendar::DateAt(int col, int row) const {
    if (col < 1 || row < 1) return std::nullopt;
    const QString day = grid->CellText(col, row);
    const QString month = MonthToNumber(cmbMes->currentText());
    if (day.isEmpty() || month.isEmpty()) return std::nullopt;
    // A year text that is no number becomes 0, which QDate treats as invalid, as it does a day the
    // month lacks, such as 31 in April.
    const QDate date(txtAno->text().trimmed().toInt(), month.toInt(), day.toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

void ScheduleCalendar::CellDoubleClicked(int col, int row) {
    if (col >= 1 && row >= 1) grid->SetActiveCell(col, row);
    const std::optional<QDate> date = DateAt(col, row);
    // DateAt is tested first, so header and empty cells go straight to UnmarkedDoubleClicked,
    // which empties the list in ScheduleTabs.
    if (date && IsMarked(col, row))
        emit DayDoubleClicked(*date);
    else
        emit UnmarkedDoubleClicked();
}

// --- HourList ---------------------------------------------------------------------------

HourList::HourList(QWidget* parent) : QWidget(parent) {
    list = new QListWidget(this);
    // Entries begin with the time, so text order puts "08:00" before "09:30" whatever order the
    // query used. An index into this list is therefore not an index into the list given to
    // SetEntries.
    platform::SetSorted(list, true);
    // Qt delivers an item view's mouse events to its viewport, so a filter on the list itself
    // would miss the presses.
    list->viewport()->installEventFilter(this);
    auto* headings = new QHBoxLayout;
    headings->addWidget(new QLabel(QStringLiteral("Horario")));
    headings->addWidget(new QLabel(QStringLiteral("Cod. Prog")));
    headings->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(headings);
    layout->addWidget(list, 1);
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { emit DoubleClicked(); });
}

void HourList::SetEntries(const QStringList& entries) {
    list->clear();
    for (const QString& e : entries) platform::AddItem(list, e);
}

void HourList::Clear() { list->clear(); }

QStringList HourList::Entries() const {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

void HourList::Select(int index) { list->setCurrentRow(index); }

QString HourList::SelectedEntry() const {
    const QListWidgetItem* item = list->currentItem();
    // Qt can keep a current item that is no longer selected, hence the second test; without it a
    // deselected entry would still give its code.
    return item && item->isSelected() ? item->text() : QString();
}

QString HourList::SelectedCode() const { return CodeOfEntry(SelectedEntry()); }

bool HourList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton) {
            // This filter runs before the list handles the press. Selecting here means that a
            // MousePressed handler reading SelectedCode gets the entry under the pointer, not the
            // one chosen earlier. A press below the last entry changes nothing at this point.
            if (QListWidgetItem* item = list->itemAt(m->position().toPoint())) list->setCurrentItem(item);
        }
        // button() is the one button that caused this event, not the set of buttons held down.
        // Returning true afterwards keeps presses other than the left from the list, and false
        // lets a left press go on to its normal handling.
        emit MousePressed(platform::VbMouseButton(Qt::MouseButtons(m->button())));
        // A right press keeps the selection as it was.
        return m->button() != Qt::LeftButton;
    }
    return QWidget::eventFilter(watched, event);
}

// --- ScheduleTabs ---------------------------------------------------------------------

ScheduleTabs::ScheduleTabs(QWidget* parent) : QWidget(parent) {
    tabProg = new QTabWidget(this);
    // The source runs at each draw, so building the tabs queries nothing. The last argument
    // decides whether the older table's rows count as marks too.
    todos = new ScheduleCalendar([](int y, int m) { return MarkedDays(MainConnection, y, m, true); });
    semanal = new ScheduleCalendar([](int y, int m) { return MarkedDays(MainConnection, y, m, false); });
    todos->cmbMes->setObjectName(QStringLiteral("cmbTodosMes"));
    todos->txtAno->setObjectName(QStringLiteral("txtTodosAno"));
    todos->grid->setObjectName(QStringLiteral("grdTodos"));
    semanal->cmbMes->setObjectName(QStringLiteral("cmbMes"));
    semanal->txtAno->setObjectName(QStringLiteral("txtAno"));
    semanal->grid->setObjectName(QStringLiteral("grdCalendario"));
    lstTodosHora = new HourList;
    lstHorario = new HourList;
    lstHoraEsp = new HourList;
    lstHoraDia = new HourList;
    txtEspecifica = new platform::MaskedEdit;
    txtEspecifica->SetPromptChar(' ');
    txtEspecifica->SetMask(QStringLiteral("##/##/####"));
    txtDia = new platform::MaskedEdit;
    txtDia->SetPromptChar(' ');
    txtDia->SetMask(QStringLiteral("##"));
    cmdProcurar = new QPushButton(QStringLiteral("&Procurar"));
    Command1 = new QPushButton(QStringLiteral("&Procurar"));

    // The lists, search boxes and buttons were created without a parent. Adding them to a page's
    // layout makes the page their parent, and addTab hands the page to tabProg, so Qt deletes them
    // with the tabs.
    auto calendarTab = [](ScheduleCalendar* calendar, HourList* list) {
        auto* page = new QWidget;
        auto* l = new QHBoxLayout(page);
        l->addWidget(calendar, 3);
        l->addWidget(list, 1);
        return page;
    };
    auto searchTab = [](const QString& label, QWidget* box, QPushButton* button, HourList* list) {
        auto* page = new QWidget;
        auto* l = new QGridLayout(page);
        l->addWidget(new QLabel(label), 0, 0);
        l->addWidget(box, 0, 1);
        l->addWidget(button, 1, 1);
        l->addWidget(list, 0, 2, 3, 1);
        l->setColumnStretch(2, 1);
        l->setRowStretch(2, 1);
        return page;
    };
    tabProg->addTab(calendarTab(todos, lstTodosHora), QStringLiteral("Todos"));
    tabProg->addTab(calendarTab(semanal, lstHorario), QStringLiteral("Semanal"));
    tabProg->addTab(searchTab(QStringLiteral("Data :"), txtEspecifica, cmdProcurar, lstHoraEsp),
                    QString::fromUtf8("Específica"));
    tabProg->addTab(searchTab(QStringLiteral("Dia :"), txtDia, Command1, lstHoraDia), QString::fromUtf8("Diária"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabProg);

    // Connected after the pages are added, because the first addTab makes its page current and
    // would already run tabProg_Click.
    connect(tabProg, &QTabWidget::currentChanged, this, [this](int) { tabProg_Click(); });
    connect(todos, &ScheduleCalendar::DayDoubleClicked, this, [this](const QDate& d) {
        try {
            lstTodosHora->SetEntries(AllTimes(MainConnection, d));
        } catch (const std::exception& e) {
            // Emptied before the message appears, so the times of the day chosen earlier don't
            // stand beside the error.
            lstTodosHora->Clear();
            ShowDbError(e);
        }
    });
    connect(todos, &ScheduleCalendar::UnmarkedDoubleClicked, lstTodosHora, &HourList::Clear);
    connect(semanal, &ScheduleCalendar::DayDoubleClicked, this, [this](const QDate& d) {
        try {
            lstHorario->SetEntries(WeeklyTimes(MainConnection, d));
        } catch (const std::exception& e) {
            lstHorario->Clear();
            ShowDbError(e);
        }
    });
    connect(semanal, &ScheduleCalendar::UnmarkedDoubleClicked, lstHorario, &HourList::Clear);
    connect(cmdProcurar, &QPushButton::clicked, this, &ScheduleTabs::cmdProcurar_Click);
    connect(Command1, &QPushButton::clicked, this, &ScheduleTabs::Command1_Click);
    connect(txtDia, &platform::MaskedEdit::LostFocus, this, [this] { txtDia_LostFocus(); });
    connect(txtEspecifica, &platform::MaskedEdit::LostFocus, this, [this] { txtEspecifica_LostFocus(); });
}

void ScheduleTabs::Start() {
    tabProg->setCurrentIndex(0);
    todos->SetMonthYear(platform::Now().date());
    // An explicit draw is needed because SetMonthYear draws only when the year text changes, and a
    // changed month alone would leave the old grid.
    todos->Draw();
}

QString ScheduleTabs::CurrentCaption() const { return tabProg->tabText(tabProg->currentIndex()); }

// Returns null when the caption matches none of the four, which includes having no current tab.
HourList* ScheduleTabs::CurrentList() const {
    const QString caption = CurrentCaption();
    if (caption == QLatin1String("Todos")) return lstTodosHora;
    if (caption == QLatin1String("Semanal")) return lstHorario;
    if (caption == QString::fromUtf8("Específica")) return lstHoraEsp;
    if (caption == QString::fromUtf8("Diária")) return lstHoraDia;
    return nullptr;
}

void ScheduleTabs::ShowTodos() {
    {
        const QSignalBlocker block(tabProg);
        tabProg->setCurrentIndex(0);
    }
    todos->Draw();
    lstTodosHora->Clear();
}

void ScheduleTabs::tabProg_Click() {
    const QString caption = CurrentCaption();
    if (caption == QLatin1String("Todos")) {
        lstTodosHora->Clear();
        todos->Draw();
    } else if (caption == QLatin1String("Semanal")) {
        // Without the blocker a changed year would draw through textChanged and then again through
        // the call below, querying the marks twice.
        const QSignalBlocker block(semanal->txtAno);
        semanal->SetMonthYear(platform::Now().date());
        lstHorario->Clear();
        semanal->Draw();
    } else if (caption == QString::fromUtf8("Específica")) {
        lstHoraEsp->Clear();
        txtEspecifica->SetText(kBlankDate);
    } else if (caption == QString::fromUtf8("Diária")) {
        lstHoraDia->Clear();
        txtDia->SetText(kBlankDay);
    }
}

// The query runs before the list is touched, and each outcome replaces the old content: an error
// or an empty result leaves the list empty with a message, and rows fill it.
void ScheduleTabs::Search(const QString& kind, const QString& day, HourList* list, const QString& notFound) {
    QStringList entries;
    try {
        entries = TimesOf(MainConnection, kind, day);
    } catch (const std::exception& e) {
        list->Clear();
        ShowDbError(e);
        return;
    }
    list->Clear();
    if (entries.isEmpty()) {
        MsgBox(notFound, MsgButtons::OK, MsgIcon::Information, QStringLiteral("Aviso"));
        return;
    }
    list->SetEntries(entries);
}

void ScheduleTabs::cmdProcurar_Click() {
    // TimesOf compares pg_dia as text, so "5/3/2025" would not find "05/03/2025";
    // txtEspecifica_LostFocus rewrites an accepted date in the padded form.
    Search(QStringLiteral("E"), txtEspecifica->Text(), lstHoraEsp, QString::fromUtf8("Data não encontrada!"));
}

void ScheduleTabs::Command1_Click() {
    Search(QStringLiteral("M"), txtDia->Text(), lstHoraDia, QString::fromUtf8("Dia não encontrado!"));
}

bool ScheduleTabs::txtDia_LostFocus() {
    const std::optional<QString> day = DayOfMonthLeft(txtDia->Text());
    if (!day) {
        MsgBox(QString::fromUtf8("Dia Inválido !"), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Aviso"));
        KeepFocus(txtDia);
        return false;
    }
    // An accepted day may come back in another form than the one typed; the box is written only
    // when the two differ.
    if (*day != txtDia->Text()) txtDia->SetText(*day);
    return true;
}

bool ScheduleTabs::txtEspecifica_LostFocus() {
    const QString text = txtEspecifica->Text();
    // The blank mask is accepted before parsing, so a user can leave the box unfilled without a
    // message.
    if (text == kBlankDate) return true;
    const std::optional<QDate> date = ParseDate(text);
    if (!date) {
        MsgBox(QString::fromUtf8("Data Inválida !"), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Aviso"));
        KeepFocus(txtEspecifica);
        return false;
    }
    txtEspecifica->SetText(date->toString(QStringLiteral("dd/MM/yyyy")));
    return true;
}

} // namespace schedules
