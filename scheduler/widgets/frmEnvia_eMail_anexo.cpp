#include "frmEnvia_eMail_anexo.h"

#include "AlertMail.h"
#include "SchedulerState.h"

#include <QGridLayout>

frmEnvia_eMail_anexo::frmEnvia_eMail_anexo()
    : SmtpMailWindow(new EnviaEmailAnexoDialogue, QStringLiteral("Enviando Email")) {
    smtp_ = static_cast<EnviaEmailAnexoDialogue*>(dialogue_);
    lsAnexos = new QListWidget(this);
    lsAnexos->setFont(QFont(QStringLiteral("Courier New")));
    const int row = grid_->rowCount();
    grid_->addWidget(new QLabel(QStringLiteral("Anexos:"), this), row, 0, Qt::AlignTop);
    grid_->addWidget(lsAnexos, row, 1);
    btnTest->disconnect(this);
    connect(btnTest, &QPushButton::clicked, this, &frmEnvia_eMail_anexo::btnTest_Click);
    resize(480, 500);
    setFixedSize(size());
    CenterOnScreen();
}

void frmEnvia_eMail_anexo::FillAttachments(const QString& text) {
    lsAnexos->clear();
    lsAnexos->addItems(smtptext::FillAttachments(text));
}

void frmEnvia_eMail_anexo::StartConnection() {
    smtp_->input.attachments = Items(lsAnexos);
    SmtpMailWindow::StartConnection();
}

void frmEnvia_eMail_anexo::Envia_eMail_anexo_Exec(const QString& sSubject, const QString& sDestinos,
                                                  const QString& sMensagem, const QString& sAnexos) {
    MailSubject = sSubject;
    if (!ReadMailConfig()) return;
    smtp_->errorMsg.clear();
    txSmtp->setText(MailSmtpServer);
    txFrom->setText(MailSender);
    txSubject->setText(MailSubject);
    txMsg->setPlainText(sMensagem);
    FillDestinations(sDestinos);
    FillAttachments(sAnexos);
    // Every file is read before the server hears of the mail.
    if (const std::optional<QString> bad = EnviaEmailAnexoDialogue::UnreadableAttachment(Items(lsAnexos))) {
        smtp_->errorMsg = "Erro ao ler o anexo: " + *bad;
        smtp_->Log(smtp_->errorMsg);
        return;
    }
    smtp_->transport = MailTransport();
    ShowForm();
    StartConnection();
    WaitUntilHidden();
}

void frmEnvia_eMail_anexo::btnTest_Click() {
    StartConnection();
    WaitUntilHidden();
}
