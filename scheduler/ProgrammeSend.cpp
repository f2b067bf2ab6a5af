/*
 * Prepares one file for sending: it is packed into ENVIA, given an envelope in OUTBOX and queued
 * in selecionados and destinos_selecionados. The source file and the move folder are checked
 * before anything is written, and the source is deleted or moved only after the queue has been
 * committed. Each thing produced on the way is noted in a HandOver, which takes it back when a
 * later step fails. The result true means the file is queued, and false that it was refused or
 * undone. The destinations are read from the start several times, so the recordset must allow
 * MoveFirst after it has reached its end.
 */
#include "ProgrammeSend.h"

#include "Clock.h"
#include "DbError.h"
#include "ErrorReport.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "NumberedError.h"
#include "Packing.h"
#include "PagedLog.h"
#include "Paths.h"
#include "Regional.h"
#include "SafeFiles.h"
#include "SchedulerState.h"
#include "Statements.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kRoutine = QStringLiteral("PreparaEnvioProg");

QString Text(const db::Recordset& rs, const char* column) {
    const platform::Value v = rs[QString::fromLatin1(column)];
    return v.IsNull() || v.IsEmpty() ? QString() : v.ToString();
}

// What one call has handed over so far, to be taken back when a later step fails.
struct HandOver {
    // An empty name means there is nothing to remove, so Undo can be called at any stage.
    QString packed;    // the packed file's name in ENVIA
    QString envelope;  // the envelope's name in OUTBOX
    QString reference;
    // The two flags are never true together: the first holds from BeginTrans until the commit
    // returns, the second from then on. A commit that throws therefore still leads to a rollback.
    bool inTransaction = false;
    bool committed = false;

    void Undo() {
        const QString statement = LastSqlText;  // the failing one, for the report
        if (inTransaction) {
            try {
                MainConnection.RollbackTrans();
            } catch (...) {
            }
        }
        // A rollback can no longer help after the commit, so the rows are deleted by their
        // reference, the destinations before the selection row. A failure here is swallowed so
        // that the two files are still removed.
        if (committed) {
            try {
                BoundStatement{}.Text(QStringLiteral("delete from destinos_selecionados where se_Referencia=")).Bind(reference).Execute();
                BoundStatement{}.Text(QStringLiteral("delete from selecionados where sl_referencia=")).Bind(reference).Execute();
            } catch (...) {
            }
        }
        if (!envelope.isEmpty()) QFile::remove(platform::AppPath(QStringLiteral("OUTBOX/") + envelope));
        if (!packed.isEmpty()) QFile::remove(platform::AppPath(QStringLiteral("ENVIA/") + packed));
        LastSqlText = statement;
    }
};

// sl_data_sel: the database's clock where the kind has one the design names, else ours.
void BindSelectionTime(BoundStatement& st) {
    if (IsPostgreSql) {
        st.Text(QStringLiteral("now()"));
    } else if (IsOracle) {
        st.Text(QStringLiteral("sysdate"));
    } else {
        // The milliseconds are cut off so that the bound value and the text shown in the log
        // agree: 14:07:09.532 becomes 14:07:09.
        QDateTime now = platform::Now();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        st.TextAs(QStringLiteral("?"), '\'' + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + '\'');
        // TextAs adds only the "?" and its readable form, so the value is appended by hand. It
        // must happen at this point, because values are matched to the marks by their order.
        st.values.append(platform::Value(now));
    }
}

} // namespace

