#pragma once
// The browser of the receive operations (see OperationBrowser.h).

#include "OperationBrowser.h"

class frmProgRecebe : public OperationBrowser {
    Q_OBJECT
public:
    explicit frmProgRecebe(QWidget* parent = nullptr);

protected:
    void ShowOperationEditor() override;
};
