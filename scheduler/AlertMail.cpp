/*
 * Turns an error text into a mail and sends it, logging the outcome. SendErrorAlert decides
 * whether to mail, ComposeAlert builds body and recipients, SendAlertWithRetry repeats a failed
 * sending and SendCdoMail collects account, server and message for one try. The steps share global
 * state: AlertSwitch and ForcedAlert steer the decision, ReadMailConfig fills MailSender,
 * MailSmtpServer and MailSubject, and LoadAlertRecipients must have filled AlertRecipients before
 * an unforced alert can reach more than the copy address.
 */
#include "AlertMail.h"

#include "Clock.h"
#include "Cp1252.h"
#include "Globals.h"
#include "InstallSettings.h"
#include "MailPassword.h"
#include "NumberedError.h"
#include "PagedLog.h"
#include "Paths.h"
#include "SchedulerState.h"
#include "SmtpMail.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

void ToThreeLogs(const QString& line) {
    WriteSchedulerLog(line);
    WriteProcessLog(line);
    WriteErrorLog(line);
}

QString Describe(const std::exception& e) { return platform::ErrorText(e); }

// The addresses of a recipient text ("a@b,c@d,"), empty ones dropped.
QStringList Addresses(const QString& text) {
    // Semicolons separate as well as commas, so "x;y,, z" gives x, y and z. Order and duplicates
    // are kept.
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    QStringList out;
    for (const QString& a : text.split(separators))
        if (!a.trimmed().isEmpty()) out << a.trimmed();
    return out;
}

// Returns false in every case, so a caller can log, pass on the reason and leave in one statement.
// A null reason pointer is allowed.
bool MailFailed(const QString& why, QString* reason) {
    ToThreeLogs("ERRO: na rotina de envio de Email :" + why);
    if (reason) *reason = why;
    return false;
}

// Which protection the mail had, in the scheduler and processing logs.
void LogMailTransport(const platform::SmtpServer& server, const platform::MailResult& sent) {
    // Runs before the result is tested, so a failed sending is described too.
    QString line = QStringLiteral("Email: ");
    if (server.implicitTls) line += QString::fromUtf8("conexão TLS desde o início");
    else if (sent.tls) line += QString::fromUtf8("conexão protegida por STARTTLS");
    else line += QString::fromUtf8("conexão sem TLS (o servidor não ofereceu STARTTLS)");
    if (sent.authenticated)
        line += sent.tls ? QString::fromUtf8(", autenticação dentro do TLS")
                         : QString::fromUtf8(", autenticação sem TLS (SMTPALLOWPLAINAUTH = S)");
    else
        line += QString::fromUtf8(", sem autenticação");
    line += '.';
    WriteSchedulerLog(line);
    WriteProcessLog(line);
}

} // namespace

// Clears the forcing alone; AlertSwitch keeps its value.
void ResetAlertFlags() { ForcedAlert = false; }

void SendErrorAlert(const QString& text) {
    try {
        ResetAlertFlags();
        // The flag was just cleared, so forcing depends on the present failure code. With the
        // switch at "N" and the code "Z01" the mail still goes out.
        if (DatabaseFailureCode == "Z01") ForcedAlert = true;
        if (AlertSwitch != "S" && !ForcedAlert) return;
        ComposeAlert(text);
        // ComposeAlert returns normally after a failed sending too, so the switch drops either way
        // and further errors stay unmailed until it is set to "S" again or an alert is forced.
        AlertSwitch = QStringLiteral("N");
    } catch (const std::exception& e) {
        ToThreeLogs("ERRO: Preparando para enviar Email:" + Describe(e));
    } catch (...) {
        ToThreeLogs(QStringLiteral("ERRO: Preparando para enviar Email:"));
    }
}

void ComposeAlert(const QString& text) {
    const QString body = platform::Now().toString(QStringLiteral("dd/MM/yyyy HH:mm")) + " - " + DatabaseServerName +
                         "/Mervannew  - " + text;
    // An empty copy address does no harm: the list then starts with a comma, as in ",x,y", and
    // Addresses drops the empty part.
    QString to = AlertCopyRecipient();
    if (ForcedAlert) {
        // The forcing is used up here, so it holds for this one mail.
        ForcedAlert = false;
    } else {
        for (const AlertRecipient& r : AlertRecipients) to += ',' + r.address;
    }
    // The empty subject lets the SUBJECT line of the configuration file apply, and without one the
    // fixed text in SendCdoMail.
    SendAlertWithRetry(to, body, QString());
}

