#include "Services.h"

#include "BranchFix.h"
#include "Conexao.h"
#include "ConnectionRun.h"
#include "Exports.h"
#include "NumberedMove.h"
#include "PagedLog.h"
#include "ProgrammeRun.h"
#include "SchedulerState.h"
#include "Purges.h"
#include "WebChecks.h"

namespace {
std::unique_ptr<SchedulerServices>& Current() {
    static std::unique_ptr<SchedulerServices> services = std::make_unique<SchedulerServices>();
    return services;
}
} // namespace

void SchedulerServices::NotBuilt(const char* routine) {
    WriteProcessLog(QString::fromLatin1(routine) + QString::fromUtf8(": rotina não disponível nesta versão."));
}

void SchedulerServices::SetUnknownFilialOnce() { ::SetUnknownFilialOnce(); }
namespace {
// The runners open the error and processing logs for their work, as the tick closed them.
void OpenRunLogs() {
    if (!ErrorLog.open) OpenErrorLog();
    if (!ProcessLog.open) OpenProcessLog(QString());
}
} // namespace

void SchedulerServices::Executa_Programacao(MonitorModel& monitor, const MonitorHooks& hooks) {
    ::Executa_Programacao(monitor, hooks);
}
void SchedulerServices::Executa_ProgramacaoTR(MonitorModel&, const MonitorHooks&) {
    OpenRunLogs();
    NotBuilt("Executa_ProgramacaoTR");
}
void SchedulerServices::Conexao() { ::Conexao(); }
void SchedulerServices::ConexaoTR() { ::ConexaoTR(); }
void SchedulerServices::Exporta() { ::Exporta(); }
void SchedulerServices::RunAutomaticExport() { ::RunAutomaticExport(); }
void SchedulerServices::VerExisteErrexp() { ::VerExisteErrexp(); }
bool SchedulerServices::PreparaEnvioProg(double, const QString&, const QString&, const QString&, db::Recordset&,
                                         const QString&, const QString&) {
    NotBuilt("PreparaEnvioProg");
    return false;
}
void SchedulerServices::TrataRecebidosProg(db::Recordset&, db::Recordset&) { NotBuilt("TrataRecebidosProg"); }
QString SchedulerServices::ReportVersions() { return ::ReportVersions(); }
void SchedulerServices::PurgeReceived() { ::PurgeReceived(); }
void SchedulerServices::PurgeOldEndorsements() { ::PurgeOldEndorsements(); }
void SchedulerServices::PurgeSendReceiveFolders() { ::PurgeSendReceiveFolders(); }
QString SchedulerServices::MoveAddIncExt(const QString& oldName, const QString& target, int digits) {
    return ::MoveAddIncExt(oldName, target, digits);
}
void SchedulerServices::RunConnectionProgram() { ::RunConnectionProgram(); }
bool SchedulerServices::ConnectionWarningSent(const QString& kind) { return ::ConnectionWarningSent(kind); }

SchedulerServices& Services() { return *Current(); }

void SetServices(std::unique_ptr<SchedulerServices> services) {
    Current() = services ? std::move(services) : std::make_unique<SchedulerServices>();
}
