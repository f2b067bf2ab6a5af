// mervan-schema-scripts: writes a kind's first-install script from the description of the
// base tables; the build runs it for the four kinds.
//
//   mervan-schema-scripts postgresql|sqlserver|oracle|access <output file>

#include "InstallTables.h"

#include <QSaveFile>
#include <QString>
#include <QTextStream>

int main(int argc, char** argv)
{
    QTextStream err(stderr);
    const QString kindName = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    const struct {
        const char* name;
        DbKind kind;
    } kinds[] = {{"postgresql", DbKind::PostgreSql},
                 {"sqlserver", DbKind::SqlServer},
                 {"oracle", DbKind::Oracle},
                 {"access", DbKind::Access}};
    for (const auto& k : kinds) {
        if (kindName != QLatin1String(k.name)) continue;
        QSaveFile out(QString::fromLocal8Bit(argv[2]));
        if (!out.open(QIODevice::WriteOnly) || out.write(schema::InstallScript(k.kind).toUtf8()) < 0
            || !out.commit()) {
            err << "mervan-schema-scripts: " << out.fileName() << ": " << out.errorString() << "\n";
            return 1;
        }
        return 0;
    }
    err << "uso: mervan-schema-scripts postgresql|sqlserver|oracle|access <arquivo>\n";
    return 2;
}
