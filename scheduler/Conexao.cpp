#include "Conexao.h"

#include "ConnectionChecks.h"
#include "Database.h"
#include "DbError.h"
#include "ErrorReport.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "ImportDriver.h"
#include "InstallSettings.h"
#include "NumberedError.h"
#include "PagedLog.h"
#include "Paths.h"
#include "PolicyData.h"
#include "ReceivedReport.h"
#include "ReceivedUpdates.h"
#include "SchedulerState.h"
#include "SendPreparation.h"
#include "SentArchives.h"
#include "SentFileCheck.h"
#include "Services.h"
#include "WebChecks.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kTries = 3;

void DeleteIfThere(const QString& name) {
    const QString path = platform::AppPath(name);
    if (QFileInfo(path).isFile()) QFile::remove(path);
}

bool EnvelopeLeft() { return FilesInDir(QStringLiteral("OUTBOX\\*.out")) > 0; }

// pa_data_cnx now and pa_oper_sched the step.
void StepStatement(const QString& step) {
    LastSqlText = QStringLiteral("update parametros set  pa_data_cnx=") + SqlNowFunction() +
                  QStringLiteral(",pa_oper_sched=?");
    MainConnection.ExecuteNonQuery(LastSqlText, {step});
}

QString AccessAdvice() {
    return QString::fromUtf8(" Verifique se o seu servidor ") + SchedulerComputerName +
           QString::fromUtf8(" tem acesso a internet, utilizando protocolo HTTP, métodos get e post file para ") +
           WebServerHost() + " .";
}

class Connection {
public:
    explicit Connection(bool carriers) : carriers_(carriers) {}

    void Run() {
        LastSqlText = QStringLiteral("update parametros set pa_ex_sched=?, pa_data_cnx=") + SqlNowFunction() +
                      QStringLiteral(",pa_oper_sched=?");
        MainConnection.ExecuteNonQuery(LastSqlText, {SchedulerComputerName, QStringLiteral("Conectando")});

        WriteProcessLog(QString::fromUtf8("Inicio da preparação de arquivos para envio."));
        Prepara_Arquivos_Para_Enviar();
        WriteProcessLog(QString::fromUtf8("Fim da preparação de arquivos para envio."));

        DeleteIfThere(QStringLiteral("Jex3Conn-debug.log"));
        if (carriers_) DeleteIfThere(QStringLiteral("JexCnx.Log"));
        Tries();
        DirectFetch = false;
        OpenConnectionLog();
        if (ConnectionLog.open) {
            CaptureConnectionLogs();
            ConnectionLog.open = !LogClose(ConnectionLog);
        }

        WriteProcessLog(QString::fromUtf8("Inicio do tratamento de arquivos enviados."));
        ProcessSentArchives();
        WriteProcessLog(QString::fromUtf8("Fim do tratamento de arquivos enviados."));

        StepStatement(QStringLiteral("Tratando Arqs. Recebidos"));
        WriteProcessLog(QString::fromUtf8("Inicio do tratamento de arquivos recebidos."));
        Trata_Arquivos_RecebidosTR();
        WriteProcessLog(QString::fromUtf8("Fim do tratamento de arquivos recebidos."));

        WriteProcessLog(QString::fromUtf8("Verificando pasta inbox..."));
        CheckInboxLeftovers();
        WriteProcessLog(QString::fromUtf8("Fim da verificação da pasta inbox."));
        if (!carriers_) {
            WriteProcessLog(QString::fromUtf8("Verificando se todos os arquivos foram enviados.Aguarde..."));
            WarnUnsentEnvelopes();
            WriteProcessLog(QString::fromUtf8("Fim do processo de verificação de arquivos enviados."));
        }
        WriteProcessLog(carriers_ ? QString::fromUtf8("Inicio do processo de limpeza de Arquivos.Aguarde...")
                                  : QString::fromUtf8("Inicio do processo de limpeza da arquivos antigos do sistema.Aguarde..."));
        PurgeOldApoInfos();
        WriteProcessLog(carriers_ ? QString::fromUtf8("Fim do processo de limpeza de Arquivos.")
                                  : QString::fromUtf8("Fim do processo."));

        WriteProcessLog(QString::fromUtf8("Limpando log do jex.Aguarde..."));
        DeleteIfThere(QStringLiteral("jexnet.log"));
        WriteProcessLog(QString::fromUtf8("Fim do processo de limpeza da log do jex."));

        if (!carriers_) {
            StepStatement(QStringLiteral("Importando arquivos recebidos..."));
            WriteProcessLog(QString::fromUtf8("Inicio do processo de Importação de documentos de averbação.Aguarde..."));
            ImportaAVCNX();
            WriteProcessLog(QString::fromUtf8("Fim do processo de Importação de documentos de averbação.Aguarde..."));
            WriteProcessLog(QString::fromUtf8("Verifcando dados de apólices recebidos.Aguarde..."));
            ImportReceivedPolicies();
            WriteProcessLog(QString::fromUtf8("Fim do processo de dados de apólices recebidos."));
            WriteProcessLog(QString::fromUtf8("Executando processos na base de dados.Aguarde..."));
        } else {
            StepStatement(QStringLiteral("Eliminando dados antigos..."));
        }
        RunReceivedUpdaters(carriers_);
        WriteProcessLog(QString::fromUtf8("Fim do processo na base de dados. Aguarde..."));
        WriteProcessLog(QString::fromUtf8("Fim do processo de conexão."));
    }

