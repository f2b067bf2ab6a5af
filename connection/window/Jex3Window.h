#pragma once
// The connection program's window "Jex3": a progress bar, the current step and the lines
// of the network log. A close request (the window's own, or SIGTERM through the title
// lock) is refused while the session's worker runs.

#include "Progress.h"

#include <QWidget>
#include <atomic>

class QLabel;
class QListWidget;
class QProgressBar;

class Jex3Window final : public QWidget, public platform::Progress {
    Q_OBJECT
public:
    Jex3Window();

    // Thread-safe: called from the worker.
    void Status(const QString& text) override;
    void Step(long long done, long long total) override;
    void AddLine(const QString& line);

    void SetWorking(bool working) { working_ = working; }
    bool Working() const { return working_; }

signals:
    void LineArrived(const QString& line);
    void StatusArrived(const QString& text);
    void StepArrived(int percent);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* status_;
    QProgressBar* bar_;
    QListWidget* lines_;
    std::atomic<bool> working_{false};
    std::atomic<int> lastPercent_{-1};
};
