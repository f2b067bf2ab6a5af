#pragma once
// The browser of the export operations (see OperationBrowser.h).

#include "OperationBrowser.h"

namespace operations {

class frmCadExport : public OperationBrowser {
    Q_OBJECT
public:
    explicit frmCadExport(QWidget* parent = nullptr);
    // "TRUE" once the service access code was accepted in an editor opened from here;
    // emptied at load.
    QString sSenhaKVL;

protected:
    void Form_Load() override;
    bool Unlocked() const override { return sSenhaKVL == "TRUE"; }
    void ShowOperationEditor() override;
};

} // namespace operations
