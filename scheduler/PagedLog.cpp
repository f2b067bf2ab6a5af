#include "PagedLog.h"

#include "Clock.h"
#include "Cp1252.h"
#include "Database.h"
#include "LineLog.h"
#include "MsgBox.h"
#include "Paths.h"
#include "SchedulerState.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

constexpr int kWidth = 150;
constexpr int kPieceWidth = 141;
constexpr int kLinesPerPage = 50;  // counted from 4 after a header: 46 data lines
constexpr int kOpenTries = 200;
constexpr int kOpenPauseMs = 100;
// A line that cannot be written is tried this often, 100 ms apart, then goes to
// standard error.
constexpr int kWriteTries = 10;
constexpr int kWritePauseMs = 100;

LogMirrorModel* g_mirror = nullptr;

QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }
QString PadTo(const QString& text, int width) {
    return text.size() >= width ? text : text + Blanks(width - int(text.size()));
}
QString Rule() { return QStringLiteral("-------- ") + QString(kPieceWidth, QLatin1Char('-')); }
QString FormFeedLine() { return QChar(12) + Blanks(kWidth - 1); }

void ToStandardError(const QString& path, const QStringList& lines, const QString& why) {
    for (const QString& line : lines)
        std::fprintf(stderr, "%s: %s (%s)\n", qPrintable(QFileInfo(path).fileName()),
                     qPrintable(line.trimmed()), qPrintable(why));
    std::fflush(stderr);
}

// Appends the lines to the log's file, trying again a few times; a failure goes to
// standard error. False when the lines were not written.
bool Append(const PagedLog& log, const QStringList& lines) {
    if (log.path.isEmpty()) {
        ToStandardError(log.prefix, lines, QStringLiteral("log não aberto"));
        return false;
    }
    const auto r = platform::AppendLines(log.path, lines, kWriteTries, kWritePauseMs, platform::Wait);
    if (!r.ok) ToStandardError(log.path, lines, r.error);
    return r.ok;
}

QStringList HeaderLines(const PagedLog& log) {
    return {Blanks(kWidth),
            "Log do Mervan - Scheduler Versão: " + SchedulerVersionText() + " LOG TIPO: " + log.title +
                " - " + platform::Now().date().toString(QStringLiteral("dd/MM/yyyy")),
            Blanks(kWidth),
            PadTo(" Pg.: " + QStringLiteral("%1").arg(log.page, 3, 10, QLatin1Char('0')), kWidth),
            Blanks(kWidth),
            PadTo(QStringLiteral("Hora     Evento"), kWidth),
            Rule()};
}

QString ProgramName() {
    if (!ExecutableName.isEmpty()) return ExecutableName;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

int LogMirrorModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

QVariant LogMirrorModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lines_.size() || role != Qt::DisplayRole) return {};
    return lines_.at(index.row());
}

void LogMirrorModel::Append(const QString& line) {
    if (lines_.size() > 1000) {
        beginRemoveRows(QModelIndex(), 0, 0);
        lines_.removeFirst();
        endRemoveRows();
    }
    const int row = int(lines_.size());
    beginInsertRows(QModelIndex(), row, row);
    lines_.append(line);
    endInsertRows();
}

void AttachLogMirror(LogMirrorModel* model) { g_mirror = model; }
LogMirrorModel* AttachedLogMirror() { return g_mirror; }

QString LogFileName(const QString& prefix, const QDate& date) {
    const QString name = prefix + date.toString(QStringLiteral("MM")) + '_' +
                         date.toString(QStringLiteral("dd")) + ".PRN";
    const QString program = ProgramName().trimmed().toUpper();
    if (program == "INICIAR" || program == "QUORL") return name;
    return program + '_' + name;
}

QString SchedulerVersionText() {
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)"));
    QRegularExpressionMatch m = numbers.match(QCoreApplication::applicationVersion());
    if (!m.hasMatch()) m = numbers.match(QStringLiteral(MERVAN_SUITE_VERSION));
    return QString::number(m.captured(1).toInt()) + '.' + QString::number(m.captured(2).toInt()) + '.' +
           QString::number(m.captured(3).toInt());
}

bool LogOpen(PagedLog& log, bool silent) {
    // The LOG folder is made when missing, so that a new installation's first start has
    // its logs.
    const QString folder = platform::AppPath(QStringLiteral("log"));
    platform::EnsureFolder(folder);
    log.path = folder + '/' + LogFileName(log.prefix, platform::Now().date());
    // Opening is appending nothing: the file is created when missing.
    const auto r = platform::AppendLines(log.path, {}, kOpenTries, kOpenPauseMs, platform::Wait);
    if (!r.ok) {
        if (silent) return false;
        MsgBox(QStringLiteral("Não foi possivel abrir o arquivo de Log, o programa será encerrado."));
        EndProgram();
        return false;
    }
    LogPageHeader(log);
    return true;
}

