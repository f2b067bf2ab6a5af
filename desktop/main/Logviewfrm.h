#pragma once
// The log viewer, "Visualizador de Logs": a read-only rich-text box RichTextBox1 showing
// the file loaded into it, a print button (the text, or its selection, through the print
// dialog) and a close button. Plain files are read as Windows-1252 (CR LF or LF lines; a
// form feed starts a new page when printed); an RTF file is shown through the window
// layer's RTF conversion. Any file loads, binary or huge, without a crash.
//
// A caller loads the file, places the window and shows it modeless:
//
//     auto* viewer = new Logviewfrm;          // frees itself when closed
//     viewer->LoadLog(path);
//     viewer->Move(2500, 1030);               // left, top in twips
//     viewer->ShowForm(this);

#include "Form.h"
#include "RichTextBox.h"

#include <QPushButton>

class QPagedPaintDevice;

class Logviewfrm : public platform::Form {
    Q_OBJECT
public:
    explicit Logviewfrm(QWidget* parent = nullptr);

    platform::RichTextBox* RichTextBox1 = nullptr;
    QPushButton* cmdImprimir = nullptr;
    QPushButton* cmdFechar = nullptr;

    // Loads the file into the box; false (the box unchanged) with the error's message
    // shown when it cannot be read.
    bool LoadLog(const QString& path);
    // Prints the text (or the selection) to a paged device, each form feed a new page.
    void PrintTo(QPagedPaintDevice* device) const;

    void cmdImprimir_Click();
    void cmdFechar_Click();
};

// Opens the file in a new viewer above owner, placed at left and top (twips), modeless;
// the viewer frees itself when closed. nullptr when the file could not be loaded.
Logviewfrm* ShowLogView(const QString& path, QWidget* owner, double left = 2500, double top = 1030);
