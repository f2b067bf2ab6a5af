/*
 * Carries out one run of the programme shown on the monitor, from opening the logs to showing the
 * next run. The Runner copies the due time and codes when it is built, before the run moves the
 * monitor on, and Run then goes through the first phase, the second phase and the closing in that
 * order. The work of both phases is passed as lambdas to steps_, and the loops ask it before each
 * row whether a stop has come. A run ends in one of three ways: normally, stopped with the rest
 * left in its record, or by an exception, which Executa_Programacao catches and hands to
 * FinishAfterError.
 */
#include "ProgrammeRun.h"

#include "AlertMail.h"
#include "Database.h"
#include "DbError.h"
#include "Entry.h"
#include "ErrorReport.h"
#include "Globals.h"
#include "NumberedError.h"
#include "OperationSteps.h"
#include "PagedLog.h"
#include "RunRecord.h"
#include "Paths.h"
#include "SchedulerState.h"
#include "Statements.h"
#include "Services.h"
#include "StatusChannel.h"
#include "Tick.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kRoutine = QStringLiteral("Executa_Programacao");

// The result of the removal is ignored, so a leftover that cannot be deleted does not end the run.
void DeleteIfThere(const QString& name) {
    const QString path = platform::AppPath(name);
    if (QFileInfo(path).isFile()) QFile::remove(path);
}

// The log counts as closed only when LogClose returns true. Exceptions are swallowed because this
// also runs while an earlier error is being handled, and a second one would leave
// Executa_Programacao before it restores the routine name.
void CloseSchedulerLog() {
    try {
        if (SchedulerLog.open) SchedulerLog.open = !LogClose(SchedulerLog);
    } catch (...) {
    }
}

class Runner {
public:
    // Everything the run needs from the monitor is copied here. ScheduleRow later overwrites
    // run_.due, so code that needs the original due time must use start_.
    Runner(MonitorModel& m, const MonitorHooks& hooks)
        : m_(m), start_(m.nextRun), startOperation_(m.lblCd_Operacao),
          run_{m, hooks, ProgrammeCodeText(m.lblCod), m.lblProx.left(17)}, steps_(m.resumeAfterStep) {}

    void Run() {
        OpenSchedulerLog();
        OpenErrorLog();
        OpenProcessLog(QString());
        SetSchedulerState(SchedulerStatus::Processing);
        DeleteIfThere(QStringLiteral("Jex3Conn-debug.log"));
        DeleteIfThere(QStringLiteral("err.txt"));
        // Without an open scheduler log neither phase runs and no due time is recorded; control
        // goes straight to Finish.
        if (SchedulerLog.open) {
            const QString startDue = run_.due;
            WriteSchedulerLog(QString::fromUtf8("Inicio da Programação/Operação ") + run_.program + '/' + startOperation_ +
                              '-' + startDue + '.');
            const QString format = CheckDateFormat();
            if (!format.isEmpty()) WriteSchedulerLog(QStringLiteral("Formato de data: ") + format + " .");
            ResetAlertFlags();
            // The first argument is true only for a scheduled run that has a due time, not for a
            // request. It is the same condition under which CloseOperations calls End, so change
            // both together.
            steps_.Begin(!m_.requestRun && start_.HasRun(), {run_.program, startOperation_, start_.run.when, 0},
                         run_.due);
            FirstPhase();
            SecondPhase();
            // A stopped run returns before CloseOperations and Finish, so it neither records its
            // due time nor purges anything.
            if (steps_.Stopped()) {
                CloseStopped();
                return;
            }
            CloseOperations();
        }
        Finish();
    }

