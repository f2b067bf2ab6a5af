#include "F_Principal.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

F_Principal::F_Principal(QWidget* parent) : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(bridge::Caption());
    setFixedSize(372, 111);
    move(0, 0);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC4, 0xD7, 0xEC));
    setPalette(pal);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);

    lblSegurado = new QLabel(QStringLiteral("Segurado:"), this);
    lblSegurado->setGeometry(16, 16, 337, 16);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setGeometry(16, 35, 337, 20);
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 0);
    ProgressBar->setValue(0);
    lblDe = new QLabel(QStringLiteral("0"), this);
    lblDe->setGeometry(16, 72, 120, 16);
    lblAte = new QLabel(QStringLiteral("0"), this);
    lblAte->setGeometry(233, 72, 120, 16);
    lblAte->setAlignment(Qt::AlignRight | Qt::AlignTop);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setGeometry(144, 78, 75, 25);
    btnFechar->setEnabled(false);
    connect(btnFechar, &QPushButton::clicked, this, &F_Principal::btnFecharClick);
}

void F_Principal::Status(const QString& text) {
    lblSegurado->setText(text);
    QCoreApplication::processEvents();
}

void F_Principal::Step(long long done, long long total) {
    if (done == 0) {
        lblAte->setText(QString::number(total));
        btnFechar->setEnabled(!bridge::EndAsked());
        paced_.start();
    } else if (done < total && paced_.isValid() && paced_.elapsed() < 100) {
        return;  // drawn a few times a second, not per document
    }
    paced_.restart();
    // The bar counts in steps that fit its range whatever the total.
    const int scale = total > 1000000 ? int(total / 1000000 + 1) : 1;
    ProgressBar->setRange(0, int(total / scale));
    ProgressBar->setValue(int(done / scale));
    lblDe->setText(QString::number(done));
    QCoreApplication::processEvents();
}

void F_Principal::btnFecharClick() {
    btnFechar->setEnabled(false);
    bridge::AskEnd();
}

void F_Principal::closeEvent(QCloseEvent* event) {
    // Only the run ends the program; a close from outside asks it to end.
    bridge::AskEnd();
    event->ignore();
}
