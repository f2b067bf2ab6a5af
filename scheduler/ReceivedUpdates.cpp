#include "ReceivedUpdates.h"

#include "AdminBulletin.h"
#include "AppError.h"
#include "ConnectionRun.h"
#include "CrashPoint.h"
#include "Cp1252.h"
#include "Digest.h"
#include "ErrorReport.h"
#include "FuncUtils.h"
#include "IniFile.h"
#include "InstallSettings.h"
#include "NumberedError.h"
#include "NumberedMove.h"
#include "PagedLog.h"
#include "Paths.h"
#include "RunAndWatch.h"
#include "SafeFiles.h"
#include "SchedulerState.h"
#include "SettingsFile.h"
#include "Shell.h"
#include "Signature.h"
#include "SignedFiles.h"
#include "Unpack.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

QString Folder(const char* name) { return platform::AppPath(QString::fromLatin1(name)); }

QString SigOf(const QString& path) { return path + QStringLiteral(".sig"); }

bool IsSigName(const QString& name) { return name.endsWith(QLatin1String(".sig"), Qt::CaseInsensitive); }

QString FindSig(const QString& path) { return SignatureFileOf(path); }

[[noreturn]] void Raise(const QString& what, const QString& why) { throw AppError(75, what + ": " + why); }

void Remove(const QString& path) {
    if (QFileInfo::exists(path) && !QFile::remove(path)) Raise(QFileInfo(path).fileName(), QStringLiteral("Path/File access error"));
}

void Move(const QString& from, const QString& to) {
    QString why;
    if (!platform::MoveNoReplace(from, to, &why)) Raise(QFileInfo(from).fileName(), why);
}

// Puts the verified file in place of `installed`, keeping the installed one as `old`. A
// step cut short leaves what the next application finishes: while `installed` is missing,
// the .OLD already holds the file that was there first and is left alone.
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
    WriteProcessLog(QString::fromUtf8("Arquivo ") + name + QString::fromUtf8(" recusado: ") + why + ".");
}

QString VersionsFile() { return platform::AppPath(QStringLiteral("atualizacoes.ini")); }

// The connection module a file's name stands for ("Jex3_50", "JEX3_50.EXE": "Jex3_50");
// empty for any other file.
QString ModuleOf(const QString& name) {
    for (const char* module : {"Jex3_20", "Jex3_50"}) {
        const QString base = QString::fromLatin1(module);
        if (name.compare(base, Qt::CaseInsensitive) == 0 || name.compare(base + ".exe", Qt::CaseInsensitive) == 0)
            return base;
    }
    return {};
}

// The name a file's installed version is kept under: a connection module's is the module's
// own, whichever package brought it and with or without ".exe", so a system package cannot
// bring back a module older than the one installed.
QString VersionNameOf(const QString& name) {
    const QString module = ModuleOf(name);
    return module.isEmpty() ? name : module;
}

QString VersionKey(const QString& name) { return name.trimmed().toUpper(); }

// What to do with a received file meant to be `installed`.
enum class Verdict { Install, InPlace, Refused };
struct Decision {
    Verdict verdict = Verdict::Refused;
    QString why;
    platform::Manifest manifest;
};

// The file `from` arrived as `name`; its installed version is kept under `versionName`.
Decision Decide(const QString& from, const QString& name, const QString& installed, const QString& versionName) {
    Decision d;
    const SignedFileCheck check = CheckSignedFile(from, name);
    if (!check.manifest) {
        d.why = QString::fromUtf8("assinatura não aceita (") + check.refusal + ")";
        return d;
    }
    d.manifest = *check.manifest;
    // Applied already (a pass cut short before its package left INBOX): nothing changes.
    if (QFileInfo(installed).isFile() && platform::FileSha256Hex(installed) == d.manifest.sha256) {
        d.verdict = Verdict::InPlace;
        return d;
    }
    const QString current = InstalledVersion(versionName);
    if (!current.isEmpty() && platform::CompareVersions(d.manifest.version, current) <= 0) {
        // A downgrade counts only as signed for the version it replaces.
        const bool downgrade = !d.manifest.downgradeOf.isEmpty() &&
                               platform::CompareVersions(d.manifest.downgradeOf, current) == 0 &&
                               platform::CompareVersions(d.manifest.version, current) < 0;
        if (!downgrade) {
            d.why = QString::fromUtf8("versão não é mais nova que a instalada (recebida ") + d.manifest.version +
                    QString::fromUtf8(", instalada ") + current + ")";
            return d;
        }
    }
    d.verdict = Verdict::Install;
    return d;
}

// The version is recorded once the file is in place; an application repeated finds the
// file in place and records it again.
void Apply(const Decision& d, const QString& name, const QString& from, const QString& installed, const QString& old,
           const QString& versionName) {
    if (d.verdict == Verdict::Install) Install(from, installed, old);
    else WriteProcessLog(QString::fromUtf8("Arquivo ") + name + QString::fromUtf8(" já instalado na versão ") +
                         d.manifest.version + ".");
    const QString current = InstalledVersion(versionName);
    if (current != d.manifest.version &&
        (d.verdict == Verdict::Install || current.isEmpty() || platform::CompareVersions(d.manifest.version, current) > 0))
        RecordInstalledVersion(versionName, d.manifest.version);
}

