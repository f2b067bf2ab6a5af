#include "ConnectionChecks.h"

#include "AdminBulletin.h"
#include "Clock.h"
#include "FuncUtils.h"
#include "OldFiles.h"
#include "PagedLog.h"
#include "SchedulerState.h"


namespace {

QStringList Listed(const QString& pattern) {
    QStringList names = GetDirList(pattern);
    names.removeFirst();
    return names;
}

} // namespace

void CheckInboxLeftovers() {
    CurrentRoutineName = QStringLiteral("CheckInboxLeftovers");
    QStringList leftovers;
    for (const char* wildcard : {"*.OK", "*.KVL", "*.KV"})
        for (const QString& name : Listed(QStringLiteral("INBOX\\") + wildcard))
            if (!leftovers.contains(name)) leftovers << name;
    DeleteMatchingFiles(QStringLiteral("INBOX"), QStringLiteral("JexNet_log.*"));
    DeleteMatchingFiles(QStringLiteral("INBOX"), QStringLiteral("debug-buffer_dat.*"));
    // Every other file left is named too: a package no handler took stays unseen otherwise.
    for (const QString& name : Listed(QStringLiteral("INBOX\\*")))
        if (!leftovers.contains(name)) leftovers << name;
    if (!leftovers.isEmpty()) {
        WriteProcessLog(QStringLiteral("Encontrados arquivos no inbox."));
        OpenAdminBulletin();
        WriteAdminBulletin(QString::fromUtf8("Erro . Recepção de dados."));
        for (const QString& name : leftovers) WriteProcessLog("Arquivo: " + name);
        WriteAdminBulletin(QString::fromUtf8("Recepção de dados."));
        CloseAdminBulletin();
    }
}

void WarnUnsentEnvelopes() {
    CurrentRoutineName = QStringLiteral("WarnUnsentEnvelopes");
    if (FilesInDir(QStringLiteral("OUTBOX\\*.out")) == 0) return;
    const QString text = QString::fromUtf8("ERRO! Existem arquivos não enviados, conecte novamente.");
    WriteProcessLog(text);
    WriteErrorLog(text);
}

void PurgeOldApoInfos() {
    try {
        DeleteFilesModifiedBefore(platform::Now().date().addDays(-30).startOfDay(), QStringLiteral("ApoInfos"),
                                  QStringLiteral("*.*"), {}, OnDeleteFailure::Skip);
    } catch (...) {
    }
}
