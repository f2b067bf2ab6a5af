#include "ReceivedStore.h"

#include "AdminBulletin.h"
#include "AppError.h"
#include "Counters.h"
#include "CrashPoint.h"
#include "Dates.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "NumberedMove.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SafeFiles.h"
#include "SchedulerState.h"
#include "Statements.h"
#include "ReceivedNames.h"
#include "Unpack.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString Folder(const char* name) { return platform::AppPath(QString::fromLatin1(name)); }

db::Recordset Query(const QString& sql, const QList<platform::Value>& values) { return QueryMain(sql, values); }
void Run(const QString& sql, const QList<platform::Value>& values) { RunMain(sql, values); }

// The first name of the candidates that is free; up to 998 tested, 999 taken as it is.
QString FreeTarget(const QString& first, const std::function<QString(int)>& candidate) {
    const QString free = platform::NextFreeName(
        first, candidate, [](const QString& p) { return QFileInfo::exists(p) || QFileInfo(p).isSymLink(); }, 998);
    return free.isEmpty() ? candidate(999) : free;
}

QString Three(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

[[noreturn]] void RaiseMove(const QString& from, const QString& to, const QString& why) {
    throw AppError(58, QFileInfo(from).fileName() + " -> " + QFileInfo(to).fileName() + ": " + why);
}

// Rolls back and removes what an attempt put in place.
void Undo(const QStringList& files) {
    if (MainConnection.InTransaction()) {
        try {
            MainConnection.RollbackTrans();
        } catch (...) {
        }
    }
    for (const QString& f : files) QFile::remove(f);
}

} // namespace

QDateTime ReportDateTime(const QString& date, const QString& time) {
    const QDateTime at = platform::ReadDateTime(date + ' ' + time, QStringLiteral("dd/MM/yy HH:mm"));
    if (!at.isValid()) throw AppError::TypeMismatch();
    return at;
}

QString SenderName(const QString& sender) {
    db::Recordset rs = Query(QStringLiteral("select de_nome from destinos where de_cxpostal = ?"), {sender});
    if (rs.Eof()) return QString::fromUtf8("Não Cadastrado");
    return rs[0].ToString();
}

