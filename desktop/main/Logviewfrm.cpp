#include "Logviewfrm.h"

#include "Cp1252.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "WindowMsgBoxes.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPagedPaintDevice>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

Logviewfrm::Logviewfrm(QWidget* parent) : platform::Form(parent)
{
    setObjectName("Logviewfrm");
    SetCaption("Visualizador de Logs");
    RichTextBox1 = new platform::RichTextBox(this);
    RichTextBox1->setObjectName("RichTextBox1");
    RichTextBox1->setReadOnly(true);
    RichTextBox1->hide();
    txtLog = new QPlainTextEdit(this);
    txtLog->setObjectName("txtLog");
    txtLog->setReadOnly(true);
    txtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    txtLog->setFont(fixed);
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
    QString text;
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
        if (!rtf) text = platform::FromCp1252(f.readAll());
    }
    if (rtf) {
        try {
            RichTextBox1->LoadFile(path);
        } catch (const platform::NumberedError& e) {
            platform::MsgBox(path + ": " + platform::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Critical);
            return false;
        }
        txtLog->clear();
    } else {
        // The box keeps LF lines; a CR before a LF is dropped, as the rich-text box does.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        txtLog->setPlainText(text);
        RichTextBox1->clear();
    }
    rtf_ = rtf;
    RichTextBox1->setVisible(rtf);
    txtLog->setVisible(!rtf);
    return true;
}

QString Logviewfrm::Text() const { return rtf_ ? RichTextBox1->Text() : txtLog->toPlainText(); }

QString Logviewfrm::SelectedText() const
{
    const QTextCursor c = rtf_ ? RichTextBox1->textCursor() : txtLog->textCursor();
    return c.hasSelection() ? c.selection().toPlainText() : QString();
}

void Logviewfrm::PrintTo(QPagedPaintDevice* device) const
{
    if (rtf_) {
        RichTextBox1->SelPrint(device);
        return;
    }
    const QString selected = SelectedText();
    const QString text = selected.isEmpty() ? txtLog->toPlainText() : selected;
    // A form feed ends a page: each part after one starts on a new page.
    QTextDocument document;
    document.setDefaultFont(txtLog->font());
    QTextCursor cursor(&document);
    const QStringList pages = text.split(QChar(0x0C));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(format);
        }
        QString page = pages[i];
        if (i > 0 && page.startsWith('\n')) page.remove(0, 1);
        cursor.insertText(page);
    }
    document.print(device);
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
