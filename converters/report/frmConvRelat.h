#pragma once
// The report converter's progress window: the converters' progress window
// (cnv::ConverterWindow) with the title "Gerando Relatório EXCEL. Aguarde ..." and the
// build's version. It only shows what the run reports.

#include "ConverterWindow.h"
#include "ReportBuild.h"

namespace cnvrpt {

class frmConvRelat : public cnv::ConverterWindow {
    Q_OBJECT
public:
    explicit frmConvRelat(Build build, QWidget* parent = nullptr);
};

// The version as the window shows it: " 12. 3" (each number with a blank for its sign).
QString VersionCaption(int major, int minor);

} // namespace cnvrpt
