#include "frmCadExport.h"

#include "frmCadExpAtz.h"

namespace operations {

frmCadExport::frmCadExport(QWidget* parent) : OperationBrowser(operations::OperationKind::Export, parent) {}

void frmCadExport::Form_Load() {
    sSenhaKVL.clear();
    OperationBrowser::Form_Load();
}

void frmCadExport::ShowOperationEditor() {
    frmCadExpAtz editor(sSenhaKVL);
    editor.ShowModal(this);
}

} // namespace operations
