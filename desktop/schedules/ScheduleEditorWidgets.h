#pragma once
// The field groups the schedule editors of both editions share: the day rule (seven
// weekday boxes, one date, one day of the month, with the questions that keep a single
// rule and the checks when a box is left) and the times (one time or an interval with its
// range, the add and remove buttons and the sorted time list).
//
//   auto* days = new DayRuleFields(this);
//   auto* times = new TimeListFields(this);
//   days->LoadStored(kind, pgDia);                   // an existing schedule's rule
//   times->SetTimes(storedTimes);
//   ...
//   ScheduleKindAndDay(days->txtDiaMes->Text(), days->txtEspecifica->Text(), days->BuscaDias());
//   times->Times();                                  // what the save writes, in list order
//
// The carriers' editor, which refuses a time another schedule holds, sets
// times->SetTimeFilter(...) to drop (and report) such times before they are listed, and
// times->SetIntervalEnd(IntervalEnd::Carriers) for its reading of "Até as".

#include "MaskedEdit.h"
#include "ScheduleRules.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>

namespace schedules {

// Puts the focus back in a box whose text a check refused (also after the focus change
// that raised the check has finished).
void KeepFocus(QWidget* box);

// "Semanal" (chkDomingo .. chkSabado), "Específica" (txtEspecifica) and "Dia do Mês"
// (txtDiaMes).
class DayRuleFields : public QWidget {
    Q_OBJECT
public:
    explicit DayRuleFields(QWidget* parent = nullptr);

    QCheckBox* chkDomingo;
    QCheckBox* chkSegunda;
    QCheckBox* chkTerca;
    QCheckBox* chkQuarta;
    QCheckBox* chkQuinta;
    QCheckBox* chkSexta;
    QCheckBox* chkSabado;
    std::array<QCheckBox*, 7> weekdays;  // Sunday first
    platform::MaskedEdit* txtEspecifica;
    platform::MaskedEdit* txtDiaMes;

    // The ticked weekdays' digits, ascending ("" when none).
    QString BuscaDias() const;
    void LimpaDias();
    // Each looks at one rule and, when it is filled, asks whether to clear it: false when
    // the rule was empty or was cleared, true when the user said No (the focus then goes
    // to the box holding that rule).
    bool VerSeTemDiasSemana();
    bool VerSeTemDataEspecifica();
    bool VerSeTemDiaDoMes();

    // A stored rule: "M" the day with two digits, "E" the date as stored, "S" the weekday
    // boxes of the digits; any other kind fills nothing.
    void LoadStored(const QString& kind, const QString& day);
    // Everything empty.
    void Clear();

    // The focus handlers, as the boxes raise them.
    void Weekday_GotFocus();
    void txtEspecifica_GotFocus();
    void txtDiaMes_GotFocus();
    // False when the text was refused (message shown; the day box keeps the focus).
    bool txtDiaMes_LostFocus();
    bool txtEspecifica_LostFocus();

private:
    bool asking_ = false;  // a question is on screen: focus moves it causes ask nothing
};

// "Horários": txtHorario, txtIntervalo ("Minutos"), txtApartir, txtAte (shown while the
// interval holds text), cmdAddHora, cmdDelHora and lstHorarios (sorted as text).
class TimeListFields : public QWidget {
    Q_OBJECT
public:
    explicit TimeListFields(QWidget* parent = nullptr);

    platform::MaskedEdit* txtHorario;
    QLineEdit* txtIntervalo;
    platform::MaskedEdit* txtApartir;
    platform::MaskedEdit* txtAte;
    QPushButton* cmdAddHora;
    QPushButton* cmdDelHora;
    QListWidget* lstHorarios;

    QStringList Times() const;
    void SetTimes(const QStringList& times);

    // Takes the times about to be listed and gives back those to list (the carriers'
    // editor drops, with its message, a time that another schedule holds).
    using TimeFilter = std::function<QStringList(const QStringList& times)>;
    void SetTimeFilter(TimeFilter filter) { filter_ = std::move(filter); }
    // How the interval's end is read (IntervalTimes).
    void SetIntervalEnd(IntervalEnd rule) { intervalEnd_ = rule; }

    // Handlers.
    void cmdAddHora_Click();
    void cmdDelHora_Click();
    void txtHorario_GotFocus();
    void txtIntervalo_GotFocus();
    bool txtHorario_LostFocus();
    bool txtApartir_LostFocus();
    bool txtAte_LostFocus();

private:
    void Add(const QStringList& times);
    bool CheckRange(platform::MaskedEdit* box);
    TimeFilter filter_;
    IntervalEnd intervalEnd_ = IntervalEnd::FullEdition;
};

} // namespace schedules
