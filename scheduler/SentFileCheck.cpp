/*
 * Finds envelopes waiting in OUTBOX whose file could not be sent, and records the reason.
 * VerifySentFiles first reads jexnet.log and passes the envelopes named by its error lines to
 * HandleFailedEnvelope, which logs the failure, marks the selection rows and takes the envelope
 * out of OUTBOX. It then scans the envelopes that are left and reports and deletes those whose
 * file is missing. The log has to come first, so that a refused envelope is reported with its own
 * code and not as a missing file.
 */
#include "SentFileCheck.h"

#include "Clock.h"
#include "Cp1252.h"
#include "FuncUtils.h"
#include "LineLog.h"
#include "NumberedError.h"
#include "OutboxEnvelope.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SafeFiles.h"
#include "SchedulerState.h"
#include "Statements.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Outbox() { return platform::AppPath(QStringLiteral("OUTBOX")); }

// The envelope's file in OUTBOX (letter case ignored); empty when the name is no bare
// name there or no such file is there.
QString EnvelopeInOutbox(const QString& name) {
    // The name comes from a line of jexnet.log, so one with a path separator is turned away and
    // the lookup stays inside OUTBOX.
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name == "." || name == "..") return {};
    const QString path = platform::FindPathNoCase(Outbox(), name);
    return QFileInfo(path).isFile() ? path : QString();
}

struct SelectionRow {
    QString arquivo;
    QString lote;
    platform::Value reenvio;
    QString status;
};

// Ordered by sl_reenvio because the callers take the first row's values for the log entry, which
// keeps that choice steady when a reference has several rows.
QList<SelectionRow> RowsOf(const QString& reference) {
    QList<SelectionRow> rows;
    for (db::Recordset rs = BoundStatement{}
                                .Text(QStringLiteral("select sl_arquivo, sl_lote, sl_reenvio, sl_status from selecionados where "
                                                     "sl_referencia="))
                                .Bind(reference)
                                .Text(QStringLiteral(" order by sl_reenvio"))
                                .Open();
         !rs.Eof(); rs.MoveNext())
        rows.append({rs[0].ToString(), rs[1].ToString(), rs[2], rs[3].ToString().trimmed()});
    return rows;
}

void MarkFailed(const QString& reference, const QList<SelectionRow>& rows) {
    for (const SelectionRow& row : rows) {
        // A delivered row keeps its status even when another sending of the same reference fails.
        // This is why the update below runs row by row, matched on sl_reenvio as well.
        if (row.status == QLatin1String("ENVIADOS")) continue;
        BoundStatement{}
            .Text(QStringLiteral("update selecionados set sl_status="))
            .Bind(QStringLiteral("COM ERRO"))
            .Text(QStringLiteral(", sl_msgerro="))
            .Bind(QString::fromUtf8("Arq de envio não encontrado."))
            .Text(QStringLiteral(" where sl_referencia="))
            .Bind(reference)
            .AndEquals(QStringLiteral("sl_reenvio"), row.reenvio)
            .Execute();
    }
}

// One entry: "dd/mm/yyyy hh:mm:ss" + tag + text to JexCnx.Log, prefix + text to the
// processing and error logs.
void Entry(const QString& logPath, const QString& code, const QString& prefix, const QString& text) {
    // With code 18 the line in the file starts "05/03/2024 14:30:00     ERRO:18 " before the text;
    // the two logs get the prefix in place of the time and code.
    const QString tag = QStringLiteral("     ERRO:") + code + ' ';
    platform::AppendLine(logPath, platform::Now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + tag + text);
    WriteProcessLog(prefix + text);
    WriteErrorLog(prefix + text);
}

QString Head(const QString& doc, const QString& lote) { return "Documento:" + doc + " LOTE:" + lote + kCrLf; }

QString MissingText(const QString& file) {
    return "Referente ao envio do arquivo: " + file + QString::fromUtf8(" não encontrado.") + kCrLf +
           "Para uma nova tentativa de envio, criar novamente o arquivo: " + file + " .";
}

// The envelope name of an "Erro:18" or "Erro:15" line: the text between "Lote:" and
// "Enviando:", as written.
QString EnvelopeOfLine(const QString& line) {
    // In "Erro:18 Lote: A1.out Enviando: X" the text after the five characters of "Lote:" and
    // before "Enviando:" gives "A1.out". Without "Enviando:" the rest of the line is taken;
    // without "Lote:" the result is empty, which HandleFailedEnvelope ignores.
    const qsizetype from = line.indexOf(QLatin1String("LOTE:"), 0, Qt::CaseInsensitive);
    if (from < 0) return {};
    const qsizetype to = line.indexOf(QLatin1String("ENVIANDO:"), from, Qt::CaseInsensitive);
    return (to < 0 ? line.mid(from + 5) : line.mid(from + 5, to - from - 5)).trimmed();
}

