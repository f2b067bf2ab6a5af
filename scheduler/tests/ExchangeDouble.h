#pragma once
// A double of the scheduler's exchange routines (Services.h) for the tests of the
// routines that call them: every call is recorded in order with its arguments and the
// positions of the row sets it was given; each can be told to fail the way the real
// routine fails (it reports through ReportError and returns, or returns false). The
// runners are the real ones.
//
// Its hand-over (TrataRecebidosProg) marks every received row it is given "S" (by
// reference).

#include "Connection.h"
#include "ErrorReport.h"
#include "Globals.h"
#include "OperationSteps.h"
#include "PagedLog.h"
#include "SchedulerState.h"
#include "Services.h"

#include <QSet>
#include <functional>
#include <QStringList>

class ExchangeDouble : public SchedulerServices {
public:
    QStringList calls;
    // Routine names ("Conexao", "PreparaEnvioProg", ...) that fail; PreparaEnvioProg also
    // fails for the file names listed here.
    QSet<QString> failing;
    QSet<QString> failingFiles;
    // What each exchange routine saw: pa_status_sched, pa_oper_sched and the alert switch,
    // joined by "|".
    QStringList statesSeen;
    // Called with each routine's name as it begins (a test's fault or check).
    std::function<void(const QString&)> onCall;
    // The received references each hand-over was given.
    QList<QStringList> handedOver;

    void Conexao() override { Call("Conexao"); }
    void ConexaoTR() override { Call("ConexaoTR"); }
    void Exporta() override { Call("Exporta " + CurrentOperation()); }
    void RunAutomaticExport() override { Call("RunAutomaticExport " + CurrentOperation()); }
    void VerExisteErrexp() override { Call("VerExisteErrexp"); }
    void PurgeReceived() override { calls << "PurgeReceived"; }
    void PurgeOldEndorsements() override { calls << "PurgeOldEndorsements"; }
    void PurgeSendReceiveFolders() override { calls << "PurgeSendReceiveFolders"; }

    bool PreparaEnvioProg(double position, const QString& path, const QString& operation, const QString& document,
                          db::Recordset& destinations, const QString& makeSentFile, const QString& moveFolder) override {
        QStringList mailboxes;
        const qint64 at = destinations.AbsolutePosition();
        for (destinations.MoveFirst(); !destinations.Eof(); destinations.MoveNext())
            mailboxes << destinations["pd_cxpostal"].ToString();
        destinations.Move(at);
        mailboxes.sort();
        const QString name = path.mid(std::max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
        Call(QStringLiteral("PreparaEnvioProg %1 %2 %3 %4 [%5] %6 %7")
                 .arg(position)
                 .arg(name, operation, document, mailboxes.join(','), makeSentFile, moveFolder));
        paths << path;
        return !failing.contains("PreparaEnvioProg") && !failingFiles.contains(name);
    }
    QStringList paths;

    void TrataRecebidosProg(db::Recordset& received, const OperationRow& operation) override {
        QStringList references;
        for (; !received.Eof(); received.MoveNext()) references << received["re_referencia"].ToString();
        references.sort();
        handedOver << references;
        Call(QStringLiteral("TrataRecebidosProg %1 %2 rows").arg(operation.code).arg(references.size()));
        for (const QString& r : references)
            MainConnection.ExecuteNonQuery("update recebidos set re_status='S' where re_referencia=?", {r});
    }

private:
    QString CurrentOperation() const {
        return CurrentOperationCursor.IsOpen() && !CurrentOperationCursor.Eof()
                   ? CurrentOperationCursor["oe_cd_operacao"].ToString() + "/" +
                         CurrentOperationCursor["oe_seq"].ToString()
                   : QStringLiteral("-");
    }
    void Call(const QString& call) {
        calls << call;
        db::Recordset rs = MainConnection.Execute("select pa_status_sched, pa_oper_sched from parametros");
        statesSeen << (rs.Eof() ? QString() : rs[0].ToString() + "|" + rs[1].ToString() + "|" + AlertSwitch);
        const QString routine = call.section(' ', 0, 0);
        if (onCall) onCall(routine);
        if (failing.contains(routine) && routine != "PreparaEnvioProg") {
            // As the real routines: the error is reported under their own name, and they return.
            const QString previous = CurrentRoutineName;
            CurrentRoutineName = routine;
            ReportError(routine + " falhou");
            CurrentRoutineName = previous;
        }
    }
};
