#include "OperationSteps.h"

#include "Clock.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "NumberedError.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SchedulerState.h"
#include "Services.h"
#include "StatusChannel.h"
#include "Statements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

QString Text(const db::Recordset& rs, const char* column) {
    const platform::Value v = rs[QString::fromLatin1(column)];
    return v.IsNull() || v.IsEmpty() ? QString() : v.ToString();
}

// The operation rows' statements read every row at once, so that the steps can move back
// and forward in them and nothing stays open at the server while the exchange runs.
db::Recordset Rows(const QString& sql, const QList<platform::Value>& params) {
    LastSqlText = WithValues(sql, params);
    return MainConnection.Execute(sql, params, db::CursorKind::Static);
}

// The received rows not yet handed over, of the senders when there are any, with a
// reference that begins with the prefix when it is not empty (LIKE: the prefix's own
// wildcards act as wildcards).
db::Recordset ReceivedRows(const QStringList& senders, const QString& prefix) {
    QString sql = QStringLiteral("select * from recebidos where re_status = ?");
    QList<platform::Value> params{QStringLiteral("N")};
    if (!senders.isEmpty()) {
        QStringList marks;
        for (const QString& s : senders) {
            marks << QStringLiteral("?");
            params << s;
        }
        sql += QStringLiteral(" and re_cxpostal_remetente in (") + marks.join(',') + ')';
    }
    if (!prefix.isEmpty()) {
        sql += QStringLiteral(" and re_referencia like ?");
        params << prefix + '%';
    }
    return Rows(sql, params);
}

// The conditions of the programme's active receive operations that do not run before
// the connection (an empty oe_antes_cnx is not "S").
const QString kReceiveOperations = QStringLiteral(
    " from taboperacao o inner join tabprogramacao p on p.pg_cd_operacao = o.oe_cd_operacao");
const QString kReceivedText = QStringLiteral("Processando arquivos recebidos...");
const QString kReceivedSuffix = QString::fromUtf8(" - Exportação");

const QString kReceiveConditions = QStringLiteral(
    " where p.pg_cd_prog = ? and (o.oe_antes_cnx is null or o.oe_antes_cnx <> ?) and o.oe_ativo = ?"
    " and o.oe_tipo = ?");

} // namespace

OperationRow OperationRow::Read(const db::Recordset& rs) {
    OperationRow r;
    r.code = Text(rs, "oe_cd_operacao");
    r.description = Text(rs, "oe_ds_operacao");
    r.kind = Text(rs, "oe_tipo");
    r.beforeConnection = Text(rs, "oe_antes_cnx");
    r.active = Text(rs, "oe_ativo");
    r.exportFlag = Text(rs, "oe_exp");
    r.folder = Text(rs, "oe_arq_pasta");
    r.name = Text(rs, "oe_arq_nome");
    r.extension = Text(rs, "oe_arq_extensao");
    r.alert = Text(rs, "oe_envia_bip");
    r.document = Text(rs, "oe_documento");
    r.makeSentFile = Text(rs, "oe_fazer_arq_enviado");
    r.moveFolder = Text(rs, "oe_pasta_move");
    r.separator = Text(rs, "oe_arq_separador");
    r.day = Text(rs, "oe_arq_dia");
    r.month = Text(rs, "oe_arq_mes");
    r.year = Text(rs, "oe_arq_ano");
    r.hour = Text(rs, "oe_arq_hora");
    r.minute = Text(rs, "oe_arq_min");
    r.second = Text(rs, "oe_arq_seg");
    r.sequence = Text(rs, "oe_arq_ext_seq");
    return r;
}

QString ProgrammeCodeText(const QString& code) {
    const QString t = code.trimmed();
    if (t.isEmpty()) return QStringLiteral("000000");
    for (const QChar c : t)
        if (c < '0' || c > '9') return code;
    return t.rightJustified(6, '0');
}

QString StatusLine(const MonitorModel& m) { return m.lblProx.left(17) + ' ' + m.lblCod + "  " + m.sHorarioAtual; }

void PumpMessages(const MonitorHooks& hooks) {
    if (hooks.modelChanged) hooks.modelChanged();
    QCoreApplication::processEvents();
}

void SetAlertSwitch(const OperationRow& op) {
    AlertSwitch = op.alert.isEmpty() ? QStringLiteral("N") : op.alert;
}

