#include "frmDuvida.h"

#include "Paths.h"

#include <QFileInfo>
#include <QVBoxLayout>

QString HelpTopic;

frmDuvida::frmDuvida(QWidget* parent) : Form(parent) {
    SetCaption("Ajuda");
    auto* layout = new QVBoxLayout(this);
    RichTextBox1 = new platform::RichTextBox(this);
    RichTextBox1->setReadOnly(true);
    layout->addWidget(RichTextBox1);
    resize(560, 420);
}

void frmDuvida::Form_Load() {
    const QString file = platform::AppPath("nomearquivo.rtf");
    if (HelpTopic == "NomeArquivo" && QFileInfo(file).isFile()) {
        try {
            RichTextBox1->LoadFile(file);
            return;
        } catch (const std::exception&) {
        }
    }
    RichTextBox1->SetText(QString::fromUtf8("Ajuda nãolocalizada."));
}
