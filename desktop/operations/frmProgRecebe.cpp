#include "frmProgRecebe.h"

#include "frmProgRecebeAtz.h"

namespace operations {

frmProgRecebe::frmProgRecebe(QWidget* parent) : OperationBrowser(operations::OperationKind::Receive, parent) {}

void frmProgRecebe::ShowOperationEditor() {
    frmProgRecebeAtz editor;
    editor.ShowModal(this);
}

} // namespace operations