void ListBlankLine() {
    if (LogMirrorModel* list = AttachedLogMirror()) list->Append(QString());
}

void PublishStatus(ProgrammeRunContext& run) {
    PublishNextRun(StatusLine(run.monitor));
    PumpMessages(run.hooks);
}

void ShowStep(ProgrammeRunContext& run, const QString& description, const QString& suffix) {
    run.monitor.lbHorarioAtual = run.due;
    run.monitor.lbDescAtual = description;
    run.monitor.sHorarioAtual = run.due + suffix;
    PublishStatus(run);
}

QString OperationFolder(const QString& folderColumn, bool loneQuoteIsEmpty) {
    QString folder = platform::FromWindowsPath(folderColumn);
    if (loneQuoteIsEmpty && folder == QStringLiteral("\"")) folder.clear();
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
    return folder;
}

QString OperationFilePath(const QString& folder, const QString& name) {
    const QString file = platform::FromWindowsPath(name);
    if (folder.isEmpty()) return platform::ResolveAppPath(file);
    return platform::ResolveAppPath(folder == QStringLiteral("/") ? folder + file : folder + '/' + file);
}

void ProgramStep(ProgrammeRunContext& run, const OperationRow& op, bool afterConnection) {
    const QString folder = OperationFolder(op.folder, afterConnection);
    SetAlertSwitch(op);
    ShowStep(run, QString::fromUtf8("Executando programa do usuário."), QString::fromUtf8(" - Execução"));
    WriteSchedulerLog(QStringLiteral("Executando programa externo:") + op.description + '.');
    const QString path = OperationFilePath(folder, op.name);
    const QFileInfo program(path);
    const bool startable = program.isFile() && program.isExecutable();
    if (!startable) {
        if (afterConnection) {
            WriteSchedulerLog(QString::fromUtf8("Programa externo não localizado:") + path + '.');
            return;
        }
        throw platform::NumberedError(53, QString::fromUtf8("Programa externo não localizado:") + path + '.');
    }
    // The exact file first, so that the log tells what ran.
    WriteSchedulerLog(QStringLiteral("Programa externo: ") + program.absoluteFilePath());
    qint64 pid = 0;
    if (!QProcess::startDetached(program.absoluteFilePath(), {}, platform::AppFolder(), &pid))
        throw platform::NumberedError(53, QString::fromUtf8("Programa externo não pôde ser iniciado:") +
                                              program.absoluteFilePath() + '.');
}

void SendStep(ProgrammeRunContext& run, const OperationRow& op, Edition edition) {
    const bool carriers = edition == Edition::Carriers;
    SetAlertSwitch(op);
    WriteSchedulerLog(QString::fromUtf8("Preparando arquivo a enviar. Operação:") + op.description + '.');
    ShowStep(run, QStringLiteral("Preparando arquivos para enviar..."), QString::fromUtf8(" - Importação"));
    db::Recordset destinations =
        carriers ? BoundStatement{}
                       .Text(QStringLiteral("select * from progdestino where pd_cd_operacao="))
                       .Bind(op.code)
                       .Open(db::CursorKind::Static)
                 : Rows(QStringLiteral("select * from progdestino where pd_cd_operacao = ?"), {op.code});
    const QString operation = op.code + '-' + op.description;
    if (destinations.Eof()) {
        WriteProcessLog(QString::fromUtf8("Destinos não cadastrados para a operação:") + operation);
        return;
    }
    // The folder as the logs show it and as the files are found.
    const QString folder =
        carriers ? ReplaceCharsInSet(op.folder, QStringLiteral("/"), QStringLiteral("\\")) : OperationFolder(op.folder);
    const QString pattern = op.extension.isEmpty() ? op.name : op.name + '.' + op.extension;
    const QString dir = folder.isEmpty() ? platform::AppFolder()
                        : carriers      ? platform::ResolveDottedPath(folder)
                                        : platform::ResolveAppPath(folder);
    const QFileInfo info(dir);
    if (!info.isDir()) {
        if (carriers)
            WriteProcessLog(QStringLiteral("ERRO. Pasta:") + folder + QString::fromUtf8(" , não localizado para operação.") +
                            operation + " . ARQUIVO:" + pattern);
        else
            WriteProcessLog(QStringLiteral("ERRO: Pasta:") + folder + QString::fromUtf8(" não localizada para a operação.") +
                            operation + ", ARQUIVO:" + pattern);
        return;
    }
    // A folder that is there but cannot be read ends the run, as a failed listing does.
    if (!info.isReadable() || !info.isExecutable())
        throw platform::NumberedError(75, QString::fromUtf8("Pasta não pode ser listada: ") + dir);
    const QStringList files = GetDirList(dir + '/' + pattern).mid(1);
    PumpMessages(run.hooks);
    if (files.isEmpty()) {
        WriteProcessLog(QString::fromUtf8("Nenhum arquivo encontrado para transmitir para operação.") + operation +
                        ", Diretorio:" + folder + " . ARQUIVO:" + pattern);
        return;
    }
    WriteProcessLog(QString::fromUtf8("Preparando o envio dos arquivos da operação:") + operation +
                    QString::fromUtf8(" - Padrão: ") + op.document);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& name = files[i];
        const QString path = carriers ? folder + QStringLiteral(".\\") + name : dir + '/' + name;
        if (Services().PreparaEnvioProg(static_cast<double>(i), path, op.code, op.document, destinations,
                                        op.makeSentFile, op.moveFolder))
            WriteProcessLog(QStringLiteral("Arquivo: ") + name + " preparado para enviar.");
        else
            WriteProcessLog(QString::fromUtf8("Erro na preparação do envio do arquivo: ") + name + QString::fromUtf8(". Operação:") +
                            operation);
    }
}

