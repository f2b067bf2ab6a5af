#include "ReceivedUpdates.h"

#include "AdminBulletin.h"
#include "AppError.h"
#include "ConnectionRun.h"
#include "ErrorReport.h"
#include "FuncUtils.h"
#include "Shell.h"
#include "InstallSettings.h"
#include "NumberedError.h"
#include "PagedLog.h"
#include "Paths.h"
#include "RunAndWatch.h"
#include "SafeFiles.h"
#include "SchedulerState.h"
#include "Signature.h"
#include "Unpack.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

QString Folder(const char* name) { return platform::AppPath(QString::fromLatin1(name)); }

QString SigOf(const QString& path) { return path + QStringLiteral(".sig"); }

bool IsSigName(const QString& name) { return name.endsWith(QLatin1String(".sig"), Qt::CaseInsensitive); }

// The signature file beside a file, whatever its letter case.
QString FindSig(const QString& path) {
    const QFileInfo info(path);
    return platform::FindPathNoCase(info.absolutePath(), info.fileName() + QStringLiteral(".sig"));
}

[[noreturn]] void Raise(const QString& what, const QString& why) { throw AppError(75, what + ": " + why); }

void Remove(const QString& path) {
    if (QFileInfo::exists(path) && !QFile::remove(path)) Raise(QFileInfo(path).fileName(), QStringLiteral("Path/File access error"));
}

void Move(const QString& from, const QString& to) {
    QString why;
    if (!platform::MoveNoReplace(from, to, &why)) Raise(QFileInfo(from).fileName(), why);
}

// Puts the verified file in place of `installed`, keeping the installed one as `old`.
void Install(const QString& from, const QString& installed, const QString& old) {
    const QFile::Permissions mode = platform::IsExecutableImage(from)
                                        ? QFile::Permissions(0x7755)
                                        : QFile::Permissions(0x6644);
    if (QFileInfo(installed).isDir()) Raise(QFileInfo(installed).fileName(), QString::fromUtf8("é uma pasta"));
    if (QFileInfo::exists(installed)) {
        Remove(old);
        Move(installed, old);
    }
    Move(from, installed);
    QFile::setPermissions(installed, mode);
}

void LogRefused(const QString& name, const QString& why) {
    WriteProcessLog(QString::fromUtf8("Arquivo ") + name + QString::fromUtf8(" recusado: assinatura não aceita (") + why + ").");
}

} // namespace

QString SignatureRefusal(const QString& path) {
    const QString sigPath = FindSig(path);
    QFile sig(sigPath);
    if (!sig.exists()) return QString::fromUtf8("sem assinatura");
    if (!sig.open(QIODevice::ReadOnly)) return QString::fromUtf8("assinatura ilegível");
    const QByteArray signature = sig.readAll();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString::fromUtf8("arquivo ilegível");
    const QByteArray bytes = file.readAll();
    const QList<QByteArray> keys = platform::ReadPublicKeyList(TrustedKeys());
    if (keys.isEmpty()) return QString::fromUtf8("nenhuma chave confiável em TRUSTEDKEYS");
    for (const QByteArray& key : keys)
        if (platform::VerifyEd25519(bytes, signature, key)) return {};
    return QString::fromUtf8("assinatura inválida ou de chave não confiável");
}

bool VerifyPublisherSignature(const QString& path) { return SignatureRefusal(path).isEmpty(); }

bool ApplySystemUpdate(const ReceivedLine& line) {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("ApplySystemUpdate");
    bool result = false;
    try {
        WriteProcessLog(QStringLiteral("Atualizando o sistema..."));
        if (!UnpackReceivedFiles(line.receivedName, line.sentName, line.sender, line.subject)) {
            WriteProcessLog(QString::fromUtf8("Erro na descompactação do arquivo de atualização de sistema."));
        } else {
            const QString temp = Folder("TEMP");
            const QString recebe = Folder("RECEBE");
            const QString home = platform::AppFolder();
            platform::EnsureFolder(recebe);
            const QStringList files = GetDirList(temp + QStringLiteral("/*.*"));
            for (qsizetype i = 1; i < files.size(); ++i) {
                const QString& name = files[i];
                if (IsSigName(name)) continue;  // travels with its file
                const QString from = temp + '/' + name;
                if (name.toUpper() == QLatin1String("ATUAL.EXE")) {
                    // Parked with its signature; checked right before it runs.
                    const QString parked = platform::FindPathNoCase(recebe, name);
                    Remove(parked);
                    Remove(SigOf(parked));
                    Move(from, recebe + '/' + name);
                    const QString sig = FindSig(from);
                    if (QFileInfo::exists(sig)) Move(sig, recebe + '/' + name + QStringLiteral(".sig"));
                    continue;
                }
                const QString why = SignatureRefusal(from);
                if (!why.isEmpty()) {
                    LogRefused(name, why);
                    continue;
                }
                const QString installed = platform::FindPathNoCase(home, name);
                Install(from, installed, installed + QStringLiteral(".OLD"));
                WriteProcessLog(QStringLiteral("Atualizado o arquivo : ") + name);
            }
            result = true;
        }
        EndUnpacking();
        Remove(Folder("INBOX") + '/' + line.receivedName);
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8("Erro na atualização de arquivos do sistema. Erro : ") + platform::ErrorText(e) + ".";
        WriteProcessLog(text);
        WriteErrorLog(text);
        result = false;
    }
    CurrentRoutineName = previous;
    return result;
}

