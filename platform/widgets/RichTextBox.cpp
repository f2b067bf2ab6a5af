/*
 * Loads files into the box and prints from it. Loading checks and reads the file, then either
 * converts it through the external unrtf program or decodes it as Windows-1252 text. The box is
 * written only in the last step, so an error thrown earlier leaves the old text in place.
 */
#include "RichTextBox.h"

#include "Cp1252.h"
#include "NumberedError.h"

#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace platform {

namespace {
const long kFileNotFound = 53;
const long kPathFileAccess = 75;
const char* const kAccessText = "Erro de acesso ao caminho/arquivo";
} // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {}

QString RichTextBox::RtfToHtml(const QString& path) {
    QProcess unrtf;
    unrtf.start("unrtf", {"--html", path});  // an absolute path: never read as an option
    // Both waits block the calling thread: up to 10 seconds for the start, then up to 30 for the
    // end.
    if (!unrtf.waitForStarted(10000) || !unrtf.waitForFinished(30000) || unrtf.exitStatus() != QProcess::NormalExit
        || unrtf.exitCode() != 0) {
        unrtf.kill();
        throw NumberedError(kPathFileAccess, kAccessText);
    }
    return QString::fromUtf8(unrtf.readAllStandardOutput());
}

void RichTextBox::LoadFile(const QString& path, int type) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) throw NumberedError(kFileNotFound, "Arquivo não encontrado");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw NumberedError(kPathFileAccess, kAccessText);
    const QByteArray bytes = f.readAll();
    f.close();
    // The content decides along with the type: a plain log loaded as rtfRTF falls through to the
    // text branch, and blanks before the RTF mark are tolerated.
    if (type == rtfRTF && bytes.trimmed().startsWith("{\\rtf")) {
        setHtml(RtfToHtml(info.absoluteFilePath()));
        return;
    }
    setPlainText(FromCp1252(bytes));
}

void RichTextBox::SelPrint(QPagedPaintDevice* device) const {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        document()->print(device);
        return;
    }
    QTextDocument selection;
    // The fragment keeps its formatting in the temporary document.
    QTextCursor(&selection).insertFragment(cursor.selection());
    selection.print(device);
}

} // namespace platform