void HandOverBySender(ProgrammeRunContext& run, db::Recordset& groups, const ReceivedQuery& received) {
    WriteProcessLog(QString::fromUtf8("Processando operações cadastradas para remetentes específicos."));
    while (!groups.Eof()) {
        const OperationRow op = OperationRow::Read(groups);
        SetAlertSwitch(op);
        WriteProcessLog(QString::fromUtf8("Processando arquivos recebidos. Operação:") + op.description + '.');
        ShowStep(run, kReceivedText, kReceivedSuffix);
        QStringList senders;
        for (; !groups.Eof() && Text(groups, "oe_cd_operacao") == op.code; groups.MoveNext())
            senders << Text(groups, "pd_cxpostal");
        db::Recordset rows = received(senders, op.document);
        if (rows.Eof()) WriteProcessLog(QString::fromUtf8("Nenhum arquivo recebido para operação."));
        else Services().TrataRecebidosProg(rows, op);
    }
}

void HandOverToAnySender(ProgrammeRunContext& run, db::Recordset& operations, const ReceivedQuery& received) {
    WriteProcessLog(QString::fromUtf8("Processando operações cadastradas sem remetentes específicos."));
    for (; !operations.Eof(); operations.MoveNext()) {
        const OperationRow op = OperationRow::Read(operations);
        SetAlertSwitch(op);
        WriteProcessLog(QStringLiteral("Processando arquivos recebidos. Operacao: ") + op.description + '.');
        ShowStep(run, kReceivedText, kReceivedSuffix);
        db::Recordset rows = received({}, op.document);
        if (rows.Eof()) {
            WriteProcessLog(QString::fromUtf8("Nenhum arquivo recebido para operação.") + op.code + '-' + op.description);
            continue;
        }
        platform::Wait(1100);
        Services().TrataRecebidosProg(rows, op);
    }
}

void ReceivedFilesStep(ProgrammeRunContext& run) {
    const QList<platform::Value> conditions{run.program, QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("R")};

    // Operations with given senders: one row per operation and mailbox, in code order.
    db::Recordset groups = Rows(QStringLiteral("select o.*, d.pd_cxpostal") + kReceiveOperations +
                                    " inner join progdestino d on d.pd_cd_operacao = o.oe_cd_operacao" +
                                    kReceiveConditions + " order by o.oe_cd_operacao",
                                conditions);
    HandOverBySender(run, groups, ReceivedRows);

    // Operations for any sender: no destination row at all. The subquery leaves out null
    // codes, which would otherwise make "not in" false for every operation.
    db::Recordset anySender = Rows(QStringLiteral("select o.*") + kReceiveOperations + kReceiveConditions +
                                       " and o.oe_cd_operacao not in (select pd_cd_operacao from progdestino"
                                       " where pd_cd_operacao is not null) order by o.oe_cd_operacao",
                                   conditions);
    HandOverToAnySender(run, anySender, ReceivedRows);
}
