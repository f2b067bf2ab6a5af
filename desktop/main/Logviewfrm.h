#pragma once
// The log viewer, "Visualizador de Logs": the file loaded into it, read-only, a print
// button (the text, or its selection, through the print dialog) and a close button. A
// plain file is read as Windows-1252 (CR LF or LF lines; a form feed starts a new page
// when printed) into the line view txtLog, which keeps the file's bytes and draws only the
// lines shown, so a log of hundreds of thousands of lines opens at once in little more
// memory than its size; an RTF file is shown in the
// rich-text box RichTextBox1 through the window layer's RTF conversion. Any file loads,
// binary or huge, without a crash.
//
// A caller loads the file, places the window and shows it modeless:
//
//     auto* viewer = new Logviewfrm;          // frees itself when closed
//     viewer->LoadLog(path);
//     viewer->Move(2500, 1030);               // left, top in twips
//     viewer->ShowForm(this);

#include "Form.h"
#include "LineView.h"
#include "RichTextBox.h"

#include <QPushButton>

class QPagedPaintDevice;

namespace mainwin {

class Logviewfrm : public platform::Form {
    Q_OBJECT
public:
    explicit Logviewfrm(QWidget* parent = nullptr);

    platform::RichTextBox* RichTextBox1 = nullptr;  // an RTF file
    platform::LineView* txtLog = nullptr;           // any other file
    QPushButton* cmdImprimir = nullptr;
    QPushButton* cmdFechar = nullptr;

    // Loads the file into the box; false (the box unchanged) with the error's message
    // shown when it cannot be read.
    bool LoadLog(const QString& path);
    // The text shown (lines ended by LF), and the text selected in the box shown.
    QString Text() const;
    QString SelectedText() const;
    // Whether the file shown is RTF.
    bool ShowsRtf() const { return rtf_; }
    // Prints the text (or the selection) to a paged device, each form feed a new page.
    void PrintTo(QPagedPaintDevice* device) const;

    void cmdImprimir_Click();
    void cmdFechar_Click();

private:
    bool rtf_ = false;
};

// Opens the file in a new viewer above owner, placed at left and top (twips), modeless;
// the viewer frees itself when closed. nullptr when the file could not be loaded.
Logviewfrm* ShowLogView(const QString& path, QWidget* owner, double left = 2500, double top = 1030);

} // namespace mainwin
