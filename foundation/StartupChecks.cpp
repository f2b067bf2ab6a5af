#include "StartupChecks.h"

#include "Database.h"
#include "MsgBox.h"
#include "Paths.h"
#include "Regional.h"

namespace {
QString checkedFormat;
}

QString DateFormatMessage()
{
    return QString::fromUtf8("Formato de data inválido. Verifique na configuração regional do Windows se o "
                             "formato esta como: dd/mm/aaaa e separador de data deve ser: / .");
}

QString CheckedDateFormat() { return checkedFormat; }

bool DateFormatAccepted(const QString& format) { return platform::IsDayFirstSlashFormat(format); }

QString CheckDateFormat()
{
    checkedFormat = platform::Regional().shortDateFormat.left(10);
    if (!DateFormatAccepted(checkedFormat)) {
        platform::MsgBox(DateFormatMessage());
        EndProgram();
    }
    return checkedFormat;
}

QStringList WorkFolderNames(WorkFoldersOf program)
{
    QStringList names{"DADOS", "ENVIA", "TEMP", "LOG", "OUTBOX", "INBOX", "RECEBE", "OUTLOG",
                      "ERRLOG", "CMP", "AVERBA", "RECAV", "ERRRECAV", "APOINFOS"};
    if (program == WorkFoldersOf::MainProgram)
        names << "RECAPO" << "EXE";
    else
        names << "RECAPOLICES" << "ERROENVIO";
    return names;
}

bool CreateWorkFolders(WorkFoldersOf program)
{
    bool all = true;
    for (const QString& name : WorkFolderNames(program))
        all = platform::EnsureFolder(platform::AppPath(name)) && all;
    return all;
}
