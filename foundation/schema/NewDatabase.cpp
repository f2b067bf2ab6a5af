/*
 * Creates an Access-kind database in one pass: a script file is read as UTF-8, the new file is
 * reserved, and the script runs on it through a connection. Database and settings errors become
 * the returned text after the file is deleted, so the same call can be repeated.
 */
#include "NewDatabase.h"

#include "Connection.h"
#include "InstallSettings.h"
#include "Paths.h"

#include <QFile>
#include <QFileInfo>

namespace schema {

QString AccessConnectionString(const QString& file)
{
    return QStringLiteral("driver={Microsoft Access Driver (*.mdb)}; DBQ=%1; uid=Admin;Pwd=%2;")
        .arg(db::ConnValue(platform::ToWindowsPath(file)), db::ConnValue(AccessDbPassword()));
}

QString CreateAccessDatabase(const QString& file, const QString& script)
{
    if (QFileInfo::exists(file))
        return QStringLiteral("O arquivo %1 já existe; nada foi alterado.").arg(file);
    {
        // NewOnly fails if the name was taken since the check above. The block closes the handle
        // before the connection opens the zero-length file, which SQLite accepts as an empty
        // database.
        QFile created(file);
        if (!created.open(QIODevice::NewOnly))
            return QStringLiteral("Erro ao criar o arquivo %1: %2").arg(file, created.errorString());
    }
    try {
        db::Connection cn;
        cn.Open(AccessConnectionString(file));
        cn.Execute(script);
        cn.Close();
    } catch (const db::Error& e) {
        QFile::remove(file);
        return platform::ErrorMessage(e);
    } catch (const InstallSettingsError& e) {
        QFile::remove(file);
        return e.Text();
    }
    return {};
}

QString CreateAccessDatabaseFromFile(const QString& file, const QString& scriptFile)
{
    QFile in(scriptFile);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("Arquivo %1 não localizado.").arg(scriptFile);
    return CreateAccessDatabase(file, QString::fromUtf8(in.readAll()));
}

} // namespace schema
