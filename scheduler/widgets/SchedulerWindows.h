#pragma once
// The scheduler's windows over the monitor's model: the monitor window frmMonitora, the
// error window frmErro and the notification-area icon (QSystemTrayIcon with the idle,
// busy and error pictures; with no notification area the monitor window stays shown).

#include "Form.h"
#include "Monitor.h"
#include "PagedLog.h"
#include "SchedulerProgram.h"

#include <QSystemTrayIcon>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QTimer;

// The mouse message the icon's activation stands for (513 left press, 515 left double
// click, 516 right press, 0 anything else).
int TrayMessageOf(QSystemTrayIcon::ActivationReason reason);

class frmMonitora : public platform::Form {
    Q_OBJECT
public:
    explicit frmMonitora(MonitorModel& model);
    ~frmMonitora() override;
    // The model's values into the controls.
    void Refresh();
    // The icon's activation, as the window's mouse-move handler took it.
    void TrayActivated(QSystemTrayIcon::ActivationReason reason);

    QLabel* Label1;
    QLabel* lblHora;
    QLabel* lblProx;
    QLabel* lblCod;
    QLabel* lblCd_Operacao;
    QLabel* lbHorarioAtual;
    QLabel* lbDescAtual;
    QLabel* Sb1Panel2;
    QListView* list;
    QGroupBox* Frame1;
    QRadioButton* optMeuComp;
    QRadioButton* optOutroComp;
    QLineEdit* txtServer;
    QPushButton* cmdServer;
    QPushButton* cmdMinimizar;
    QPushButton* cmdDesativar;
    QPushButton* cmdRefresh;

    void cmdServer_Click();

    // The close request: true lets the window close (the program ends), false keeps it
    // (hidden). Without a handler the window closes.
    std::function<bool()> closeRequest;

protected:
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    MonitorModel& model_;
    LogMirrorModel mirror_;
};

class frmErro : public platform::Form {
    Q_OBJECT
public:
    frmErro(MonitorModel& model, const QString& error, std::function<void()> errorPicture);
    QLabel* lblHora;
    QLabel* lblErro;
    QLabel* lblInstrucao;
    QLabel* lblSaida;
    QPushButton* cmdOk;

protected:
    void Form_Activate() override;

private:
    MonitorModel& model_;
    std::function<void()> errorPicture_;
    QTimer* Timer1;
};

// The windowed program's part: the monitor window, the icon and the hooks for
// SchedulerMain.
class SchedulerWindows {
public:
    explicit SchedulerWindows(MonitorModel& model);
    ~SchedulerWindows();
    SchedulerWindow Window();
    frmMonitora& Monitor() { return monitor_; }
    QSystemTrayIcon& Tray() { return tray_; }

private:
    void TrayAdd(const QString& tip);
    // The buttons Desativar and Refresh and the close request.
    void WireButtons(const SchedulerWindow& window);
    MonitorModel& model_;
    frmMonitora monitor_;
    QSystemTrayIcon tray_;
};
