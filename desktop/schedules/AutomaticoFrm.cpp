/*
 * Builds the schedule overview window and turns presses on its lists and buttons into calls on the
 * database and on other windows. The hour lists supply a schedule code; the handlers pass it on to
 * the editor through the global CurrentScheduleCode, or directly to the delete and to the send
 * selection. Database errors in these handlers are caught and shown, so they do not escape into
 * Qt's event loop. ShowEditor, ShowSelection and ResetsCleanupOnDelete are read only when a
 * handler runs, so a derived class or a test can change them after construction.
 */
#include "AutomaticoFrm.h"

#include "ControlEvents.h"
#include "Entries.h"
#include "Globals.h"
#include "MontarPacotesFrm.h"
#include "MsgBox.h"
#include "OperationsLogic.h"
#include "ProgramState.h"
#include "ScheduleOverview.h"
#include "ScheduleSave.h"
#include "ScheduleSettingsOpeners.h"
#include "SchedulerComputerCheck.h"
#include "Screen.h"
#include "SendSelection.h"
#include "frmCadProg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using mainwin::CheckRightOnOpen;
using mainwin::CurrentScheduleCode;

namespace schedules {

using namespace schedules;
using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

QPushButton* Button(const QString& text, const QString& tip) {
    auto* b = new QPushButton(text);
    b->setToolTip(tip);
    return b;
}

// The widgets come in without a parent; adding them to the frame's layout gives them to the frame,
// which then destroys them.
QGroupBox* Frame(const QString& caption, std::initializer_list<QWidget*> widgets) {
    auto* frame = new QGroupBox(caption);
    auto* l = new QHBoxLayout(frame);
    for (QWidget* w : widgets) l->addWidget(w);
    return frame;
}

void ShowError(const std::exception& e) {
    MsgBox(operations::SaveErrorMessage(e), MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Erro"));
}

} // namespace

AutomaticoFrm::AutomaticoFrm(QWidget* parent) : platform::Form(parent) {
    setObjectName(QStringLiteral("AutomaticoFrm"));
    SetCaption(QString::fromUtf8("Configuração do Módulo Remoto do Mervan - Programação das Operações"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    tabs = new ScheduleTabs(this);
    cmdIncluir = Button(QString::fromUtf8("Incluir"), QString::fromUtf8("Inclusão"));
    cmdExcluir = Button(QString::fromUtf8("Excluir"), QString::fromUtf8("Exclusão"));
    cmdEmail = Button(QStringLiteral("E-mails"), QString());
    cmdEnvio = Button(QStringLiteral("Envio"), QStringLiteral("Envio"));
    cmdRecebe = Button(QString::fromUtf8("Recepção"), QString::fromUtf8("Recepção"));
    cmdFechar = Button(QStringLiteral("Fechar"), QStringLiteral("Fechar"));
    SSPanel1 = new QLabel(QString::fromUtf8(
        "Para visualizar o processamento remoto utilize a opção Conexão do menu principal"));
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Sunken);

    auto* top = new QHBoxLayout;
    top->addWidget(Frame(QString::fromUtf8("Programação de Operações"), {cmdIncluir, cmdExcluir}));
    QGroupBox* mail = Frame(QStringLiteral("Emails de Contato do Sistema "), {cmdEmail});
    mail->setToolTip(QStringLiteral("Cadastro de e-mails"));
    top->addWidget(mail);
    top->addWidget(Frame(QString::fromUtf8("Operações de Envio/Recepção"), {cmdEnvio, cmdRecebe}));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(SSPanel1, 1);
    bottom->addWidget(cmdFechar);
    // Setting this layout on the form makes the form the parent of the frames, the label and the
    // close button.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);
    layout->addLayout(bottom);
    // Integer division gives 536 by 433 pixels.
    resize(8040 / 15, 6495 / 15);

    // The editor is a local of the lambda, so every opening starts with a fresh window that is
    // gone once the modal call returns.
    ShowEditor = [](QWidget* owner) {
        frmCadProg editor;
        editor.ShowModal(owner);
    };
    ShowSelection = [](MontarPacotesFrm& w) { w.ShowModal(nullptr); };

    // On these three lists a double click opens the editor, and a right press shows the schedule's
    // files; other buttons do nothing on a single press.
    for (HourList* list : {tabs->lstHorario, tabs->lstHoraEsp, tabs->lstHoraDia}) {
        connect(list, &HourList::DoubleClicked, this, [this, list] { OpenSchedule(list); });
        connect(list, &HourList::MousePressed, this, [this](int button) {
            if (button == platform::vbRightButton) ShowSelectedScheduleFiles();
        });
    }
    // Here a single press of any button opens the editor. The form is the receiver, which is what
    // lets AutomaticoFrmTR disconnect this one link by signal and receiver.
    connect(tabs->lstTodosHora, &HourList::MousePressed, this, [this](int) { OpenSchedule(tabs->lstTodosHora); });
    connect(cmdIncluir, &QPushButton::clicked, this, &AutomaticoFrm::cmdIncluir_Click);
    connect(cmdExcluir, &QPushButton::clicked, this, &AutomaticoFrm::cmdExcluir_Click);
    connect(cmdEnvio, &QPushButton::clicked, this, &AutomaticoFrm::cmdEnvio_Click);
    connect(cmdRecebe, &QPushButton::clicked, this, &AutomaticoFrm::cmdRecebe_Click);
    connect(cmdEmail, &QPushButton::clicked, this, &AutomaticoFrm::cmdEmail_Click);
    connect(cmdFechar, &QPushButton::clicked, this, [this] { Unload(); });
}

// Windows opened from here belong to this form's parent when it has one, and to the form itself
// otherwise.
QWidget* AutomaticoFrm::Owner() { return parentWidget() ? parentWidget() : this; }

void AutomaticoFrm::Form_Load() {
    // Without the right the form unloads and returns before the tabs are started.
    if (!CheckRightOnOpen(QChar('A'))) {
        Unload();
        return;
    }
    tabs->Start();
    if (QWidget* owner = parentWidget()) owner->repaint();
}

// The list may be older than the table, as another workstation can delete a schedule meanwhile, so
// the code is looked up again before the editor opens. An empty selection skips the query and ends
// in the same "not found" message.
void AutomaticoFrm::OpenSchedule(HourList* list) {
    const QString code = list->SelectedCode();
    bool exists = false;
    try {
        exists = !code.isEmpty() && ScheduleExists(MainConnection, code);
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    if (!exists) {
        MsgBox(QString::fromUtf8("Programação não encontrada na base de dados."));
        return;
    }
    // Must be set before the editor is shown, since the editor gets no code as an argument.
    CurrentScheduleCode = code;
    ShowEditor(Owner());
}

void AutomaticoFrm::cmdIncluir_Click() {
    // A code left from an earlier opening would make the editor load that schedule; the empty code
    // stands for a new one.
    CurrentScheduleCode.clear();
    ShowEditor(Owner());
    platform::SetScreenMousePointer(platform::vbDefault);
}

void AutomaticoFrm::cmdExcluir_Click() {
    HourList* list = tabs->CurrentList();
    // There may be no current list. That and an empty selection both give an empty code, which
    // skips the question and the deletion but not the clean-up part below.
    const QString code = list ? list->SelectedCode() : QString();
    if (!code.isEmpty() &&
        MsgBox(QString::fromUtf8("Atenção!! Esta operação excluirá a programação inteira! Para todos os horários. Se "
                                 "desejar alterar a programação dê um duplo click no horário desejado.  Deseja "
                                 "realmente excluir a programação ?"),
               MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Pergunta")) == platform::vbYes) {
        try {
            schedules::DeleteSchedule(MainConnection, code);
            // Inside the try as well, so a failure to reload the lists after the deletion is shown
            // in the same way.
            tabs->ShowTodos();
        } catch (const std::exception& e) {
            ShowError(e);
        }
    }
    // Every press ends with the clean-up reset, whatever was deleted.
    if (!ResetsCleanupOnDelete) return;
    // This is a notice with an OK button only, not a question: the reset follows once it is
    // closed, also after a "no" to the deletion or a deletion that failed.
    MsgBox(QString::fromUtf8("A Programação de limpeza automática será apagada"), MsgButtons::OK, MsgIcon::None,
           QStringLiteral("Mervan"));
    try {
        ResetCleanup(MainConnection);
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void AutomaticoFrm::ShowSelectedScheduleFiles() {
    HourList* list = tabs->CurrentList();
    if (list) ShowScheduleFiles(list->SelectedCode());
}

// Shows the recorded files of one schedule in the send selection and then reloads the lists. An
// empty code does nothing, and a database error in the first look-up stops before any window
// opens.
void AutomaticoFrm::ShowScheduleFiles(const QString& code) {
    if (code.isEmpty()) return;
    bool none = false;
    try {
        none = ProgrammeFiles(MainConnection, code).isEmpty();
    } catch (const std::exception& e) {
        ShowError(e);
        return;
    }
    // The notice does not end the method: the selection still opens for a schedule with no files.
    if (none)
        MsgBox(QString::fromUtf8("Programação sem arquivos para enviar."), MsgButtons::OK, MsgIcon::Critical,
               QStringLiteral("Aviso"));
    {
        // The inner block destroys the selection window before the lists are reloaded.
        MontarPacotesFrm w;
        w.OpenForProgramme(code);
        // OpenForProgramme may leave the window unloaded, and then it is neither placed nor shown.
        // After the modal call it is unloaded explicitly.
        if (w.IsLoaded()) {
            w.SetTop(1030);
            w.SetLeft(1950);
            ShowSelection(w);
            w.Unload();
        }
    }
    tabs->ShowTodos();
}

// Sending and receiving share one opener; only the check variant and the flag (true for sending)
// differ.
void AutomaticoFrm::cmdEnvio_Click() { OpenOperationBrowser(CheckVariant::OverviewSend, true, Owner()); }
void AutomaticoFrm::cmdRecebe_Click() { OpenOperationBrowser(CheckVariant::OverviewReceive, false, Owner()); }

// Opened by its entry key, so this class needs no knowledge of the window;
// PlugCarrierScheduleWindows ties the key to frmCadEmail.
void AutomaticoFrm::cmdEmail_Click() { OpenLinkedWindow(mainwin::entrykey::kAlertMail, Owner()); }

} // namespace schedules
