#include "SchedulerDb.h"

#include "AppError.h"
#include "Clock.h"
#include "Database.h"
#include "ErrorReport.h"
#include "Globals.h"
#include "HostInfo.h"
#include "IniFile.h"
#include "InstallSettings.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "PagedLog.h"
#include "Paths.h"
#include "Scramble.h"
#include "SchedulerState.h"

#include <QCoreApplication>
#include <QFileInfo>

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

constexpr int kTimeoutSeconds = 220;
constexpr int kReconnectWaitMs = 30000;

// Which server the operator is told to check.
QString ServerToCheck(const QString& sqlServerWord) {
    return "Se o " + (IsPostgreSql ? QStringLiteral("KV&L PostGreSql ") : sqlServerWord) +
           "esta rodando no computador: " + DatabaseServerName;
}
const QString kStartIt = QString::fromUtf8(". Se não estiver acione o mesmo.");

bool OpenFailed(long number, const QString& description, bool unreachable) {
    const QString text = WithoutSecrets(description);
    if (unreachable || text.contains("Could not connect")) {
        const QString line = "Erro na conexão com o banco de dados.VERIFIQUE: " +
                             ServerToCheck(QStringLiteral(" SQL Server ")) + kStartIt;
        WriteSchedulerLog(line);
        WriteErrorLog(line);
        ErrorText = line;
    } else {
        const QString head = "Erro:" + platform::ErrorDetail(number, text);
        const QString line = head + ". VERIFIQUE: " + ServerToCheck(QStringLiteral(" o SQL Server "));
        WriteSchedulerLog(line);
        WriteErrorLog(line);
        ErrorText = head + ".VERIFIQUE: " + ServerToCheck(QStringLiteral(" o SQL Server ")) + kStartIt;
    }
    DatabaseFailureCode = QStringLiteral("Z01");
    return false;
}

} // namespace

bool OpenSchedulerDatabase() {
    // The reporters re-connect through this module once the scheduler has a database.
    SetReconnectRoutine(ReconnectDatabase);
    try {
        ReadDatabaseLogin();
        ServerName = DatabaseServerName;
        if (IsAccess && !QFileInfo(platform::AppPath("mervan.mdb")).isFile()) {
            ReportError(QString::fromUtf8("Erro: Verifique se o arquivo mervan.mdb esta no diretório: ") +
                        platform::AppFolder());
            return false;
        }
        const QString connectionString = MainConnectionString();
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        MainConnection.SetCommandTimeout(kTimeoutSeconds);
        MainConnection.SetConnectionTimeout(kTimeoutSeconds);
        ApplyPgDriverSetting();
        MainConnection.Open(connectionString);
        return MainConnection.IsOpen();
    } catch (const db::Error& e) {
        return OpenFailed(e.Number(), e.Text(), e.Unreachable());
    } catch (const AppError& e) {
        return OpenFailed(e.Number(), e.Text(), false);
    } catch (const std::exception& e) {
        return OpenFailed(db::kErrGeneral, QString::fromLocal8Bit(e.what()), false);
    }
}

bool ReadDatabaseSettings() {
    SetDatabaseKind(ReadIniValue("TIPOSERVER"));
    DatabaseServerName = ReadIniValue("SERVER");
    ServerName = DatabaseServerName;
    if (DatabaseServerName.isEmpty()) {
        const auto answer = MsgBox(QString::fromUtf8("Informe qual é o computador que esta executando o servidor de "
                                                     "banco de dados. Quer faze-lo agora?"),
                                   MsgButtons::OKCancel, MsgIcon::None, QStringLiteral("Aviso"));
        if (answer == platform::vbOK) {
            if (Frame1) Frame1();
        } else {
            MsgBox(QString::fromUtf8("Sem informar o servidor de banco de dados, não é possível acessar o sistema. "
                                     "Tente novamente ou contate o suporte."),
                   MsgButtons::OK, MsgIcon::None, QStringLiteral("Aviso"));
        }
        return false;
    }
    SchedulerComputerName = platform::ComputerName();
    SchedulerComputerAddress = platform::GetLocalIpAddress();
    for (int i = 0; i < 4; ++i)
        if (OpenSchedulerDatabase()) return true;
    ReportError(DatabaseFailureCode);
    return MainConnection.IsOpen();
}

bool ReconnectDatabase() {
    try {
        if (MainConnection.IsOpen()) MainConnection.Close();
    } catch (...) {
    }
    // The tail quotes ErrorText as it is when the notice is written (the second notice may
    // quote what the first try reported).
    const auto tail = [] {
        return "Devido ao erro: " + ErrorText + ".VERIFIQUE: " + ServerToCheck(QStringLiteral(" SQL Server ")) +
               kStartIt;
    };
    const QString first = "Aguardando 30s para Tentativa de re-conectar o banco de dados." + tail();
    WriteProcessLog(first);
    WriteErrorLog(first);
    platform::Wait(kReconnectWaitMs);
    if (ReadDatabaseSettings()) return true;
    WriteProcessLog("Aguardando 30s para tentativa 2 de re-conectar o banco de dados." + tail());
    WriteErrorLog("Aguardando 30s para tentativa 2 re-conectar o banco de dados." + tail());
    platform::Wait(kReconnectWaitMs);
    return ReadDatabaseSettings();
}

void CloseSchedulerDatabase() {
    try {
        MainConnection.Close();
    } catch (...) {
    }
}
