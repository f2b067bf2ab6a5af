// mervan-newdb: creates an empty Access-kind database for a new installation of the
// carriers' edition.
//
//   mervan-newdb [<file>]
//
// The file defaults to mervan.mdb in the program folder; the tables come from
// mervan_access.sql beside the program. An existing file is never overwritten.

#include "NewDatabase.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(QLatin1Char('-')))) {
        err << "uso: mervan-newdb [<arquivo .mdb>]\n";
        return 2;
    }
    const QString file = args.isEmpty() ? platform::AppFolder() + QStringLiteral("/mervan.mdb")
                                        : args[0];
    const QString script = platform::FindPathNoCase(
        QCoreApplication::applicationDirPath(), schema::kAccessScriptName);
    const QString failure = schema::CreateAccessDatabaseFromFile(file, script);
    if (!failure.isEmpty()) {
        err << failure << "\n";
        return 1;
    }
    QTextStream(stdout) << "Banco de dados criado: " << file << "\n";
    return 0;
}
