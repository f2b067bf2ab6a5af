/*
 * Provides two groups of input fields for a schedule: the day rule (weekdays, one date or a day of
 * the month) and the list of times. Entering one kind of day rule asks whether to clear another
 * that is already filled, and asking_ keeps the focus changes caused by the question from starting
 * further checks. A single time and an interval likewise displace each other, and both reach the
 * list through Add. Boxes are checked as they lose focus, and the checks return whether the value
 * may stand.
 */
#include "ScheduleEditorWidgets.h"

#include "ControlEvents.h"
#include "ListHelpers.h"
#include "MsgBox.h"
#include "ScheduleRules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace schedules {

using platform::MsgAnswer;
using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

platform::MaskedEdit* MaskedBox(const QString& mask, QWidget* parent) {
    auto* box = new platform::MaskedEdit(parent);
    // Unfilled positions read as spaces, which is why TimeOfDay trims each part.
    box->SetPromptChar(' ');
    box->SetMask(mask);
    return box;
}

bool Ask(const QString& question) {
    return MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Pergunta")) == platform::vbYes;
}

void InvalidTime(QWidget* box) {
    MsgBox(kInvalidTime, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Erro"));
    KeepFocus(box);
}

// A time box's text read as a time of day: both parts present, hours 0 to 23, minutes 0
// to 59; nothing otherwise.
std::optional<QString> TimeOfDay(const QString& text) {
    // The mask keeps the colon in place, so a half-filled box still has five characters and is
    // judged by its parts.
    if (text.size() != 5 || text.at(2) != QLatin1Char(':')) return std::nullopt;
    bool okH = false, okM = false;
    // " 7:5 " gives 7 and 5 and comes back as "07:05"; "12:  " fails because an empty part is no
    // number, and "24:00" fails the range.
    const int h = text.left(2).trimmed().toInt(&okH);
    const int m = text.mid(3, 2).trimmed().toInt(&okM);
    if (!okH || !okM || h < 0 || h > 23 || m < 0 || m > 59) return std::nullopt;
    return QStringLiteral("%1:%2").arg(h, 2, 10, QChar('0')).arg(m, 2, 10, QChar('0'));
}

} // namespace

// Puts the focus back twice. A lost-focus handler runs while the focus is still moving to another
// widget, which could win over the first call; the second runs once the event loop is reached
// again. The box is the timer's context, so nothing happens if it has been destroyed by then.
void KeepFocus(QWidget* box) {
    box->setFocus();
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
}

// --- DayRuleFields ------------------------------------------------------------------

DayRuleFields::DayRuleFields(QWidget* parent) : QWidget(parent) {
    chkDomingo = new QCheckBox(QStringLiteral("Domingo"));
    chkSegunda = new QCheckBox(QStringLiteral("Segunda"));
    chkTerca = new QCheckBox(QString::fromUtf8("Terça"));
    chkQuarta = new QCheckBox(QStringLiteral("Quarta"));
    chkQuinta = new QCheckBox(QStringLiteral("Quinta"));
    chkSexta = new QCheckBox(QStringLiteral("Sexta"));
    chkSabado = new QCheckBox(QString::fromUtf8("Sábado"));
    // Sunday is index 0 and Saturday index 6; BuscaDias and LoadStored exchange ticks with the day
    // rules by this position.
    weekdays = {chkDomingo, chkSegunda, chkTerca, chkQuarta, chkQuinta, chkSexta, chkSabado};
    txtEspecifica = MaskedBox(QStringLiteral("##/##/####"), this);
    txtEspecifica->SetFormat(QStringLiteral("dd/mm/yyyy"));
    txtDiaMes = MaskedBox(QStringLiteral("##"), this);

    auto* weekly = new QGroupBox(QStringLiteral("Semanal"));
    auto* wl = new QHBoxLayout(weekly);
    for (QCheckBox* b : weekdays) wl->addWidget(b);
    auto* date = new QGroupBox(QString::fromUtf8("Específica"));
    auto* dl = new QHBoxLayout(date);
    dl->addWidget(new QLabel(QStringLiteral("Data :")));
    dl->addWidget(txtEspecifica);
    auto* day = new QGroupBox(QString::fromUtf8("Dia do Mês"));
    auto* yl = new QHBoxLayout(day);
    yl->addWidget(new QLabel(QStringLiteral("Dia :")));
    yl->addWidget(txtDiaMes);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(weekly, 0, 0, 1, 2);
    layout->addWidget(date, 1, 0);
    layout->addWidget(day, 1, 1);

    for (QCheckBox* b : weekdays) platform::OnGotFocus(b, this, [this] { Weekday_GotFocus(); });
    platform::OnGotFocus(txtEspecifica, this, [this] { txtEspecifica_GotFocus(); });
    platform::OnGotFocus(txtDiaMes, this, [this] { txtDiaMes_GotFocus(); });
    // The question box itself takes the focus away, and without this test the field would be
    // checked while the question is open.
    connect(txtDiaMes, &platform::MaskedEdit::LostFocus, this, [this] {
        if (!asking_) txtDiaMes_LostFocus();
    });
    connect(txtEspecifica, &platform::MaskedEdit::LostFocus, this, [this] {
        if (!asking_) txtEspecifica_LostFocus();
    });
}

