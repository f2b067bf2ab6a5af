/*
 * Shows a small waiting window around a web fetch. The installed function creates one window per
 * fetch, which shows itself, starts its timer and then calls the download library; a guard object
 * closes it afterwards.
 */
#include "frmCNX.h"

#include "Clock.h"
#include "WaitingFetch.h"
#include "WindowMsgBoxes.h"

#include <QCoreApplication>
#include <QVBoxLayout>

frmCNX::frmCNX(QWidget* parent) : platform::Form(parent) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetCaption(QString::fromUtf8("Conexão"));
    Label2 = new QLabel(QStringLiteral("Inicio : "), this);
    Label1 = new QLabel(QStringLiteral("Aguardando resposta ...."), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(Label1);
    Timer1 = new QTimer(this);
    Timer1->setInterval(40000);
    connect(Timer1, &QTimer::timeout, this, &frmCNX::Timer1_Timer);
    resize(260, 80);
}

void frmCNX::Form_Load() {
    Label2->setText("Inicio : " + platform::Now().toString(QStringLiteral("dd/MM/yy hh:mm:ss")));
    CenterOnScreen();
}

void frmCNX::Timer1_Timer() {
    // A QTimer repeats by default, so it is stopped to make this a single tick.
    Timer1->stop();
    Unload();
}

QString frmCNX::WebFetchData(const QString& url) {
    ShowForm();
    Timer1->start();
    // Lets the window paint before the fetch begins.
    QCoreApplication::processEvents();
    return LibraryFetch(url);
}

void UseWaitingWindow() {
    SetWaitingFetch([](const QString& url) {
        if (!platform::HasDisplay()) return LibraryFetch(url);
        frmCNX window;
        // The destructor runs on a normal return and on an exception alike. Being declared after
        // the window, the guard is destroyed first, while the window still exists.
        struct Unloads {
            frmCNX& w;
            ~Unloads() {
                w.Timer1->stop();
                w.Unload();
            }
        } unloads{window};
        return window.WebFetchData(url);
    });
}
