/*
 * Shows the about window, whose labels are made empty in the constructor and filled in Form_Load
 * from MainConnection through ReadAboutValues. A failed read leaves the installation labels empty
 * and reports the error in a box, and OK unloads the window.
 */
#include "frmSobre.h"

#include "ConnectionSettings.h"
#include "Globals.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "frmPrincipal.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mainwin {

// Only the first row is read. Without a row it returns before ReadMailboxId, so all four values
// stay empty. The braces fill AboutValues by position, so pa_serie goes into clientId.
AboutValues ReadAboutValues(db::Connection& cn)
{
    auto rs = cn.Execute("select pa_cliente, pa_serie, pa_versao from parametros");
    if (rs.Eof()) return {};
    return {rs[0].ToString().trimmed(), rs[1].ToString().trimmed(), rs[2].ToString().trimmed(), ReadMailboxId(cn)};
}

frmSobre::frmSobre(QWidget* parent) : platform::Form(parent)
{
    setObjectName("frmSobre");
    SetCaption("Sobre o " + ProgramTitle());
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        // Lets the user mark and copy the values with the mouse.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    lblPrograma = label("lblPrograma");
    lblCliente = label("lblCliente");
    lblSerie = label("lblSerie");
    lblVersao = label("lblVersao");
    lblCxPostal = label("lblCxPostal");
    cmdOk = new QPushButton("&OK", this);
    cmdOk->setObjectName("cmdOk");
    auto* form = new QFormLayout;
    form->addRow("Cliente :", lblCliente);
    form->addRow(QString::fromUtf8("Série :"), lblSerie);
    form->addRow(QString::fromUtf8("Versão :"), lblVersao);
    form->addRow("Caixa postal :", lblCxPostal);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPrograma);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(360, 180);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmSobre::Form_Load()
{
    const QString version = QCoreApplication::applicationVersion();
    // The title stands alone when the application has no version set; otherwise " versão " and the
    // number follow it.
    lblPrograma->setText("<b>" + ProgramTitle() + "</b>" + (version.isEmpty() ? QString() : QString::fromUtf8(" versão ") + version));
    try {
        // All values are read before the first label is set, so an error in any of the queries
        // cannot leave the window half filled.
        const AboutValues v = ReadAboutValues(MainConnection);
        lblCliente->setText(v.client);
        lblSerie->setText(v.clientId);
        lblVersao->setText(v.version);
        lblCxPostal->setText(v.mailbox);
    } catch (const std::exception& e) {
        platform::MsgBox("Erro: " + platform::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Critical);
    }
}

} // namespace mainwin
