#include "Exports.h"

#include "AppError.h"
#include "Cp1252.h"
#include "Clock.h"
#include "DbError.h"
#include "ErrorReport.h"
#include "ExportCommand.h"
#include "NumberedError.h"
#include "PagedLog.h"
#include "Paths.h"
#include "RunAndWatch.h"
#include "SchedulerState.h"
#include "Shell.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kRoutine = QStringLiteral("Exporta");
const QString kOkFile = QStringLiteral("ok_exp.txt");
const QString kErrorFile = QStringLiteral("err_exp.txt");
const QString kAutoExportProgram = QStringLiteral("P_cnvZiba_Auto.exe");

// A column of the current operation row; Null as empty text.
QString Column(const char* name) {
    const platform::Value v = CurrentOperationCursor[QString::fromLatin1(name)];
    return v.IsNull() || v.IsEmpty() ? QString() : v.ToString();
}

QString DateText(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

// Refuses the characters that would let a value change the fields the program reads.
void CheckField(const QString& value, bool bridge) {
    if (exportcmd::FieldThatShifts({value}, bridge) >= 0 || value.contains('"')) throw AppError::InvalidArgument();
}

void RemoveResultFiles() {
    for (const QString& name : {kOkFile, kErrorFile}) {
        const QString path = platform::AppPath(name);
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw AppError(75, QString::fromUtf8("Erro de acesso ao caminho/arquivo: ") + name);
    }
}

// The trimmed lines of a result file, each written to the processing log; false when
// the file is not there.
bool LogResultFile(const QString& name, QString* lastLine = nullptr) {
    const QString path = platform::AppPath(name);
    if (!QFileInfo(path).isFile()) return false;
    QString text, error;
    if (!platform::ReadCp1252File(path, &text, &error)) throw AppError(75, error);
    for (const QString& line : platform::SplitLines(text)) {
        const QString trimmed = line.trimmed();
        WriteProcessLog(trimmed);
        if (lastLine) *lastLine = trimmed;
    }
    return true;
}

void Start(const QString& name, const QStringList& arguments) {
    const QString program = FindProgram(name);
    if (program.isEmpty()) throw AppError(53, QString::fromUtf8("Arquivo não encontrado: ") + name);
    try {
        RunAndWatch(program, arguments, 0, QString(), platform::AppFolder());
    } catch (const ShellError& e) {
        throw AppError(53, platform::ErrorText(e));
    }
}

void ReportErrorFile() {
    QString last;
    if (LogResultFile(kErrorFile, &last)) ReportError(QString::fromUtf8("Erro na exportação. Erro:") + last);
}

// Runs an export routine's body with its routine name and error path.
template <typename Body>
void WithErrorPath(Body body) {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = kRoutine;
    try {
        body();
    } catch (const db::Error& e) {
        ReportError("Erro ao exportar dados. Erro: " + platform::ErrorDetail(e), e);
    } catch (const std::exception& e) {
        ReportError("Erro ao exportar dados. Erro: " + platform::ErrorDetail(e));
    }
    CurrentRoutineName = previous;
}

} // namespace

bool IsBridge(const QString& converter) { return exportcmd::IsBridgeProgram(converter); }

QStringList ExportArguments(const ExportColumns& c, const QDate& today) {
    const QString kind = c.all == "S" ? QStringLiteral("2") : QStringLiteral("1");
    const QString selection = c.group == "TODOS" ? QString() : QStringLiteral("GRUPO") + c.group;
    QString folder = c.folder;
    folder.replace('/', '\\');
    const QString width = c.width.isEmpty() ? QStringLiteral("6") : c.width;
    const bool bridge = IsBridge(c.converter);
    for (const QString& field : {selection, folder, width}) CheckField(field, bridge);
    const QStringList head{kind, DateText(today.addDays(-60)), DateText(today), selection, folder, QString(),
                           QString(), QStringLiteral("1"), QStringLiteral("AUTO")};
    if (bridge) return exportcmd::BridgeArguments(head, width);
    return exportcmd::ConverterArguments(head + QStringList{QStringLiteral(" "), width});
}

QStringList AutoExportArguments(const QString& width, const QDate& today) {
    CheckField(width, false);
    return exportcmd::ConverterArguments({QStringLiteral("1"), DateText(today.addDays(-60)), DateText(today),
                                          QStringLiteral("TODOS"), QStringLiteral(" "), QString(), QString(),
                                          QStringLiteral("1"), width});
}

void Exporta() {
    WithErrorPath([] {
        if (!CurrentOperationCursor.IsOpen() || CurrentOperationCursor.Eof()) {
            WriteProcessLog(QString::fromUtf8("ERRO.Dados da exportação não localizados..."));
            return;
        }
        ExportColumns c;
        c.converter = Column("oe_exp_conversor");
        c.group = Column("oe_exp_cd_grupo_cli");
        c.folder = Column("oe_exp_dir_destino");
        c.all = Column("oe_exp_todos");
        c.width = Column("oe_qte_pos_numero").trimmed();
        WriteProcessLog(QString::fromUtf8("Executando exportação:") + Column("oe_ds_operacao") + ",  Conversor:" +
                        c.converter + ", Grupo: " + c.group);
        const QStringList arguments = ExportArguments(c, platform::Now().date());
        RemoveResultFiles();
        Start(c.converter, arguments);
        LogResultFile(kOkFile);
        ReportErrorFile();
        WriteProcessLog(QString::fromUtf8("Exportação finalizada."));
    });
}

void RunAutomaticExport() {
    WithErrorPath([] {
        WriteProcessLog(QString::fromUtf8(
            "Executando exportação automática.Pode demorar alguns minutos. Depende da qtdade de documentos."));
        QString width;
        if (CurrentOperationCursor.IsOpen() && !CurrentOperationCursor.Eof()) {
            const platform::Value v = CurrentOperationCursor[QStringLiteral("oe_qte_pos_numero")];
            // A null width cannot become text: the export stops on its error path.
            if (v.IsNull()) throw AppError(94, QString::fromUtf8("Uso inválido de Nulo"));
            width = v.IsEmpty() ? QString() : v.ToString().trimmed();
        }
        const QStringList arguments = AutoExportArguments(width, platform::Now().date());
        RemoveResultFiles();
        Start(kAutoExportProgram, arguments);
        ReportErrorFile();
        WriteProcessLog(QString::fromUtf8("Exportação Automatica finalizada."));
    });
}

void VerExisteErrexp() {
    const QString previous = CurrentRoutineName;
    CurrentRoutineName = QStringLiteral("VerExisteErrexp");
    try {
        const QString path = platform::AppPath(QStringLiteral("err.txt"));
        if (QFileInfo(path).isFile()) {
            QString text, error;
            if (!platform::ReadCp1252File(path, &text, &error)) throw AppError(75, error);
            QString report = QString::fromUtf8("Ocorreu um erro na exportação de dados.\r\n");
            for (const QString& line : platform::SplitLines(text)) report += line.trimmed() + "\r\n";
            AlertSwitch = QStringLiteral("S");
            ReportDbError(report);
            if (!QFile::remove(path)) throw AppError(75, QString::fromUtf8("Erro de acesso ao caminho/arquivo: err.txt"));
        }
    } catch (const std::exception& e) {
        ReportDbError(platform::ErrorText(e));
    }
    CurrentRoutineName = previous;
}
