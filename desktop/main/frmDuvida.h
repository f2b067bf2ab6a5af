#pragma once
// The help window of every area: "Ajuda", one rich-text box, shown modally. For the topic
// "NomeArquivo" (HelpTopic, ProgramState.h) it shows nomearquivo.rtf of the program folder,
// the name found without regard to letter case; when that file is missing or cannot be shown, or
// for another topic, it shows "Ajuda nãolocalizada.".
//
//     HelpTopic = "NomeArquivo";
//     frmDuvida help;
//     help.ShowModal(this);

#include "Form.h"
#include "ProgramState.h"  // HelpTopic
#include "RichTextBox.h"

namespace mainwin {

class frmDuvida : public platform::Form {
    Q_OBJECT
public:
    explicit frmDuvida(QWidget* parent = nullptr);

    platform::RichTextBox* RichTextBox1 = nullptr;

protected:
    void Form_Load() override;
};

// The text shown when there is no help for the topic.
QString HelpNotFoundText();
// The help file of a topic, found in the program folder; empty when there is none.
QString HelpFileOf(const QString& topic);

} // namespace mainwin
