#pragma once
// The scheduler's window that sends one plain-text mail by speaking SMTP itself, with the
// server and sender of ZidUdod.cfg and the account of the parameters row (LOGIN when the
// server refuses with 550). Nothing opens it on its own; code calls Envia_eMail_Exec and
// reads ErrorMsg() afterwards (empty: sent).

#include "SmtpMailWindow.h"

class frmEnvia_eMail : public SmtpMailWindow {
    Q_OBJECT
public:
    frmEnvia_eMail();

    // Sends one mail; returns when the window has hidden. When ZidUdod.cfg is missing
    // nothing is shown and ErrorMsg keeps its value. A database error reaches the caller.
    void Envia_eMail_Exec(const QString& sDestinos, const QString& sMensagem, const QString& sSubject);

    EnviaEmailDialogue& Smtp() { return *smtp_; }

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    EnviaEmailDialogue* smtp_;
};
