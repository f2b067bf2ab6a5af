#include "ResultFiles.h"

#include "AppError.h"
#include "CnvState.h"
#include "Cp1252.h"
#include "Paths.h"
#include "Regional.h"

#include <QDate>
#include <QFile>

namespace cnv {

namespace {
QString ResultPath(const char* name) { return platform::AppPath(QString::fromLatin1(name)); }
} // namespace

void FatalExportError(const QString& detail) {
    const QString text = QStringLiteral("Erro na exportação. Rotina:") + CurrentRoutine + " . " + detail;
    const QString path = ResultPath(kErrFile);
    QFile::remove(path);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(platform::ToCp1252(text + "\r\n"));
        f.close();
    }
    throw ExportEnded();
}

void DeleteResultFiles() {
    QFile::remove(ResultPath(kOkFile));
    QFile::remove(ResultPath(kErrFile));
}

void AppendOkLine(const QString& line) {
    QFile f(ResultPath(kOkFile));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw AppError(75, QStringLiteral("Erro de caminho/arquivo: ") + f.fileName());
    f.write(platform::ToCp1252(line + "\r\n"));
}

QString RegionalDateProblem() {
    const QString today = platform::FormatRegionalDate(QDate::currentDate());
    if (today.size() != 10)
        return QStringLiteral("Formato de data inválido. Verifique na configuração regional do Windows se o formato esta como: dd/mm/aaaa e separador de data deve ser: / .");
    if (!today.contains('/'))
        return QStringLiteral("Separador de data inválido. Verifique na configuração regional do Windows se o formato esta como: dd/mm/aaaa e se separador de data é: /");
    return {};
}

} // namespace cnv
