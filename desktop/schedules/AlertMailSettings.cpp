/*
 * Moves the mail server settings and the alert recipients between their window and the tables
 * parametros and tabbip, and judges typed entries before they are stored. The check functions
 * return the message to refuse with, or nothing; the functions that write do not call them, so a
 * caller runs the check first. Checks and writes trim the server and the addresses alike, so the
 * text that passed is the text stored. Recipients are changed and deleted by row code, and
 * RecipientCodes is the step from a typed address to those codes.
 */
#include "AlertMailSettings.h"

#include "MailPassword.h"

namespace schedules {

namespace {

QString Text(const platform::Value& v) { return v.IsNull() || v.IsEmpty() ? QString() : v.ToString(); }

// isSpace also covers tabs and line breaks, and the category test adds the other control
// characters, such as a NUL.
bool HasBlankOrControl(const QString& text) {
    for (const QChar c : text)
        if (c.isSpace() || c.category() == QChar::Other_Control) return true;
    return false;
}

} // namespace

std::optional<MailServerSettings> LoadMailServer(db::Connection& cn) {
    db::Recordset rs =
        cn.Execute(QStringLiteral("select pa_email_from,pa_email_smtp,pa_email_senha,pa_email_usu from parametros"));
    // Only the first row is read; an empty table ends here, before any field is touched.
    if (rs.Eof()) return std::nullopt;
    MailServerSettings s;
    s.smtp = Text(rs[QStringLiteral("pa_email_smtp")]);
    s.from = Text(rs[QStringLiteral("pa_email_from")]);
    s.user = Text(rs[QStringLiteral("pa_email_usu")]);
    // An empty optional means the stored value could not be turned back. The password then reads
    // as empty, and only the flag tells this from a password that really is empty. Saving that
    // empty text would overwrite the stored value, whereas passing std::nullopt to SaveMailServer
    // keeps it.
    const std::optional<QString> password = RecoverMailPassword(Text(rs[QStringLiteral("pa_email_senha")]));
    s.unrecoverable = !password.has_value();
    s.password = password.value_or(QString());
    return s;
}

bool IsSingleAddress(const QString& address) {
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // The first test covers both a missing "@" (-1) and nothing before it (0). "a@b" passes with
    // at = 1; "a@" fails because 1 is its last index, and "a@b@c" fails on the second "@" at 3.
    if (at <= 0 || at == address.size() - 1 || address.indexOf(QLatin1Char('@'), at + 1) >= 0) return false;
    if (HasBlankOrControl(address)) return false;
    // Catches lists and display forms that have a single "@", such as "a@b;c" or "<a@b>".
    for (const QChar c : QStringLiteral("<>,;\""))
        if (address.contains(c)) return false;
    return true;
}

std::optional<QString> CheckMailServer(const QString& smtp, const QString& from) {
    // Missing fields are tested before malformed ones, so a field of blanks is reported as
    // missing, not invalid. Only the first refusal found is returned.
    if (smtp.trimmed().isEmpty()) return kServerMissing;
    if (from.trimmed().isEmpty()) return kSenderMissing;
    if (HasBlankOrControl(smtp.trimmed())) return kServerInvalid;
    if (!IsSingleAddress(from.trimmed())) return kSenderInvalid;
    return std::nullopt;
}

void SaveMailServer(db::Connection& cn, const QString& smtp, const QString& from, const QString& user,
                    const std::optional<QString>& password) {
    QList<platform::Value> values{smtp.trimmed(), from.trimmed(), user};
    QString sql = QStringLiteral("update parametros set pa_email_smtp = ?, pa_email_from = ?, pa_email_usu = ?");
    // The placeholders are bound by position: the optional column goes last in the text and its
    // value last in the list, and the two must stay in step.
    if (password) {
        sql += QStringLiteral(", pa_email_senha = ?");
        values << ProtectMailPassword(*password);
    }
    cn.ExecuteNonQuery(sql, values);
}

QList<AlertRecipient> AlertRecipientRows(db::Connection& cn) {
    QList<AlertRecipient> rows;
    // The columns are read by name, so the select's star does not tie this code to the table's
    // column order.
    for (db::Recordset rs = cn.Execute(QStringLiteral("Select * From TABBIP")); !rs.Eof(); rs.MoveNext())
        rows.append({Text(rs[QStringLiteral("bp_cd_bip")]), Text(rs[QStringLiteral("bp_nome")]),
                     Text(rs[QStringLiteral("bp_email")]), Text(rs[QStringLiteral("bp_ativo")])});
    return rows;
}

QList<QString> RecipientCodes(db::Connection& cn, const QString& email) {
    // Compared here rather than in SQL: the file database's lower() knows no accented letters.
    const QString wanted = email.trimmed().toLower();
    QList<QString> codes;
    // The loop does not stop at the first match, so duplicate rows of one address are returned
    // together and are later updated or deleted together. An empty address would match rows whose
    // address is null or blank.
    for (db::Recordset rs = cn.Execute(QStringLiteral("select bp_cd_bip, bp_email from tabbip")); !rs.Eof();
         rs.MoveNext())
        if (Text(rs.Field(1)).trimmed().toLower() == wanted) codes << Text(rs.Field(0));
    return codes;
}

std::optional<QString> CheckRecipientEntry(const QString& name, const QString& email) {
    if (name.trimmed().isEmpty() || email.trimmed().isEmpty()) return kRecipientFieldsMissing;
    if (!IsSingleAddress(email.trimmed())) return kRecipientInvalid;
    return std::nullopt;
}

QList<QString> InsertRecipient(db::Connection& cn, const QString& name, const QString& email, bool active) {
    // The key as RecipientCodes compares addresses.
    cn.BeginLockedTrans(QStringLiteral("tabbip:") + email.trimmed().toLower());
    // The lock is taken before the try, so a failure to get it goes straight to the caller with no
    // rollback here.
    try {
        const QList<QString> codes = RecipientCodes(cn, email);
        if (codes.isEmpty())
            cn.ExecuteNonQuery(QStringLiteral("insert into tabbip (bp_ativo, bp_email, bp_nome) values (?, ?, ?)"),
                               {active ? QStringLiteral("S") : QStringLiteral("N"), email.trimmed(), name.trimmed()});
        // The commit also runs when a row was found and nothing inserted, because it is what ends
        // the transaction.
        cn.CommitTrans();
        return codes;
    } catch (...) {
        // The connection may have closed or the transaction ended by now, so both are tested
        // first. A db::Error from the rollback is swallowed so that the caller gets the error that
        // caused it.
        if (cn.IsOpen() && cn.InTransaction()) {
            try { cn.RollbackTrans(); } catch (const db::Error&) {}
        }
        throw;
    }
}

// One statement runs per code and no transaction is opened here, so a failure part way leaves
// earlier rows changed unless the caller holds a transaction. An empty list does nothing.
void UpdateRecipients(db::Connection& cn, const QList<QString>& codes, const QString& name, bool active) {
    for (const QString& code : codes)
        cn.ExecuteNonQuery(QStringLiteral("update tabbip set bp_ativo = ?, bp_nome = ? where bp_cd_bip = ?"),
                           {active ? QStringLiteral("S") : QStringLiteral("N"), name.trimmed(), platform::Value(code.toLongLong())});
}

void DeleteRecipients(db::Connection& cn, const QList<QString>& codes) {
    for (const QString& code : codes)
        cn.ExecuteNonQuery(QStringLiteral("delete from tabbip where bp_cd_bip = ?"), {platform::Value(code.toLongLong())});
}

} // namespace schedules
