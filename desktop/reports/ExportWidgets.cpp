/*
 * Builds the controls that the export windows have in common and keeps the party options and their
 * two lists in step. MakePartyOptions creates the controls, FillPartyLists loads them, and the
 * Choose methods then check an option and show or enable the list it needs. The lists must be
 * filled before OfferOwnPartiesOnly or a Choose method runs, since these look at the entry counts.
 * RunUnderWaitPanel and ShowRefusal serve the run and its refusal.
 */
#include "ExportWidgets.h"

#include "ControlEvents.h"
#include "ExportLogic.h"
#include "MaskedEdit.h"
#include "MsgBox.h"
#include "Shell.h"

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace reports {

void RunUnderWaitPanel(QWidget* window, QLabel* panel, const QString& program, const QStringList& arguments) {
    // Declared before anything is changed, so its destructor undoes the cursor, the disabled
    // window and the panel on a normal return and on an exception alike.
    struct Restore {
        QWidget* window;
        QLabel* panel;
        ~Restore() {
            panel->hide();
            window->setEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    } restore{window, panel};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window->setEnabled(false);
    panel->show();
    panel->raise();
    // Lets the panel and the disabled window be painted before the run begins.
    QApplication::processEvents();
    RunAndPoll(program, arguments, 1);
}

QLabel* MakeWaitPanel(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName("pnlAguarde");
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    // Without a filled background the controls under the panel would show through it.
    l->setAutoFillBackground(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->hide();
    return l;
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& caption) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

PartyOptions MakePartyOptions(QWidget* parent) {
    PartyOptions o;
    o.all = MakeOption(parent, "optTodos", "Todos");
    o.one = MakeOption(parent, "optSelecionar", "Segurados");
    o.group = MakeOption(parent, "optGrupo", "Grupo");
    o.parties = new QComboBox(parent);
    o.parties->setObjectName("cbCli");
    o.groups = new QComboBox(parent);
    o.groups->setObjectName("cbxGrupo");
    for (QComboBox* list : {o.parties, o.groups}) {
        list->setFont(FixedPitchFont(parent->font()));
        list->hide();
    }
    return o;
}

platform::MaskedEdit* MakeDateBox(QWidget* parent, const char* name) {
    auto* e = new platform::MaskedEdit(parent);
    e->setObjectName(name);
    e->SetMask("99/99/9999");
    e->SetPromptChar('_');
    platform::OnGotFocus(e, e, [e] { e->selectAll(); });
    return e;
}

QFont FixedPitchFont(const QFont& base) {
    // The style hint makes Qt choose another typewriter font where Courier New is not installed,
    // so padded entries still line up in columns.
    QFont f("Courier New", base.pointSize());
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

// Entries and keys are added in the same order as lists, so a position selected in a combo box
// also finds its hidden key and its element in ExportLists.
void FillPartyLists(const ExportLists& lists, QComboBox* parties, QListWidget* keys, QComboBox* groups,
                    QListWidget* codes, bool tabKey) {
    parties->clear();
    keys->clear();
    for (const InsuredParty& p : lists.parties) {
        parties->addItem(PartyEntry(p));
        keys->addItem(p.mailbox + (tabKey ? "\t" : "") + p.company);
    }
    // Without parties the group lists keep whatever they held before.
    if (lists.parties.isEmpty()) return;
    groups->clear();
    codes->clear();
    for (const InsuredGroup& g : lists.groups) {
        groups->addItem(g.name);
        codes->addItem(g.code);
    }
}

PartyChoice PartyOptions::Choice() const {
    // With no option checked the answer is All.
    return group->isChecked() ? PartyChoice::Group : one->isChecked() ? PartyChoice::One : PartyChoice::All;
}

void PartyOptions::ChooseAll() {
    all->setChecked(true);
    if (!allHidesLists) return;
    parties->hide();
    groups->hide();
}

void PartyOptions::ChooseOne() {
    one->setChecked(true);
    parties->show();
    parties->setEnabled(true);
    groups->hide();
    groups->setEnabled(false);
    // An earlier selection is kept, so going to another option and back does not lose the party.
    if (parties->currentIndex() >= 0) return;
    if (parties->count() == 0) {
        platform::MsgBox(QString::fromUtf8("Índice fora do intervalo"));
        return;
    }
    parties->setCurrentIndex(0);
}

void PartyOptions::ChooseGroup() {
    group->setChecked(true);
    groups->show();
    groups->setEnabled(true);
    // The party list is disabled even when there are no groups; ChooseOne enables it again.
    parties->setEnabled(false);
    if (groups->count() > 0) {
        parties->hide();
        return;
    }
    platform::MsgBox(QString::fromUtf8(kNoGroupMessage));
    ChooseAll();
}

void PartyOptions::OfferOwnPartiesOnly(bool restricted) {
    if (!restricted || parties->count() == 0) return;
    all->hide();
    ChooseOne();
}

void ShowRefusal(const QString& text, ExportFocus focus, platform::MaskedEdit* start, platform::MaskedEdit* end) {
    platform::MsgBox(text);
    platform::MaskedEdit* box = focus == ExportFocus::Start ? start : focus == ExportFocus::End ? end : nullptr;
    if (!box) return;
    box->setFocus();
    // Selecting here also covers a box that already has the focus, since setFocus then raises no
    // focus event.
    box->selectAll();
}

} // namespace reports
