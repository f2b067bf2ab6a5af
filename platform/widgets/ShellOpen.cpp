/*
 * Passes each open request to one replaceable process-wide handler and keeps the error text of the
 * latest request. The default handler checks the display and the file, then hands the file to the
 * desktop or starts it as a detached program. The recorder swaps itself in as the handler and puts
 * the earlier one back when it ends.
 */
#include "ShellOpen.h"

#include "Paths.h"
#include "WindowMsgBoxes.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

ShellOpenHandler& Handler() {
    // Built on first use, so the default is in place whenever the first request comes.
    static ShellOpenHandler handler = DesktopShellOpen;
    return handler;
}

QString& LastError() {
    static QString error;
    return error;
}

} // namespace

QStringList SplitShellParameters(const QString& parameters) { return QProcess::splitCommand(parameters); }

bool DesktopShellOpen(const ShellOpenRequest& r, QString* error) {
    if (!HasDisplay()) {
        *error = QStringLiteral("Sem tela: nada foi aberto.");
        return false;
    }
    const QString operation = r.operation.isEmpty() ? QStringLiteral("open") : r.operation.toLower();
    if (r.file.trimmed().isEmpty()) {
        *error = QStringLiteral("Nenhum arquivo indicado.");
        return false;
    }
    // A relative name is resolved by AppPath, not against the process's current directory.
    const QString file = QFileInfo(r.file).isRelative() ? AppPath(r.file) : r.file;
    if (!QFileInfo::exists(file)) {
        *error = file + QString::fromUtf8(" não encontrado.");
        return false;
    }
    if (operation == QLatin1String("open") && r.parameters.isEmpty() && r.folder.isEmpty()) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(file))) return true;
        *error = QString::fromUtf8("Nenhum programa abre ") + file + '.';
        return false;
    }
    const QString folder = r.folder.isEmpty() ? AppFolder() : r.folder;
    QProcess process;
    process.setProgram(file);
    process.setArguments(SplitShellParameters(r.parameters));
    process.setWorkingDirectory(folder);
    // Detached, the started program is not tied to the life of this local QProcess; true means
    // that it started, not that it succeeded.
    if (process.startDetached()) return true;
    *error = file + ": " + process.errorString();
    return false;
}

bool ShellOpen(const QString& file, int showStyle, const QString& parameters, const QString& folder,
               const QString& operation, QWidget* owner) {
    QString error;
    const bool ok = Handler()({file, showStyle, parameters, folder, operation, owner}, &error);
    // A success clears the earlier error, and a handler that fails without giving a cause still
    // leaves a text to show.
    LastError() = ok ? QString() : (error.isEmpty() ? QStringLiteral("Falha ao abrir ") + file : error);
    return ok;
}

QString LastShellOpenError() { return LastError(); }

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler) {
    ShellOpenHandler previous = Handler();
    Handler() = handler ? std::move(handler) : ShellOpenHandler(DesktopShellOpen);
    return previous;
}

ShellOpenRecorder::ShellOpenRecorder() {
    // The handler holds this recorder's address, so the recorder must stay in place while
    // installed; hence it cannot be copied.
    previous_ = SetShellOpenHandler([this](const ShellOpenRequest& r, QString* error) {
        requests_.append(r);
        if (!accept) *error = QStringLiteral("recusado");
        return accept;
    });
}

// Nested recorders must end in reverse order of creation, or an ended one could be put back as the
// handler.
ShellOpenRecorder::~ShellOpenRecorder() { SetShellOpenHandler(previous_); }

} // namespace platform
