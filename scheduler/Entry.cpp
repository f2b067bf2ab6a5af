#include "Entry.h"

#include "Cp1252.h"
#include "Database.h"
#include "ErrorReport.h"
#include "Globals.h"
#include "MsgBox.h"
#include "Paths.h"
#include "Regional.h"
#include "SchedulerState.h"

#include <QFileInfo>

QString RegionalDateFormat;

CommandOption ParseCommandLine(const QString& commandLine) {
    if (commandLine.isEmpty()) return CommandOption::Normal;
    if (commandLine == QLatin1String("-install")) return CommandOption::Install;
    if (commandLine == QLatin1String("-uninstall")) return CommandOption::Uninstall;
    if (commandLine == QLatin1String("-debug")) return CommandOption::Debug;
    if (commandLine.toUpper() == QLatin1String("-AUTO")) return CommandOption::Auto;
    return CommandOption::Invalid;
}

QString CommandLineText(const QStringList& arguments) { return arguments.join(QLatin1Char(' ')); }

bool AcceptedDateFormat(const QString& format) {
    const QString f = format.toUpper();
    return platform::IsDayFirstSlashFormat(f) && (f.size() == 8 || f.mid(6, 4) == QLatin1String("YYYY"));
}

QString CheckDateFormat() {
    QString format = platform::Regional().shortDateFormat;
    format = format.left(format.indexOf(QChar(0)) < 0 ? format.size() : format.indexOf(QChar(0)));
    if (format.size() > 10) format.clear();
    RegionalDateFormat = format;
    if (AcceptedDateFormat(format)) return format;
    AlertSwitch = QStringLiteral("S");
    const QString text = QString::fromUtf8(
        "Formato de data inválido. Verifique na configuração regional do Windows se o formato esta como: "
        "dd/mm/aaaa e separador de data deve ser: / .");
    ReportError(text);
    platform::MsgBox(text);
    EndProgram();
    return format;
}

void ReadTerminalFromConfig() {
    const QString path = platform::AppPath(QStringLiteral("JEXWCLI.CNF"));
    QString text;
    if (!QFileInfo(path).isFile() || !platform::ReadCp1252File(path, &text)) return;
    MailboxId.clear();
    for (const QString& line : platform::SplitLines(text)) {
        if (!line.contains(QLatin1String("TERMINAL"), Qt::CaseInsensitive)) continue;
        MailboxId = line.mid(line.indexOf(QLatin1Char('L'), 0, Qt::CaseInsensitive) + 1).trimmed();
        return;
    }
}
