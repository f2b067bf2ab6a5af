/*
 * Sets the progress window's title and look and hands the export to the free GeraZiba, with the
 * window itself receiving the progress.
 */
#include "frmConvZiba.h"

#include "frmConvZibaLogic.h"

namespace cnvdoc {

frmConvZiba::frmConvZiba(const DocumentLayout& layout, QWidget* parent)
    : cnv::ConverterWindow({QStringLiteral("frmConvZiba"), QSize(432, 97), QStringLiteral("Gerando Arquivos. Aguarde ..."),
                            QStringLiteral("color: #80ff80; font: bold italic 14pt Arial;"), QStringLiteral("10.0"),
                            QStringLiteral("color: yellow;"), QStringLiteral("background: #404040; color: #80ff80;")},
                           parent),
      layout_(layout) {}

// Unqualified, the name would find this member instead of the free function.
void frmConvZiba::GeraZiba(const cnv::ConverterCommandLine& args) { cnvdoc::GeraZiba(args, layout_, *this); }

} // namespace cnvdoc
