#include "Monitor.h"

#include "AppError.h"
#include "Clock.h"
#include "Cp1252.h"
#include "Database.h"
#include "Entry.h"
#include "ErrorFiles.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "IniFile.h"
#include "InstallSettings.h"
#include "JexClient.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "Parameters.h"
#include "Paths.h"
#include "SchedulerDb.h"
#include "SchedulerState.h"
#include "SchemaUpgrade.h"
#include "Scramble.h"
#include "ServiceControl.h"
#include "Services.h"
#include "StatusChannel.h"
#include "AlertMail.h"
#include "Upkeep.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace {
const char* kServiceName = "MervanConnect";

QString ProgramTitle() { return QCoreApplication::applicationName(); }

int InstallOrUninstall(bool install) {
    platform::ServiceControl control;
    control.service = platform::CurrentProgramService(QString::fromLatin1(kServiceName));
    control.unitFolder = ServiceUnitFolder();
    control.controlCommand = ServiceControlCommand();
    const bool ok = install ? control.Install() : control.Uninstall();
    const QString name = control.service.name;
    const QString text = install ? (ok ? name + " installed successfully" : name + " failed to install")
                                 : (ok ? name + " uninstalled successfully" : name + " failed to uninstall");
    if (!ok) fprintf(stderr, "%s\n", qPrintable(control.failure));
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::None, ProgramTitle());
    return ok ? 0 : 1;
}

