#include "Logviewfrm.h"

#include "MsgBox.h"
#include "NumberedError.h"
#include "WindowMsgBoxes.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPagedPaintDevice>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace mainwin {

Logviewfrm::Logviewfrm(QWidget* parent) : platform::Form(parent)
{
    setObjectName("Logviewfrm");
    SetCaption("Visualizador de Logs");
    RichTextBox1 = new platform::RichTextBox(this);
    RichTextBox1->setObjectName("RichTextBox1");
    RichTextBox1->setReadOnly(true);
    RichTextBox1->hide();
    txtLog = new platform::LineView(this);
    txtLog->setObjectName("txtLog");
    cmdImprimir = new QPushButton("&Imprimir", this);
    cmdImprimir->setObjectName("cmdImprimir");
    cmdFechar = new QPushButton("&Fechar", this);
    cmdFechar->setObjectName("cmdFechar");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichTextBox1, 1);
    layout->addWidget(txtLog, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdImprimir);
    buttons->addWidget(cmdFechar);
    layout->addLayout(buttons);
    resize(720, 480);
    connect(cmdImprimir, &QPushButton::clicked, this, &Logviewfrm::cmdImprimir_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &Logviewfrm::cmdFechar_Click);
}

bool Logviewfrm::LoadLog(const QString& path)
{
    QByteArray bytes;
    bool rtf = false;
    {
        QFile f(path);
        if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
            const QString cause = QFileInfo::exists(path) ? QString::fromUtf8("Erro de acesso ao caminho/arquivo")
                                                          : QString::fromUtf8("Arquivo não encontrado");
            platform::MsgBox(path + ": " + cause, platform::MsgButtons::OK, platform::MsgIcon::Critical);
            return false;
        }
        rtf = f.peek(64).trimmed().startsWith("{\\rtf");
        if (!rtf) bytes = f.readAll();
    }
    if (rtf) {
        try {
            RichTextBox1->LoadFile(path);
        } catch (const platform::NumberedError& e) {
            platform::MsgBox(path + ": " + platform::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Critical);
            return false;
        }
        txtLog->Clear();
    } else {
        txtLog->SetBytes(std::move(bytes));
        RichTextBox1->clear();
    }
    rtf_ = rtf;
    RichTextBox1->setVisible(rtf);
    txtLog->setVisible(!rtf);
    return true;
}

QString Logviewfrm::Text() const { return rtf_ ? RichTextBox1->Text() : txtLog->Text(); }

QString Logviewfrm::SelectedText() const
{
    if (!rtf_) return txtLog->SelectedText();
    const QTextCursor c = RichTextBox1->textCursor();
    return c.hasSelection() ? c.selection().toPlainText() : QString();
}

void Logviewfrm::PrintTo(QPagedPaintDevice* device) const
{
    if (rtf_) {
        RichTextBox1->SelPrint(device);
        return;
    }
    txtLog->Print(device, txtLog->HasSelection());
}

void Logviewfrm::cmdImprimir_Click()
{
    if (!platform::HasDisplay()) return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (!SelectedText().isEmpty()) dialog.setOption(QAbstractPrintDialog::PrintSelection);
    if (dialog.exec() == QDialog::Accepted) PrintTo(&printer);
}

void Logviewfrm::cmdFechar_Click() { Unload(); }

Logviewfrm* ShowLogView(const QString& path, QWidget* owner, double left, double top)
{
    auto* viewer = new Logviewfrm;
    if (!viewer->LoadLog(path)) {
        delete viewer;
        return nullptr;
    }
    QObject::connect(viewer, &platform::Form::Unloaded, viewer, &QObject::deleteLater);
    viewer->Move(left, top);
    viewer->ShowForm(owner);
    return viewer;
}

} // namespace mainwin
