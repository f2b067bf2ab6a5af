#pragma once
// The bridge's progress window: the insured party being exported, a progress bar, the
// count done and the total, and "Fechar", which asks the run to end before its next
// document. It cannot be closed from its frame.

#include "BridgeRun.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class F_Principal : public QWidget, public platform::Progress {
    Q_OBJECT
public:
    explicit F_Principal(QWidget* parent = nullptr);

    void Status(const QString& text) override;
    void Step(long long done, long long total) override;

    QLabel* lblSegurado;
    QProgressBar* ProgressBar;
    QLabel* lblDe;
    QLabel* lblAte;
    QPushButton* btnFechar;

    void btnFecharClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QElapsedTimer paced_;
};
