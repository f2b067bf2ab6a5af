/*
 * Maps a help topic to a file and shows it in a read-only box, or a notice when there is none.
 * Form_Load reads the global HelpTopic, so it must be set before the window is shown.
 */
#include "frmDuvida.h"

#include "Paths.h"
#include "ProgramState.h"

#include <QFileInfo>
#include <QVBoxLayout>

namespace mainwin {

QString HelpNotFoundText() { return QString::fromUtf8("Ajuda nãolocalizada."); }

QString HelpFileOf(const QString& topic)
{
    // One topic has a file; another topic, a missing file or a folder of that name gives an empty
    // path.
    if (topic != QLatin1String("NomeArquivo")) return {};
    const QString path = platform::AppPath(QStringLiteral("nomearquivo.rtf"));
    return QFileInfo(path).isFile() ? path : QString();
}

frmDuvida::frmDuvida(QWidget* parent) : platform::Form(parent)
{
    setObjectName("frmDuvida");
    SetCaption("Ajuda");
    RichTextBox1 = new platform::RichTextBox(this);
    RichTextBox1->setObjectName("RichTextBox1");
    RichTextBox1->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichTextBox1);
    resize(520, 380);
}

void frmDuvida::Form_Load()
{
    const QString file = HelpFileOf(HelpTopic);
    if (!file.isEmpty()) {
        // Success returns at once; a failed load falls through to the notice.
        try {
            RichTextBox1->LoadFile(file);
            return;
        } catch (const std::exception&) {
            // shown as missing help below
        }
    }
    RichTextBox1->SetText(HelpNotFoundText());
}

} // namespace mainwin
