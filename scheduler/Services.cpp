#include "Services.h"

#include "PagedLog.h"

namespace {
std::unique_ptr<SchedulerServices>& Current() {
    static std::unique_ptr<SchedulerServices> services = std::make_unique<SchedulerServices>();
    return services;
}
} // namespace

void SchedulerServices::NotBuilt(const char* routine) {
    WriteProcessLog(QString::fromLatin1(routine) + QString::fromUtf8(": rotina não disponível nesta versão."));
}

void SchedulerServices::SetUnknownFilialOnce() { NotBuilt("SetUnknownFilialOnce"); }
void SchedulerServices::Executa_ProgramacaoTR() { NotBuilt("Executa_ProgramacaoTR"); }
QString SchedulerServices::ReportVersions() {
    NotBuilt("ReportVersions");
    return {};
}
void SchedulerServices::PurgeReceived() { NotBuilt("PurgeReceived"); }
void SchedulerServices::PurgeOldEndorsements() { NotBuilt("PurgeOldEndorsements"); }
void SchedulerServices::PurgeSendReceiveFolders() { NotBuilt("PurgeSendReceiveFolders"); }
QString SchedulerServices::MoveAddIncExt(const QString&, const QString& target, int) {
    NotBuilt("MoveAddIncExt");
    return target;
}
bool SchedulerServices::ConnectionWarningSent(const QString&) {
    NotBuilt("ConnectionWarningSent");
    return true;
}

SchedulerServices& Services() { return *Current(); }

void SetServices(std::unique_ptr<SchedulerServices> services) {
    Current() = services ? std::move(services) : std::make_unique<SchedulerServices>();
}