// pa_vacuum's date, when the value reads as one.
QDate VacuumDate(const platform::Value& v) {
    if (v.IsDate()) return v.ToDateTime().date();
    const QString t = v.ToString().trimmed();
    if (t.isEmpty()) return {};
    for (const char* f : {"dd/MM/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t.left(10), QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

void Read(const db::Recordset& rs, const char* column, QString& out) { out = rs[QString::fromLatin1(column)].ToString(); }
} // namespace

void WriteMailSettings(const QString& smtp, const QString& from) {
    // Written under a temporary name and renamed, so the alert sender never reads half a file.
    QSaveFile f(platform::AppPath(QStringLiteral("ZidUdod.cfg")));
    const QByteArray bytes = platform::ToCp1252("SMTP=" + smtp + "\r\nFROM=" + from + "\r\nSUBJECT=Erro no Mervan Remoto \r\n");
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw AppError(75, "ZidUdod.cfg: " + f.errorString());
}

QString KindCaptionName() {
    switch (CurrentDbKind()) {
    case DbKind::PostgreSql: return QStringLiteral("PostGres");
    case DbKind::Oracle: return QStringLiteral("Oracle");
    case DbKind::Access: return QStringLiteral("Access");
    case DbKind::SqlServer2005: return QStringLiteral("MS SQL Server 2005");
    default: break;
    }
    return QStringLiteral("MS SQL");
}

bool OtherComputerActive(const QString& exSched, const QString& status, const QString& heartbeat,
                         const QString& thisComputer, const QDateTime& now, bool* unreadable) {
    if (unreadable) *unreadable = false;
    if (exSched.isEmpty() || exSched.trimmed() == thisComputer) return false;
    if (schema::scheduler_state::IsInactive(status)) return false;
    const QDateTime beat = QDateTime::fromString(heartbeat.trimmed(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!beat.isValid()) {
        if (unreadable) *unreadable = true;
        return false;
    }
    return !(beat < now.addSecs(-30 * 60));
}

StartupResult RunStartup(MonitorModel& m, const QString& commandLine, const MonitorHooks& hooks) {
    StartupResult result;
    CurrentRoutineName = QStringLiteral("Inicio");
    try {
        switch (ParseCommandLine(commandLine)) {
        case CommandOption::Install: return {StartupEnd::Ended, InstallOrUninstall(true), {}};
        case CommandOption::Uninstall: return {StartupEnd::Ended, InstallOrUninstall(false), {}};
        case CommandOption::Debug: m.debugMode = true; break;
        case CommandOption::Auto: m.gTipoExec = QStringLiteral("-AUTO"); break;
        case CommandOption::Normal: break;
        case CommandOption::Invalid:
            platform::MsgBox(QStringLiteral("Invalid command option"), platform::MsgButtons::OK, platform::MsgIcon::None,
                             ProgramTitle());
            return {StartupEnd::Ended, 1, {}};
        }
        ResetNextRunState();
        m.sHorarioAtual.clear();
        CurrentUser = QStringLiteral("SCHEDULER");
        m.Label1 = SchedulerVersionText();
        if (hooks.trayRemove) hooks.trayRemove();
        if (hooks.trayAdd) hooks.trayAdd(QStringLiteral("Scheduler Mervan"));

        auto earlyStop = [&] {
            VerificaTemp();
            return StartupResult{StartupEnd::EarlyStop, 1, {}};
        };
        OpenSchedulerLog();
        if (!SchedulerLog.open) return earlyStop();
        WriteSchedulerLog(QStringLiteral("SCHEDULER ativado."));
        ReadTerminalFromConfig();
        OpenErrorLog();
        OpenProcessLog(QString());
        if (!ErrorLog.open) return earlyStop();
        if (!ReadDatabaseSettings()) return earlyStop();

        QString cxPostal, versao, exSched, status, heartbeat, smtp, from;
        platform::Value vacuum;
        {
            LastSqlText = QStringLiteral("SELECT * FROM PARAMETROS");
            db::Recordset rs = MainConnection.Execute(LastSqlText);
            LastSqlText.clear();
            if (!rs.Eof()) {
                Read(rs, "PA_CxPostal", cxPostal);
                Read(rs, "pa_versao", versao);
                Read(rs, "pa_ex_sched", exSched);
                Read(rs, "pa_status_sched", status);
                Read(rs, "pa_data_atual_sched", heartbeat);
                Read(rs, "pa_email_smtp", smtp);
                Read(rs, "pa_email_from", from);
                vacuum = rs["pa_vacuum"];
            }
        }
        MailboxId = DecodeText(cxPostal);
        MainProgramVersion = versao;
        WriteProcessLog(QString::fromUtf8("Versão Mervan:") + versao);
        WriteSchedulerLog(QStringLiteral("Atualizando Banco de Dados... Este Processo Pode Levar Alguns Minutos ."));
        schema::UpgradeSchemaAlways(MainConnection);
        Services().SetUnknownFilialOnce();
        WriteSchedulerLog(QStringLiteral("Banco de Dados Atualizado!."));

        bool unreadable = false;
        if (OtherComputerActive(exSched, status, heartbeat, SchedulerComputerName, platform::Now(), &unreadable)) {
            for (const QString& line :
                 {"SCHEDULER esta sendo executado por: " + exSched.trimmed() + ".",
                  QString::fromUtf8("SCHEDULER será desativado em 15s, encerrar a execução do Schedduler no computador: ") +
                      SchedulerComputerName + "."}) {
                WriteSchedulerLog(line);
                WriteErrorLog(line);
            }
            platform::Wait(15000);
            CloseSchedulerDatabase();
            return {StartupEnd::Ended, 1, {}};
        }
        if (unreadable)
            WriteErrorLog(QString::fromUtf8("Horário de atividade ilegível do SCHEDULER em ") + exSched.trimmed() +
                          ": \"" + heartbeat + QString::fromUtf8("\"; considerado inativo."));

        const QDate vacuumDate = VacuumDate(vacuum);
        m.lastVacuum = vacuumDate;
        SetSchedulerState(SchedulerStatus::Waiting);
        try {
            m.interrupted = ReadRunRecord(MainConnection);
        } catch (const db::Error& e) {
            WriteErrorLog(QString::fromUtf8("Registro da programação em andamento ilegível: ") + e.Text());
        }
        WriteMailSettings(smtp, from);
        CreateSchedulerWorkFolders();
        WriteJexClientConfig(MailboxId);
        m.caption = "MERVAN - " + KindCaptionName() +
                    QString::fromUtf8(" - SCHEDULER - Monitoração de Intercâmbio de Documentos Eletrônicos");
        m.statusPanel2 = "banco de dados: " + (IsAccess ? RemoveTrailingSlash(platform::ToWindowsPath(platform::AppFolder()))
                                                        : DatabaseServerName.toLower() + "@" + DbName);
        SetDefaultInstruction();
        LoadAlertRecipients();
        if (hooks.displayHorario) hooks.displayHorario(true, false);
        m.lblHora = platform::Now().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        m.timerOn = true;
        VerificaTemp();
        return result;
    } catch (const std::exception& e) {
        return {StartupEnd::Fatal, 1, CurrentRoutineName + "-" + platform::ErrorText(e)};
    }
}

void DesativarClick(const MonitorHooks& hooks) {
    try {
        OpenSchedulerLog();
        if (SchedulerLog.open) {
            WriteSchedulerLog(QStringLiteral("SCHEDULER desativado."));
            SchedulerLog.open = !LogClose(SchedulerLog);
        }
    } catch (...) {
    }
    for (PagedLog* log : {&ErrorLog, &ProcessLog}) {
        try {
            if (log->open) log->open = !LogClose(*log);
        } catch (...) {
        }
    }
    try {
        if (hooks.trayRemove) hooks.trayRemove();
    } catch (...) {
    }
    RemoveControlFiles();
    SetSchedulerState(SchedulerStatus::Inactive);
    ClearSchedulerComputer();
    CloseSchedulerDatabase();
}

bool ChooseServer(bool myComputer, bool otherComputer, const QString& text, const QString& current) {
    const QString server = myComputer ? QStringLiteral("localhost") : otherComputer ? text : current;
    if (server.trimmed().isEmpty()) {
        platform::MsgBox(QString::fromUtf8("Nenhum servidor de banco de dados configurado, o sistema não poderá ser "
                                           "executado. Acesse novamente o sistema e informe qual computador esta "
                                           "executando o Banco de dados."),
                         platform::MsgButtons::OK, platform::MsgIcon::None, QStringLiteral("Aviso"));
        return false;
    }
    return WriteIniValue(QStringLiteral("SERVER"), server);
}
