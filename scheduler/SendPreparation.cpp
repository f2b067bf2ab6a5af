/*
 * Turns selections marked "PRONTOS" into packed files with envelopes, then queues the
 * administrator bulletins. Each pass reads the ready rows afresh and, when there are some, loads
 * the envelopes already in OUTBOX into a QueuedEnvelopes, which is asked before packing and added
 * to after each new envelope. A row is updated last, so an interrupted run leaves it ready and the
 * next run can settle it from its envelope. A file that is missing or cannot be packed is logged
 * and skipped, whereas an exception ends the run and is reported in Prepara_Arquivos_Para_Enviar.
 */
#include "SendPreparation.h"

#include "Cp1252.h"
#include "ErrorReport.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "InstallSettings.h"
#include "NumberedError.h"
#include "OutboxEnvelope.h"
#include "Packing.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SafeFiles.h"
#include "SchedulerState.h"
#include "Statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <cstdio>

namespace {

QString Folder(const char* name) { return platform::AppPath(QString::fromLatin1(name)); }

// A file counts whatever its extension; the answer picks the log line in Pass and decides nothing
// else.
bool OutboxHoldsAnyFile() {
    return !QDir(Folder("OUTBOX")).entryList(QDir::Files | QDir::System).isEmpty();
}

// One ready row copied out of the result set. arquivoNull keeps a null path apart from an empty
// text, and reenvio stays a typed Value so that a null can still be matched in the second pass's
// update.
struct ReadyRow {
    QString arquivo;
    bool arquivoNull = false;
    QString referencia;
    QString lote;
    platform::Value reenvio;
};

// Copies the rows into a list first, so the updates made by the passes do not run while this
// result set is still being read.
QList<ReadyRow> ReadyRows() {
    const QString sql = QStringLiteral("Select * From Selecionados Where SL_Status='PRONTOS' and SL_Cod_Prog IS NULL");
    LastSqlText = sql;
    QList<ReadyRow> rows;
    for (db::Recordset rs = MainConnection.Execute(sql); !rs.Eof(); rs.MoveNext()) {
        const platform::Value arquivo = rs[QStringLiteral("sl_arquivo")];
        rows.append(ReadyRow{arquivo.ToString(), arquivo.IsNull(), rs[QStringLiteral("sl_referencia")].ToString(),
                             rs[QStringLiteral("sl_lote")].ToString().trimmed(), rs[QStringLiteral("sl_reenvio")]});
    }
    return rows;
}

// The envelopes in OUTBOX whose file is in ENVIA, by subject: the packed file's path.
class QueuedEnvelopes {
public:
    // The names start at index 1, so the loop skips element 0. An envelope that cannot be read is
    // passed over, and its row is then handled as if it had none.
    void Load() {
        byReference_.clear();
        const QString outbox = Folder("OUTBOX");
        const QStringList names = GetDirList(QStringLiteral("OUTBOX\\*.out"));
        for (qsizetype i = 1; i < names.size(); ++i) {
            OutboxEnvelope e;
            if (ReadEnvelopeFile(outbox + '/' + names[i], &e)) Add(e);
        }
    }
    // Takes an envelope only when its file exists directly in ENVIA, so one whose packed file is
    // gone does not keep its row from being packed again. With two envelopes for one subject, the
    // one added later wins.
    void Add(const OutboxEnvelope& e) {
        if (e.subject.isEmpty() || e.file.isEmpty()) return;
        const QFileInfo file(platform::ResolveAppPath(e.file));
        const QFileInfo send(Folder("ENVIA"));
        if (file.isFile() && file.absolutePath() == send.absoluteFilePath()) byReference_[e.subject] = file.absoluteFilePath();
    }
    QString FileOf(const QString& reference) const { return byReference_.value(reference); }

private:
    QMap<QString, QString> byReference_;
};

void Log(const QString& text) { WriteProcessLog(text); }

qint64 PackedSize(const QString& name) { return QFileInfo(platform::FindPathNoCase(Folder("ENVIA"), name)).size(); }

// A ready row of a reference whose envelope already waits in OUTBOX: marked from it.
bool MarkFromQueuedEnvelope(const ReadyRow& row, const QueuedEnvelopes& queued) {
    const QString file = queued.FileOf(row.referencia);
    if (file.isEmpty()) return false;
    const QFileInfo info(file);
    const qint64 marked = BoundStatement{}
                              .Text(QStringLiteral("Update selecionados set sl_tam_cmp="))
                              .Bind(info.size())
                              .Text(QStringLiteral(", sl_status='EXPEDIDO', sl_lote="))
                              .Bind(info.fileName())
                              .Text(QStringLiteral(" where sl_referencia="))
                              .Bind(row.referencia)
                              .Text(QStringLiteral(" and sl_status='PRONTOS'"))
                              .Execute();
    // A second row of a reference packed a moment ago was marked with the first.
    if (marked > 0) {
        Log("Arquivo : " + row.arquivo.trimmed() + " já preparado para enviar em " + info.fileName() + ".");
        SendStep("marked");
    }
    // True even when no row was updated: the reference is settled, and the caller must not pack it
    // again.
    return true;
}

// Packs the file and writes its envelope; the packed name, or empty after logging why not.
QString PackAndEnvelope(const ReadyRow& row, const QString& file, QueuedEnvelopes& queued) {
    // Packs before writing the envelope, because the envelope needs the packed name. On either
    // failure the row keeps its status and is tried again by the second pass or the next run.
    QString packed;
    if (!Compacta(file, packed)) {
        Log("Erro na compactação do arquivo : " + row.arquivo);
        return {};
    }
    if (!CriaEnvelope(row.referencia, packed)) {
        Log(QStringLiteral("Erro na criação do envelope"));
        return {};
    }
    // Registered at once, so a later row with the same reference is marked from this envelope
    // instead of being packed again.
    queued.Add(OutboxEnvelope{{}, QStringLiteral(".\\ENVIA\\") + packed, row.referencia});
    return packed;
}

bool FileExists(const QString& path) { return !path.trimmed().isEmpty() && QFileInfo(platform::ResolveAppPath(path)).isFile(); }

void FirstPass(const QList<ReadyRow>& rows, QueuedEnvelopes& queued) {
    for (const ReadyRow& row : rows) {
        if (MarkFromQueuedEnvelope(row, queued)) continue;
        // A null path counts as missing. The row stays ready and gets another try in SecondPass.
        if (row.arquivoNull || !FileExists(row.arquivo)) {
            Log(row.arquivo.trimmed() + " não encontrado.");
            continue;
        }
        const QString packed = PackAndEnvelope(row, row.arquivo, queued);
        if (packed.isEmpty()) continue;
        // Can be read only after packing, since it is the size of the archive in ENVIA and not
        // that of the original file.
        const qint64 size = PackedSize(packed);
        BoundStatement{}
            .Text(QStringLiteral("Update selecionados set sl_tam_cmp="))
            .Bind(size)
            .Text(QStringLiteral(", sl_status='EXPEDIDO' where sl_referencia="))
            .Bind(row.referencia)
            .Execute();
        SendStep("marked");
    }
}

void SecondPass(const QList<ReadyRow>& rows, QueuedEnvelopes& queued) {
    for (const ReadyRow& row : rows) {
        if (MarkFromQueuedEnvelope(row, queued)) continue;
        // A filled sl_lote names a file packed earlier, so this branch writes a new envelope for
        // it and packs nothing.
        if (!row.lote.isEmpty()) {
            // A re-send of a packed file: only a bare name of ENVIA is taken.
            const bool bare = !row.lote.contains('/') && !row.lote.contains('\\') && row.lote != "." && row.lote != "..";
            // For example, "A1.ZIP" is looked up in ENVIA, while "..\A1.ZIP" is refused for its
            // backslash before any lookup.
            if (!bare || !QFileInfo(platform::FindPathNoCase(Folder("ENVIA"), row.lote)).isFile()) {
                Log("ERRO. Reenvio não efetuado. Arquivo " + row.lote + " não encontrado.");
                continue;
            }
            if (!CriaEnvelope(row.referencia, row.lote)) {
                Log(QStringLiteral("Erro na criação do envelope"));
                continue;
            }
            queued.Add(OutboxEnvelope{{}, QStringLiteral(".\\ENVIA\\") + row.lote, row.referencia});
            // sl_reenvio and sl_lote narrow the update to this resend, so other rows of the same
            // reference keep their status.
            BoundStatement{}
                .Text(QStringLiteral("Update selecionados set sl_status='EXPEDIDO'  where sl_referencia="))
                .Bind(row.referencia)
                .AndEquals(QStringLiteral("sl_reenvio"), row.reenvio)
                .Text(QStringLiteral(" and sl_lote="))
                .Bind(row.lote)
                .Execute();
            SendStep("marked");
            continue;
        }
        const QString file = ReplaceCharsInSet(row.arquivo, QStringLiteral("/"), QStringLiteral("\\"));
        if (row.arquivoNull || !FileExists(file)) {
            Log("ERRO. " + row.arquivo.trimmed() + " não encontrado.");
            continue;
        }
        const QString packed = PackAndEnvelope(row, file, queued);
        if (packed.isEmpty()) continue;
        const qint64 size = PackedSize(packed);
        BoundStatement{}
            .Text(QStringLiteral("Update selecionados set sl_tam_cmp="))
            .Bind(size)
            .Text(QStringLiteral(", sl_status='EXPEDIDO' , sl_lote="))
            .Bind(packed)
            .Text(QStringLiteral(" where sl_referencia="))
            .Bind(row.referencia)
            .AndEquals(QStringLiteral("sl_reenvio"), row.reenvio)
            .Execute();
        SendStep("marked");
    }
}

// Reads rows and envelopes anew on each call, so the second pass sees what the first one changed.
// If the first packed every row, the second finds none and logs "Existem arquivos para enviar.",
// because the new envelopes are in OUTBOX.
void Pass(QueuedEnvelopes& queued, bool first) {
    const QList<ReadyRow> rows = ReadyRows();
    if (rows.isEmpty()) {
        Log(OutboxHoldsAnyFile() ? QStringLiteral("Existem arquivos para enviar.") : QStringLiteral("Não existem arquivos para enviar."));
        return;
    }
    queued.Load();
    if (first)
        FirstPass(rows, queued);
    else
        SecondPass(rows, queued);
}

// An exception from here leaves QueueBulletins, so a failure at one bulletin also stops those
// after it; their .TXT files stay for the next call.
void Fail(const QString& what) { throw platform::NumberedError(75, what); }

// Replaces `to` by `from` in one step (the old `to`, if any, goes at the same moment).
void RenameReplacing(const QString& from, const QString& to) {
    // On POSIX systems std::rename replaces an existing target, whereas QFile::rename refuses one.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        Fail(QStringLiteral("Não foi possível renomear %1 para %2: %3").arg(from, to, QString::fromLocal8Bit(strerror(errno))));
}

void QueueBulletins() {
    const QString send = Folder("ENVIA");
    const QStringList list = GetDirList(QStringLiteral("ENVIA\\ADM*.TXT"));
    if (list.size() <= 1) return;
    const QString admin = AdminMailbox().trimmed();
    if (admin.isEmpty()) {
        Log(QString::fromUtf8(kNoAdminMailboxLine));
        return;
    }
    const QString outbox = Folder("OUTBOX");
    platform::EnsureFolder(outbox);
    for (qsizetype i = 1; i < list.size(); ++i) {
        const QString txtName = list[i];
        // ADM0512.TXT gives the stem ADM0512, the queued name ADM0512.OK (eight characters with
        // the dot, then OK) and the envelope ADM0512.out. The fixed cuts rely on a stem of seven
        // characters.
        const QString stem = txtName.left(7);
        const QString okName = txtName.left(8) + "OK";
        const QString txt = send + '/' + txtName;
        const QString ok = platform::FindPathNoCase(send, okName);
        const QString envelopePath = platform::FindPathNoCase(outbox, stem + ".out");
        // Must be worked out before the envelope is written below, since afterwards the envelope
        // would be found every time. A .OK with no envelope is not waiting to be sent, so it is
        // replaced and not extended.
        const bool queued = QFileInfo(envelopePath).isFile() && QFileInfo(ok).isFile();

        const OutboxEnvelope envelope{admin, QStringLiteral(".\\envia\\") + okName, QStringLiteral("LOGADMIN") + MailboxId};
        QString error;
        // Comes before the .OK is touched: a stop right after it leaves the .TXT in place, and the
        // next call finds that file and finishes the work.
        if (!WriteEnvelopeFile(envelopePath, envelope, true, &error)) Fail(error);
        SendStep("bulletin-envelope");
        if (queued) {
            // The queued .OK takes the new lines; it is replaced whole, never half-written.
            QFile oldOk(ok), newTxt(txt);
            if (!oldOk.open(QIODevice::ReadOnly)) Fail(ok + ": " + oldOk.errorString());
            if (!newTxt.open(QIODevice::ReadOnly)) Fail(txt + ": " + newTxt.errorString());
            // If the .OK holds lines A and B and the .TXT holds B, the .OK already ends with them
            // and is not rewritten; with C in the .TXT it becomes A, B, C. An empty .TXT passes
            // the same test and is simply deleted.
            const QByteArray old = oldOk.readAll();
            const QByteArray lines = newTxt.readAll();
            oldOk.close();
            newTxt.close();
            // A run that stopped after adding them left them at the end: not added twice.
            if (!old.endsWith(lines) &&
                !platform::WriteFileDurably(ok, old + lines, platform::DurableWrite::Replace, 0644, &error))
                Fail(error);
            SendStep("bulletin-ok");
            // Deleted only once the .OK holds the lines; in the reverse order a stop between the
            // two steps would lose them.
            if (!QFile::remove(txt)) Fail(QStringLiteral("Não foi possível apagar ") + txt);
        } else {
            RenameReplacing(txt, ok);
        }
        platform::SyncFolder(send);
        SendStep("bulletin-queued");
    }
}

} // namespace

// Has no catch of its own, so a failure reaches the caller as an exception.
void QueueAdminBulletins() { QueueBulletins(); }

void Prepara_Arquivos_Para_Enviar() {
    CurrentRoutineName = QStringLiteral("Prepara_Arquivos_Para_Enviar");
    try {
        QueuedEnvelopes queued;
        Pass(queued, true);
        Pass(queued, false);
        // Set again because routines called by the passes may have put their own names there, and
        // an error in the bulletins' step would then be reported under the wrong one.
        CurrentRoutineName = QStringLiteral("Prepara_Arquivos_Para_Enviar");
        QueueBulletins();
    } catch (const db::Error& e) {
        // The database error has its own branch so that the reporter gets the error object as well
        // as its text.
        ReportError(e.Text(), e);
    } catch (const std::exception& e) {
        ReportError(platform::ErrorText(e));
    }
}