void SendAlertWithRetry(const QString& to, const QString& body, const QString& subject) {
    try {
        WriteSchedulerLog(QStringLiteral("Enviando eMail."));
        WriteProcessLog(QStringLiteral("Enviando eMail."));
        QString reason;
        // Each attempt reads account and configuration afresh, so the second can succeed when the
        // database or the file has come back. The pause also follows the last attempt: two
        // failures take at least 2 x 3 = 6 seconds besides the sending.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            if (SendCdoMail(to, body, subject, &reason)) {
                WriteSchedulerLog(QStringLiteral("Email enviado com SUCESSO."));
                WriteProcessLog(QStringLiteral("Email enviado com SUCESSO."));
                return;
            }
            const QString line = "Tentativa " + QString::number(attempt) + " (" + reason + ")";
            WriteSchedulerLog(line);
            WriteProcessLog(line);
            for (int i = 0; i < 3; ++i) {
                platform::Wait(1000);
                // The pause is cut into one-second pieces so that pending events are handled in
                // between; without an application object there are none to handle.
                if (QCoreApplication::instance()) QCoreApplication::processEvents();
            }
        }
        ToThreeLogs(QString::fromUtf8("Email NÃO foi enviado. Motivo: ") + reason);
    } catch (const std::exception& e) {
        ToThreeLogs("ERRO: na rotina de envio de Email :" + Describe(e));
    } catch (...) {
        ToThreeLogs(QStringLiteral("ERRO: na rotina de envio de Email :"));
    }
}

// Prepares and sends one mail from scratch. The order matters: the account is read first, then the
// configuration, because the sender found there decides whether that account is used or replaced.
bool SendCdoMail(const QString& to, const QString& body, const QString& subject, QString* reason) {
    try {
        QString user, password;
        // The alert that says the database is down cannot read its account there: it goes
        // with the server and sender of ZidUdod.cfg (the default account when the sender is
        // the default sender, else without authentication).
        bool databaseDown = false;
        try {
            // The throw leads a closed connection into the same fallback as a failed read.
            if (!MainConnection.IsOpen()) throw std::runtime_error("closed");
            ReadParametersMailAccount(&user, &password);
        } catch (...) {
            databaseDown = true;
            // A read that breaks off between the two columns may have filled the user already, so
            // both are emptied.
            user.clear();
            password.clear();
            const QString line = QString::fromUtf8("Banco de dados indisponível: email com a conta do ZidUdod.cfg.");
            WriteSchedulerLog(line);
            WriteProcessLog(line);
        }
        // Must come before ReadMailConfig, which takes the file's subject only while this one is
        // empty.
        MailSubject = subject;
        if (!ReadMailConfig()) {
            if (reason) *reason = QString::fromUtf8("arquivo ZIDUDOD.CFG não localizado");
            // ReadMailConfig has already logged the failure, so MailFailed is not used and the
            // error is not logged twice.
            return false;
        }
        // Tested before the database state, so the default account serves whether or not the
        // database could be read.
        if (MailSender == AlertDefaultSender()) {
            user = AlertDefaultSender();
            password = AlertDefaultSenderPassword();
        } else if (databaseDown) {
            // no account to read: the mail goes without authentication
        } else {
            QString why;
            const auto recovered = RecoverMailPassword(password, &why);
            // A stored password that cannot be recovered ends the attempt before any connection is
            // made.
            if (!recovered) return MailFailed(why, reason);
            password = *recovered;
        }
        if (MailSubject.trimmed().isEmpty()) MailSubject = QStringLiteral("Erro no Mervan Remoto");

        platform::MailMessage message;
        message.from = MailSender;
        message.body = body.isEmpty() ? QStringLiteral("Email enviado pelo Mervan") : body;
        message.subject = MailSubject + " - CxPostal:" + MailboxId;
        message.to = Addresses(to);
        // The default recipient steps in when the given text holds no address at all, not when
        // some of its parts are empty.
        if (message.to.isEmpty()) message.to = Addresses(AlertDefaultRecipient());
        if (message.to.isEmpty()) return MailFailed(QString::fromUtf8("nenhum destinatário"), reason);

        platform::SmtpServer server;
        server.address = MailSmtpServer;
        server.user = user;
        server.password = password;
        server.connectTimeoutMs = AlertMailConnectTimeoutMs;
        server.totalTimeoutMs = AlertMailTotalTimeoutMs;
        server.caFile = AlertMailCaFile;
        server.implicitTls = SmtpTlsFromStart();
        server.requireTlsForAuth = !SmtpPlainAuthAllowed();
        const platform::MailResult sent = platform::SendMail(server, message);
        LogMailTransport(server, sent);
        // Refused recipients are logged one by one, but sent.ok alone decides success, so a mail
        // can count as sent although some were refused.
        for (const QString& refused : sent.refused) {
            const QString line = QString::fromUtf8("Destinatário recusado: ") + refused;
            WriteSchedulerLog(line);
            WriteProcessLog(line);
        }
        if (!sent.ok) {
            QString why = sent.error;
            // The hint is added when there was an account to use, TLS was required for it and the
            // connection had none; otherwise the server's error stands alone.
            if (server.requireTlsForAuth && !user.isEmpty() && !sent.tls)
                why += QString::fromUtf8(" (servidor sem STARTTLS: senha só dentro do TLS)");
            return MailFailed(why, reason);
        }
        return true;
    } catch (const std::exception& e) {
        return MailFailed(Describe(e), reason);
    } catch (...) {
        return MailFailed(QString(), reason);
    }
}

