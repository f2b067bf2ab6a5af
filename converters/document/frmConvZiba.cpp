#include "frmConvZiba.h"

#include "frmConvZibaLogic.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <climits>

namespace cnvdoc {

frmConvZiba::frmConvZiba(const DocumentLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), layout_(layout) {
    setObjectName(QStringLiteral("frmConvZiba"));
    setFixedSize(432, 97);
    setStyleSheet(QStringLiteral("#frmConvZiba { background: black; border: 3px solid #00c000; }"));
    auto* title = new QLabel(QStringLiteral("Gerando Arquivos. Aguarde ..."), this);
    title->setStyleSheet(QStringLiteral("color: #80ff80; font: bold italic 14pt Arial;"));
    auto* version = new QLabel(QStringLiteral("10.0"), this);
    version->setStyleSheet(QStringLiteral("color: yellow;"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMinimum(0);
    lblNomeEmpr = new QLabel(this);
    lblNomeEmpr->setAlignment(Qt::AlignCenter);
    lblNomeEmpr->setStyleSheet(QStringLiteral("background: #404040; color: #80ff80;"));
    auto* top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(version, 0, Qt::AlignTop);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(8, 6, 8, 6);
    box->addLayout(top);
    box->addWidget(ProgressBar1);
    box->addWidget(lblNomeEmpr);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

frmConvZiba::~frmConvZiba() = default;

void frmConvZiba::GeraZiba(const cnv::ConverterCommandLine& args) { cnvdoc::GeraZiba(args, layout_, *this); }

void frmConvZiba::Status(const QString& text) {
    lblNomeEmpr->setText(text);
    Pump();
}

void frmConvZiba::Step(long long done, long long total) {
    // The first and the last step always show; the others at most every 100 ms.
    if (done != 0 && done != total && stepClock_.isValid() && stepClock_.elapsed() < 100) return;
    stepClock_.start();
    ProgressBar1->setMaximum(static_cast<int>(qMin<qint64>(total, INT_MAX)));
    ProgressBar1->setValue(static_cast<int>(qMin<qint64>(done, INT_MAX)));
    Pump();
}

void frmConvZiba::Pump() {
    if (pumpClock_.isValid() && pumpClock_.elapsed() < 100) return;
    QCoreApplication::processEvents();
    pumpClock_.start();
}

} // namespace cnvdoc