void StoreAdminLogFile(const ReceivedLine& line) {
    const QString name = SenderName(line.sender);
    const QString source = Folder("INBOX") + '/' + line.receivedName;
    const QString first = Folder("RECEBE") + '/' + line.receivedName;
    const QString target = FreeTarget(first, [&](int n) { return first.left(first.size() - 2) + Three(n); });
    QString why;
    if (!platform::RenameNoReplace(source, target, &why)) RaiseMove(source, target, why);
    try {
        QFile stored(target);
        if (stored.open(QIODevice::ReadOnly)) platform::SyncFile(stored.handle());
        platform::SyncFolder(Folder("RECEBE"));
        WriteProcessLog("Recebido : " + line.receivedName);
        const QString reference = line.subject + QStringLiteral("000");
        const QList<platform::Value> values{line.receivedName,
                                            PathTail(platform::ToWindowsPath(target)),
                                            QFileInfo(target).size(),
                                            name,
                                            ReportDateTime(line.receiveDate, line.receiveTime),
                                            ReportDateTime(line.sendDate, line.sendTime),
                                            reference,
                                            QStringLiteral("N")};
        MainConnection.BeginTrans();
        db::Recordset rs = Query(QStringLiteral("select re_referencia from recebidos where re_referencia = ?"), {reference});
        const bool exists = !rs.Eof();
        rs = db::Recordset();
        if (!exists)
            Run(QStringLiteral("insert into recebidos (re_arquivo, re_arq_gerado, re_tamanho, re_remetente, "
                               "re_data_recep, re_data_envio, re_referencia, re_averbacao) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                values);
        else
            Run(QStringLiteral("update recebidos set re_arquivo = ?, re_arq_gerado = ?, re_tamanho = ?, re_remetente = ?, "
                               "re_data_recep = ?, re_data_envio = ?, re_referencia = ?, re_averbacao = ? "
                               "where re_referencia = ?"),
                values + QList<platform::Value>{reference});
        MainConnection.CommitTrans();
    } catch (...) {
        Undo({});
        // The log goes back to INBOX, to be stored again with its line.
        platform::RenameNoReplace(target, source);
        throw;
    }
}

bool StoreReceivedPackage(const ReceivedLine& line) {
    if (line.sender.isEmpty()) {
        OpenAdminBulletin();
        WriteAdminBulletin(QString::fromUtf8("ERRO. Origem não identificada. Arq.:") + line.receivedName +
                           QString::fromUtf8(" Arq. Original:") + line.sentName + " Subject:" + line.subject);
        CloseAdminBulletin();
    }
    const QString inboxFile = Folder("INBOX") + '/' + line.receivedName;
    const UnpackResult unpacked = UnpackReceivedPackage(line.receivedName, line.sentName, line.sender, line.subject);
    if (unpacked.outcome == UnpackOutcome::Settled) return true;
    if (unpacked.outcome == UnpackOutcome::Failed || unpacked.outcome == UnpackOutcome::Stopped) {
        WriteProcessLog(QString::fromUtf8("Erro na descompactação do arquivo"));
        return false;
    }
    if (unpacked.outcome == UnpackOutcome::Damaged) {
        // Kept for the support, out of the inbox.
        const QString errlog = Folder("ERRLOG");
        platform::EnsureFolder(errlog);
        const NumberedMoveResult kept = NumberedMove(inboxFile, errlog + '/' + line.receivedName);
        if (kept.moved) WriteProcessLog("Arquivo com erro guardado em ERRLOG: " + QFileInfo(kept.target).fileName());
        EndUnpacking();
        return true;
    }
    QStringList placed = unpacked.recAvFiles;
    try {
        MarkStoring(placed);
        const QString name = SenderName(line.sender);
        const QDateTime received = ReportDateTime(line.receiveDate, line.receiveTime);
        const QDateTime sent = ReportDateTime(line.sendDate, line.sendTime);
        const QString temp = Folder("Temp");
        const QString recebe = Folder("RECEBE");
        platform::EnsureFolder(recebe);
        const QStringList files = GetDirList(temp + QStringLiteral("/*.*"));
        MainConnection.BeginTrans();
        // The package's numbers follow the reference's highest, file after file, as a
        // lookup per file would give them inside this transaction.
        LastSqlText = QStringLiteral("NextRedeliveryNumber");
        int redisp = files.size() > 1 ? schema::NextRedeliveryNumber(MainConnection, line.subject).toInt() : 0;
        QList<QList<platform::Value>> rows;
        for (qsizetype i = 1; i < files.size(); ++i, ++redisp) {
            const QString& file = files[i];
            QString stored = QString(file).remove('\'');
            if (!IsPlainFileName(stored)) stored = file;
            const QString first = recebe + '/' + stored;
            const QString target = FreeTarget(first, [&](int n) { return first + '.' + Three(n); });
            QString why;
            if (!platform::RenameNoReplace(temp + '/' + file, target, &why)) RaiseMove(temp + '/' + file, target, why);
            placed << target;
            WriteProcessLog("Recebido : " + file + " Ref.:" + line.subject + " CxPostal:" + line.sender + "-" + name);
            // re_redisp holds three digits: a reference takes at most 1000 rows.
            if (redisp > 999) throw AppError::Overflow();
            // A delivered SQL file may run once, bound to this row (ReceivedSql.h).
            const bool sql = QFileInfo(target).fileName().endsWith(QLatin1String(".sql"), Qt::CaseInsensitive);
            rows.append({stored, QFileInfo(target).fileName(), QFileInfo(target).size(), name, received, sent,
                         line.subject, QStringLiteral("N"), Three(redisp), QStringLiteral("N"), line.sender,
                         sql ? platform::Value(QStringLiteral("S")) : platform::Value::Null()});
        }
        LastSqlText = QStringLiteral("insert into recebidos");
        if (!rows.isEmpty())
            MainConnection.WriteRows(QStringLiteral("recebidos"),
                                     {QStringLiteral("re_arquivo"), QStringLiteral("re_arq_gerado"), QStringLiteral("re_tamanho"),
                                      QStringLiteral("re_remetente"), QStringLiteral("re_data_recep"),
                                      QStringLiteral("re_data_envio"), QStringLiteral("re_referencia"),
                                      QStringLiteral("re_averbacao"), QStringLiteral("re_redisp"), QStringLiteral("re_status"),
                                      QStringLiteral("re_cxpostal_remetente"), QStringLiteral("re_sql_pendente")},
                                     rows);
        // The files were flushed as they were unpacked; their new folders now.
        platform::SyncFolder(recebe);
        if (!unpacked.recAvFiles.isEmpty()) platform::SyncFolder(Folder("RecAv"));
        platform::SyncFolder(temp);
        MarkStoring(placed);
        MainConnection.CommitTrans();
    } catch (...) {
        Undo(placed);
        EndUnpacking();
        throw;
    }
    // The package leaves INBOX before the marker goes: a crash in between leaves a marker
    // that says "stored", and the next pass takes the package out instead of storing it
    // again. (Without that marker line, the next pass learns the same from the rows.)
    try {
        MarkStored();
    } catch (...) {
    }
    platform::CrashPoint("guardado");
    if (QFileInfo::exists(inboxFile) && !QFile::remove(inboxFile)) {
        QFile f(inboxFile);
        WriteProcessLog(QStringLiteral("Erro : 75-") + f.errorString());
        return true;  // the marker stays: the next pass takes the package out
    }
    platform::SyncFolder(Folder("INBOX"));
    platform::CrashPoint("retirado");
    EndUnpacking();
    return true;
}

void ConfirmPickUp(const ReceivedLine& line) {
    db::Recordset rs =
        Query(QStringLiteral("select sl_arquivo from selecionados where sl_referencia = ?"), {line.subject});
    if (rs.Eof()) {
        WriteProcessLog(QString::fromUtf8("Mensagem original não encontrada."));
        return;
    }
    const QString file = rs[0].ToString();
    rs = db::Recordset();
    const QDateTime sent = ReportDateTime(line.sendDate, line.sendTime);
    Run(QStringLiteral("update selecionados set sl_data_recep = ? where sl_referencia = ?"), {sent, line.subject});
    db::Recordset dest = Query(QStringLiteral("select se_referencia from destinos_selecionados "
                                              "where se_referencia = ? and se_cxpostal = ?"),
                               {line.subject, line.sender});
    const bool found = !dest.Eof();
    dest = db::Recordset();
    if (!found)
        WriteProcessLog(QString::fromUtf8("CxPostal não encontrado na tabela de destinos."));
    else
        Run(QStringLiteral("update destinos_selecionados set se_data_recep = ? where se_referencia = ? and se_cxpostal = ?"),
            {sent, line.subject, line.sender});
    WriteProcessLog("Confirmando retirada do arquivo : " + file + " por " + line.sender);
}
