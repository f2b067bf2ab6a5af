#include "frmConvRelat.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace cnvrpt {

QString VersionCaption(int major, int minor) {
    const auto part = [](int n) { return (n < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(std::abs(n)); };
    return part(major) + '.' + part(minor);
}

frmConvRelat::frmConvRelat(Build build, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool) {
    setObjectName(QStringLiteral("frmConvRelat"));
    // 7635 by 1455 twips at 15 twips a pixel.
    setFixedSize(509, 97);
    setStyleSheet(QStringLiteral("#frmConvRelat { background: black; border: 3px solid #00c000; }"));
    auto* title = new QLabel(QStringLiteral("Gerando Relatório EXCEL. Aguarde ..."), this);
    title->setStyleSheet(QStringLiteral("color: yellow; font: bold italic 14pt Arial;"));
    const BuildInfo& info = InfoOf(build);
    lblVersao = new QLabel(VersionCaption(info.versionMajor, info.versionMinor), this);
    lblVersao->setStyleSheet(QStringLiteral("color: yellow; font: bold 12pt;"));
    lblVersao->setAlignment(Qt::AlignRight | Qt::AlignTop);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    lblNomeEmpr = new QLabel(this);
    lblNomeEmpr->setAlignment(Qt::AlignCenter);
    lblNomeEmpr->setStyleSheet(QStringLiteral("background: #ffffc0; color: black;"));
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
    paced_.start();
}

void frmConvRelat::Status(const QString& text) {
    lblNomeEmpr->setText(text);
    QCoreApplication::processEvents();
    paced_.restart();
}

void frmConvRelat::Step(long long done, long long total) {
    // Drawn at most ten times a second (and at the last step): a row costs far less.
    if (done != total && paced_.elapsed() < 100) return;
    ProgressBar1->setMaximum(int(std::min<long long>(total, INT_MAX)));
    ProgressBar1->setValue(int(std::min<long long>(done, INT_MAX)));
    QCoreApplication::processEvents();
    paced_.restart();
}

} // namespace cnvrpt