void Fail(long number, const QString& text) { throw platform::NumberedError(number, text); }

} // namespace

QString DocumentNumber(const QString& reference) {
    // "123@AB" gives "123". A reference without "@" gives an empty number, and the log entry is
    // still written.
    const qsizetype at = reference.indexOf('@');
    return at < 0 ? QString() : reference.left(at);
}

// Keeps its errors to itself: a failure ends as a line in the processing log, so VerifySentFiles
// goes on with the next line of jexnet.log.
void HandleFailedEnvelope(const QString& envelope, const QString& code, const QString& logPath) {
    try {
        const QString path = EnvelopeInOutbox(envelope);
        // Also the way out when jexnet.log names an envelope twice, since the first line already
        // took it out of OUTBOX.
        if (path.isEmpty()) return;
        OutboxEnvelope e;
        QString error;
        if (!ReadEnvelopeFile(path, &e, &error)) Fail(53, error);
        const QString doc = DocumentNumber(e.subject);
        const bool refused = code == QLatin1String("15");
        if (!e.subject.isEmpty()) {
            const QList<SelectionRow> rows = RowsOf(e.subject);
            if (!rows.isEmpty()) {
                // The entry names the file of the first selection row; when the reference has no
                // row, the branch below uses the file named in the envelope and has nothing to
                // mark.
                const QString file = rows.first().arquivo;
                Entry(logPath, code, QStringLiteral("ERRO  "),
                      Head(doc, envelope) + (refused ? "Referente ao envio do arquivo: " + file +
                                                           " foi impedido de ser enviado pelo proxy e movido para pasta ERROENVIO do Mervan-TR."
                                                     : MissingText(file)));
                MarkFailed(e.subject, rows);
            } else {
                Entry(logPath, code, QStringLiteral("ERRO "),
                      Head(doc, envelope) +
                          (refused ? "Referente ao envio do arquivo: " + e.file +
                                         " foi impedido de ser enviado pelo proxy e movido para pasta ERROENVIO do Mervan-TR. Verifique erro na log. "
                                   : QString::fromUtf8("Não encontrou o arquivo: ") + e.file + " para enviar."));
            }
        } else {
            WriteProcessLog(QString());
        }
        // Code 15 keeps the envelope by moving it to ERROENVIO, while another code deletes it.
        // Both take it out of OUTBOX, so the scan in VerifySentFiles does not report it again.
        if (refused) {
            const QString folder = platform::AppPath(QStringLiteral("ERROENVIO"));
            if (!platform::EnsureFolder(folder)) Fail(76, QString::fromUtf8("Não foi possível criar a pasta ") + folder);
            const QString target = folder + '/' + QFileInfo(path).fileName();
            // The move does not overwrite, so an envelope of the same name left by an earlier
            // failure has to go first. It is looked up without regard to letter case, as its name
            // may differ from the target in case.
            const QString older = platform::FindPathNoCase(folder, QFileInfo(path).fileName());
            if (QFileInfo(older).isFile() && !QFile::remove(older)) Fail(75, QString::fromUtf8("Não foi possível apagar ") + older);
            if (!platform::MoveNoReplace(path, target, &error)) Fail(58, error);
        } else if (!QFile::remove(path)) {
            Fail(75, QString::fromUtf8("Não foi possível apagar ") + path);
        }
    } catch (const std::exception& ex) {
        const auto* n = dynamic_cast<const platform::NumberedError*>(&ex);
        WriteProcessLog("Erro ao mover arquivo:" + envelope + ". Erro:" + QString::number(n ? n->Number() : 0) + "-" +
                        platform::ErrorText(ex));
    }
}

