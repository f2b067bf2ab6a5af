#include "SmtpMailWindow.h"

#include <QEventLoop>
#include <QFont>
#include <QGridLayout>

SmtpMailWindow::SmtpMailWindow(SmtpDialogue* dialogue, const QString& caption) : dialogue_(dialogue) {
    dialogue_->setParent(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetCaption(caption);
    const QFont courier(QStringLiteral("Courier New"));
    txSmtp = new QLineEdit(this);
    txFrom = new QLineEdit(this);
    txSubject = new QLineEdit(this);
    lsDestinos = new QListWidget(this);
    lsDestinos->setFont(courier);
    txMsg = new QPlainTextEdit(this);
    txMsg->setFont(courier);
    txMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txSituacao = new QLineEdit(this);
    btnTest = new QPushButton(QStringLiteral("Testar"), this);
    btnTest->setVisible(false);
    grid_ = new QGridLayout(this);
    int row = 0;
    const auto add = [this, &row](const QString& label, QWidget* control) {
        grid_->addWidget(new QLabel(label, this), row, 0, Qt::AlignTop);
        grid_->addWidget(control, row++, 1);
    };
    add(QStringLiteral("Servidor SMTP:"), txSmtp);
    add(QStringLiteral("Remetente:"), txFrom);
    add(QStringLiteral("Assunto:"), txSubject);
    add(QStringLiteral("Destinos:"), lsDestinos);
    add(QStringLiteral("Mensagem:"), txMsg);
    add(QString::fromUtf8("Situação:"), txSituacao);
    connect(btnTest, &QPushButton::clicked, this, [this] { StartConnection(); });
    connect(dialogue_, &SmtpDialogue::Status, txSituacao, &QLineEdit::setText);
    connect(dialogue_, &SmtpDialogue::Ended, this, &Form::HideForm);
}

QStringList SmtpMailWindow::Items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

void SmtpMailWindow::FillDestinations(const QString& text) {
    lsDestinos->clear();
    lsDestinos->addItems(smtptext::FillDestinations(text));
}

void SmtpMailWindow::StartConnection() {
    SmtpMailInput& in = dialogue_->input;
    in.smtp = txSmtp->text();
    in.from = txFrom->text();
    in.subject = txSubject->text();
    in.message = txMsg->toPlainText();
    in.destinations = Items(lsDestinos);
    dialogue_->StartConnection();
}

void SmtpMailWindow::WaitUntilHidden() {
    QEventLoop loop;
    connect(dialogue_, &SmtpDialogue::Ended, &loop, &QEventLoop::quit);
    connect(this, &Form::Unloaded, &loop, &QEventLoop::quit);
    if (isVisible() && dialogue_->Running()) loop.exec();
}

void SmtpMailWindow::Form_Unload(int& Cancel) {
    Q_UNUSED(Cancel);
    dialogue_->Cancel();
}
