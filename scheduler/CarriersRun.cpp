/*
 * Runs one scheduled programme from start to end: operations due before the connection, the
 * connection itself, the handing over of received documents, then the remaining operations and the
 * clean-up. Executa_ProgramacaoTR builds a CarriersRun, calls Run and turns an exception into a
 * report and a new waiting time. The work goes through steps_, which keeps the run's record and
 * tells when a stop has come. The statement being executed is kept in statement_, so the error
 * report can name it.
 */
#include "CarriersRun.h"

#include "AlertMail.h"
#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "Entry.h"
#include "ErrorReport.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "NumberedError.h"
#include "OperationSteps.h"
#include "PagedLog.h"
#include "Paths.h"
#include "RunAndWatch.h"
#include "RunRecord.h"
#include "SchedulerState.h"
#include "Services.h"
#include "Statements.h"
#include "StatusChannel.h"
#include "Tick.h"

#include <QFileInfo>

namespace {

const QString kRoutine = QStringLiteral("Executa_ProgramacaoTR");
const QString kConnection = QString::fromUtf8("Conexão ao WebServer KV&L");
// Turns slashes into backslashes, as SiteProgram joins folder and name with ".\".
QString WindowsText(const QString& text) { return ReplaceCharsInSet(text, QStringLiteral("/"), QStringLiteral("\\")); }

class CarriersRun {
public:
    // Holds references to the monitor and its hooks, so both must outlive the run. The member
    // steps_ starts from resumeAfterStep, the point an interrupted run had reached.
    CarriersRun(MonitorModel& m, const MonitorHooks& hooks)
        : m_(m), run_{m, hooks, ProgrammeCodeText(m.lblCod), m.lblProx.left(17)}, steps_(m.resumeAfterStep) {}

    // Carries out the phases in a fixed order. When the scheduler log cannot be opened no
    // operation runs, but Finish still does its purging; after a stop Finish is left out.
    void Run() {
        OpenSchedulerLog();
        OpenErrorLog();
        OpenProcessLog(QString());
        SetSchedulerState(SchedulerStatus::Processing);
        if (!SchedulerLog.open) {
            WriteProcessLog(QString::fromUtf8("Erro na abertura da Log Scheduler. Processo de conexão parado."));
        } else {
            WriteSchedulerLog(QString::fromUtf8("Inicio da Programação/Operação ") + m_.lblCod + '/' + m_.lblCd_Operacao +
                              '-' + m_.lblProx + '.');
            // Emptied first, so a text found after the check comes from this run.
            RegionalDateFormat.clear();
            CheckDateFormat();
            if (!RegionalDateFormat.isEmpty())
                WriteSchedulerLog(QStringLiteral("Formato de data: ") + RegionalDateFormat + " .");
            ResetAlertFlags();
            // The first argument is false for a run made on request or without a planned time;
            // such a run is not the scheduled one that a later start would resume.
            steps_.Begin(!m_.requestRun && m_.nextRun.HasRun(),
                         {run_.program, m_.lblCd_Operacao, m_.nextRun.run.when, 0}, run_.due);
            // Not wrapped in a step itself, because it makes a step of each operation it runs;
            // AfterConnection does the same.
            BeforeConnection();
            steps_.Step([this] {
                ShowStep(run_, kConnection, kConnection);
                Services().ConexaoTR();
            });
            steps_.Step([this] { SpecificSenders(); });
            steps_.Step([this] { AnySender(); });
            AfterConnection();
            // A stop keeps the record and returns before the closing updates, so the programme is
            // not marked as done.
            if (steps_.Stopped()) {
                CloseStopped();
                return;
            }
            CloseLoggedRun();
        }
        Finish();
    }

    // An error ended the run: its record is cleared, it is not resumed.
    void EndAfterError() { steps_.EndAfterError(); }