QString DayRuleFields::BuscaDias() const {
    std::array<bool, 7> ticked{};
    for (int i = 0; i < 7; ++i) ticked[i] = weekdays[i]->isChecked();
    return DayDigits(ticked);
}

void DayRuleFields::LimpaDias() {
    for (QCheckBox* b : weekdays) b->setChecked(false);
}

// Returns true only when ticked days exist and the user keeps them; the focus then goes back to
// the weekdays. False means the way is clear, because there were none or they were just removed.
// The two checks below follow the same contract.
bool DayRuleFields::VerSeTemDiasSemana() {
    if (BuscaDias().isEmpty()) return false;
    asking_ = true;
    const bool yes = Ask(QStringLiteral("Dias da semana ja escolhidos. Deseja Limpa-los?"));
    asking_ = false;
    if (yes) {
        LimpaDias();
        return false;
    }
    chkDomingo->setFocus();
    return true;
}

bool DayRuleFields::VerSeTemDataEspecifica() {
    // Anything other than the blank mask counts, so a half-typed date raises the question too.
    if (txtEspecifica->Text() == kBlankDate) return false;
    asking_ = true;
    const bool yes = Ask(QStringLiteral("Data Especifica ja escolhida. Deseja Limpa-la?"));
    asking_ = false;
    if (yes) {
        txtEspecifica->SetText(kBlankDate);
        return false;
    }
    txtEspecifica->setFocus();
    return true;
}

bool DayRuleFields::VerSeTemDiaDoMes() {
    if (txtDiaMes->Text() == kBlankDay) return false;
    asking_ = true;
    const bool yes = Ask(QString::fromUtf8("Dia do mês ja escolhido. Deseja Limpa-lo?"));
    asking_ = false;
    if (yes) {
        txtDiaMes->SetText(kBlankDay);
        return false;
    }
    txtDiaMes->setFocus();
    return true;
}

void DayRuleFields::Weekday_GotFocus() {
    if (asking_) return;
    // The second question is asked only if the first kind is out of the way. After a "no" the
    // focus has already gone back to the kept field, and asking on would make no sense.
    if (!VerSeTemDataEspecifica()) VerSeTemDiaDoMes();
}

void DayRuleFields::txtEspecifica_GotFocus() {
    if (asking_) return;
    if (!VerSeTemDiasSemana()) VerSeTemDiaDoMes();
}

void DayRuleFields::txtDiaMes_GotFocus() {
    if (asking_) return;
    if (!VerSeTemDiasSemana()) VerSeTemDataEspecifica();
}

