#include "frmProgEnvio.h"

#include "frmProgEnvioAtz.h"

namespace operations {

frmProgEnvio::frmProgEnvio(QWidget* parent) : OperationBrowser(operations::OperationKind::Send, parent) {}

void frmProgEnvio::ShowOperationEditor() {
    frmProgEnvioAtz editor;
    editor.ShowModal(this);
}

} // namespace operations
