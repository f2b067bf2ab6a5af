#pragma once
// The rich-text box of the help window and the log viewer, on QTextEdit. LoadFile reads a
// file into it: an RTF file (it begins "{\rtf") is turned into HTML by Debian's unrtf, run
// as a child process with an argument vector, and shown through QTextDocument; any other
// file is shown as plain text, as it is (Windows-1252). A file that cannot be read raises
// the control's error (platform::NumberedError 53 "Arquivo não encontrado" when it is
// missing, 75 "Erro de acesso ao caminho/arquivo" when it cannot be read or converted) and
// leaves the box as it was. SelPrint prints the selection (or all of it when nothing is
// selected) to a paged device: a printer or a PDF.

#include <QTextEdit>

class QPagedPaintDevice;

namespace platform {

enum LoadFileType { rtfRTF = 0, rtfText = 1 };

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    void LoadFile(const QString& path, int type = rtfRTF);
    QString Text() const { return toPlainText(); }
    void SetText(const QString& text) { setPlainText(text); }
    void SelPrint(QPagedPaintDevice* device) const;

    // The HTML unrtf makes of an RTF file; raises NumberedError 75 when it cannot.
    static QString RtfToHtml(const QString& path);
};

} // namespace platform
