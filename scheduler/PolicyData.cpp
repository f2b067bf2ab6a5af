#include "PolicyData.h"

#include "AdminBulletin.h"
#include "AppError.h"
#include "Cp1252.h"
#include "EndorsementImport.h"
#include "FuncUtils.h"
#include "NumberedError.h"
#include "NumberedMove.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SafeFiles.h"
#include "SchedulerState.h"
#include "Unpack.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString Folder(const char* name) { return platform::AppPath(QString::fromLatin1(name)); }

void Bulletin(const QString& text) {
    OpenAdminBulletin();
    WriteAdminBulletin(text);
    CloseAdminBulletin();
}

} // namespace

bool StoreReceivedPolicyData(const ReceivedLine& line) {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("StoreReceivedPolicyData");
    bool result = false;
    try {
        WriteProcessLog(QStringLiteral("Gravando arquivo de apolices..."));
        if (!UnpackReceivedFiles(line.receivedName, line.sentName, line.sender, line.subject)) {
            WriteProcessLog(QString::fromUtf8("Erro na descompactação do arquivo de atualização de apolices ."));
            CurrentRoutineName = previous;
            return false;
        }
        const QString temp = Folder("TEMP");
        const QString parked = Folder("RecApolices");
        platform::EnsureFolder(parked);
        const QStringList files = GetDirList(temp + QStringLiteral("/*.*"));
        // Every target first: a name already parked parks nothing.
        for (qsizetype i = 1; i < files.size(); ++i) {
            const QString target = platform::FindPathNoCase(parked, line.sender + '_' + files[i]);
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
                throw AppError(58, QString::fromUtf8("Arquivo já existe: ") + QFileInfo(target).fileName());
        }
        for (qsizetype i = 1; i < files.size(); ++i) {
            QString why;
            if (!platform::MoveNoReplace(temp + '/' + files[i], parked + '/' + line.sender + '_' + files[i], &why))
                throw AppError(58, files[i] + ": " + why);
            WriteProcessLog(QString::fromUtf8("Recebido dados de apólices de ") + line.sender + " .");
        }
        platform::SyncFolder(parked);
        EndUnpacking();
        if (files.size() > 1) {
            const QString package = Folder("INBOX") + '/' + line.receivedName;
            if (!QFile::remove(package)) throw AppError(75, QStringLiteral("Path/File access error: ") + line.receivedName);
        }
        result = true;
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8("Erro na atualização de arquivos de apolices. Erro : ") + platform::ErrorText(e) + ".";
        WriteProcessLog(text);
        WriteErrorLog(text);
        Bulletin(text);
    }
    CurrentRoutineName = previous;
    return result;
}

void ImportReceivedPolicies() {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("ImportReceivedPolicies");
    try {
        const QString parked = Folder("RecApolices");
        const QStringList files = GetDirList(parked + QStringLiteral("/*.*"));
        if (files.size() <= 1) {
            WriteProcessLog(QString::fromUtf8("Nenhum arquivo de apólices recebido."));
            CurrentRoutineName = previous;
            return;
        }
        WriteProcessLog(QString::fromUtf8("Iniciando atualização de apólices."));
        for (qsizetype i = 1; i < files.size(); ++i) {
            const QString path = parked + '/' + files[i];
            QString reject;
            if (ImportPolicyFile(files[i], &reject)) {
                if (!QFile::remove(path)) throw AppError(75, QStringLiteral("Path/File access error: ") + files[i]);
                continue;
            }
            const QString errors = Folder("ErrRecAv");
            platform::EnsureFolder(errors);
            const NumberedMoveResult kept = NumberedMove(path, errors + '/' + files[i]);
            if (!kept.moved) throw AppError(58, files[i] + QString::fromUtf8(": não movido para ErrRecAv"));
            platform::WriteFileDurably(kept.target + QStringLiteral(".REJ"), platform::ToCp1252(reject + QStringLiteral("\r\n")),
                                       platform::DurableWrite::Replace);
        }
        WriteProcessLog(QString::fromUtf8("Atualizações de Apólices finalizadas."));
    } catch (const std::exception& e) {
        const QString text = platform::ErrorText(e);
        WriteProcessLog(QString::fromUtf8("Erro ao tratar arquivo de apólices. Verifique o arquivo de log. ") + text);
        WriteErrorLog(QString::fromUtf8("Erro ao tratar arquivo de apólices. Verifique o arquivo de log. ") + text);
        Bulletin(QString::fromUtf8("Erro ao tratar arquivo de apólices. Erro : ") + text + ".");
    }
    CurrentRoutineName = previous;
}