// Returns true when no envelope was waiting and false when at least one was, whatever became of
// it.
bool VerifySentFiles() {
    CurrentRoutineName = QStringLiteral("VerifySentFiles");
    bool found = false;
    try {
        if (GetDirList(QStringLiteral("OUTBOX\\*.out")).size() <= 1) return true;
        found = true;
        const QString logPath = platform::AppPath(QStringLiteral("JexCnx.Log"));
        QFile log(logPath);  // opened for appending (made when missing), as every check does
        if (!log.open(QIODevice::Append)) Fail(75, logPath + ": " + log.errorString());
        log.close();

        const QString net = platform::AppPath(QStringLiteral("jexnet.log"));
        if (!QFileInfo(net).isFile()) {
            WriteProcessLog(QStringLiteral("Arquivo jxenet.log não localizado."));
        } else {
            QString text, error;
            if (!platform::ReadCp1252File(net, &text, &error)) Fail(53, error);
            // Both values carry over from line to line. An ERRO:15 line is just remembered until a
            // later FORBIDDEN line sets off its handling; an ERRO:18 line in between changes the
            // code to 18, and FORBIDDEN then has no effect.
            QString code, remembered;
            for (const QString& line : platform::SplitLines(text)) {
                const QString upper = line.toUpper();
                // Tested first, so a SYSINFO line is dropped even when it also contains an error
                // text.
                if (upper.contains(QLatin1String("SYSINFO"))) continue;
                if (upper.contains(QLatin1String("ERRO:18"))) {
                    code = QStringLiteral("18");
                    HandleFailedEnvelope(EnvelopeOfLine(line), code, logPath);
                } else if (upper.contains(QLatin1String("ERRO:15"))) {
                    code = QStringLiteral("15");
                    remembered = EnvelopeOfLine(line);
                } else if (upper.contains(QLatin1String("FORBIDDEN"))) {
                    // A repeated FORBIDDEN line changes nothing once the first has moved the
                    // envelope, because it is no longer found in OUTBOX.
                    if (code == QLatin1String("15")) HandleFailedEnvelope(remembered, code, logPath);
                } else if (upper.contains(QLatin1String("ERRO")) || upper.contains(QLatin1String("APP EXCEPT"))) {
                    // The numbered errors have to be tested before this branch, since their lines
                    // contain ERRO too and would end here as a plain copy. Lines with "<" are left
                    // out of JexCnx.Log.
                    if (!line.contains('<')) platform::AppendLine(logPath, line.trimmed());
                }
            }
        }

        const QString outbox = Outbox();
        // Listed anew, since the handling above may have taken envelopes out of OUTBOX.
        const QStringList names = GetDirList(QStringLiteral("OUTBOX\\*.out"));
        for (qsizetype i = 1; i < names.size(); ++i) {
            const QString path = outbox + '/' + names[i];
            OutboxEnvelope e;
            QString error;
            // An unreadable envelope ends the check here, and the envelopes after it wait for the
            // next call.
            if (!ReadEnvelopeFile(path, &e, &error)) Fail(53, error);
            // An envelope whose file is still there stays in OUTBOX untouched.
            if (!e.file.isEmpty() && QFileInfo::exists(platform::ResolveAppPath(e.file))) continue;
            const QString doc = DocumentNumber(e.subject);
            if (!e.subject.isEmpty()) {
                const QList<SelectionRow> rows = RowsOf(e.subject);
                // A subject without selection rows gets no log entry, but its envelope is still
                // deleted below.
                if (!rows.isEmpty()) {
                    Entry(logPath, QStringLiteral("18"), QStringLiteral("ERRO  "),
                          Head(doc, rows.first().lote) + MissingText(rows.first().arquivo));
                    MarkFailed(e.subject, rows);
                }
            } else {
                WriteProcessLog(" Arquivo do outbox : " + names[i] + " sem subject.");
                Entry(logPath, QStringLiteral("18"), QStringLiteral("ERRO  "),
                      Head(doc, names[i]) + QString::fromUtf8(" Não encontrou o arquivo: ") + e.file + " para enviar.");
            }
            // Comes after the entry and the row updates, so a failure in those leaves the envelope
            // for the next call to handle again.
            if (!QFile::remove(path)) Fail(75, QString::fromUtf8("Não foi possível apagar ") + path);
        }
        return false;
    } catch (const std::exception& ex) {
        const auto* n = dynamic_cast<const platform::NumberedError*>(&ex);
        const QString line = QString::fromUtf8("ERRO: Processando verificação de arquivos enviados: erro no.") +
                             QString::number(n ? n->Number() : 0) + "-" + platform::ErrorText(ex);
        WriteProcessLog(line);
        WriteErrorLog(line);
        // The result keeps its meaning after an error: found became true as soon as an envelope
        // was seen, and the caller then gets false.
        return !found;
    }
}
