/*
 * Shows the progress of a session whose worker calls in from another thread. Status, Step and
 * AddLine touch no widget: they only emit signals, and the queued connections made in the
 * constructor run the widget updates later in the window's own thread. closeEvent decides by the
 * flag that SetWorking sets.
 */
#include "Jex3Window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

Jex3Window::Jex3Window() {
    setWindowTitle(QStringLiteral("Jex3"));
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(QStringLiteral("Programa de Conexão da Averbação Eletrônica"), this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    lines_ = new QListWidget(this);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    layout->addWidget(lines_);
    resize(560, 320);
    connect(this, &Jex3Window::LineArrived, this, [this](const QString& line) {
        lines_->addItem(line);
        // The 1001st line pushes out the oldest. takeItem gives up the list's ownership, so the
        // item must be deleted here.
        if (lines_->count() > 1000) delete lines_->takeItem(0);
        lines_->scrollToBottom();
    }, Qt::QueuedConnection);
    connect(this, &Jex3Window::StatusArrived, status_, &QLabel::setText, Qt::QueuedConnection);
    connect(this, &Jex3Window::StepArrived, bar_, &QProgressBar::setValue, Qt::QueuedConnection);
}

void Jex3Window::Status(const QString& text) { emit StatusArrived(text); }

void Jex3Window::Step(long long done, long long total) {
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
    // Steps 10 and 14 of 1000 both give 1 percent and emit once; the initial -1 lets a first 0
    // through.
    if (lastPercent_.exchange(percent) != percent) emit StepArrived(percent);
}

void Jex3Window::AddLine(const QString& line) { emit LineArrived(line); }

void Jex3Window::closeEvent(QCloseEvent* event) {
    if (working_) {
        lines_->addItem(QStringLiteral("Fechamento recusado: a conexão está em andamento."));
        event->ignore();
        return;
    }
    event->accept();
}
