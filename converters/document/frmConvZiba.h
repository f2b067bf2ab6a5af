#pragma once
// The document converter's window: the small borderless progress window of every
// converter, with a title, the progress bar ProgressBar1 and the status line lblNomeEmpr.
// It only shows what the run (GeraZiba, frmConvZibaLogic.h) tells it, and lets itself
// repaint while the run goes on.

#include "CommandLine.h"
#include "InterchangeFile.h"
#include "Progress.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace cnvdoc {

class frmConvZiba : public QWidget, public platform::Progress {
    Q_OBJECT
public:
    explicit frmConvZiba(const DocumentLayout& layout, QWidget* parent = nullptr);
    ~frmConvZiba() override;

    // Runs the export of the command line with this window showing its progress.
    void GeraZiba(const cnv::ConverterCommandLine& args);

    void Status(const QString& text) override;
    // The bar follows at most ten times a second.
    void Step(long long done, long long total) override;

    QLabel* lblNomeEmpr = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

private:
    // Lets the window repaint, at most every 100 ms.
    void Pump();

    const DocumentLayout& layout_;
    QElapsedTimer pumpClock_;
    QElapsedTimer stepClock_;
};

} // namespace cnvdoc
