#include "frmProgRecebe.h"

#include "frmProgRecebeAtz.h"

frmProgRecebe::frmProgRecebe(QWidget* parent) : OperationBrowser(operations::OperationKind::Receive, parent) {}

void frmProgRecebe::ShowOperationEditor() {
    frmProgRecebeAtz editor;
    editor.ShowModal(this);
}
