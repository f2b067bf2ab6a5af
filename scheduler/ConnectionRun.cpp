#include "ConnectionRun.h"

#include "Cp1252.h"
#include "ErrorReport.h"
#include "Globals.h"
#include "NumberedError.h"
#include "PagedLog.h"
#include "Paths.h"
#include "RunAndWatch.h"
#include "SchedulerState.h"
#include "Scramble.h"
#include "Shell.h"

#include <QDir>
#include <QFileInfo>

QString ClientIdOf(const QString& serie) {
    QString id = serie.left(8);
    id.remove(' ');
    id.remove('&');
    return id.trimmed();
}

QString FindConnectionProgram(const QString& name) { return FindProgram(name); }

bool CheckTerminalConfig() {
    try {
        LastSqlText = QStringLiteral("select pa_cxpostal from Parametros");
        db::Recordset rs = MainConnection.Execute(LastSqlText);
        const QString mailbox = DecodeText(rs.Eof() ? QString() : rs[0].ToString());
        rs.Close();
        LastSqlText.clear();

        QString text;
        if (!platform::ReadCp1252File(platform::AppPath(QStringLiteral("JEXWCLI.CNF")), &text)) return false;
        QString value;
        for (const QString& line : platform::SplitLines(text)) {
            const QString upper = line.toUpper();
            if (!upper.contains(QLatin1String("TERMINAL"))) continue;
            value = upper.mid(upper.indexOf('L') + 1);
            break;
        }
        return value.trimmed() == mailbox.trimmed();
    } catch (const std::exception&) {
        LastSqlText.clear();
        return false;
    }
}

void RunConnectionProgram(const QString& mode) {
    Q_UNUSED(mode);
    CurrentRoutineName = QStringLiteral("RunConnectionProgram");
    try {
        const QString home = platform::AppFolder();
        const QString jex50 = FindConnectionProgram(QStringLiteral("Jex3_50"));
        if (!jex50.isEmpty()) {
            if (!CheckTerminalConfig()) {
                WriteProcessLog(QString::fromUtf8("Caixa Postal inválida, contacte suporte."));
                return;
            }
            LastSqlText = QStringLiteral("SELECT PA_SERIE FROM PARAMETROS");
            db::Recordset rs = MainConnection.Execute(LastSqlText);
            const QString client = ClientIdOf(rs.Eof() ? QString() : rs[0].ToString());
            rs.Close();
            LastSqlText.clear();
            WriteProcessLog(QString::fromUtf8("Inicio de conexão, utilizando JEX V5"));
            QStringList args;
            for (const QString& a : {client, MailboxId.trimmed()})
                if (!a.isEmpty()) args << a;
            RunAndWatch(jex50, args, 3600, QString::fromLatin1(kConnectionProgramTitle), home);
            WriteProcessLog(QString::fromUtf8("Fim de Conexão"));
            return;
        }
        const QString jex20 = FindConnectionProgram(QStringLiteral("Jex3_20"));
        if (!jex20.isEmpty()) {
            if (!CheckTerminalConfig()) {
                WriteProcessLog(QString::fromUtf8("Caixa Postal inválida, contacte suporte."));
                return;
            }
            WriteProcessLog(QString::fromUtf8("Inicio de conexão"));
            RunAndWatch(jex20, {QStringLiteral("KVLEDI")}, 3600, QString::fromLatin1(kConnectionProgramTitle), home);
            WriteProcessLog(QString::fromUtf8("Falta arquivo JEX KV&L para conexão.JEX3_50.EXE"));
            return;
        }
        WriteProcessLog(QString::fromUtf8("Falta arquivo JEX KV&L para conexão."));
    } catch (const db::Error& e) {
        ReportError(e.Text(), e);
    } catch (const ShellError& e) {
        ReportError(e.Text());
    } catch (const std::exception& e) {
        ReportError(platform::ErrorText(e));
    }
}
