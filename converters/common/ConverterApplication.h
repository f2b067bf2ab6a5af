#pragma once
// The application object of every converter program. The converters are started by the
// scheduler (possibly as a service, with no display) and by the main program: without a
// display the windows go to Qt's offscreen platform, so a run never needs one, and the
// message boxes never wait for a person unless the run is interactive (see
// SetConverterInteractive).

#include <QApplication>

namespace cnv {

class ConverterApplication : public QApplication {
public:
    ConverterApplication(int& argc, char** argv);
    // The command-line arguments after the program name, as the process received them.
    const QStringList& ArgumentsAfterProgram() const { return arguments_; }
    // The same arguments as bytes, joined by one blank (the argument text undecoded).
    const QByteArray& ArgumentBytes() const { return bytes_; }

private:
    QStringList arguments_;
    QByteArray bytes_;
};

// Interactive runs (silent flag "0", the main program's) show their message boxes when a
// display is present; every other run is unattended: the boxes go to the error output
// and take their default answer.
void SetConverterInteractive(bool interactive);

} // namespace cnv
