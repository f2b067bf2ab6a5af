#include "ReceivedSql.h"

#include "AdminBulletin.h"
#include "Cp1252.h"
#include "FuncUtils.h"
#include "Globals.h"
#include "InstallSettings.h"
#include "NumberedError.h"
#include "Paths.h"

#include <QFile>

namespace {

// The bulletin line names the error and the statement; the file's name stays out of it.
void ToBulletin(const QString& /*file*/, const QString& error, const QString& sql) {
    try {
        OpenAdminBulletin();
        WriteAdminBulletin("ERRO. Executando SQL. Erro:" + error + ". SQL=" + sql);
        CloseAdminBulletin();
    } catch (...) {
        // Nothing else is told of a received file; a bulletin that cannot be written loses
        // the line.
    }
}

bool SentByAdministrator(const QString& name, const QString& admin) {
    if (admin.trimmed().isEmpty()) return false;
    db::Recordset rs = MainConnection.Execute(
        QStringLiteral("select count(*) from recebidos where (re_arquivo = ? or re_arq_gerado = ?) "
                       "and re_cxpostal_remetente = ?"),
        {name, name, admin});
    return !rs.Eof() && rs[0].ToInt64() > 0;
}

void RunOne(const QString& folder, const QString& name, const QString& admin) {
    const QString path = folder + '/' + name;
    bool fromAdmin = false;
    try {
        fromAdmin = SentByAdministrator(name, admin);
    } catch (const std::exception& e) {
        // Not known to come from the administrator: it does not run, and stays for the next
        // time the database answers.
        ToBulletin(name, platform::ErrorText(e), QString());
        return;
    }
    if (!fromAdmin) {
        if (!QFile::remove(path)) ToBulletin(name, QString::fromUtf8("o arquivo não pôde ser apagado"), QString());
        return;
    }
    QString sql, error;
    const bool read = platform::ReadCp1252File(path, &sql, &error);
    if (!QFile::remove(path)) {
        ToBulletin(name, QString::fromUtf8("o arquivo não pôde ser apagado"), read ? sql : QString());
        return;
    }
    if (!read) {
        ToBulletin(name, error, QString());
        return;
    }
    try {
        MainConnection.BeginTrans();
        MainConnection.ExecuteNonQuery(sql);
        MainConnection.CommitTrans();
    } catch (const std::exception& e) {
        try {
            if (MainConnection.InTransaction()) MainConnection.RollbackTrans();
        } catch (...) {
        }
        ToBulletin(name, platform::ErrorText(e), sql);
    }
}

} // namespace

void RunReceivedSql(platform::Progress& progress) {
    QString admin;
    try {
        if (!ReceivedSqlEnabled()) return;
        admin = AdminMailbox();
    } catch (const std::exception& e) {
        // Without its settings nothing is known to come from the administrator.
        ToBulletin(QString(), platform::ErrorText(e), QString());
        return;
    }
    progress.Status(QStringLiteral("Aguarde Processando SQLS..."));
    for (const char* folderName : {"Recebe", "inbox"}) {
        const QString folder = platform::AppPath(QString::fromLatin1(folderName));
        const QStringList names = GetDirList(folder + "/*.sql");
        for (qsizetype i = 1; i < names.size(); ++i) RunOne(folder, names[i], admin);
    }
    progress.Status(QString());
}
