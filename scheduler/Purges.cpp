/*
 * Deletes old database rows and files at the end of a programme run, decides whether a connection
 * warning is due, and cuts names out of paths. The three purges share one shape: the work runs
 * inside Guarded, which turns an exception into a Failure, and the reporting follows it. Cut-off
 * dates are counted back from Today(), by fixed day counts or by periods read from parametros. The
 * globals CurrentRoutineName and LastSqlText are set ahead of the work they describe. The folder
 * purge has to collect the names from OUTBOX before it deletes from ENVIA.
 */
#include "Purges.h"

#include "AdminBulletin.h"
#include "Clock.h"
#include "Cp1252.h"
#include "Database.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "MsgBox.h"
#include "OldFiles.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SchedulerState.h"

#include <QFile>
#include <QSet>

namespace {

struct Failure {
    long number = 0;
    QString text;
};

// Gives true when the body ends without an exception, an early return inside it included, so a
// purge that is switched off or not due reports nothing. The numbered error is caught first to
// keep its number; another std::exception gives 0 and its text.
template <typename Body>
bool Guarded(Body body, Failure& failure) {
    try {
        body();
        return true;
    } catch (const platform::NumberedError& e) {
        failure = {e.Number(), e.Text()};
    } catch (const std::exception& e) {
        failure = {0, QString::fromLocal8Bit(e.what())};
    }
    return false;
}

QDate Today() { return platform::Now().date(); }

QString DateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// A statement with one date: executed with the date bound, logged with it written in.
qint64 ExecuteWithDate(const QString& head, const QDate& date) {
    // Set before the statement runs, so a failing one is already recorded. For 5 March 2024 this
    // text ends in '2024-03-05', while the executed one ends in "?" with the date bound.
    LastSqlText = head + "'" + DateText(date) + "'";
    return MainConnection.ExecuteNonQuery(head + "?", {date});
}

// The numeric value of a setting's leading digits (no digits: 0).
int Leading(const platform::Value& v) {
    if (v.IsNull() || v.IsEmpty()) return 0;
    const QString text = v.ToString().trimmed();
    // Reading stops at the first non-digit: "2 meses" gives 2, "-3" gives 0. The limit of 9 digits
    // keeps the result inside an int.
    qsizetype end = 0;
    while (end < text.size() && end < 9 && text[end].isDigit()) ++end;
    return text.left(end).toInt();
}

// Blank text counts as empty too, so a stamp made of spaces is not handed to ToDateTime().
bool IsEmptyValue(const platform::Value& v) { return v.IsNull() || v.IsEmpty() || (v.IsText() && v.ToString().trimmed().isEmpty()); }

// The bulletin's lines; a bulletin that cannot be written loses them, not the report.
void ToBulletin(const QStringList& lines) {
    try {
        OpenAdminBulletin();
        for (const QString& line : lines) WriteAdminBulletin(line);
        CloseAdminBulletin();
    } catch (const std::exception&) {
    }
}

} // namespace

// Without a "\" lastIndexOf gives -1 and the cut starts at 0, which returns the whole path.
QString FileNameOfPath(const QString& path) { return path.mid(path.lastIndexOf('\\') + 1); }

void PurgeReceived() {
    CurrentRoutineName = QStringLiteral("PurgeReceived");
    Failure failure;
    const bool ok = Guarded([] {
        // The rows go first; if this statement throws, neither folder is touched in this run.
        ExecuteWithDate(QStringLiteral("delete from RECEBIDOS WHERE re_DATA_RECEP<"), Today().addDays(-60));
        DeleteFilesOlderThan(60, QStringLiteral("RECEBE"), QStringLiteral("*.*"));
        DeleteFilesOlderThan(150, QStringLiteral("LOG"), QStringLiteral("*.prn"));
    }, failure);
    if (!ok) platform::MsgBox(failure.text, platform::MsgButtons::OK);
}

void PurgeOldEndorsements() {
    CurrentRoutineName = QStringLiteral("PurgeOldEndorsements");
    QString statement;
    Failure failure;
    const bool ok = Guarded([&] {
        LastSqlText = QStringLiteral("select pa_limpeza, pa_periodo_limpeza, pa_dt_ult_limpeza from parametros");
        db::Recordset rs = MainConnection.Execute(LastSqlText);
        if (rs.Eof()) return;
        const platform::Value last = rs.Field(QStringLiteral("pa_dt_ult_limpeza"));
        // Comparing dates without their time gives the once-a-day rule. A missing stamp makes the
        // purge due.
        const bool due = IsEmptyValue(last) || last.ToDateTime().date() < Today();
        if (!due || rs.Field(QStringLiteral("pa_limpeza")).ToString() != "S") return;
        // The period counts blocks of 30 days, not calendar months: on 20 May 2024 a period of 2
        // gives 21 March, and the limit below becomes 1 March. Period 0 gives the first day of the
        // current month.
        const QDate cutOff = Today().addDays(-30LL * Leading(rs.Field(QStringLiteral("pa_periodo_limpeza"))));
        rs.Close();
        const QDate limit(cutOff.year(), cutOff.month(), 1);
        WriteProcessLog(QString::fromUtf8("Executando limpeza automátizada de averbações com data de embarque inferior à ") +
                        "01/" + QString::number(cutOff.month()) + "/" + QString::number(cutOff.year()));
        statement = "delete from averbacao where av_dt_emb<'" + DateText(limit) + "'";
        ExecuteWithDate(QStringLiteral("delete from averbacao where av_dt_emb<"), limit);
        WriteProcessLog(QString::fromUtf8("Limpeza de averbações automática concluída com sucesso"));
        // Stamped last: a delete that throws leaves the old stamp, so a later run on the same day
        // tries again.
        LastSqlText = QStringLiteral("update parametros set pa_dt_ult_limpeza=?");
        MainConnection.ExecuteNonQuery(LastSqlText, {platform::Now()});
    }, failure);
    if (ok) return;
    // When the error came before the delete was put together, statement is still empty and the
    // heading stands alone.
    const QString head = QString::fromUtf8("Erro na limpeza do banco de dados Automática: ");
    const QString numbered = head + "Erro " + QString::number(failure.number) + " " + failure.text;
    ToBulletin({head + statement, numbered});
    WriteProcessLog(head + QString::number(failure.number) + " " + failure.text);
    WriteErrorLog(head + statement);
    WriteErrorLog(numbered);
}