    // The statement in progress when an error ended the run (empty when none).
    const QString& Statement() const { return statement_; }

private:
    db::Recordset Open(const BoundStatement& st) {
        // Set before the query and emptied only after it succeeds. If Open throws, the text stays
        // and Executa_ProgramacaoTR finds it through Statement().
        statement_ = st.shown;
        db::Recordset rs = st.Open(db::CursorKind::Static);
        statement_.clear();
        LastSqlText.clear();
        return rs;
    }
    // Keeps the statement in the same way as Open, for SQL that returns no rows.
    void Execute(const QString& sql) {
        statement_ = sql;
        LastSqlText = sql;
        MainConnection.ExecuteNonQuery(sql);
        statement_.clear();
        LastSqlText.clear();
    }

    // The programme's operations: "select taboperacao.* from tabprogramacao ,taboperacao
    // where tabprogramacao.PG_CD_PROG='<code>'" and the conditions.
    BoundStatement Operations(const QString& between, const QString& conditions) const {
        // The programme code is bound as a value, while the two arguments join the SQL as they
        // stand. Callers pass fixed text there; a variable value belongs in Bind.
        BoundStatement st;
        st.Text(QStringLiteral("select taboperacao.* from tabprogramacao ,taboperacao where tabprogramacao.PG_CD_PROG="))
            .Bind(run_.program)
            .Text(between + conditions);
        return st;
    }

    // A site program: the folder text, ".\" and the name, started and watched. Before the
    // connection it is started as it stands (a failure ends the run); after it only when
    // the file is there.
    void SiteProgram(const OperationRow& op, bool beforeConnection) {
        SetAlertSwitch(op);
        ShowStep(run_, QString::fromUtf8("Executando programa do usuário."), QString::fromUtf8(" - Execução"));
        const QString line = QStringLiteral("Executando programa externo:") + op.description + '.';
        if (beforeConnection) WriteSchedulerLog(line);
        else WriteProcessLog(line);
        // A folder "bin/" with the name "x.exe" gives "bin\.\x.exe", and an empty folder gives
        // ".\x.exe", before the dots are resolved.
        const QString path = platform::ResolveDottedPath(WindowsText(op.folder) + QStringLiteral(".\\") + WindowsText(op.name));
        if (!beforeConnection && !QFileInfo(path).isFile()) {
            WriteProcessLog(QString::fromUtf8("Arquivo externo não localizado."));
            return;
        }
        RunAndWatch(path, {}, 3600, QString(), platform::AppFolder());
        PumpMessages(run_.hooks);
    }

    void BeforeConnection() {
        const BoundStatement st = Operations(
            QStringLiteral(" and tabprogramacao.pg_cd_operacao=taboperacao.oe_cd_operacao"),
            QStringLiteral(" and taboperacao.oe_antes_cnx='S' and taboperacao.oe_ativo='S' order by taboperacao.oe_tipo"));
        db::Recordset rs = Open(st);
        // The loop below then finds no row and the run goes on to the connection.
        if (rs.Eof()) WriteProcessLog(QString::fromUtf8("Nenhuma programação de envio: SQL:") + st.shown);
        // The query sorts by type, so the site programs "C" come before the sendings "E". A row of
        // another type is passed over without a step. The stop is tested before each row, so an
        // operation already begun is finished.
        for (; !rs.Eof() && !steps_.Stopped(); rs.MoveNext()) {
            const OperationRow op = OperationRow::Read(rs);
            if (op.kind == "C") steps_.Step([&] { SiteProgram(op, true); });
            else if (op.kind == "E") steps_.Step([&] { SendStep(run_, op, Edition::Carriers); });
        }
    }

    // The received rows "N" (of the senders, when given), narrowed to the document prefix.
    db::Recordset Received(const QStringList& senders, const QString& document) {
        // Builds the query piece by piece; the bound values must be added in the order of their
        // places in the text, senders first and the document pattern last.
        BoundStatement st;
        st.Text(QStringLiteral("select * from recebidos where re_status='N' "));
        // An empty list means any sender. The condition is left out then, since "in ()" is not
        // valid SQL.
        if (!senders.isEmpty()) {
            st.Text(QStringLiteral(" and re_cxpostal_remetente in (")).Bind(senders.first());
            for (qsizetype i = 1; i < senders.size(); ++i) st.Text(QStringLiteral(",")).Bind(senders[i]);
            st.Text(QStringLiteral(") "));
        }
        if (!document.isEmpty()) {
            // The first text is executed and the second is the readable form for logs and errors.
            // The executed one brings its own "?", so its value is appended by hand below.
            st.TextAs(QStringLiteral(" and re_referencia like ? ESCAPE '!'"),
                      QStringLiteral(" and re_referencia like '") + document + "%'");
            // The prefix is matched literally and only the added "%" is a wildcard: "A_1" becomes
            // "A!_1%", which finds "A_12" but not "AB12".
            st.values.append(LikeLiteral(document) + '%');
        }
        return Open(st);
    }

