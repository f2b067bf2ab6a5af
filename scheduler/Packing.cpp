#include "Packing.h"

#include "Counters.h"
#include "ErrorReport.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "NumberedError.h"
#include "OutboxEnvelope.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SafeFiles.h"
#include "SchedulerState.h"
#include "Statements.h"
#include "Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::function<void(const char*)> g_stepHook;

QString TempFolder() { return TempPath.isEmpty() ? platform::AppPath(QStringLiteral("Temp")) : TempPath; }
QString SendFolder() { return platform::AppPath(QStringLiteral("ENVIA")); }
QString OutboxFolder() { return platform::AppPath(QStringLiteral("OUTBOX")); }

bool TakenNoCase(const QString& folder, const QString& name) {
    return QFileInfo::exists(platform::FindPathNoCase(folder, name));
}

// The name of the packed file of a number, free in ENVIA.
QString ChoosePackedName(int number) {
    const QString stem = QStringLiteral("ARQ%1CP.").arg(number, 3, 10, QLatin1Char('0'));
    const QString folder = SendFolder();
    if (!TakenNoCase(folder, stem + "KVL")) return stem + "KVL";
    for (int n = 1; n <= 999; ++n) {
        const QString name = stem + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!TakenNoCase(folder, name)) return name;
    }
    return stem;
}

void EmptyFolder(const QString& folder) {
    QDir dir(folder);
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!dir.remove(f)) throw platform::NumberedError(75, QStringLiteral("Não foi possível apagar ") + dir.filePath(f));
    }
}

// TEMP is scratch: its copies are not flushed to the disk (the archive made of them is).
void CopyInto(const QString& from, const QString& folder, const QString& name) {
    QString error;
    if (!platform::CopyFileNoReplace(from, folder + '/' + name, &error))
        throw platform::NumberedError(53, QStringLiteral("Não foi possível copiar ") + error);
}

// Flushes a file's bytes to the disk before it is renamed into a folder that readers list.
void SyncPath(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw platform::NumberedError(errno, QStringLiteral("Não foi possível abrir ") + path);
    const bool ok = platform::SyncFile(fd);
    ::close(fd);
    if (!ok) throw platform::NumberedError(errno, QStringLiteral("Não foi possível gravar ") + path);
}

void Report(const QString& prefix, const std::exception& e) {
    if (const auto* dbe = dynamic_cast<const db::Error*>(&e))
        ReportError(prefix + dbe->Text(), *dbe);
    else
        ReportError(prefix + platform::ErrorText(e));
}

} // namespace

QString NamePartOfPath(const QString& path) {
    const qsizetype at = std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
    return path.mid(at + 1);
}

void SetSendStepHook(std::function<void(const char* step)> hook) { g_stepHook = std::move(hook); }

void SendStep(const char* step) {
    if (g_stepHook) g_stepHook(step);
}

bool Compacta(const QString& source, QString& packedName) {
    CurrentRoutineName = QStringLiteral("Compacta");
    const QString name = NamePartOfPath(source);
    try {
        const QString temp = TempFolder();
        platform::EnsureFolder(temp);
        EmptyFolder(temp);

        QStringList copied;
        if (name.contains('*') || name.contains('?')) {
            const QString folder = platform::ResolveAppPath(source.left(source.size() - name.size()));
            const QStringList matches = GetDirList(source);
            for (qsizetype i = 1; i < matches.size(); ++i) {
                CopyInto(folder + '/' + matches[i], temp, matches[i]);
                copied << temp + '/' + matches[i];
            }
        } else {
            CopyInto(platform::ResolveAppPath(source), temp, name);
            copied << temp + '/' + name;
        }
        SendStep("copied");

        LastSqlText = QStringLiteral("select pa_sequencia from parametros");
        const int number = schema::TakePackingNumber(MainConnection);
        SendStep("numbered");

        packedName = ChoosePackedName(number);
        const QString archive = temp + '/' + packedName;
        const platform::ZipStatus zipped = platform::ZipFiles(archive, copied);
        if (!zipped.Ok()) {
            WriteProcessLog("Erro: Na compactação. Arquivo : " + packedName + ".");
            WriteErrorLog("Erro: Na compactação. Arquivo : " + packedName + ". " + zipped.text);
            return false;
        }
        const platform::ZipStatus tested = platform::TestZip(archive);
        if (!tested.Ok()) {
            WriteProcessLog("Erro: No teste de compactação. Arquivo : " + packedName + ".");
            WriteErrorLog("Erro: No teste de compactação. Arquivo : " + packedName + ". " + tested.text);
            return false;
        }
        SendStep("zipped");

        const QFileInfo made(archive);
        if (!made.exists() || made.size() <= 0) return false;
        WriteProcessLog("Arquivo compactado/testado com sucesso. Arquivo : " + packedName + ".");
        SyncPath(archive);
        const QString send = SendFolder();
        platform::EnsureFolder(send);
        QString error;
        if (!platform::MoveNoReplace(archive, send + '/' + packedName, &error))
            throw platform::NumberedError(58, error);
        platform::SyncFolder(send);
        SendStep("moved");
        return true;
    } catch (const std::exception& e) {
        Report("Compactando arquivo:" + name + " - ", e);
        return false;
    }
}

bool CriaEnvelope(const QString& reference, const QString& packedName, db::Recordset* destinations, QString* envelopeName) {
    CurrentRoutineName = QStringLiteral("CriaEnvelope");
    try {
        QStringList mailboxes;
        auto add = [&mailboxes](const platform::Value& v) {
            const QString id = v.ToString().trimmed();
            if (!id.isEmpty() && !mailboxes.contains(id)) mailboxes << id;
        };
        if (!destinations) {
            db::Recordset rs = BoundStatement{}.Text(QStringLiteral("Select * From Destinos_Selecionados Where Se_Referencia=")).Bind(reference).Open();
            for (; !rs.Eof(); rs.MoveNext()) add(rs[QStringLiteral("se_cxpostal")]);
            rs.Close();
        } else {
            for (; !destinations->Eof(); destinations->MoveNext()) add((*destinations)[QStringLiteral("pd_cxpostal")]);
        }
        if (mailboxes.isEmpty()) {
            WriteProcessLog(QStringLiteral("Destinos não encontrados."));
            return false;
        }
        OutboxEnvelope envelope;
        for (const QString& id : mailboxes) envelope.to += id + ',';
        envelope.file = QStringLiteral(".\\ENVIA\\") + packedName;
        envelope.subject = reference;
        const QString outbox = OutboxFolder();
        platform::EnsureFolder(outbox);
        QString error;
        const QString written = WriteNumberedEnvelope(outbox, packedName.left(6), envelope, &error);
        if (written.isEmpty()) throw platform::NumberedError(75, error);
        if (envelopeName) *envelopeName = written;
        SendStep("envelope");
        return true;
    } catch (const std::exception& e) {
        Report(QString(), e);
        return false;
    }
}
