#pragma once
// The browser of the send operations (see OperationBrowser.h).

#include "OperationBrowser.h"

class frmProgEnvio : public OperationBrowser {
    Q_OBJECT
public:
    explicit frmProgEnvio(QWidget* parent = nullptr);

protected:
    void ShowOperationEditor() override;
};