    // The closing of a run that an error ended: it is not resumed.
    void FinishAfterError() {
        // The record is ended first, so that the failed run is not taken up again. A further
        // failure while setting the state or the display is swallowed, and the log is still
        // closed.
        steps_.EndAfterError();
        try {
            SetSchedulerState(SchedulerStatus::Waiting);
            RefreshNextRun();
        } catch (...) {
        }
        CloseSchedulerLog();
    }

private:
    // Takes active operations only. Sorting by oe_tipo puts "C" before "E", so programs have run
    // before files are sent; an operation of another kind is passed over. Finding no row is only
    // logged, and the second phase still follows.
    void FirstPhase() {
        BoundStatement st;
        st.Text(QStringLiteral("select o.* from taboperacao o inner join tabprogramacao p on p.pg_cd_operacao = "
                               "o.oe_cd_operacao where p.pg_cd_prog = "))
            .Bind(run_.program)
            .Text(QStringLiteral(" and o.oe_antes_cnx = "))
            .Bind(QStringLiteral("S"))
            .Text(QStringLiteral(" and o.oe_ativo = "))
            .Bind(QStringLiteral("S"))
            .Text(QStringLiteral(" order by o.oe_tipo"));
        // The statement as it reads with its values written in, for the log and the reports.
        db::Recordset rs = st.Open(db::CursorKind::Static);
        if (rs.Eof()) WriteProcessLog(QString::fromUtf8("Nenhuma programação de envio: SQL:") + st.shown);
        for (; !rs.Eof() && !steps_.Stopped(); rs.MoveNext()) {
            const OperationRow op = OperationRow::Read(rs);
            // The lambdas hold op by reference, so Step must run them before it returns; op is
            // gone once the loop moves on.
            if (op.kind == "C") steps_.Step([&] { ProgramStep(run_, op, false); });
            else if (op.kind == "E") steps_.Step([&] { SendStep(run_, op); });
        }
    }

    void SecondPhase() {
        const QString sql = QStringLiteral(
            "select pg_cd_operacao from tabprogramacao where pg_cd_prog = ? order by pg_cd_operacao");
        LastSqlText = WithValues(sql, {run_.program});
        db::Recordset rows = MainConnection.Execute(sql, {run_.program}, db::CursorKind::Static);
        for (; !rows.Eof() && !steps_.Stopped(); rows.MoveNext()) {
            const platform::Value v = rows[0];
            const QString code = v.IsNull() || v.IsEmpty() ? QString() : v.ToString();
            ScheduleRow(code);
        }
    }

    // Handles one schedule row. When the code has operation rows, each of them is run or merely
    // shown; when it has none, only "001" and "980" have built-in work and any other code ends
    // here.
    void ScheduleRow(const QString& code) {
        const QString sql = QStringLiteral("select * from taboperacao where oe_cd_operacao = ? order by oe_seq");
        LastSqlText = WithValues(sql, {code});
        CurrentOperationCursor = MainConnection.Execute(sql, {code}, db::CursorKind::Static);
        // A reference, not a copy: the loop below moves the shared cursor itself, so
        // CurrentOperationCursor stands on the row whose step is running.
        db::Recordset& cursor = CurrentOperationCursor;
        const QString due = m_.lblProx.left(17);
        run_.due = due;
        AlertSwitch = QStringLiteral("N");
        // The two built-in codes have fixed texts because they may have no operation row to take a
        // description from. Any other code without a row leaves the previous text in place.
        if (code == "001") m_.sHorarioAtual = due + QString::fromUtf8(" - Conexão");
        else if (code == "980") m_.sHorarioAtual = due + QString::fromUtf8(" - Exportação Automática");
        else if (!cursor.Eof()) m_.sHorarioAtual = due + " - " + OperationRow::Read(cursor).description;
        DisplayHorario(m_, false, false);
        PumpMessages(run_.hooks);
        if (cursor.Eof()) {
            if (code == "001") {
                steps_.Step([&] {
                    ShowStep(run_, QString::fromUtf8("Conexão com WebServer KV&L."),
                             QString::fromUtf8("Conexão com WebServer KV&L."));
                    Services().Conexao();
                });
                // Set before the step, so a second "001" row in the same run connects again but
                // does not handle the received files again. The files are a step apart from the
                // connection, so a stop can fall between the two.
                if (!receivedDone_) {
                    receivedDone_ = true;
                    steps_.Step([&] {
                        ReceivedFilesStep(run_);
                        ListBlankLine();
                    });
                }
            } else if (code == "980") {
                steps_.Step([&] {
                    ShowStep(run_, QString::fromUtf8("Executando Exportação Automática."),
                             QString::fromUtf8("Executando Exportação Automática."));
                    // Written before the export starts, so the parameters row shows this text
                    // while it is running.
                    RunMain(QStringLiteral("update parametros set pa_data_cnx=") + SqlNowFunction() +
                                QStringLiteral(", pa_oper_sched=?"),
                            {QStringLiteral("Exportando dados direto para o Ziba. Aguarde...")});
                    Services().RunAutomaticExport();
                });
            }
            return;
        }
        for (; !cursor.Eof() && !steps_.Stopped(); cursor.MoveNext()) {
            const OperationRow op = OperationRow::Read(cursor);
            run_.due = due;
            // A "C" row counts as a program here only with beforeConnection "N". One with "S"
            // belongs to the first phase; here it is just shown, unless its code is "001" or its
            // export flag is "S".
            const bool program = op.kind == "C" && op.beforeConnection == "N";
            if (!program && op.code != "001" && op.exportFlag != "S") {
                ShowStep(run_, op.description, op.description);
                continue;
            }
            steps_.Step([&] {
                ShowStep(run_, op.description, op.description);
                // The order decides when several cases fit: a program row with code "001" runs its
                // program and not the connection, and a "001" row with export flag "S" connects
                // and does not export.
                if (program) ProgramStep(run_, op, true);
                else if (op.code == "001") Services().Conexao();
                else Services().Exporta();
            });
        }
        m_.lbHorarioAtual.clear();
        m_.lbDescAtual.clear();
        m_.sHorarioAtual.clear();
        // Puts back the due text read before DisplayHorario was called, cut to its first 17
        // characters.
        m_.lblProx = due;
    }

