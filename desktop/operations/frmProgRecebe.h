#pragma once
// The browser of the receive operations (see OperationBrowser.h).

#include "OperationBrowser.h"

namespace operations {

class frmProgRecebe : public OperationBrowser {
    Q_OBJECT
public:
    explicit frmProgRecebe(QWidget* parent = nullptr);

protected:
    void ShowOperationEditor() override;
};

} // namespace operations
