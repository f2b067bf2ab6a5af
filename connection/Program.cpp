/*
 * Decides whether a connection run may start and gathers what it needs. The title lock is taken
 * first, and the folder's files are touched only once it is held. The result keeps its default
 * kind, Refused, until the last check has passed, so an early return after the lock needs to set
 * nothing but its log line.
 */
#include "Program.h"

#include <QFile>

namespace jex {

StartUp PrepareRun(const QStringList& arguments, const QString& programFolder, const QString& currentFolder, NetLog& log) {
    StartUp s;
    s.lock = platform::TitleLock::Acquire(kWindowTitle, programFolder);
    if (!s.lock) {
        s.kind = StartUp::Kind::SecondInstance;
        log.Write(QStringLiteral("102 Jex3_50 já está em execução nesta pasta; esta instância termina."));
        return s;
    }
    // Must stay below the lock: a second instance has returned by now, so it cannot delete the
    // status and debug files of the running one.
    QFile::remove(StatusFilePath(programFolder));
    QFile::remove(DebugLogPath(programFolder));
    s.counts.status = QStringLiteral("102");

    const SettingsRead read = ReadJexSettings(programFolder);
    if (read.settings) s.closeDelayS = read.settings->closeDelayS;
    const Folders folders = FindFolders(programFolder);
    s.counts.toSend = OutboxEnvelopes(folders.outbox).size();

    const QString client = arguments.value(0).trimmed();
    const QString mailbox = arguments.value(1).trimmed();
    if (arguments.size() < 2 || client.isEmpty() || mailbox.isEmpty()) {
        log.Write(QStringLiteral("102 CONEXÃO NÃO AUTORIZADA"));
        return s;
    }
    // A terminal that cannot be read passes; only one that was read and differs refuses the run.
    if (const auto terminal = ReadTerminal(programFolder); terminal && *terminal != mailbox) {
        log.Write(QStringLiteral("102 CONEXÃO NÃO AUTORIZADA: jexwcli.cnf indica outra caixa postal (") + *terminal +
                  QStringLiteral(")."));
        return s;
    }
    if (!read.settings) {
        log.Write(QStringLiteral("102 ") + read.refusal);
        return s;
    }
    s.kind = StartUp::Kind::Run;
    s.input = SessionInput{folders, currentFolder, client, mailbox, *read.settings};
    return s;
}

} // namespace jex
