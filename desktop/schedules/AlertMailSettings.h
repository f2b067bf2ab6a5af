#pragma once
// What the alert-mail settings window reads and writes: the SMTP server, sender and log-on
// of the parameters row (the password only in its protected form, MailPassword.h), and
// the alert recipients of tabbip. The scheduler reads the same columns: the server and
// the sender at its start, the log-on at each alert, the recipients whose bp_ativo is "S".
// Every value is a bound parameter; database failures raise db::Error.

#include "Connection.h"

#include <QList>
#include <QString>
#include <optional>

namespace schedules {

// The parameters row's mail settings as the window shows them.
struct MailServerSettings {
    QString smtp;
    QString from;
    QString user;
    QString password;            // recovered from its protected form
    bool unrecoverable = false;  // a protected value that could not be turned back
};

// Nothing when the table has no row.
std::optional<MailServerSettings> LoadMailServer(db::Connection& cn);

// A refusal of the server settings, or nothing when they may be saved: the server and the
// sender must be given (the server is trimmed first, since a leading blank breaks the
// connect); the server holds no blank or control character inside; the sender is one
// address.
std::optional<QString> CheckMailServer(const QString& smtp, const QString& from);

// One update of the row: the server and the sender trimmed, the user as typed, and the
// password protected (an empty one stored empty); with no password (std::nullopt) the
// stored value is kept as it is. Raises AppError when the password's key cannot be read
// or made.
void SaveMailServer(db::Connection& cn, const QString& smtp, const QString& from, const QString& user,
                    const std::optional<QString>& password);

// One address as the SMTP dialogue takes it: text "@" text, with no blank, no control
// character and none of <>,;".
bool IsSingleAddress(const QString& address);

struct AlertRecipient {
    QString code;  // bp_cd_bip
    QString name;
    QString email;
    QString active;
};

// Every row of tabbip, in the database's order, nulls as empty texts.
QList<AlertRecipient> AlertRecipientRows(db::Connection& cn);

// The codes of the rows whose address, trimmed, equals the given one trimmed without
// regard to letter case (so a pasted capital or a leading blank finds the row it names).
QList<QString> RecipientCodes(db::Connection& cn, const QString& email);

// A refusal of a recipient entry, or nothing: the name and the address must be given and
// the address must be one address.
std::optional<QString> CheckRecipientEntry(const QString& name, const QString& email);

// A new row (the name and the address trimmed, "S" or "N"), unless a row holds the address
// by then: RecipientCodes again and the insert under the address's lock, so a second
// workstation adding the same address at once finds the first one's row. The codes found
// (empty: inserted).
QList<QString> InsertRecipient(db::Connection& cn, const QString& name, const QString& email, bool active);
// The name (trimmed) and the flag of the rows of these codes; the addresses stay.
void UpdateRecipients(db::Connection& cn, const QList<QString>& codes, const QString& name, bool active);
void DeleteRecipients(db::Connection& cn, const QList<QString>& codes);

// The window's messages.
inline const QString kServerMissing = QStringLiteral("Servidor de Email deve ser informado");
inline const QString kSenderMissing =
    QStringLiteral("Email de origem deve ser informado. Email de origem é um email válido na empresa.");
inline const QString kServerInvalid =
    QStringLiteral("Servidor de Email inválido. Informe o nome ou o endereço do servidor, sem espaços.");
inline const QString kSenderInvalid =
    QStringLiteral("Email de origem inválido. Informe um único endereço de email, sem espaços.");
inline const QString kRecipientInvalid =
    QStringLiteral("Email inválido. Informe um único endereço de email, sem espaços.");
inline const QString kRecipientFieldsMissing = QStringLiteral("Campos não preenchidos.");
inline const QString kPasswordUnrecoverable = QStringLiteral(
    "A senha gravada do servidor de email não pôde ser recuperada. Informe a senha novamente "
    "para gravá-la; enquanto não for informada, a senha gravada é mantida.");

} // namespace schedules
