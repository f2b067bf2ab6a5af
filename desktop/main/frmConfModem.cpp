/*
 * Edits settings kept in two places: the proxy values, handled by ReadProxyValues and
 * WriteProxyValues, and the connection kind, kept with the mailbox id behind MainConnection.
 * Form_Load fills the boxes from both, and cmdGravar_Click writes the proxy first and the kind
 * second. The stored password never enters its box; a placeholder tells that one is kept. Leaving
 * through cmdRetornar_Click saves none of the boxes.
 */
#include "frmConfModem.h"

#include "ConnectionSettings.h"
#include "Globals.h"
#include "JexClient.h"
#include "MsgBox.h"
#include "NumberedError.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mainwin {

frmConfModem::frmConfModem(QWidget* parent) : platform::Form(parent)
{
    setObjectName("frmConfModem");
    SetCaption(QString::fromUtf8("Configuração da Conexão"));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    txtCxPostal = edit("txtCxPostal");
    txtCxPostal->setReadOnly(true);
    optHttp = new QRadioButton("HTTP", this);
    optHttp->setObjectName("optHttp");
    optHttp->setChecked(true);
    txtProxyServidor = edit("txtProxyServidor");
    txtProxyPorta = edit("txtProxyPorta");
    // Five characters are enough for the highest port, 65535.
    txtProxyPorta->setMaxLength(5);
    txtProxyUsuario = edit("txtProxyUsuario");
    txtProxySenha = edit("txtProxySenha");
    txtProxySenha->setEchoMode(QLineEdit::Password);
    cmdGravar = new QPushButton("&Gravar", this);
    cmdGravar->setObjectName("cmdGravar");
    cmdRetornar = new QPushButton("&Retornar", this);
    cmdRetornar->setObjectName("cmdRetornar");

    auto* top = new QFormLayout;
    top->addRow("Caixa postal :", txtCxPostal);
    top->addRow(QString::fromUtf8("Conexão :"), optHttp);
    auto* proxy = new QGroupBox("Proxy", this);
    auto* proxyForm = new QFormLayout(proxy);
    proxyForm->addRow("Servidor :", txtProxyServidor);
    proxyForm->addRow("Porta :", txtProxyPorta);
    proxyForm->addRow(QString::fromUtf8("Usuário :"), txtProxyUsuario);
    proxyForm->addRow("Senha :", txtProxySenha);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdGravar);
    buttons->addWidget(cmdRetornar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(proxy);
    layout->addLayout(buttons);
    resize(380, 300);
    connect(cmdGravar, &QPushButton::clicked, this, [this] { cmdGravar_Click(); });
    connect(cmdRetornar, &QPushButton::clicked, this, &frmConfModem::cmdRetornar_Click);
}

void frmConfModem::Form_Load()
{
    // A failure here is shown and the load goes on, so the proxy boxes below are filled even
    // without the database. If the mailbox read fails, the kind is not read either and optHttp
    // keeps the tick from the constructor.
    try {
        txtCxPostal->setText(ReadMailboxId(MainConnection));
        optHttp->setChecked(ReadConnectionKind(MainConnection) == QLatin1String("H"));
    } catch (const std::exception& e) {
        platform::MsgBox("Erro: " + platform::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Critical);
    }
    const ProxyValues proxy = ReadProxyValues();
    txtProxyServidor->setText(proxy.server);
    txtProxyPorta->setText(proxy.port);
    txtProxyUsuario->setText(proxy.user);
    txtProxySenha->clear();
    // Tells that a password is stored without showing it or its length.
    txtProxySenha->setPlaceholderText(proxy.password.isEmpty() ? QString() : QString::fromUtf8("(mantida)"));
}

bool frmConfModem::cmdGravar_Click()
{
    // Server and port lose surrounding spaces; user and password are taken as typed, since a space
    // may belong to them.
    ProxyValues values{txtProxyServidor->text().trimmed(), txtProxyPorta->text().trimmed(), txtProxyUsuario->text(),
                       txtProxySenha->text()};
    // The values are written as a whole, so an empty box would erase the password. With a user
    // given, the stored one is fetched and written back; with user and password both empty, it
    // stays empty and none is kept.
    if (values.password.isEmpty() && !values.user.isEmpty()) values.password = ReadProxyValues().password;
    QString message;
    // A refusal returns before the database is touched, and the boxes keep what was typed for
    // correction.
    if (!WriteProxyValues(values, &message)) {
        platform::MsgBox(message, platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return false;
    }
    try {
        // Reached only once the proxy values are written.
        SaveConnectionKind(MainConnection);
    } catch (const std::exception& e) {
        platform::MsgBox("Erro: " + platform::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return false;
    }
    txtProxySenha->clear();
    // Judged by the password just written, not by the box, which is empty by now.
    txtProxySenha->setPlaceholderText(values.password.isEmpty() ? QString() : QString::fromUtf8("(mantida)"));
    return true;
}

void frmConfModem::cmdRetornar_Click()
{
    // Takes the global MailboxId, not the text of txtCxPostal, which stays empty when its read
    // failed.
    WriteJexClientConfig(MailboxId);
    Unload();
}

} // namespace mainwin
