#pragma once
// The routines that the scheduler's start-up, tick and runners call but that are built
// with other parts of the scheduler. They are reached through one interface; the default
// of each one built calls it (the full edition's runner, ProgrammeRun.h; the version
// report, WebChecks.h, whose missing download library reaches the caller as
// webfetch::LibraryError; the purges and the gate, Purges.h), the default of each one not yet built writes one line naming the routine to
// the processing log and does nothing else. Tests install their own.

#include "Recordset.h"

#include <QString>
#include <memory>

struct MonitorModel;
struct MonitorHooks;
struct OperationRow;

class SchedulerServices {
public:
    virtual ~SchedulerServices() = default;
    // The one-time branch fix of the endorsements, at every start after the upgrade.
    virtual void SetUnknownFilialOnce();
    // The full edition's programme runner (ProgrammeRun.h) on the programme the monitor
    // shows.
    virtual void Executa_Programacao(MonitorModel& monitor, const MonitorHooks& hooks);
    // The carriers' edition's programme runner (CarriersRun.h).
    virtual void Executa_ProgramacaoTR(MonitorModel& monitor, const MonitorHooks& hooks);

    // The exchange operations the full edition's runner calls. Each handles its own
    // errors (reports them and returns).
    // The connection operation of the full edition (Conexao.h).
    virtual void Conexao();
    // The connection operation of the carriers' edition (Conexao.h), which the carriers'
    // runner calls once per run.
    virtual void ConexaoTR();
    // The export of the operation that CurrentOperationCursor stands on.
    virtual void Exporta();
    // The automatic export (the document-number width from CurrentOperationCursor's
    // current row, when it has one).
    virtual void RunAutomaticExport();
    // The check of the automatic export's error file err.txt.
    virtual void VerExisteErrexp();
    // One file of a send operation's folder prepared for sending to the destination rows
    // (progdestino); true when it was prepared (ProgrammeSend.h).
    virtual bool PreparaEnvioProg(double position, const QString& path, const QString& operation,
                                  const QString& document, db::Recordset& destinations,
                                  const QString& makeSentFile, const QString& moveFolder);
    // The received rows handed to a receive operation's folder (ProgrammeReceive.h), the
    // operation given by its row.
    virtual void TrataRecebidosProg(db::Recordset& received, const OperationRow& operation);
    // The version report to the service's web server; the status text to log.
    virtual QString ReportVersions();
    // The purges.
    virtual void PurgeReceived();
    virtual void PurgeOldEndorsements();
    virtual void PurgeSendReceiveFolders();
    // The numbered rename: the name used.
    virtual QString MoveAddIncExt(const QString& oldName, const QString& target, int digits = 3);
    // One run of the connection program (the inbox emergency stop sends the bulletins so).
    virtual void RunConnectionProgram();
    // The connection-warning gate: true when the warning of the kind was given already.
    virtual bool ConnectionWarningSent(const QString& kind);

protected:
    // The default's line.
    static void NotBuilt(const char* routine);
};

// The services in force (the defaults unless replaced).
SchedulerServices& Services();
// Replaces them; an empty pointer brings the defaults back.
void SetServices(std::unique_ptr<SchedulerServices> services);
