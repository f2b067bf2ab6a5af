#include "ExportLog.h"

#include "AppError.h"
#include "LineLog.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace cnvdoc {

namespace {
void WriteLine(const QString& body) {
    const QString path = ExportLogPath();
    // Outside text (command-line fields, names read from the database) never starts a
    // line of its own.
    const platform::LineWriteResult r = platform::AppendLine(path, platform::LogStamp(platform::OneLine(body)));
    if (r.ok) return;
    // The log is where a person looks first; when it cannot be written, the error
    // output says so.
    std::fprintf(stderr, "%s: o log de exportação não pôde ser escrito: %s (%s)\n",
                 qPrintable(QCoreApplication::applicationName()), qPrintable(path), qPrintable(r.error));
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw AppError(76, QStringLiteral("Caminho não encontrado: ") + path);
    throw AppError(57, QStringLiteral("Erro de E/S do dispositivo: ") + r.error + " (" + path + ")");
}
} // namespace

QString ExportLogPath(const QDate& day) {
    return platform::AppPath(QStringLiteral("LOG")) + "/LOGEXP_" + day.toString(QStringLiteral("ddMMyy")) + ".log";
}

void LogDebug(const QString& text) { WriteLine(text); }
void LogExported(const QString& file) { WriteLine(QStringLiteral("Exportado com sucesso. Arquivo: ") + file); }
void LogInsuredParty(const QString& name) { WriteLine(QStringLiteral("Exportando dados para o segurado: ") + name); }

void GeraLogExportacao(const QString& tag, const QString& text) {
    if (tag == "DEBUG") LogDebug(text);
    else if (tag == "OK") LogExported(text);
    else LogInsuredParty(tag);
}

} // namespace cnvdoc