    // The errors that end the operation, by edition.
    void Report(const QString& text) const {
        if (carriers_) ReportDbError(text);
        else ReportError(text);
    }
    void Report(const db::Error& e) const {
        if (carriers_) ReportDbError(platform::ErrorText(e));
        else ReportError(platform::ErrorText(e), e);
    }

private:
    void Tries() {
        for (int attempt = 1; attempt <= kTries;) {
            QString line = QStringLiteral("Conectando com KV&L Server...");
            if (attempt > 1) line += QStringLiteral("Tentativa: ") + QString::number(attempt);
            WriteProcessLog(line);
            Services().RunConnectionProgram();
            if (!AnotherTry()) break;
            ++attempt;
            if (attempt > kTries) {
                const bool sent = Services().ConnectionWarningSent(QStringLiteral("CNX"));
                CurrentRoutineName = QStringLiteral("Conexao");  // the gate names itself
                if (!sent) Warn();
            }
        }
    }

    // The checks after a run of the connection program: true when another run is wanted.
    bool AnotherTry() {
        const QString unsent = QString::fromUtf8("Existem arquivos para enviar. Nova conexão será realizada.");
        const QString checking = QString::fromUtf8("Verificando se todos os arquivos foram recebidos.Aguarde...");
        int count = 0;
        if (carriers_) {
            if (!VerifySentFiles()) {
                WriteProcessLog(unsent);
                return true;
            }
            WriteProcessLog(checking);
            if (!FilesWaitingAtService(count)) return false;
        } else {
            WriteProcessLog(checking);
            if (EnvelopeLeft()) {
                WriteProcessLog(unsent);
                return true;
            }
            DirectFetch = true;
            if (!FilesWaitingAtService(count)) {
                DirectFetch = false;
                return false;
            }
        }
        WriteProcessLog(QStringLiteral("Existem ") + QString::number(count) +
                        QString::fromUtf8(" para receber. Nova conexão será realizada."));
        return true;
    }

    // The warning after three tries that did not finish the exchange. The carriers'
    // edition's two texts stand as that edition has always sent them.
    void Warn() {
        // A warning of its own: no statement of the tries and no earlier database error in it.
        BeginStep();
        AlertSwitch = QStringLiteral("S");
        if (!carriers_) {
            ReportError(QString::fromUtf8("Erro nas 3 tentativas de conectar o servidor KV&L.") + AccessAdvice());
        } else if (EnvelopeLeft()) {
            ReportDbError(QString::fromUtf8("Erro de recepção ou excedeu o tempo de espera de resposta nas 3 tentativas "
                                            "de conexão.") +
                          AccessAdvice());
        } else {
            ReportDbError(QString::fromUtf8("Não conseguiu enviar arquivos após as 3 tentativas de conexão.") +
                          AccessAdvice());
        }
    }

    const bool carriers_;
};

void RunConnection(bool carriers) {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("Conexao");
    Connection connection(carriers);
    try {
        connection.Run();
    } catch (const db::Error& e) {
        connection.Report(e);
    } catch (const std::exception& e) {
        connection.Report(platform::ErrorText(e));
    }
    DirectFetch = false;
    CurrentRoutineName = previous;
}

} // namespace

void Conexao() { RunConnection(false); }
void ConexaoTR() { RunConnection(true); }