// Refuses an invalid day and holds the focus on the box, unlike the date check below. A valid day
// may come back written differently, and the box is rewritten only in that case.
bool DayRuleFields::txtDiaMes_LostFocus() {
    const std::optional<QString> day = DayOfMonthLeft(txtDiaMes->Text());
    if (!day) {
        MsgBox(kInvalidDay, MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Aviso"));
        KeepFocus(txtDiaMes);
        return false;
    }
    if (*day != txtDiaMes->Text()) txtDiaMes->SetText(*day);
    return true;
}

bool DayRuleFields::txtEspecifica_LostFocus() {
    const QString text = txtEspecifica->Text();
    if (text == kBlankDate) return true;
    const std::optional<QDate> date = ParseDate(text);
    if (!date) {
        // The text stays as typed and the focus moves on; the save refuses it.
        MsgBox(kInvalidDate, MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Aviso"));
        return false;
    }
    // Rewrites the date with two-digit day and month, the form the mask expects.
    txtEspecifica->SetText(date->toString(QStringLiteral("dd/MM/yyyy")));
    return true;
}

// Fills only the fields of the given kind and leaves the others untouched, so Clear has to come
// first when the fields may hold an earlier rule. An unknown kind changes nothing.
void DayRuleFields::LoadStored(const QString& kind, const QString& day) {
    if (kind == QLatin1String("M")) {
        // The mask has two places, so day 5 is written as "05".
        txtDiaMes->SetText(QStringLiteral("%1").arg(LeadingNumber(day), 2, 10, QChar('0')));
    } else if (kind == QLatin1String("E")) {
        txtEspecifica->SetText(day);
    } else if (kind == QLatin1String("S")) {
        const std::array<bool, 7> ticked = DaysOf(day);
        for (int i = 0; i < 7; ++i) weekdays[i]->setChecked(ticked[i]);
    }
}

// Empties all three kinds without questions, since those are raised by focus and not by changes of
// text.
void DayRuleFields::Clear() {
    LimpaDias();
    txtEspecifica->SetText(kBlankDate);
    txtDiaMes->SetText(kBlankDay);
}

// --- TimeListFields -------------------------------------------------------------------

TimeListFields::TimeListFields(QWidget* parent) : QWidget(parent) {
    txtHorario = MaskedBox(QStringLiteral("##:##"), this);
    txtHorario->SetFormat(QStringLiteral("hh:mm"));
    txtIntervalo = new QLineEdit(this);
    txtIntervalo->setMaxLength(3);
    txtApartir = MaskedBox(QStringLiteral("##:##"), this);
    txtAte = MaskedBox(QStringLiteral("##:##"), this);
    // The range boxes make sense only with an interval, and stay hidden until txtIntervalo has
    // text.
    txtApartir->hide();
    txtAte->hide();
    cmdAddHora = new QPushButton(QStringLiteral(">"), this);
    cmdDelHora = new QPushButton(QStringLiteral("<"), this);
    lstHorarios = new QListWidget(this);
    // Times are zero-padded, so sorting them as text also puts them in order of the day: "09:30"
    // comes before "10:00".
    platform::SetSorted(lstHorarios, true);

    auto* box = new QGroupBox(QString::fromUtf8("Horários"));
    auto* l = new QGridLayout(box);
    l->addWidget(new QLabel(QString::fromUtf8("Horário :")), 0, 0);
    l->addWidget(txtHorario, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Intervalo :")), 1, 0);
    l->addWidget(txtIntervalo, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Minutos")), 1, 2);
    l->addWidget(new QLabel(QStringLiteral("A Partir de :")), 2, 0);
    l->addWidget(txtApartir, 2, 1);
    l->addWidget(new QLabel(QString::fromUtf8("Até as :")), 3, 0);
    l->addWidget(txtAte, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdAddHora);
    buttons->addWidget(cmdDelHora);
    l->addLayout(buttons, 0, 3, 4, 1);
    l->addWidget(lstHorarios, 0, 4, 4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);

    connect(cmdAddHora, &QPushButton::clicked, this, &TimeListFields::cmdAddHora_Click);
    connect(cmdDelHora, &QPushButton::clicked, this, &TimeListFields::cmdDelHora_Click);
    platform::OnGotFocus(txtHorario, this, [this] { txtHorario_GotFocus(); });
    platform::OnGotFocus(txtIntervalo, this, [this] { txtIntervalo_GotFocus(); });
    connect(txtHorario, &platform::MaskedEdit::LostFocus, this, [this] { txtHorario_LostFocus(); });
    connect(txtApartir, &platform::MaskedEdit::LostFocus, this, [this] { txtApartir_LostFocus(); });
    connect(txtAte, &platform::MaskedEdit::LostFocus, this, [this] { txtAte_LostFocus(); });
    // textChanged also fires for clear() in code, so emptying the interval hides the range boxes
    // by whatever route.
    connect(txtIntervalo, &QLineEdit::textChanged, this, [this](const QString& t) {
        const bool shown = !t.trimmed().isEmpty();
        txtApartir->setVisible(shown);
        txtAte->setVisible(shown);
    });
}

QStringList TimeListFields::Times() const {
    QStringList times;
    for (int i = 0; i < lstHorarios->count(); ++i) times << lstHorarios->item(i)->text();
    return times;
}

// Replaces the list with the given times as they are; the filter applies only to times that go
// through Add.
void TimeListFields::SetTimes(const QStringList& times) {
    lstHorarios->clear();
    for (const QString& t : times) platform::AddItem(lstHorarios, t);
}

void TimeListFields::Add(const QStringList& times) {
    // A filter, when one is set, receives the whole batch and returns the times to list; otherwise
    // all of them are added.
    for (const QString& t : filter_ ? filter_(times) : times) platform::AddItem(lstHorarios, t);
}

// Adds either the single time or the times of an interval; a filled time box takes precedence.
// Rejected input stays in its box for correction, and accepted input is cleared for the next
// entry.
void TimeListFields::cmdAddHora_Click() {
    const bool noTime = txtHorario->IsBlank();
    if (noTime && txtIntervalo->text().isEmpty()) {
        MsgBox(QString::fromUtf8("Não existem informações para serem incluídas!"), MsgButtons::OK,
               MsgIcon::Information, QString::fromUtf8("Informação"));
        return;
    }
    if (!noTime) {
        // Only a complete time of day is listed: the save writes it as the scheduler reads it.
        const QString text = txtHorario->Text();
        if (!IsCompleteTime(text)) {
            InvalidTime(txtHorario);
            return;
        }
        Add({text});
        txtHorario->SetText(kBlankTime);
        return;
    }
    // A readable range end is passed on padded, " 7:5 " as "07:05"; a blank or unreadable one goes
    // in as it stands, for IntervalTimes to judge.
    const std::optional<QStringList> times =
        IntervalTimes(txtIntervalo->text(), TimeOfDay(txtApartir->Text()).value_or(txtApartir->Text()),
                      TimeOfDay(txtAte->Text()).value_or(txtAte->Text()), intervalEnd_);
    if (!times) {
        // A step of zero minutes would never reach the end of the day.
        MsgBox(kInvalidInterval, MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Erro"));
        KeepFocus(txtIntervalo);
        return;
    }
    Add(*times);
    txtIntervalo->clear();
    // Clearing the interval has only hidden these boxes; they would show their old text again with
    // the next interval.
    txtApartir->SetText(kBlankTime);
    txtAte->SetText(kBlankTime);
}

void TimeListFields::cmdDelHora_Click() {
    const int row = lstHorarios->currentRow();
    // A list can have a current row that is not selected, so both are tested before anything is
    // removed.
    if (row < 0 || !lstHorarios->item(row)->isSelected()) {
        MsgBox(QString::fromUtf8("Horario não selecionado!"), MsgButtons::OK, MsgIcon::Information,
               QString::fromUtf8("Informação"));
        return;
    }
    // takeItem hands the item over to the caller, who has to delete it.
    delete lstHorarios->takeItem(row);
    if (lstHorarios->count() == 0) return;
    // Selects the row that moved up, so the button can be pressed repeatedly. After deleting row 2
    // of three, two remain and min(2, 1) selects the new last row.
    lstHorarios->setCurrentRow(std::min(row, lstHorarios->count() - 1));
}

// Together with the handler below it keeps only one source of times filled: entering either box
// empties the other.
void TimeListFields::txtHorario_GotFocus() {
    if (!txtIntervalo->text().isEmpty()) txtIntervalo->clear();
}

void TimeListFields::txtIntervalo_GotFocus() {
    if (!txtHorario->IsBlank()) txtHorario->SetText(kBlankTime);
}

// A blank box passes, since a time is optional here; a valid one is rewritten padded, and an
// invalid one gets the focus back.
bool TimeListFields::txtHorario_LostFocus() {
    const QString text = txtHorario->Text();
    if (text == kBlankTime) return true;
    const std::optional<QString> time = TimeOfDay(text);
    if (!time) {
        InvalidTime(txtHorario);
        return false;
    }
    if (*time != text) txtHorario->SetText(*time);
    return true;
}

// Checks a range end without rewriting it; cmdAddHora_Click pads the value when it uses it.
bool TimeListFields::CheckRange(platform::MaskedEdit* box) {
    if (box->Text() == kBlankTime || TimeOfDay(box->Text())) return true;
    InvalidTime(box);
    return false;
}

bool TimeListFields::txtApartir_LostFocus() { return CheckRange(txtApartir); }
bool TimeListFields::txtAte_LostFocus() { return CheckRange(txtAte); }

} // namespace schedules
