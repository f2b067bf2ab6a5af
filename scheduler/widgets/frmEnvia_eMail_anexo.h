#pragma once
// The scheduler's window that sends one mail with attached files by speaking SMTP itself:
// a MIME message with the text as plain text and as HTML and each file in base64, through
// the server and sender of ZidUdod.cfg. Nothing opens it on its own; code calls
// Envia_eMail_anexo_Exec and reads ErrorMsg() afterwards (empty: sent).

#include "SmtpMailWindow.h"

class frmEnvia_eMail_anexo : public SmtpMailWindow {
    Q_OBJECT
public:
    frmEnvia_eMail_anexo();

    QListWidget* lsAnexos;

    // Sends one mail; returns when the window has hidden. When ZidUdod.cfg is missing
    // nothing is shown and ErrorMsg keeps its value; when an attachment cannot be read
    // ErrorMsg says which and nothing is sent.
    void Envia_eMail_anexo_Exec(const QString& sSubject, const QString& sDestinos, const QString& sMensagem,
                                const QString& sAnexos);
    // lsAnexos from the attachment text, split at ";" ("/" is part of a path).
    void FillAttachments(const QString& text);
    void StartConnection() override;
    // "Testar": connects and waits until the window hides.
    void btnTest_Click();

    EnviaEmailAnexoDialogue& Smtp() { return *smtp_; }

private:
    EnviaEmailAnexoDialogue* smtp_;
};
