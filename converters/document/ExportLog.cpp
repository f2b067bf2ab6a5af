#include "ExportLog.h"

#include "AppError.h"
#include "Cp1252.h"
#include "Paths.h"

#include <QFile>

namespace cnvdoc {

namespace {
void WriteLine(const QString& body) {
    QFile f(ExportLogPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw AppError(76, QStringLiteral("Caminho não encontrado: ") + f.fileName());
    const QString line = '[' + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + "] - " + body + "\r\n";
    if (f.write(platform::ToCp1252(line)) < 0)
        throw AppError(57, QStringLiteral("Erro de E/S do dispositivo: ") + f.errorString());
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
