#pragma once
// What the scheduler's two mail windows share: their controls (server, sender, subject,
// the recipients, the message, the status line, the hidden "Testar" button) and the wait
// of their entry routines, a local event loop until the window hides. The dialogue with
// the server is the window's SmtpDialogue (SmtpDialogue.h).

#include "Form.h"
#include "SmtpDialogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

class QGridLayout;

class SmtpMailWindow : public platform::Form {
    Q_OBJECT
public:
    QLineEdit* txSmtp;
    QLineEdit* txFrom;
    QLineEdit* txSubject;
    QListWidget* lsDestinos;
    QPlainTextEdit* txMsg;
    QLineEdit* txSituacao;
    QPushButton* btnTest;

    // The outcome of the last mail: empty when it went out.
    QString ErrorMsg() const { return dialogue_->errorMsg; }
    SmtpDialogue& Dialogue() { return *dialogue_; }

    // The items of a list box, in order.
    static QStringList Items(const QListWidget* list);
    // lsDestinos from the recipient text.
    void FillDestinations(const QString& text);
    // Reads the controls into the dialogue and connects.
    virtual void StartConnection();

protected:
    SmtpMailWindow(SmtpDialogue* dialogue, const QString& caption);
    // Runs the local event loop until the dialogue ends or the window goes away.
    void WaitUntilHidden();
    void Form_Unload(int& Cancel) override;

    QGridLayout* grid_;
    SmtpDialogue* dialogue_;
};
