/*
 * Shows the scheduler's status and keeps it fresh while the window is open. Form_Load fills the
 * labels and starts the timer, each tick reads the row again through MainConnection, and
 * Form_Unload stops the ticks. The connect button works apart from this cycle: it hands
 * RequestConnection a callback that asks the user.
 */
#include "frmConexao.h"

#include "Entries.h"
#include "Globals.h"
#include "MsgBox.h"
#include "SchedulerLink.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mainwin {

frmConexao::frmConexao(QWidget* parent) : platform::Form(parent)
{
    setObjectName("frmConexao");
    SetCaption(QString::fromUtf8("Conexão"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Makes one framed value label; the minimum width keeps the column steady while the labels are
    // still empty.
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setMinimumWidth(260);
        l->setFrameShape(QFrame::StyledPanel);
        return l;
    };
    lblComputador = label("lblComputador");
    lblUltimaConexao = label("lblUltimaConexao");
    lblStatus = label("lblStatus");
    lblProximo = label("lblProximo");
    lblAtual = label("lblAtual");
    form->addRow("Computador do Servidor :", lblComputador);
    form->addRow(QString::fromUtf8("Última conexão :"), lblUltimaConexao);
    form->addRow("Status :", lblStatus);
    form->addRow(QString::fromUtf8("Próxima conexão :"), lblProximo);
    form->addRow("Atualizado em :", lblAtual);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    cmdConectar = new QPushButton("&Conectar", this);
    cmdConectar->setObjectName("cmdConectar");
    cmdFechar = new QPushButton("&Fechar", this);
    cmdFechar->setObjectName("cmdFechar");
    buttons->addWidget(cmdConectar);
    buttons->addStretch(1);
    buttons->addWidget(cmdFechar);
    layout->addLayout(buttons);
    connect(cmdConectar, &QPushButton::clicked, this, &frmConexao::cmdConectar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, [this] { Unload(); });
    // Only the interval is set here; the ticks begin in Form_Load.
    Timer1.setInterval(3000);
    connect(&Timer1, &QTimer::timeout, this, &frmConexao::Timer1_Timer);
}

void frmConexao::Form_Load()
{
    // Called once by hand, because the timer's first timeout comes only after 3000 ms and the
    // labels would stay empty until then.
    Timer1_Timer();
    Timer1.start();
}

void frmConexao::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    Timer1.stop();
}

void frmConexao::Timer1_Timer()
{
    SchedulerStatusRow s;
    // A failed read leaves the last values on screen. A message box here could come back every 3
    // seconds.
    try {
        s = ShowSchedulerStatus(MainConnection);
    } catch (const std::exception&) {
        return;  // shown again at the next tick
    }
    // Without a status row the labels keep what they show.
    if (!s.present) return;
    lblComputador->setText(s.computer);
    lblUltimaConexao->setText(s.lastConnection);
    lblStatus->setText(s.state);
    lblProximo->setText(s.nextRun);
    lblAtual->setText(s.heartbeat);
}

void frmConexao::cmdConectar_Click()
{
    // RequestConnection puts its question through this callback; only Yes answers true.
    const RequestResult r = RequestConnection(MainConnection, [](const QString& question) {
        return platform::MsgBox(question, platform::MsgButtons::YesNo, platform::MsgIcon::Question) == platform::vbYes;
    });
    // An empty message means there is nothing to tell the user.
    if (!r.message.isEmpty()) platform::MsgBox(r.message);
}

void PlugConnectionWindow()
{
    // The window lives on the stack for one modal showing, so each opening starts with new labels
    // and its own timer.
    PlugEntry(entrykey::kConnection, [](QWidget* owner) {
        frmConexao w;
        w.ShowModal(owner);
    });
}

} // namespace mainwin