QStringList FilesNamedByEnvelopes() {
    QStringList names;
    const QString outbox = platform::AppPath(QStringLiteral("OUTBOX"));
    const QStringList envelopes = GetDirList(QStringLiteral("OUTBOX\\*.out"));
    for (qsizetype i = 1; i < envelopes.size(); ++i) {
        QString text;
        if (!platform::ReadCp1252File(outbox + '/' + envelopes[i], &text)) continue;
        for (const QString& line : platform::SplitLines(text)) {
            if (!line.startsWith(QLatin1String("FILE"), Qt::CaseInsensitive)) continue;
            QString file = platform::FromWindowsPath(line.mid(4).trimmed());
            // The folder is cut off because the purge compares bare names.
            file = file.mid(file.lastIndexOf('/') + 1);
            if (!file.isEmpty()) names << file.toUpper();
        }
    }
    return names;
}

void PurgeSendReceiveFolders() {
    CurrentRoutineName = QStringLiteral("PurgeSendReceiveFolders");
    const QString select = QStringLiteral("select pa_limpEnvia_ativo, pa_LimpEnvia_tempo from parametros");
    Failure failure;
    const bool ok = Guarded([&] {
        LastSqlText = select;
        db::Recordset rs = MainConnection.Execute(select);
        if (rs.Eof() || rs.Field(QStringLiteral("pa_limpEnvia_ativo")).ToString() != "S") return;
        const QDate cutOff = Today().addDays(-30LL * Leading(rs.Field(QStringLiteral("pa_LimpEnvia_tempo"))));
        rs.Close();

        WriteProcessLog(QStringLiteral("Executando tarefa de limpeza da pasta Envia"));
        // A file still to send is never purged: the envelopes are read once.
        const QStringList named = FilesNamedByEnvelopes();
        const QSet<QString> keep(named.begin(), named.end());
        // Both sides of the comparison are in upper case; otherwise a mere difference in letter
        // case would let a file still to be sent be deleted.
        DeleteFilesModifiedBefore(cutOff.startOfDay(), QStringLiteral("ENVIA"), QStringLiteral("*.*"),
                                  [&](const QString& path) { return keep.contains(path.mid(path.lastIndexOf('/') + 1).toUpper()); });
        ExecuteWithDate(QStringLiteral("delete from selecionados where sl_data_envio<"), cutOff);
        WriteProcessLog(QStringLiteral("Tarefa de limpeza da pasta Envia finalizado."));

        WriteProcessLog(QStringLiteral("Executando tarefa de limpeza da pasta Recebe"));
        DeleteFilesModifiedBefore(cutOff.startOfDay(), QStringLiteral("RECEBE"), QStringLiteral("*.*"));
        ExecuteWithDate(QStringLiteral("delete from Recebidos where re_data_recep<"), cutOff);
        WriteProcessLog(QStringLiteral("Tarefa de limpeza da pasta Recebe finalizado."));
    }, failure);
    if (ok) return;
    const QString head = QStringLiteral("Erro na limpeza da pasta Envia : ");
    const QString numbered = head + "Erro " + failure.text + " " + QString::number(failure.number);
    ToBulletin({head + select, numbered});
    WriteProcessLog(head + failure.text);
    WriteErrorLog(head + select);
    WriteErrorLog(numbered);
}

bool ConnectionWarningSent(const QString& kind) {
    if (kind != "CNX") return true;
    CurrentRoutineName = QStringLiteral("ConnectionWarningSent");
    try {
        LastSqlText = QStringLiteral("Select pa_dt_email_cnx from parametros ");
        db::Recordset rs = MainConnection.Execute(LastSqlText);
        if (rs.Eof()) return true;
        const platform::Value stamp = rs.Field(QStringLiteral("pa_dt_email_cnx"));
        rs.Close();
        const QDateTime now = platform::Now();
        bool due = true;
        if (!IsEmptyValue(stamp)) {
            const QDateTime when = stamp.ToDateTime();
            // For a stamp of today, 09:10 lets the next warning out from 13:00, while 15:00 holds
            // it back for the rest of the day. A stamp of an earlier day leaves due as true.
            if (when.date() >= now.date())
                due = when.time().hour() <= 12 ? now.time().hour() >= 13 : now.time().hour() <= 11;
        }
        if (!due) return true;
        // Stamped before false is returned, so a second call in the same half day gives true.
        LastSqlText = "update parametros set pa_dt_email_cnx=" + SqlNowFunction();
        MainConnection.ExecuteNonQuery(LastSqlText);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}