bool ApplyConnectionModuleUpdate(const ReceivedLine& line) {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("ApplyConnectionModuleUpdate");
    bool result = false;
    try {
        WriteProcessLog(QString::fromUtf8("Atualizando módulo de conexão, Aguarde..."));
        if (!UnpackReceivedFiles(line.receivedName, line.sentName, line.sender, line.subject)) {
            WriteProcessLog(QString::fromUtf8("Erro na descompactação do módulode conexão"));
            CurrentRoutineName = previous;
            return false;
        }
        const QString temp = Folder("TEMP");
        const QString package = Folder("INBOX") + '/' + line.receivedName;
        const QStringList files = GetDirList(temp + QStringLiteral("/*.*"));
        for (const char* module : {"Jex3_20", "Jex3_50"}) {
            const QString base = QString::fromLatin1(module);
            for (qsizetype i = 1; i < files.size(); ++i) {
                const QString& name = files[i];
                if (name.compare(base, Qt::CaseInsensitive) != 0 && name.compare(base + ".exe", Qt::CaseInsensitive) != 0)
                    continue;
                const QString from = temp + '/' + name;
                const QString why = SignatureRefusal(from);
                if (!why.isEmpty()) {
                    LogRefused(name, why);
                    continue;
                }
                // Installed as the file the connection run starts.
                QString installed = FindConnectionProgram(base);
                if (installed.isEmpty()) installed = platform::AppFolder() + '/' + base;
                Install(from, installed, platform::AppFolder() + '/' + base + QStringLiteral(".OLD"));
                if (QFileInfo::exists(package)) Remove(package);
            }
        }
        EndUnpacking();
        WriteProcessLog(QString::fromUtf8("Módulo de conexão atualizado com sucesso."));
        result = true;
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8("Erro na atualização do módulo de conexão. Erro : ") + platform::ErrorText(e) + ".";
        WriteProcessLog(text);
        WriteErrorLog(text);
        OpenAdminBulletin();
        WriteAdminBulletin(text);
        CloseAdminBulletin();
        result = false;
    }
    CurrentRoutineName = previous;
    return result;
}

namespace {

// The updater when it is there and verifies, made executable; otherwise it is logged and
// deleted with its signature and the result is empty.
QString AcceptedUpdater(const QString& folder, const char* name) {
    const QString path = platform::FindPathNoCase(folder, QString::fromLatin1(name));
    if (!QFileInfo(path).isFile()) return {};
    const QString sig = FindSig(path);
    const QString why = SignatureRefusal(path);
    if (why.isEmpty() && platform::IsExecutableImage(path)) {
        QFile::setPermissions(path, QFile::Permissions(0x7755));
        return path;
    }
    LogRefused(QFileInfo(path).fileName(), why.isEmpty() ? QString::fromUtf8("não é um programa") : why);
    Remove(path);
    Remove(sig);
    return {};
}

} // namespace

void RunReceivedUpdaters(bool carriersEdition) {
    const QString inbox = Folder("INBOX");
    const QString recebe = Folder("RECEBE");
    if (carriersEdition && (QFileInfo::exists(platform::FindPathNoCase(recebe, QStringLiteral("update.exe"))) ||
                            QFileInfo::exists(platform::FindPathNoCase(inbox, QStringLiteral("update.exe"))))) {
        const QString text = QString::fromUtf8("Recebido nova versão do MervanConnect. Contate o suporte urgente para atualização.");
        WriteProcessLog(text);
        ReportDbError(text);
    }
    const std::pair<QString, const char*> waited[] = {{inbox, "atual.exe"}, {recebe, "atual.exe"}, {recebe, "kvl_atual.exe"}};
    for (const auto& [folder, name] : waited) {
        const QString path = AcceptedUpdater(folder, name);
        if (path.isEmpty()) continue;
        const QString sig = FindSig(path);
        RunAndWatch(path, {}, 300);
        Remove(path);
        Remove(sig);
    }
    // kvl_bat.exe is not waited for: it leaves its name at once and runs from a hidden
    // name that the next pass removes (a script is read by its path after the start).
    const QString running = recebe + QStringLiteral("/.kvl_bat.run");
    Remove(running);
    const QString bat = AcceptedUpdater(recebe, "kvl_bat.exe");
    if (!bat.isEmpty()) {
        const QString sig = FindSig(bat);
        Move(bat, running);
        Remove(sig);
        qint64 pid = 0;
        if (!QProcess::startDetached(running, {}, platform::AppFolder(), &pid)) throw ShellError(bat);
    }
}