// The package out of INBOX into ERRLOG, under a free name.
void KeepRefusedPackage(const QString& receivedName) {
    const QString errlog = Folder("ERRLOG");
    platform::EnsureFolder(errlog);
    const QString package = Folder("INBOX") + '/' + receivedName;
    if (!QFileInfo::exists(package)) return;
    const NumberedMoveResult kept = NumberedMove(package, errlog + '/' + receivedName);
    if (kept.moved) WriteProcessLog("Arquivo com erro guardado em ERRLOG: " + QFileInfo(kept.target).fileName());
}

} // namespace

QString InstalledVersion(const QString& name) {
    platform::FileResult failure;
    const std::optional<QByteArray> bytes = platform::ReadSettingsFile(VersionsFile(), &failure);
    if (!failure.ok) throw AppError(failure.number, QStringLiteral("atualizacoes.ini: ") + failure.text);
    if (!bytes) return {};
    const QString key = VersionKey(name);
    for (const QString& raw : platform::SplitLines(platform::DecodeSettingsText(*bytes))) {
        const IniLine line = ParseIniLine(raw);
        if (line.kind == IniLine::Entry && line.key == key) return line.value.trimmed();
    }
    return {};
}

void RecordInstalledVersion(const QString& name, const QString& version) {
    const QString key = VersionKey(name);
    const platform::FileResult r = platform::UpdateSettingsFile(
        VersionsFile(),
        [&](const std::optional<QByteArray>& current) {
            QStringList lines;
            if (current)
                for (const QString& raw : platform::SplitLines(platform::DecodeSettingsText(*current))) {
                    const IniLine line = ParseIniLine(raw);
                    if ((line.kind == IniLine::Entry && line.key == key) || raw.trimmed().isEmpty()) continue;
                    lines << raw;
                }
            lines << key + QStringLiteral(" = ") + version;
            return platform::ToCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        },
        platform::SettingsFileOptions{0644});
    if (!r.ok) throw AppError(r.number, QStringLiteral("atualizacoes.ini: ") + r.text);
}

QString SignatureRefusal(const QString& path) { return CheckSignedFile(path).refusal; }

bool VerifyPublisherSignature(const QString& path) { return CheckSignedFile(path).manifest.has_value(); }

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
                const QString installed = platform::FindPathNoCase(home, name);
                const Decision d = Decide(from, name, installed, VersionNameOf(name));
                if (d.verdict == Verdict::Refused) {
                    LogRefused(name, d.why);
                    continue;
                }
                Apply(d, name, from, installed, installed + QStringLiteral(".OLD"), VersionNameOf(name));
                if (d.verdict == Verdict::Install) WriteProcessLog(QStringLiteral("Atualizado o arquivo : ") + name);
            }
            result = true;
        }
        EndUnpacking();
        platform::CrashPoint("update-installed");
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
        QStringList refused;
        int placed = 0;
        for (const char* module : {"Jex3_20", "Jex3_50"}) {
            const QString base = QString::fromLatin1(module);
            for (qsizetype i = 1; i < files.size(); ++i) {
                const QString& name = files[i];
                if (ModuleOf(name) != base) continue;
                const QString from = temp + '/' + name;
                // Installed as the file the connection run starts.
                QString installed = FindConnectionProgram(base);
                if (installed.isEmpty()) installed = platform::AppFolder() + '/' + base;
                const Decision d = Decide(from, name, installed, base);
                if (d.verdict == Verdict::Refused) {
                    LogRefused(name, d.why);
                    refused << name;
                    continue;
                }
                Apply(d, name, from, installed, platform::AppFolder() + '/' + base + QStringLiteral(".OLD"), base);
                ++placed;
            }
        }
        EndUnpacking();
        if (refused.isEmpty()) {
            platform::CrashPoint("update-installed");
            if (placed > 0) Remove(package);
            WriteProcessLog(QString::fromUtf8("Módulo de conexão atualizado com sucesso."));
        } else {
            // Reported as refused, and out of INBOX: it is never applied again.
            const QString text = QString::fromUtf8("Atualização do módulo de conexão recusada: ") + refused.join(", ") +
                                 QString::fromUtf8(". Arquivo:") + line.receivedName;
            WriteProcessLog(text);
            WriteErrorLog(text);
            OpenAdminBulletin();
            WriteAdminBulletin(text);
            CloseAdminBulletin();
            KeepRefusedPackage(line.receivedName);
        }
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

// The updater when it is there, verifies under its name and is newer than the last one of
// that name that ran, made executable and its version recorded (it runs at most once);
// otherwise it is logged and deleted with its signature and the result is empty.
QString AcceptedUpdater(const QString& folder, const char* name) {
    const QString path = platform::FindPathNoCase(folder, QString::fromLatin1(name));
    if (!QFileInfo(path).isFile()) return {};
    const QString sig = FindSig(path);
    const QString versionName = QString::fromLatin1(name);
    Decision d = Decide(path, QFileInfo(path).fileName(), QString(), versionName);
    if (d.verdict != Verdict::Refused && !platform::IsExecutableImage(path)) {
        d.verdict = Verdict::Refused;
        d.why = QString::fromUtf8("não é um programa");
    }
    if (d.verdict != Verdict::Refused) {
        RecordInstalledVersion(versionName, d.manifest.version);
        QFile::setPermissions(path, QFile::Permissions(0x7755));
        return path;
    }
    LogRefused(QFileInfo(path).fileName(), d.why);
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
