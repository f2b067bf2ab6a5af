#include "ConverterWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <climits>

namespace cnv {

ConverterWindow::ConverterWindow(const ConverterWindowLook& look, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool) {
    setObjectName(look.objectName);
    setFixedSize(look.size);
    setStyleSheet('#' + look.objectName + " { background: black; border: 3px solid #00c000; }");
    auto* title = new QLabel(look.title, this);
    title->setStyleSheet(look.titleStyle);
    lblVersao = new QLabel(look.version, this);
    lblVersao->setStyleSheet(look.versionStyle);
    lblVersao->setAlignment(Qt::AlignRight | Qt::AlignTop);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMinimum(0);
    lblNomeEmpr = new QLabel(this);
    lblNomeEmpr->setAlignment(Qt::AlignCenter);
    lblNomeEmpr->setStyleSheet(look.statusStyle);
    auto* top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(lblVersao, 0, Qt::AlignTop);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(8, 6, 8, 6);
    box->addLayout(top);
    box->addWidget(ProgressBar1);
    box->addWidget(lblNomeEmpr);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void ConverterWindow::Status(const QString& text) {
    lblNomeEmpr->setText(text);
    Pump();
}

void ConverterWindow::Step(long long done, long long total) {
    if (done != 0 && done != total && stepClock_.isValid() && stepClock_.elapsed() < 100) return;
    stepClock_.start();
    ProgressBar1->setMaximum(static_cast<int>(qMin<qint64>(total, INT_MAX)));
    ProgressBar1->setValue(static_cast<int>(qMin<qint64>(done, INT_MAX)));
    Pump();
}

void ConverterWindow::Pump() {
    if (pumpClock_.isValid() && pumpClock_.elapsed() < 100) return;
    QCoreApplication::processEvents();
    pumpClock_.start();
}

} // namespace cnv
