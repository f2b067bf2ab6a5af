/*
 * Puts one file in the send queue: the package reference is made first, then the first mailbox's
 * destination name is looked up and the selecionados and destinos_selecionados rows are written in
 * one transaction on the caller's connection. Both tables carry the same reference, which is also
 * the return value.
 */
#include "SendQueue.h"

#include "FuncUtils.h"
#include "Globals.h"
#include "Exchange.h"

#include <QFileInfo>

QString QueueFileForSending(db::Connection& cn, const QueuedFile& file, const QStringList& mailboxes,
                            const QDateTime& now)
{
    QString type = file.documentType.trimmed().toUpper();
    if (type.isEmpty()) type = QStringLiteral("GENERICO");
    const QString reference = MakePackageName(type.left(15), file.position, now);
    cn.BeginTrans();
    try {
        QString firstName;
        if (!mailboxes.isEmpty()) {
            auto rs = cn.Execute("select de_nome from destinos where de_cxpostal = ?", {mailboxes.first()});
            firstName = rs.Eof() ? mailboxes.first() : rs[0].ToString().trimmed();
        }
        QString columns = "sl_arquivo, sl_referencia, sl_status, sl_tamanho, sl_data_sel, sl_dest_count, sl_dest";
        QString marks = "?, ?, ?, ?, ?, ?, ?";
        // The values follow the order of the names in columns and of the marks, so a new column
        // goes into all three. QFileInfo gives size 0 for a file that does not exist.
        QList<platform::Value> values{file.path,
                                      reference,
                                      schema::selection_status::kReady,
                                      static_cast<qint64>(QFileInfo(file.path).size()),
                                      now,
                                      static_cast<qint64>(mailboxes.size()),
                                      firstName};
        if (!file.programCode.isEmpty()) {
            columns += ", sl_cod_prog";
            marks += ", ?";
            values << file.programCode;
        }
        // sl_processado is a column of the Access and Oracle tables only.
        if (IsAccess || IsOracle) {
            // The 'N' stands in the statement text itself, so values gets no entry for it.
            columns += ", sl_processado";
            marks += ", 'N'";
        }
        cn.ExecuteNonQuery("insert into selecionados (" + columns + ") values (" + marks + ")", values);
        for (const QString& mailbox : mailboxes)
            cn.ExecuteNonQuery("insert into destinos_selecionados (se_referencia, se_cxpostal) values (?, ?)",
                               {reference, mailbox});
        cn.CommitTrans();
    } catch (...) {
        cn.RollbackTrans();
        // Thrown on, so that the caller does not take the reference for a queued file.
        throw;
    }
    return reference;
}
