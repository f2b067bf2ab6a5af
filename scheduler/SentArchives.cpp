/*
 * Reads each delivery archive in OUTLOG, brings the database up to date and deletes the archive
 * once it is handled. ProcessSentArchiveFile walks the lines and remembers the mailbox, the
 * subject and the invalid mark until a dated line comes, which goes to the policy, bulletin or
 * selection handling according to the subject. The TO and SUBJECT lines therefore have to stand
 * before the dated one. Exceptions are caught per archive, so the next archive still gets its
 * turn.
 */
#include "SentArchives.h"

#include "Clock.h"
#include "Cp1252.h"
#include "Dates.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "NumberedError.h"
#include "OutboxEnvelope.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SchedulerState.h"
#include "Statements.h"

#include <QFile>
#include <QFileInfo>

namespace {

// True when an envelope waiting in OUTBOX names the file.
bool NamedByAnEnvelope(const QString& path) {
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString outbox = platform::AppPath(QStringLiteral("OUTBOX"));
    const QStringList names = GetDirList(QStringLiteral("OUTBOX\\*.out"));
    for (qsizetype i = 1; i < names.size(); ++i) {
        OutboxEnvelope e;
        if (!ReadEnvelopeFile(outbox + '/' + names[i], &e) || e.file.isEmpty()) continue;
        const QString named = QFileInfo(platform::ResolveAppPath(e.file)).absoluteFilePath();
        // Letter case is ignored because envelopes may write a folder as "envia" while the archive
        // writes "ENVIA".
        if (named.compare(target, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Deletes a sent file named by the archive (at most 35 characters from character 40).
void DeleteSentFile(const QString& filePath) {
    // An empty path, a missing file and a file that a waiting envelope names all return quietly.
    // An archive can therefore be handled again after its file was already deleted.
    const QString path = platform::AppPathInside(filePath.left(35));
    if (path.isEmpty() || !QFileInfo(path).isFile() || NamedByAnEnvelope(path)) return;
    if (!QFile::remove(path)) throw platform::NumberedError(75, QStringLiteral("Não foi possível apagar ") + path);
}

QDateTime ArchiveTime(const QString& date, const QString& time) {
    // The texts "05/03/24" and "14:30:00" are joined to "05/03/24 14:30:00"; the current year goes
    // along to settle the century.
    const QDateTime when = platform::ReadDateTime(date + ' ' + time, QStringLiteral("dd/MM/yy hh:mm:ss"),
                                                  platform::Now().date().year());
    // Throwing here keeps rows from being updated with an invalid sending time, and the archive
    // stays in OUTLOG.
    if (!when.isValid()) throw platform::NumberedError(13, QStringLiteral("Data inválida no arquivo enviado: ") + date + ' ' + time);
    return when;
}

void SelectionSent(const QString& subject, bool invalid, const QDateTime& when) {
    db::Recordset rs = BoundStatement{}.Text(QStringLiteral("Select sl_arquivo from Selecionados Where sl_Referencia=")).Bind(subject).Open();
    // The first row supplies the file name for the log, while the updates below match on the
    // reference alone and so change every row that has it.
    const bool found = !rs.Eof();
    const QString first = found ? rs[0].ToString() : QString();
    rs.Close();
    if (invalid) {
        if (!found) {
            WriteProcessLog(QStringLiteral("Erro no envio do arquivo."));
            WriteProcessLog("Referencia : " + subject + QString::fromUtf8(" não encontrada."));
            return;
        }
        const QString message = QStringLiteral("Caixa postal destino invalida.");
        WriteProcessLog("Erro no envio do arquivo : " + first);
        WriteProcessLog("Referencia : " + subject);
        WriteProcessLog(message);
        BoundStatement{}
            .Text(QStringLiteral("update selecionados set sl_status='COM ERRO',sl_msgerro="))
            .Bind(message)
            .Text(QStringLiteral(" where sl_Referencia="))
            .Bind(subject)
            .Execute();
        return;
    }
    // A delivered reference with no selection is passed over without a log line, unlike a refused
    // one, which is logged as not found.
    if (!found) return;
    WriteProcessLog("Arquivo : " + first + " enviado com sucesso.");
    BoundStatement{}
        .Text(QStringLiteral("update selecionados set sl_status='ENVIADOS',sl_Data_Envio="))
        .Bind(when)
        .Text(QStringLiteral(" where sl_Referencia="))
        .Bind(subject)
        .Execute();
}

void PolicyDataSent(const QString& mailbox, const QString& filePath, bool invalid, const QDateTime& when) {
    // The policy file's name: the path without its folder part (its first 11 characters).
    const QString name = filePath.mid(11, 29).trimmed();
    db::Recordset rs = BoundStatement{}
                           .Text(QStringLiteral("Select apo_arquivo from tabapolices where apo_cxpostal="))
                           .Bind(mailbox)
                           .Text(QStringLiteral(" and apo_arquivo="))
                           .Bind(name)
                           .Open();
    const bool found = !rs.Eof();
    rs.Close();
    // Without a matching row just the update is skipped; the log line and the deletion below still
    // follow.
    if (found) {
        BoundStatement{}
            .Text(QStringLiteral("update tabapolices set apo_status="))
            .Bind(invalid ? QStringLiteral("ERRO CxPostal Inexiste") : QStringLiteral("ENVIADO"))
            .Text(QStringLiteral(", apo_data_envio="))
            .Bind(when)
            .Text(QStringLiteral(" where apo_cxpostal="))
            .Bind(mailbox)
            .Text(QStringLiteral(" and apo_arquivo="))
            .Bind(name)
            .Execute();
    }
    WriteProcessLog(QString::fromUtf8("Dados de apólices : enviadas para cxpostal:") + mailbox + " .");
    DeleteSentFile(filePath);
}

} // namespace

bool ProcessSentArchiveFile(const QString& path) {
    CurrentRoutineName = QStringLiteral("ProcessSentArchiveFile");
    try {
        QString text, error;
        if (!platform::ReadCp1252File(path, &text, &error)) throw platform::NumberedError(53, error);
        bool invalid = false;
        QString mailbox, subject;
        for (const QString& raw : platform::SplitLines(text)) {
            const QString line = raw;
            if (line.startsWith(QLatin1String("TO"))) {
                const QString to = line.trimmed();
                // The mailbox is the last eight characters, so "TO:ABCD1234" gives "ABCD1234".
                // With several TO lines the last one counts, but a "?" in any of them marks the
                // delivery as invalid.
                mailbox = to.right(8);
                if (line.contains('?')) invalid = true;
            } else if (line.startsWith(QLatin1String("SUBJECT"))) {
                const QString rest = line.trimmed();
                // SUBJECT and its separator take positions 0 to 7. SUBJECT:"12@A" has 14
                // characters, so mid(9, 4) gives 12@A without the quotes; an unquoted subject is
                // taken from position 8 on.
                if (rest.size() > 8 && rest[8] == '"')
                    subject = rest.mid(9, rest.size() - 10).trimmed();
                else
                    subject = rest.mid(8).trimmed();
            } else if (line.size() > 2 && line[2] == '/') {
                // A slash at position 2 marks the dated line. In "05/03/24 14:30:00" positions 0
                // to 7 are the date and 9 to 16 the time.
                const QDateTime when = ArchiveTime(line.left(8), line.mid(9, 8));
                const QString filePath = line.mid(39);
                if (subject == QLatin1String("APOINFOS") || subject == QLatin1String("APOINFO"))
                    PolicyDataSent(mailbox, filePath, invalid, when);
                else if (subject.startsWith(QLatin1String("LOGADMIN")))
                    DeleteSentFile(filePath);
                else
                    SelectionSent(subject, invalid, when);
            }
        }
        return true;
    } catch (const std::exception& e) {
        // An error that carries no number is logged as 0.
        const long number = dynamic_cast<const platform::NumberedError*>(&e) ? static_cast<const platform::NumberedError&>(e).Number() : 0;
        WriteProcessLog(QString::fromUtf8("Erro na atualização dos arquivos enviados."));
        WriteErrorLog(QString::fromUtf8("Erro na atualização dos arquivos enviados. Erro:") + QString::number(number) + " - " +
                      platform::ErrorText(e) + "SQL=" + LastSqlText);
        return false;
    }
}

void ProcessSentArchives() {
    CurrentRoutineName = QStringLiteral("ProcessSentArchives");
    const QStringList names = GetDirList(QStringLiteral("OUTLOG\\*.OUT"));
    // Element 0 is not a file name, so a size of 1 means that no archive is waiting.
    if (names.size() <= 1) return;
    WriteProcessLog(QStringLiteral("Processando arquivos enviados."));
    WriteProcessLog(QStringLiteral("Enviados os arquivos :"));
    const QString outlog = platform::AppPath(QStringLiteral("OUTLOG"));
    for (qsizetype i = 1; i < names.size(); ++i) {
        const QString path = outlog + '/' + names[i];
        // A failed archive is read again from its first line at the next call; updates that had
        // already succeeded then write the same values again.
        if (ProcessSentArchiveFile(path)) QFile::remove(path);
    }
}
