#pragma once
// Fixtures shared by the test executables of every folder.

#include "MsgBox.h"
#include "Regional.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace testsupport {

// Records every message box shown while it lives and answers from a script; a box with
// no scripted answer takes its default button. Restores the previous handler at the end.
class ScriptedMsgBoxes {
public:
    ScriptedMsgBoxes();
    ~ScriptedMsgBoxes();
    ScriptedMsgBoxes(const ScriptedMsgBoxes&) = delete;
    ScriptedMsgBoxes& operator=(const ScriptedMsgBoxes&) = delete;

    void Answer(platform::MsgAnswer answer) { answers_.push_back(answer); }
    const QList<platform::MsgBoxRequest>& Shown() const { return shown_; }
    QStringList Texts() const;
    void Clear() { shown_.clear(); }

private:
    QList<platform::MsgBoxRequest> shown_;
    std::deque<platform::MsgAnswer> answers_;
    platform::MsgBoxHandler previous_;
};

// The text of a PDF file as "pdftotext -layout" reads it (empty when it cannot be read).
QString PdfText(const QString& pdf);

// The words of a PDF file with their boxes in points, page by page (the first page is 1),
// as "pdftotext -bbox" reads them; each page's size in pages.
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};
struct PdfWords {
    QList<QSizeF> pages;
    QList<PdfWord> words;
    QStringList Texts() const;
};
PdfWords ReadPdfWords(const QString& pdf);

// What a reader would find crowded on the drawn pages: two words of one page whose boxes
// overlap, two words of one line closer than a blank keeps them, a word that reaches past
// its page's edge, and a word holding an amount
// ("1.234,56") that is not one whole amount in the Brazilian form (digits that ran into it,
// as "4891.710,00", or an amount cut). Each fault names its page and words; none when the
// file cannot be read (the caller checks that it has words).
QStringList PdfLayoutFaults(const PdfWords& words);

// A temporary program folder: MERVAN_HOME points at it while the object lives.
class TempAppFolder {
public:
    TempAppFolder();
    ~TempAppFolder();
    QString Path() const { return dir_.path(); }
    QString File(const QString& name) const { return dir_.path() + '/' + name; }
    void Write(const QString& name, const QByteArray& bytes) const;
    QByteArray Read(const QString& name) const;

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

// A stand-in program for tests of what starts another program: an executable script at
// path that writes the argument vector it received into "<path>.args", each argument
// followed by a NUL byte, and ends. StandInArguments reads that file back (nothing when
// the stand-in never ran).
void WriteArgumentRecorder(const QString& path);
std::optional<QStringList> StandInArguments(const QString& path);

// Crash tests (platform/CrashPoint.h): the environment entry that makes a program started
// by a test die at a crash point, and whether a finished child process died there — killed,
// not ended normally, with the point's line on its error output (read here, so the caller
// must not have read it). A point removed or renamed fails the check.
QString CrashAt(const QString& point);
::testing::AssertionResult DiedAt(QProcess& process, const QString& point);

// Fixes the suite's clock (platform::Now()) at a moment while it lives.
class ClockScope {
public:
    explicit ClockScope(const QDateTime& now);
    ~ClockScope();
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

private:
    std::function<QDateTime()> previous_;
};

// A new Ed25519 private key in PEM form, for a publisher of signed files.
QByteArray NewEd25519KeyPem();
// The "<file>.sig" content that signs `bytes` as `name` at `version` with the key (a
// downgrade when downgradeOf names the version it may replace).
QByteArray SignedManifestOf(const QByteArray& pem, const QString& name, const QByteArray& bytes,
                            const QString& version = QStringLiteral("1"), const QString& downgradeOf = {});
// TRUSTEDKEYS for the key.
QString TrustedKeyOf(const QByteArray& pem);

// Sets the regional settings while it lives (pt_BR ones by default).
class RegionalScope {
public:
    explicit RegionalScope(const platform::RegionalSettings& s = {"dd/MM/yyyy", ',', '.'});
    ~RegionalScope();
};

} // namespace testsupport
