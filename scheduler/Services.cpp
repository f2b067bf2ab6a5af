#include "Services.h"

#include "BranchFix.h"
#include "CarriersRun.h"
#include "Conexao.h"
#include "ConnectionRun.h"
#include "Exports.h"
#include "NumberedMove.h"
#include "PagedLog.h"
#include "ProgrammeReceive.h"
#include "ProgrammeRun.h"
#include "ProgrammeSend.h"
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
void SchedulerServices::Executa_Programacao(MonitorModel& monitor, const MonitorHooks& hooks) {
    ::Executa_Programacao(monitor, hooks);
}
void SchedulerServices::Executa_ProgramacaoTR(MonitorModel& monitor, const MonitorHooks& hooks) {
    ::Executa_ProgramacaoTR(monitor, hooks);
}
void SchedulerServices::Conexao() { ::Conexao(); }
void SchedulerServices::ConexaoTR() { ::ConexaoTR(); }
void SchedulerServices::Exporta() { ::Exporta(); }
void SchedulerServices::RunAutomaticExport() { ::RunAutomaticExport(); }
void SchedulerServices::VerExisteErrexp() { ::VerExisteErrexp(); }
bool SchedulerServices::PreparaEnvioProg(double position, const QString& path, const QString& operation,
                                         const QString& document, db::Recordset& destinations,
                                         const QString& makeSentFile, const QString& moveFolder) {
    return ::PreparaEnvioProg(position, path, operation, document, destinations, makeSentFile, moveFolder);
}
void SchedulerServices::TrataRecebidosProg(db::Recordset& received, const OperationRow& operation) {
    ::TrataRecebidosProg(received, operation);
}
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