    // The join gives one row for each mailbox of an operation, and the order by keeps the rows of
    // one operation together. HandOverBySender gets Received as a callback, so the documents are
    // queried through this run and a failing query is reported with its text.
    void SpecificSenders() {
        BoundStatement st;
        st.Text(QStringLiteral("select taboperacao.*,progdestino.pd_cxpostal from tabprogramacao ,taboperacao,progdestino "
                               " where tabprogramacao.PG_CD_PROG="))
            .Bind(run_.program)
            .Text(QStringLiteral(" "
                                 " and tabprogramacao.pg_cd_operacao=taboperacao.oe_cd_operacao "
                                 " and oe_cd_operacao=pd_cd_operacao and taboperacao.oe_antes_cnx<>'S' and "
                                 "taboperacao.oe_ativo='S' "
                                 " and oe_tipo='R' order by oe_cd_operacao"));
        db::Recordset rs = Open(st);
        HandOverBySender(run_, rs, [this](const QStringList& senders, const QString& prefix) {
            return Received(senders, prefix);
        });
    }

    // Takes the receiving operations that have no row in progdestino, the counterpart of
    // SpecificSenders, so no operation is handled by both.
    void AnySender() {
        BoundStatement st = Operations(
            QStringLiteral(" and tabprogramacao.pg_cd_operacao=taboperacao.oe_cd_operacao and taboperacao.oe_antes_cnx<>'S' "
                           "and taboperacao.oe_ativo='S'"),
            QStringLiteral(" and taboperacao.oe_tipo = 'R' and taboperacao.oe_cd_operacao not in "));
        // A destination row without an operation code would make "not in" false for every
        // operation: the subquery leaves such rows out.
        st.TextAs(QStringLiteral("(select pd_cd_operacao from progdestino where pd_cd_operacao is not null) "),
                  QStringLiteral("(select pd_cd_operacao from progdestino) "));
        db::Recordset rs = Open(st);
        HandOverToAnySender(run_, rs, [this](const QStringList& senders, const QString& prefix) {
            return Received(senders, prefix);
        });
    }

    // Runs every active operation left over for this phase as a site program, whatever its type,
    // as long as it is not "R". A missing program file is logged and the next operation follows.
    void AfterConnection() {
        db::Recordset rs = Open(Operations(
            QStringLiteral(" and tabprogramacao.pg_cd_operacao=taboperacao.oe_cd_operacao and taboperacao.oe_antes_cnx<>'S' "
                           "and taboperacao.oe_ativo='S'"),
            QStringLiteral(" and taboperacao.oe_tipo <> 'R' ")));
        for (; !rs.Eof() && !steps_.Stopped(); rs.MoveNext()) {
            const OperationRow op = OperationRow::Read(rs);
            steps_.Step([&] { SiteProgram(op, false); });
        }
    }