// Takes the first row and leaves both texts empty when the table has none. They are emptied before
// the query, so an error cannot leave older values in them.
void ReadParametersMailAccount(QString* user, QString* storedPassword) {
    user->clear();
    storedPassword->clear();
    db::Recordset rs = MainConnection.Execute(QStringLiteral("select * from parametros"));
    if (rs.Eof()) return;
    *user = rs["pa_email_usu"].ToString();
    *storedPassword = rs["pa_email_senha"].ToString();
}

bool ReadMailConfig() {
    // Emptied first, so a line since removed from the file falls back to the default instead of
    // keeping its earlier value.
    MailSmtpServer.clear();
    MailSender.clear();
    const QString path = platform::AppPath(QStringLiteral("ZidUdod.cfg"));
    QString text;
    // A file that exists but cannot be read is treated like a missing one.
    if (!QFileInfo(path).isFile() || !platform::ReadCp1252File(path, &text)) {
        ToThreeLogs(QString::fromUtf8("ERRO: arquivo ZIDUDOD.CFG não localizado."));
        return false;
    }
    for (const QString& line : platform::SplitLines(text)) {
        // Keys match in any case, and the one character after the key is skipped whatever it is:
        // "SMTP=host" and "smtp host" both give "host". A later SMTP or FROM line replaces an
        // earlier one, while the first non-empty SUBJECT stays.
        const QString key4 = line.left(4).toUpper();
        if (key4 == "SMTP") MailSmtpServer = line.mid(5, 999).trimmed();
        else if (key4 == "FROM") MailSender = line.mid(5, 999).trimmed();
        else if (line.left(7).toUpper() == "SUBJECT" && MailSubject.isEmpty()) MailSubject = line.mid(8, 999).trimmed();
    }
    if (MailSender.trimmed().isEmpty()) MailSender = AlertDefaultSender();
    if (MailSmtpServer.trimmed().isEmpty()) MailSmtpServer = AlertDefaultSmtpServer();
    return true;
}

void LoadAlertRecipients() {
    // The list is emptied before the query, so if that fails unforced alerts go to the copy
    // address alone.
    AlertRecipients.clear();
    for (db::Recordset rs = MainConnection.Execute(QStringLiteral("Select * From TABBIP Where BP_ATIVO='S'")); !rs.Eof();
         rs.MoveNext()) {
        // A row without an address would make every alert fail at its recipients.
        const QString address = rs["BP_EMAIL"].ToString();
        if (!address.trimmed().isEmpty()) AlertRecipients.append({address, rs["BP_ROTINAS"].ToString()});
    }
}
