#pragma once
// The small borderless progress window of every converter: a title, the version, the
// progress bar ProgressBar1 and the status line lblNomeEmpr, black with a green border,
// centred on the screen. It only shows what the run tells it (platform::Progress) and lets
// itself repaint while the run goes on, at most ten times a second.

#include "Progress.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace cnv {

struct ConverterWindowLook {
    QString objectName;
    QSize size;
    QString title;
    QString titleStyle;
    QString version;
    QString versionStyle;
    QString statusStyle;
};

class ConverterWindow : public QWidget, public platform::Progress {
    Q_OBJECT
public:
    explicit ConverterWindow(const ConverterWindowLook& look, QWidget* parent = nullptr);

    void Status(const QString& text) override;
    // The first and the last step always show; the others at most every 100 ms.
    void Step(long long done, long long total) override;

    QLabel* lblVersao = nullptr;
    QLabel* lblNomeEmpr = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

private:
    // Lets the window repaint, at most every 100 ms.
    void Pump();

    QElapsedTimer pumpClock_;
    QElapsedTimer stepClock_;
};

} // namespace cnv
