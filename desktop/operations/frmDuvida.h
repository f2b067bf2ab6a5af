#pragma once
// The help window "Ajuda": one rich-text box showing the help file of the topic HelpTopic
// names ("NomeArquivo": nomearquivo.rtf of the program folder), or "Ajuda nãolocalizada."
// when the file is missing or the topic is another.

#include "Form.h"
#include "RichTextBox.h"

// The topic the help window shows; set by its caller before showing it.
extern QString HelpTopic;

class frmDuvida : public platform::Form {
    Q_OBJECT
public:
    explicit frmDuvida(QWidget* parent = nullptr);
    platform::RichTextBox* RichTextBox1 = nullptr;

protected:
    void Form_Load() override;
};