bool PreparaEnvioProg(double index, const QString& filePath, const QString& operationCode, const QString& document,
                      db::Recordset& destinations, const QString& afterSending, const QString& moveFolder) {
    Q_UNUSED(operationCode);
    const QString previousRoutine = CurrentRoutineName;
    CurrentRoutineName = kRoutine;
    // Each way out goes through this, so the caller's routine name is restored whatever the
    // result.
    auto finish = [&previousRoutine](bool result) {
        CurrentRoutineName = previousRoutine;
        return result;
    };
    HandOver done;
    try {
        destinations.MoveFirst();
        // Only the first destination gives the name stored in sl_Dest, although every destination
        // gets a row of its own. A mailbox not found in Destinos keeps the default text.
        const QString mailbox = destinations.Eof() ? QString() : Text(destinations, "pd_cxpostal");
        QString destinationName = QStringLiteral("NAO LOCALIZADO");
        {
            db::Recordset rs = BoundStatement{}.Text(QStringLiteral("Select * From Destinos Where de_cxpostal=")).Bind(mailbox).Open();
            if (!rs.Eof()) destinationName = Text(rs, "de_nome").trimmed();
        }
        // The position never exceeds 999: 1000 becomes 1, and a fraction is dropped, so 12.9 gives
        // 12.
        const int position = index > 999 ? 1 : static_cast<int>(index);
        done.reference = MakePackageName(document, position, platform::Now());

        const QString file = platform::ResolveDottedPath(filePath);
        if (!QFileInfo(file).isFile()) {
            WriteProcessLog("Arquivo:" + filePath + QString::fromUtf8(" não encontrado."));
            return finish(false);
        }
        const bool deleteAfter = afterSending == QLatin1String("A");
        const QString moveText = ReplaceCharsInSet(moveFolder, QStringLiteral("/"), QStringLiteral("\\"));
        const QString moveDir = moveText.isEmpty() ? QString() : platform::ResolveDottedPath(moveText);
        if (!deleteAfter && (moveDir.isEmpty() || !QFileInfo(moveDir).isDir())) {
            // Sent but left in place, the file would go again at every run.
            WriteProcessLog(QString::fromUtf8("Não localizado o diretório ") + moveFolder + " para mover o arquivo.");
            return finish(false);
        }
        const qint64 fileSize = QFileInfo(file).size();

        const bool packedOk = Compacta(file, done.packed);
        // Set again after the call, so that a later error is reported under this routine whatever
        // name the called one left.
        CurrentRoutineName = kRoutine;
        if (!packedOk) {
            WriteProcessLog(QString::fromUtf8("Erro na compactação do arquivo : ") + filePath);
            done.Undo();
            return finish(false);
        }
        const qint64 packedSize = QFileInfo(platform::AppPath(QStringLiteral("ENVIA/") + done.packed)).size();
        // The limit applies to the packed size: a larger source passes if it packs down far
        // enough, and a size equal to the limit is accepted.
        if (packedSize > kProgrammeSendLimit) {
            WriteProcessLog(QString::fromUtf8("Erro: Arquivo mesmo compactado excede o tamanho máximo permitido. "
                                              "Tamanho do arquivo compactado:") +
                            platform::FormatGroupedNumber(static_cast<double>(packedSize), 0).rightJustified(3, '0'));
            done.Undo();
            return finish(false);
        }
        const bool enveloped = CriaEnvelope(done.reference, done.packed, &destinations, &done.envelope);
        CurrentRoutineName = kRoutine;
        if (!enveloped) {
            WriteProcessLog(QString::fromUtf8("Erro na criação do envelope"));
            done.Undo();
            return finish(false);
        }

        // The queue: the selection row and one row per destination row, in one transaction.
        qint64 destinationCount = 0;
        // Counted over the same rows that are inserted below, so sl_Dest_count matches them: three
        // rows give 3, and a repeated mailbox counts twice.
        for (destinations.MoveFirst(); !destinations.Eof(); destinations.MoveNext()) ++destinationCount;
        BoundStatement insert;
        // The values must be added in the order of this column list; BindSelectionTime supplies
        // the fifth, sl_Data_Sel.
        insert.Text(QStringLiteral("insert into selecionados (sl_Arquivo,sl_referencia,sl_Status,sl_Tamanho,sl_Data_Sel,"
                                   "sl_Dest_count,sl_Dest,sl_tam_cmp,sl_processado,sl_lote) values ("))
            .Bind(ReplaceCharsInSet(filePath, QStringLiteral("\\"), QStringLiteral("/")))
            .Text(QStringLiteral(","))
            .Bind(done.reference)
            .Text(QStringLiteral(",'EXPEDIDO',"))
            .Bind(fileSize)
            .Text(QStringLiteral(","));
        BindSelectionTime(insert);
        insert.Text(QStringLiteral(","))
            .Bind(destinationCount)
            .Text(QStringLiteral(","))
            .Bind(destinationName)
            .Text(QStringLiteral(","))
            .Bind(packedSize)
            .Text(QStringLiteral(",'N',"))
            .Bind(done.packed)
            .Text(QStringLiteral(")"));
        MainConnection.BeginTrans();
        // Set only once BeginTrans has returned, so Undo does not roll back a transaction that was
        // never opened.
        done.inTransaction = true;
        WriteProcessLog(QStringLiteral("Ssql:") + insert.shown);
        insert.Execute();
        for (destinations.MoveFirst(); !destinations.Eof(); destinations.MoveNext())
            BoundStatement{}
                .Text(QStringLiteral("insert into destinos_selecionados (se_Referencia,se_CxPostal) values ("))
                .Bind(done.reference)
                .Text(QStringLiteral(","))
                .Bind(Text(destinations, "pd_cxpostal"))
                .Text(QStringLiteral(")"))
                .Execute();
        SendStep("queued");
        // Named here so that a failing commit is not reported under the text of the last insert.
        LastSqlText = QStringLiteral("COMMIT");
        MainConnection.CommitTrans();
        done.inTransaction = false;
        done.committed = true;
        LastSqlText.clear();

        // After sending: the source file deleted, or moved into the move folder.
        if (deleteAfter) {
            // A source that is already gone counts as deleted. One that cannot be deleted throws,
            // and the handler then takes the queue rows, envelope and packed file back, because
            // the source would otherwise be sent again at the next run.
            if (QFileInfo::exists(file) && !QFile::remove(file))
                throw platform::NumberedError(75, QString::fromUtf8("Não foi possível apagar ") + filePath);
        } else {
            const QString target = platform::FindPathNoCase(moveDir, NamePartOfPath(filePath));
            QString why;
            // The source is removed only once the copy is confirmed to be there as a file. A
            // failed copy is just logged: the queue entry stays and the call still returns true.
            if (!platform::CopyFileReplacing(file, target, &why) || !QFileInfo(target).isFile()) {
                WriteProcessLog(QString::fromUtf8("ALERTA. Não conseguiu copiar o arquivo: ") + filePath + " para " +
                                moveText + ".");
            } else {
                SendStep("moved-copy");
                if (!QFile::remove(file))
                    throw platform::NumberedError(75, QString::fromUtf8("Não foi possível apagar ") + filePath);
            }
        }
        return finish(true);
    } catch (const std::exception& e) {
        // Undo comes before the report and puts LastSqlText back, so the report names the
        // statement that failed and not one of the clean-up deletes.
        done.Undo();
        ReportDbError(platform::ErrorText(e));
        return finish(false);
    }
}
