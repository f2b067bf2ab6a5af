#include "frmEnvia_eMail.h"

#include "AlertMail.h"
#include "Globals.h"
#include "MailPassword.h"
#include "SchedulerState.h"

frmEnvia_eMail::frmEnvia_eMail() : SmtpMailWindow(new EnviaEmailDialogue, QStringLiteral("..\\Scheduler\\")) {
    smtp_ = static_cast<EnviaEmailDialogue*>(dialogue_);
    resize(480, 420);
    setFixedSize(size());
}

void frmEnvia_eMail::Envia_eMail_Exec(const QString& sDestinos, const QString& sMensagem, const QString& sSubject) {
    QString user, stored;
    ReadParametersMailAccount(&user, &stored);
    MailSubject = sSubject;
    if (!ReadMailConfig()) return;
    smtp_->errorMsg.clear();
    txSmtp->setText(MailSmtpServer);
    txFrom->setText(MailSender);
    txSubject->setText(MailSubject + " - CxPostal:" + MailboxId);
    txMsg->setPlainText(sMensagem);
    QString why;
    const std::optional<QString> password = RecoverMailPassword(stored, &why);
    if (!password) {
        smtp_->errorMsg = why;
        smtp_->Log(why);
        return;
    }
    smtp_->userName = user;
    smtp_->password = *password;
    smtp_->transport = MailTransport();
    FillDestinations(sDestinos);
    ShowForm();
    StartConnection();
    WaitUntilHidden();
}

void frmEnvia_eMail::Form_QueryUnload(int& Cancel, int UnloadMode) {
    Q_UNUSED(Cancel);
    if (UnloadMode != platform::vbFormCode) smtp_->errorMsg = QStringLiteral("Cancelado pelo usuario");
}
