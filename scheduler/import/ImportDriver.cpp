/*
 * Runs one pass over the waiting endorsement files and reports how it went. The shared ImportRun
 * is filled before SendToTable is called, and its stop and success flags are read back afterwards
 * to decide whether to go on and whether to raise the alert.
 */
#include "ImportDriver.h"

#include "AdminBulletin.h"
#include "AlertMail.h"
#include "EndorsementImport.h"
#include "FuncUtils.h"
#include "NumberedError.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SchedulerState.h"

void ImportaAVCNX() {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("ImportaAVCNX");
    ImportRunState& run = ImportRun;
    try {
        // ImportRun outlives the call, so flags and counters left by an earlier run must be reset
        // before the first SendToTable.
        run.stop = false;
        const QString folder = platform::AppPath(QStringLiteral("RecAv"));
        const int total = FilesInDir(folder + QStringLiteral("/*.*"));
        if (total == 0) {
            WriteProcessLog(QString::fromUtf8("Nenhum documento de averbação recebido."));
            // This return skips the end of the function, so the routine name has to be restored
            // here as well.
            CurrentRoutineName = previous;
            return;
        }
        run.success = true;
        WriteProcessLog(QString::fromUtf8("Iniciando Importação ..."));
        run.fileCounter = 0;
        run.folder = folder;
        run.total = total;
        WriteProcessLog(QStringLiteral("Encontrado ") + QString::number(total) + QStringLiteral(" para importar."));
        for (const char* pattern : {"avt*.*", "avc*.*", "AVI*.*"}) {
            // Tested before each pattern, because a stop set during one must keep the next from
            // starting.
            if (run.stop) break;
            SendToTable(QString::fromLatin1(pattern));
        }
        // One alert covers the whole run, however many files failed.
        if (!run.success) {
            const QString text = QString::fromUtf8("Erro ao importar as averbações. Verifique o arquivo de log.");
            WriteProcessLog(text);
            WriteErrorLog(text);
            AlertSwitch = QStringLiteral("S");
            SendErrorAlert(QString::fromUtf8("Erro ao importar as averbações. Verifique o arquivo de log e a pasta ErrRecAv."));
        }
        WriteProcessLog(QString::fromUtf8("Importação Finalizada..."));
    } catch (const std::exception& e) {
        const QString description = platform::ErrorText(e);
        const QString text = QString::fromUtf8("Erro . Importar as averbações. Verifique o arquivo de log. ") + description;
        WriteProcessLog(text);
        WriteErrorLog(text);
        // The bulletin has its own try block so that a failure while writing it cannot escape and
        // skip restoring the routine name.
        try {
            OpenAdminBulletin();
            WriteAdminBulletin(QString::fromUtf8("Erro . Importar as averbações.Erro : ") + description + ".");
            CloseAdminBulletin();
        } catch (const std::exception&) {
        }
    }
    CurrentRoutineName = previous;
}
