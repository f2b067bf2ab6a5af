#include "Logviewfrm.h"

#include "MsgBox.h"
#include "NumberedError.h"
#include "WindowMsgBoxes.h"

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
    RichTextBox1->setLineWrapMode(QTextEdit::NoWrap);
    RichTextBox1->setFont(QFont(QStringLiteral("Monospace")));
    cmdImprimir = new QPushButton("&Imprimir", this);
    cmdImprimir->setObjectName("cmdImprimir");
    cmdFechar = new QPushButton("&Fechar", this);
    cmdFechar->setObjectName("cmdFechar");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichTextBox1, 1);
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
    try {
        RichTextBox1->LoadFile(path);
        return true;
    } catch (const platform::NumberedError& e) {
        platform::MsgBox(path + ": " + platform::ErrorText(e), platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return false;
    }
}

void Logviewfrm::PrintTo(QPagedPaintDevice* device) const
{
    const QTextCursor selection = RichTextBox1->textCursor();
    const QString text = selection.hasSelection() ? selection.selection().toPlainText() : RichTextBox1->Text();
    if (!text.contains(QChar(0x0C))) {
        RichTextBox1->SelPrint(device);
        return;
    }
    // A form feed ends a page: each part after one starts on a new page.
    QTextDocument document;
    document.setDefaultFont(RichTextBox1->font());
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
    if (RichTextBox1->textCursor().hasSelection()) dialog.setOption(QAbstractPrintDialog::PrintSelection);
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
