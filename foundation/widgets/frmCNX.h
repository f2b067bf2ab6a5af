#pragma once
// The waiting window of the main program and the scheduler (their waiting fetch,
// WaitingFetch.h): "Conexão", no control box and no minimise or maximise button, centred
// on the screen; "Inicio : " and the time it was
// loaded, "Aguardando resposta ...."; a 40-second timer, off until WebFetchData starts it,
// whose tick unloads the window. WebFetchData's callers unload it when it returns.

#include "Form.h"

#include <QLabel>
#include <QTimer>

class frmCNX : public platform::Form {
    Q_OBJECT
public:
    explicit frmCNX(QWidget* parent = nullptr);

    // Shows the window, starts its timer, lets it paint once and fetches the URL through
    // the download library: the body behind one blank, or an empty text when nothing came.
    QString WebFetchData(const QString& url);

    QLabel* Label1;
    QLabel* Label2;
    QTimer* Timer1;

protected:
    void Form_Load() override;

private:
    void Timer1_Timer();
};

// Makes the waiting fetch go through the window (one per fetch, unloaded and freed when the
// fetch returns) when there is a display; without one it fetches through the library
// alone. The start-up of a windowed program (the scheduler, MervanWin) calls it once.
void UseWaitingWindow();
