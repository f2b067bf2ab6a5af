#pragma once
// The document converter's window and run. The window is the small borderless progress
// window of every converter: a title, the progress bar ProgressBar1 and the status line
// lblNomeEmpr. GeraZiba is the whole run: it claims and selects the endorsements, writes
// one interchange file per pass, marks the documents exported, deletes the converter's
// old temporary files and logs its progress in the daily export log.

#include "CommandLine.h"
#include "InterchangeFile.h"

#include <QElapsedTimer>
#include <QSet>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace cnvdoc {

class EndorsementSelection;

class frmConvZiba : public QWidget {
    Q_OBJECT
public:
    explicit frmConvZiba(const DocumentLayout& layout, QWidget* parent = nullptr);
    ~frmConvZiba() override;

    // Runs the export of the command line. Returns normally when the run is over;
    // a failed run has written err_exp.txt and ends through cnv::ExportEnded.
    void GeraZiba(const cnv::ConverterCommandLine& args);

    QLabel* lblNomeEmpr = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

private:
    void Show(const QString& status);
    // Lets the window repaint; `always` at the points of the run, else at most every
    // 100 ms while rows are written.
    void Pump(bool always = true);
    // One pass; false when the run is over after it.
    bool Pass(EndorsementSelection& selection, const cnv::ConverterCommandLine& args, bool& reselected);
    // True for a document this run wrote already (its mark failed): it is not written again.
    bool VerSeDocJaExiste(const DocumentKey& document) const;
    void Cleanup(EndorsementSelection* selection);

    const DocumentLayout& layout_;
    InterchangeFile file_;
    QString pendingDat_;  // the pass's finished file until its documents are marked
    QElapsedTimer pumpClock_;
    // Documents written in this run whose mark failed: they are selected again and are
    // not written a second time.
    QSet<QString> unmarked_;
    bool automaticKind1_ = false;
};

} // namespace cnvdoc
