/*
 * Collects recent logs, the bulletin and a generated report into a zip and queues it for the
 * administrator. The steps depend on each other: the mailbox is checked first, the report is
 * written to a temporary folder, the zip is built from it, and the queue entry comes last because
 * it refers to the finished zip. A failure in writing the report, zipping or queueing comes back
 * as a result with its message.
 */
#include "Diagnostics.h"

#include "AdminBulletin.h"
#include "Cp1252.h"
#include "Globals.h"
#include "InstallSettings.h"
#include "NumberedError.h"
#include "Paths.h"
#include "SchemaUpgrade.h"
#include "SendQueue.h"
#include "Zip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace mainwin {

namespace {

const QString kReportName = QStringLiteral("diagnostico.txt");

// Files that hold secrets never travel, whatever folder they lie in.
bool Secret(const QString& name)
{
    // Names are compared in lower case, so "Proxy.INI" is kept out as well.
    const QString lower = name.toLower();
    static const QStringList names{"mervan.ini", "instalacao.ini", "proxy.ini", "jex3.ini"};
    if (names.contains(lower)) return true;
    if (lower.endsWith(QLatin1String(".key")) || lower.endsWith(QLatin1String(".pem"))) return true;
    // Only the file name counts, so a copy of the mail key lying in another folder is left out
    // too. An empty name matches nothing.
    const QString mailKey = QFileInfo(MailKeyFile()).fileName().toLower();
    return !mailKey.isEmpty() && lower == mailKey;
}

QString KindText()
{
    // The first flag that is set decides, so the order matters if several are; "SQL" remains when
    // none is.
    if (IsAccess) return QStringLiteral("ACCESS");
    if (IsOracle) return QStringLiteral("ORACLE");
    if (IsSqlServer2008) return QStringLiteral("SQL2008");
    if (IsSqlServer2005) return QStringLiteral("SQL2005");
    if (IsPostgreSql) return QStringLiteral("POSTGRESQL");
    return QStringLiteral("SQL");
}

} // namespace

QStringList DiagnosticsFiles(const QDateTime& now)
{
    QStringList files;
    // The limit is exact to the time of day: at 10:00 on 15 March, files changed from 10:00 on 8
    // March onwards are taken.
    const QDateTime since = now.addDays(-7);
    for (const QFileInfo& f : QDir(platform::AppPath(QStringLiteral("LOG"))).entryInfoList(QDir::Files, QDir::Name))
        if (f.lastModified() >= since && !Secret(f.fileName())) files << f.filePath();
    const QString bulletin = AdminBulletinPath();
    if (QFileInfo(bulletin).isFile() && !Secret(QFileInfo(bulletin).fileName())) files << bulletin;
    return files;
}

QString DiagnosticsReport(db::Connection& cn)
{
    QString text;
    text += QString::fromUtf8("MervanWin versão ") + QCoreApplication::applicationVersion() + " (" + schema::VersionDigits() +
            ")\r\n";
    text += QString::fromUtf8("Banco de dados: ") + KindText() + "\r\n";
    text += QString::fromUtf8("Caixa postal: ") + MailboxId + "\r\n";
    text += "\r\nparametros:\r\n";
    // A failing query becomes a line of the report instead of ending it, so the text gathered so
    // far is kept.
    try {
        auto rs = cn.Execute("select * from parametros");
        if (rs.Eof()) text += "(sem linha)\r\n";
        // Only the first row is written, as the recordset is never advanced; the end test also
        // skips the fields when there is no row.
        for (int i = 0; !rs.Eof() && i < rs.FieldCount(); ++i) {
            const QString name = rs.FieldName(i);
            // The comparison ignores case because databases differ in the case of the column names
            // they return.
            if (name.compare(QLatin1String("pa_email_senha"), Qt::CaseInsensitive) == 0) continue;
            text += name + "=" + rs[i].ToString() + "\r\n";
        }
    } catch (const std::exception& e) {
        text += "Erro: " + platform::ErrorText(e) + "\r\n";
    }
    return text;
}

DiagnosticsResult QueueDiagnostics(db::Connection& cn, const QDateTime& now)
{
    const QString admin = AdminMailbox().trimmed();
    if (admin.isEmpty())
        return {false,
                QString::fromUtf8("A caixa postal do administrador não está configurada (ADMINMAILBOX no "
                                  "instalacao.ini). O diagnóstico não foi gerado."),
                {},
                {}};
    // The folder and the report in it are deleted when the function returns, so the zip must be
    // complete by then.
    QTemporaryDir work;
    const QString reportPath = work.filePath(kReportName);
    {
        // The inner block closes the file, and so flushes it, before the zip step reads it by its
        // path.
        QFile report(reportPath);
        if (!report.open(QIODevice::WriteOnly) || report.write(platform::ToCp1252(DiagnosticsReport(cn))) < 0)
            return {false, QString::fromUtf8("Erro ao gerar o diagnóstico: ") + report.errorString(), {}, {}};
    }
    QList<platform::ZipInput> inputs{{reportPath, kReportName}};
    for (const QString& f : DiagnosticsFiles(now)) inputs.append({f, QString()});
    const QString envia = platform::AppPath(QStringLiteral("ENVIA"));
    platform::EnsureFolder(envia);
    // The time goes down to the second: 15/03/2024 10:20:30 gives DIAG240315102030.zip.
    const QString package = envia + "/DIAG" + now.toString(QStringLiteral("yyMMddhhmmss")) + ".zip";
    const platform::ZipStatus zipped = platform::ZipFiles(package, inputs);
    if (!zipped.Ok())
        return {false, QString::fromUtf8("Erro ao gerar o diagnóstico: ") + zipped.text, {}, {}};
    try {
        const QString reference = QueueFileForSending(cn, {package, QStringLiteral("DIAGNOSTICO"), 1, {}}, {admin}, now);
        return {true,
                QString::fromUtf8("Diagnóstico gerado. Será enviado ao administrador na próxima conexão."),
                package,
                reference};
    } catch (const std::exception& e) {
        // Without its queue row the zip would stay behind in ENVIA, so it is removed.
        QFile::remove(package);
        return {false, QString::fromUtf8("Erro na gravação das tabelas! Erro : ") + platform::ErrorText(e) + ".", {}, {}};
    }
}

} // namespace mainwin
