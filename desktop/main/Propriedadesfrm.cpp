/*
 * Shows the four system options as check boxes and passes clicks on to the logic that reads and
 * stores them. OpenPropertiesWindow tests the user's right first, then runs the window modally;
 * Form_Load fills the boxes from the database and "Gravar" writes all four back together. Errors
 * while loading or saving end in a message box and do not leave the handlers.
 */
#include "Propriedadesfrm.h"

#include "Diagnostics.h"
#include "Entries.h"
#include "Globals.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "PropertiesLogic.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mainwin {

namespace {

void ShowError(const std::exception& e)
{
    platform::MsgBox("Erro: " + platform::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Critical);
}

} // namespace

Propriedadesfrm::Propriedadesfrm(QWidget* parent) : platform::Form(parent)
{
    setObjectName("Propriedadesfrm");
    SetCaption("Propriedades do Sistema");
    // Object names repeat the member names, so a widget can be looked up by name. The form is the
    // parent of each box and deletes it.
    auto box = [this](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(name);
        return c;
    };
    chkAverba = box("chkAverba", "Mervan com Averbação");
    chkVerCxPostal = box("chkVerCxPostal", "Verifica caixa postal sempre ao iniciar");
    chkEnviaLogs = box("chkEnviaLogs", "Enviar Logs para o administrador na próxima conexão");
    chkUserSeg = box("chkUserSeg", "Usuário x Segurado (Ativa permissão de acesso ao segurado por login)");
    cmdGravar = new QPushButton("&Gravar", this);
    cmdGravar->setObjectName("cmdGravar");
    cmdDiagnostico = new QPushButton(QString::fromUtf8("&Diagnóstico"), this);
    cmdDiagnostico->setObjectName("cmdDiagnostico");
    cmdFechar = new QPushButton("&Fechar", this);
    cmdFechar->setObjectName("cmdFechar");
    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* c : {chkAverba, chkVerCxPostal, chkEnviaLogs, chkUserSeg}) layout->addWidget(c);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDiagnostico);
    buttons->addStretch(1);
    buttons->addWidget(cmdGravar);
    buttons->addWidget(cmdFechar);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(460, 220);
    // The lambda drops the bool result, which serves callers that invoke cmdGravar_Click directly.
    // The window stays open after a save.
    connect(cmdGravar, &QPushButton::clicked, this, [this] { cmdGravar_Click(); });
    connect(cmdDiagnostico, &QPushButton::clicked, this, &Propriedadesfrm::cmdDiagnostico_Click);
    connect(cmdFechar, &QPushButton::clicked, this, [this] { Unload(); });
}

void Propriedadesfrm::Form_Load()
{
    try {
        const SystemProperties p = ReadProperties(MainConnection);
        chkAverba->setChecked(p.averba);
        chkVerCxPostal->setChecked(p.verCxPostal);
        chkEnviaLogs->setChecked(p.enviaLogs);
        chkUserSeg->setChecked(p.userSeg);
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

bool Propriedadesfrm::cmdGravar_Click()
{
    try {
        // The initialiser is positional: the boxes must stand in the field order of
        // SystemProperties, or an option would be stored in another one's column.
        SaveProperties(MainConnection, {chkAverba->isChecked(), chkVerCxPostal->isChecked(), chkEnviaLogs->isChecked(),
                                        chkUserSeg->isChecked()});
        return true;
    } catch (const std::exception& e) {
        ShowError(e);
        return false;
    }
}

void Propriedadesfrm::cmdDiagnostico_Click()
{
    const DiagnosticsResult r = QueueDiagnostics(MainConnection);
    platform::MsgBox(r.message, platform::MsgButtons::OK,
                     r.ok ? platform::MsgIcon::Information : platform::MsgIcon::Exclamation);
}

void OpenPropertiesWindow(QWidget* owner)
{
    // The right is tested before the form is built, so a refused user causes no read of the
    // options. The form itself makes no such test, and code that creates it directly bypasses this
    // one.
    if (!MayOpenProperties()) {
        platform::MsgBox(NotAuthorisedMessage());
        return;
    }
    Propriedadesfrm w;
    w.ShowModal(owner);
}

} // namespace mainwin
