#pragma once
// The connection window: the scheduler's computer, last connection with its operation,
// state, next run and heartbeat, read from the parameters row every 3 seconds; the button
// that asks the scheduler for an immediate connection.

#include "Form.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace mainwin {

class frmConexao : public platform::Form {
    Q_OBJECT
public:
    explicit frmConexao(QWidget* parent = nullptr);

    QLabel* lblComputador = nullptr;
    QLabel* lblUltimaConexao = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblProximo = nullptr;
    QLabel* lblAtual = nullptr;
    QPushButton* cmdConectar = nullptr;
    QPushButton* cmdFechar = nullptr;
    QTimer Timer1;

    void Timer1_Timer();
    void cmdConectar_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};

// Plugs the window into the main window's connection entry.
void PlugConnectionWindow();

} // namespace mainwin
