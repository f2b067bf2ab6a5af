#pragma once
// The routines that the scheduler's start-up, tick and runners call but that are built
// with other parts of the scheduler. They are reached through one interface; the default
// of each one built calls it (the version report, WebChecks.h, whose missing download
// library reaches the caller as webfetch::LibraryError; the purges and the gate,
// Purges.h), the default of each one not yet built writes one line naming the routine to
// the processing log and does nothing else. Tests install their own.

#include <QString>
#include <memory>

class SchedulerServices {
public:
    virtual ~SchedulerServices() = default;
    // The one-time branch fix of the endorsements, at every start after the upgrade.
    virtual void SetUnknownFilialOnce();
    // The full edition's programme runner.
    virtual void Executa_Programacao();
    // The carriers' edition's programme runner.
    virtual void Executa_ProgramacaoTR();
    // The version report to the service's web server; the status text to log.
    virtual QString ReportVersions();
    // The purges.
    virtual void PurgeReceived();
    virtual void PurgeOldEndorsements();
    virtual void PurgeSendReceiveFolders();
    // The numbered rename: the name used.
    virtual QString MoveAddIncExt(const QString& oldName, const QString& target, int digits = 3);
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