    // The closing of a run whose scheduler log was open.
    void CloseLoggedRun() {
        const QString end = QString::fromUtf8("Final da Programação/Operação ") + m_.lblCod + '/' + m_.lblCd_Operacao + '.';
        WriteSchedulerLog(end);
        WriteProcessLog(end);
        // A run made on request does not move the last scheduled time, so the regular plan is
        // unaffected.
        if (m_.nextRun.HasRun() && !m_.requestRun) {
            // The programme's own scheduled time, not the clock.
            const QDateTime& due = m_.nextRun.run.when;
            // Oracle gets the date with a matching mask, other databases a plain text: 2 December
            // 2026, 14:05 becomes '02/12/2026 14:05:00' inside to_date, or '2026-12-02 14:05:00'.
            Execute(QStringLiteral("update parametros set pa_dt_ultscheduler=") +
                    (IsOracle ? QStringLiteral(" to_date('") + due.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                                    QStringLiteral("' , 'dd/mm/yyyy HH24:MI:SS')")
                              : '\'' + due.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + '\''));
            // Ends the record only after the scheduled time has been stored; an error in that
            // update goes to EndAfterError instead.
            steps_.End(std::nullopt);
        }
        Execute(QStringLiteral("update parametros set  pa_data_cnx=") + SqlNowFunction() +
                QString::fromUtf8(",pa_oper_sched='Fim dos processos.Aguardando prox. horário'"));
        // The log stays marked as open when LogClose reports failure.
        SchedulerLog.open = !LogClose(SchedulerLog);
        m_.lbDescAtual = QString::fromUtf8("Aguardando próximo horário...");
        ListBlankLine();
    }

    // A stop came during the run: the step in progress has ended; the rest waits in the
    // run's record for the next start.
    void CloseStopped() {
        // Leaves out both the update of the last scheduled time and steps_.End, as the run is
        // still to be completed. The waiting state is set here because Finish is not reached.
        steps_.LogStopped(run_.program, m_.lblCd_Operacao);
        SchedulerLog.open = !LogClose(SchedulerLog);
        ListBlankLine();
        SetSchedulerState(SchedulerStatus::Waiting);
    }

    // Shared ending of a completed run and of one without a scheduler log. The waiting state and
    // the next run are shown before the last two purges, so the monitor is up to date while they
    // work.
    void Finish() {
        WriteProcessLog(QStringLiteral("Eliminando dados antigos.Aguarde..."));
        Services().PurgeReceived();
        WriteProcessLog(QStringLiteral("Executando processos na base de dados.Aguarde..."));
        SetSchedulerState(SchedulerStatus::Waiting);
        ShowNextRun(m_, true);
        PumpMessages(run_.hooks);
        Services().PurgeOldEndorsements();
        Services().PurgeSendReceiveFolders();
        WriteProcessLog(QStringLiteral("Processos executados."));
    }

    MonitorModel& m_;
    ProgrammeRunContext run_;
    QString statement_;
    RecordedSteps steps_;  // the run's steps and its record
};

} // namespace

// Makes a text match itself in a LIKE whose escape character is "!", as the query in Received
// declares. "10%_A" becomes "10!%!_A", and "!" is doubled because it would otherwise escape what
// follows. An empty prefix stays empty.
QString LikeLiteral(const QString& prefix) {
    QString out;
    // In SQL Server "[" opens a character set, so "A[1" becomes "A![1" there and stays unchanged
    // elsewhere.
    const bool brackets = IsSqlServerKind(CurrentDbKind());
    for (const QChar c : prefix) {
        if (c == '!' || c == '%' || c == '_' || (brackets && c == '[')) out += '!';
        out += c;
    }
    return out;
}

void Executa_ProgramacaoTR(MonitorModel& monitor, const MonitorHooks& hooks) {
    const QString previousRoutine = CurrentRoutineName;
    CurrentRoutineName = kRoutine;
    // Alerts start switched off; SiteProgram sets the switch from its operation before starting
    // the program.
    AlertSwitch = QStringLiteral("N");
    // Built outside the try block so that the handler can still ask it for the failed statement.
    CarriersRun run(monitor, hooks);
    try {
        run.Run();
    } catch (const std::exception& e) {
        // A step may have put its own routine name here, so it is set again before the report.
        CurrentRoutineName = kRoutine;
        // The statement in progress: the run's own, or the one a step was running.
        if (!run.Statement().isEmpty()) LastSqlText = run.Statement();
        ReportDbError(platform::ErrorText(e));
        run.EndAfterError();
        // A second error, for instance with the database still down, is swallowed here so that the
        // routine name below is restored and the caller goes on.
        try {
            SetSchedulerState(SchedulerStatus::Waiting);
            // The failed programme is not due again at once: the next run is computed from
            // its time, so it runs again at its next scheduled time.
            ShowNextRun(monitor, true);
        } catch (...) {
        }
    }
    CurrentRoutineName = previousRoutine;
}
