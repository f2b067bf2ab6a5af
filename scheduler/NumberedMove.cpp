/*
 * Moves a file to a free name, numbering the extension when the target is taken, and halts the
 * program when the system refuses access. NumberedMove picks the name and renames; on a refusal it
 * logs and calls InboxEmergencyStop, which saves the received file into DADOS, issues an
 * administrator bulletin, runs the replaceable steps and ends the program. The stop learns which
 * files are concerned from the three globals, so they must be set before a move that may be
 * refused.
 */
#include "NumberedMove.h"

#include "AdminBulletin.h"
#include "AppError.h"
#include "ErrorFiles.h"
#include "MsgBox.h"
#include "Database.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SafeFiles.h"
#include "SendPreparation.h"
#include "Services.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

// A name inside INBOX, without its folder. Left empty, it makes the emergency stop raise AppError
// 53 before anything is copied.
QString CurrentReceivedFile;
QString CurrentMoveFile;
QString CurrentMoveNewName;

namespace {

EmergencyStopSteps DefaultSteps() {
    return {[] { QueueAdminBulletins(); }, [] { Services().RunConnectionProgram(); }};
}

EmergencyStopSteps& Steps() {
    // Built at first use, so it does not depend on the initialisation order of other files.
    static EmergencyStopSteps steps = DefaultSteps();
    return steps;
}

bool RefusedForAccess(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// A copy that replaces nothing: the name, or its first free numbered variant.
QString FreeName(const QString& target) {
    return platform::NextFreeName(
        target, [&](int n) { return NumberedName(target, n); }, [](const QString& p) { return QFileInfo::exists(p); },
        999);
}

} // namespace

QString NumberedName(const QString& target, int n, int width) {
    const QFileInfo info(target);
    const QString name = info.fileName();
    // Only the last extension is replaced: "x.tar.gz" with n 7 and width 3 becomes "x.tar.007".
    const qsizetype dot = name.lastIndexOf('.');
    const QString base = dot < 0 ? name : name.left(dot);
    return info.path() + '/' + base + '.' + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

NumberedMoveResult NumberedMove(const QString& file, const QString& target, int width) {
    NumberedMoveResult r;
    int highest = 0;
    // Width 3 gives 999; nine digits are the most an int can hold here.
    for (int i = 0; i < width; ++i) highest = highest * 10 + 9;
    QString candidate = target;
    for (int n = 1; n <= highest; ++n) {
        // exists() follows links and is false for a dangling one, so the link itself is tested
        // too.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) break;
        candidate = NumberedName(target, n, width);
    }
    // Set before the rename, so target names the place tried in every outcome; moved tells whether
    // the file got there.
    r.target = candidate;
    QString why;
    if (platform::RenameNoReplace(file, candidate, &why)) {
        r.moved = true;
        return r;
    }
    // Read at once, before another call can change errno.
    const int error = errno;
    if (RefusedForAccess(error)) {
        WriteErrorLog(QStringLiteral("MoveAddIncExt: ") + QFileInfo(file).fileName() + " -> " +
                      QFileInfo(candidate).fileName() + ": " + why);
        r.stopped = true;
        InboxEmergencyStop(QStringLiteral("Path/File access error"));
        return r;
    }
    platform::MsgBox(why, platform::MsgButtons::OK);
    return r;
}

QString MoveAddIncExt(const QString& file, const QString& target, int width) {
    return NumberedMove(file, target, width).target;
}

EmergencyStopSteps SetEmergencyStopSteps(EmergencyStopSteps steps) {
    EmergencyStopSteps previous = Steps();
    // One given step replaces both, and the one left empty is skipped; two empty steps restore the
    // defaults.
    Steps() = steps.queueBulletins || steps.runConnectionProgram
                  ? std::move(steps)
                  : DefaultSteps();
    return previous;
}

void InboxEmergencyStop(const QString& description) {
    const QString dados = platform::AppPath(QStringLiteral("DADOS"));
    if (!platform::EnsureFolder(dados)) throw AppError(76, QStringLiteral("Path not found: ") + dados);
    // The received file is kept before it leaves INBOX.
    const QString source = platform::AppPath(QStringLiteral("INBOX")) + '/' + CurrentReceivedFile;
    QFile in(source);
    // Without the test for an empty name, source would be the INBOX folder itself.
    if (CurrentReceivedFile.isEmpty() || !in.open(QIODevice::ReadOnly))
        throw AppError(53, QStringLiteral("File not found: ") + source);
    const QByteArray bytes = in.readAll();
    in.close();
    QString why;
    const QString copy = FreeName(dados + '/' + CurrentReceivedFile);
    if (copy.isEmpty() || !platform::WriteFileDurably(copy, bytes, platform::DurableWrite::NoReplace, 0644, &why))
        throw AppError(75, copy + ": " + why);
    // Removed only after the copy is written; any earlier failure raises and leaves the file in
    // INBOX.
    if (!QFile::remove(source)) throw AppError(75, QStringLiteral("Path/File access error: ") + source);
    OpenAdminBulletin();
    WriteAdminBulletin(QStringLiteral("Erro em MoveAddIncExt. Path/File access error") + description +
                       QStringLiteral(" - Reinicie o scheduller."));
    CloseAdminBulletin();
    AppendErrorFiles(CurrentMoveFile, CurrentMoveNewName);
    if (Steps().queueBulletins) Steps().queueBulletins();
    if (Steps().runConnectionProgram) Steps().runConnectionProgram();
    platform::MsgBox(QString::fromUtf8("Reinicie o scheduller e efetue uma conexão"), platform::MsgButtons::OK);
    EndProgram();
}