void LogPageHeader(PagedLog& log) {
    Append(log, HeaderLines(log));
    ++log.page;
    log.lineCount = 4;
}

void LogLine(PagedLog& log, const QString& piece) {
    QStringList lines;
    if (log.lineCount >= kLinesPerPage) {
        lines << FormFeedLine() << HeaderLines(log);
        ++log.page;
        log.lineCount = 4;
    }
    ++log.lineCount;
    const QString line =
        PadTo(platform::Now().time().toString(QStringLiteral("HH:mm:ss")) + ' ' + piece, kPieceWidth);
    lines << line;
    Append(log, lines);
    if (g_mirror) g_mirror->Append(line);
}

void LogWrite(PagedLog& log, const QString& text) {
    // A control character (a line end inside an error text) would break the page.
    const QString clean = platform::OneLine(text);
    qsizetype at = 0;
    do {
        LogLine(log, clean.mid(at, kPieceWidth));
        at += kPieceWidth;
    } while (at < clean.size());
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

bool LogClose(PagedLog& log) {
    if (log.path.isEmpty()) return false;
    return Append(log, {Rule(), FormFeedLine()});
}

void WriteSchedulerLog(const QString& text) { if (SchedulerLog.open) LogWrite(SchedulerLog, text); }
void WriteErrorLog(const QString& text) { if (ErrorLog.open) LogWrite(ErrorLog, text); }
void WriteProcessLog(const QString& text) { if (ProcessLog.open) LogWrite(ProcessLog, text); }
void WriteConnectionLog(const QString& text) { if (ConnectionLog.open) LogWrite(ConnectionLog, text); }

namespace {
void OpenFailed(const QString& which) {
    MsgBox("Não é possivel continuar, houve problemas na criação do arquivo Log de " + which + '.',
           MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Mensagem do Sistema"));
}
} // namespace

void OpenSchedulerLog() {
    if (SchedulerLog.open) LogClose(SchedulerLog);
    SchedulerLog.open = LogOpen(SchedulerLog, false);
    if (!SchedulerLog.open) OpenFailed(QStringLiteral("Scheduler"));
}

void OpenErrorLog() {
    if (ErrorLog.open) ErrorLog.open = !LogClose(ErrorLog);
    ErrorLog.open = LogOpen(ErrorLog, false);
    if (ErrorLog.open) WriteErrorLog(QStringLiteral("Log de Erro inicializada."));
    else OpenFailed(QStringLiteral("Erro"));
}

void OpenProcessLog(const QString& suffix) {
    ProcessLog.open = LogOpen(ProcessLog, false);
    if (ProcessLog.open) {
        const QString line = "Inicio do processo de monitoração." + suffix;
        LogWrite(ProcessLog, line);
        LogWrite(ErrorLog, line);
    } else {
        OpenFailed(QStringLiteral("Processamento"));
    }
}

void OpenConnectionLog() {
    ConnectionLog.open = LogOpen(ConnectionLog, true);
    if (ConnectionLog.open) LogWrite(ProcessLog, QStringLiteral("Abriu log JEX."));
    else WriteProcessLog(QStringLiteral("Não foi possivel abrir/criar a log do Mervan para o jex"));
}

void CaptureConnectionLogs() {
    bool failed = false;
    const auto copy = [&](const QString& name, const std::function<void(const QStringList&)>& write) {
        const QString path = platform::AppPath(name);
        if (!QFileInfo(path).isFile()) return;
        QString text;
        if (!platform::ReadCp1252File(path, &text)) {
            failed = true;
            return;
        }
        QStringList lines = platform::SplitLines(text);
        write(lines);
    };
    copy(QStringLiteral("jexnet.log"), [](const QStringList& lines) {
        for (const QString& line : lines) WriteConnectionLog(" Hora Jex:" + line.mid(8));
    });
    copy(QStringLiteral("jexstatus.log"), [](const QStringList& lines) {
        WriteConnectionLog(QStringLiteral("-------- Status da Conexão ------"));
        for (const QString& line : lines) WriteConnectionLog(line);
    });
    if (failed) WriteProcessLog(QStringLiteral("Erro na criação do log jexnet pelo MervanConnect."));
}

void BoxToErrorLog(const QString& line) {
    if (ErrorLog.open) {
        WriteErrorLog(line);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
}
