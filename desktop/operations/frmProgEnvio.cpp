#include "frmProgEnvio.h"

#include "frmProgEnvioAtz.h"

frmProgEnvio::frmProgEnvio(QWidget* parent) : OperationBrowser(operations::OperationKind::Send, parent) {}

void frmProgEnvio::ShowOperationEditor() {
    frmProgEnvioAtz editor;
    editor.ShowModal(this);
}
