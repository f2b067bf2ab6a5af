#pragma once
// The report converter's progress window: the borderless black window of the converters
// with the title "Gerando Relatório EXCEL. Aguarde ...", the version, the progress bar
// ProgressBar1 and the status line lblNomeEmpr. It only shows what the run reports.

#include "Progress.h"
#include "ReportBuild.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace cnvrpt {

class frmConvRelat : public QWidget, public platform::Progress {
    Q_OBJECT
public:
    explicit frmConvRelat(Build build, QWidget* parent = nullptr);

    void Status(const QString& text) override;
    void Step(long long done, long long total) override;

    QLabel* lblVersao = nullptr;
    QLabel* lblNomeEmpr = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

private:
    QElapsedTimer paced_;
};

// The version as the window shows it: " 12. 3" (each number with a blank for its sign).
QString VersionCaption(int major, int minor);

} // namespace cnvrpt
