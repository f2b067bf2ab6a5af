#pragma once
// The document converter's window: the converters' progress window (cnv::ConverterWindow)
// with the document builds' title. It only shows what the run (GeraZiba,
// frmConvZibaLogic.h) tells it.

#include "CommandLine.h"
#include "ConverterWindow.h"
#include "InterchangeFile.h"

namespace cnvdoc {

class frmConvZiba : public cnv::ConverterWindow {
    Q_OBJECT
public:
    explicit frmConvZiba(const DocumentLayout& layout, QWidget* parent = nullptr);

    // Runs the export of the command line with this window showing its progress.
    void GeraZiba(const cnv::ConverterCommandLine& args);

private:
    const DocumentLayout& layout_;
};

} // namespace cnvdoc
