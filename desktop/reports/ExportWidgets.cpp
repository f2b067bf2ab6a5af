#include "ExportWidgets.h"

#include "ControlEvents.h"
#include "ExportLogic.h"
#include "MaskedEdit.h"
#include "Shell.h"

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QApplication>
#include <QLabel>
#include <QWidget>

void RunUnderWaitPanel(QWidget* window, QLabel* panel, const QString& program, const QStringList& arguments) {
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
    QApplication::processEvents();
    RunAndPoll(program, arguments, 1);
}

QLabel* MakeWaitPanel(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName("pnlAguarde");
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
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

platform::MaskedEdit* MakeDateBox(QWidget* parent, const char* name) {
    auto* e = new platform::MaskedEdit(parent);
    e->setObjectName(name);
    e->SetMask("99/99/9999");
    e->SetPromptChar('_');
    platform::OnGotFocus(e, e, [e] { e->selectAll(); });
    return e;
}

QFont FixedPitchFont(const QFont& base) {
    QFont f("Courier New", base.pointSize());
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

void FillPartyLists(const ExportLists& lists, QComboBox* parties, QListWidget* keys, QComboBox* groups,
                    QListWidget* codes, bool tabKey) {
    parties->clear();
    keys->clear();
    for (const InsuredParty& p : lists.parties) {
        parties->addItem(PartyEntry(p));
        keys->addItem(p.mailbox + (tabKey ? "\t" : "") + p.company);
    }
    if (lists.parties.isEmpty()) return;
    groups->clear();
    codes->clear();
    for (const InsuredGroup& g : lists.groups) {
        groups->addItem(g.name);
        codes->addItem(g.code);
    }
}
