#pragma once
// The about window: the program's title and version, and the installation as the
// parameters row names it: the client (pa_cliente), the client id (pa_serie), the version
// recorded at log-on (pa_versao) and the mailbox id (pa_cxpostal, unscrambled).

#include "Connection.h"
#include "Form.h"

#include <QLabel>
#include <QPushButton>

namespace mainwin {

struct AboutValues {
    QString client, clientId, version, mailbox;
};
// Reads them; empty values without a row. Raises db::Error.
AboutValues ReadAboutValues(db::Connection& cn);

class frmSobre : public platform::Form {
    Q_OBJECT
public:
    explicit frmSobre(QWidget* parent = nullptr);

    QLabel* lblPrograma = nullptr;
    QLabel* lblCliente = nullptr;
    QLabel* lblSerie = nullptr;
    QLabel* lblVersao = nullptr;
    QLabel* lblCxPostal = nullptr;
    QPushButton* cmdOk = nullptr;

protected:
    void Form_Load() override;
};

} // namespace mainwin
