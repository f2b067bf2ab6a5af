#pragma once
// The browser of the send operations (see OperationBrowser.h).

#include "OperationBrowser.h"

namespace operations {

class frmProgEnvio : public OperationBrowser {
    Q_OBJECT
public:
    explicit frmProgEnvio(QWidget* parent = nullptr);

protected:
    void ShowOperationEditor() override;
};

} // namespace operations