    void CloseOperations() {
        WriteProcessLog(QStringLiteral("Eliminando dados antigos.Aguarde..."));
        Services().PurgeReceived();
        WriteProcessLog(QString::fromUtf8("Verificando se houve erro na exportação..."));
        Services().VerExisteErrexp();
        const QString end =
            QString::fromUtf8("Final da Programação/Operação ") + run_.program + '/' + startOperation_ + '.';
        WriteSchedulerLog(end);
        WriteProcessLog(end);
        // Only a scheduled run moves the last-run time; a request leaves it alone. When End
        // returns true it has already stored the due time together with clearing the record, and
        // the plain update is used only when it returns false.
        if (start_.HasRun() && !m_.requestRun) {
            // The run's own due time as a date-time: four-digit year, never read back from text;
            // the run's record cleared by the same statement.
            const QString last = QStringLiteral("update parametros set pa_dt_ultscheduler = ?");
            LastSqlText = WithValues(last, {start_.run.when});
            if (!steps_.End(start_.run.when)) RunMain(last, {start_.run.when});
        }
        RunMain(QStringLiteral("update parametros set pa_data_cnx=") + SqlNowFunction() + QStringLiteral(", pa_oper_sched=?"),
                {QString::fromUtf8("Fim dos processos.Aguardando prox. horário")});
        CloseSchedulerLog();
        ListBlankLine();
    }

    // A stop came during the run: the step in progress has ended; the rest waits in the
    // run's record for the next start.
    void CloseStopped() {
        // The last-run time stays as it was and the shown run is not refreshed, so the programme
        // does not count as done.
        steps_.LogStopped(run_.program, startOperation_);
        CloseSchedulerLog();
        ListBlankLine();
        SetSchedulerState(SchedulerStatus::Waiting);
    }

    // State and display come before the purges, so a purge that fails finds both already set.
    void Finish() {
        SetSchedulerState(SchedulerStatus::Waiting);
        RefreshNextRun();
        Services().PurgeReceived();
        Services().PurgeOldEndorsements();
        Services().PurgeSendReceiveFolders();
    }

    // The next run after this one: computed from the run's own due time, whatever the
    // second phase left on the monitor.
    void RefreshNextRun() {
        m_.lbHorarioAtual.clear();
        m_.lbDescAtual.clear();
        // A request's run: the tick shows the regular next run again.
        if (m_.requestRun) return;
        // The run's own start is put back on the monitor first, because DisplayHorario works from
        // what the monitor holds, and the second phase may have changed that.
        SetShownNextRun(m_, start_);
        DisplayHorario(m_, true, false);
        PumpMessages(run_.hooks);
    }

    MonitorModel& m_;
    const ShownNextRun start_;
    const QString startOperation_;
    ProgrammeRunContext run_;
    bool receivedDone_ = false;
    RecordedSteps steps_;  // the run's steps and its record
};

} // namespace

void Executa_Programacao(MonitorModel& monitor, const MonitorHooks& hooks) {
    const QString previousRoutine = CurrentRoutineName;
    CurrentRoutineName = kRoutine;
    AlertSwitch = QStringLiteral("N");
    // Built outside the try so that both handlers can still call FinishAfterError on it.
    Runner runner(monitor, hooks);
    try {
        runner.Run();
    } catch (const db::Error& e) {
        ReportError(platform::ErrorText(e), e);
        runner.FinishAfterError();
    } catch (const std::exception& e) {
        ReportError(platform::ErrorText(e));
        runner.FinishAfterError();
    }
    // Reached after success and after a reported error alike, so the shared cursor does not stay
    // on this run's rows.
    CurrentOperationCursor = db::Recordset();
    CurrentRoutineName = previousRoutine;
}
