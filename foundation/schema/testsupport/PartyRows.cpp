/*
 * Inserts the rows that link a user to a party and that make up a group of parties, with all
 * values bound as parameters.
 */
#include "PartyRows.h"

#include <QDateTime>

namespace dbtest {

void GrantParty(db::Connection& cn, const QString& user, const QString& mailbox, const QString& company) {
    cn.ExecuteNonQuery("insert into ususegurado (ug_usuario, ug_segurado_cxpostal, ug_segurado_cgc) values (?, ?, ?)",
                       {user, mailbox, company});
}

void AddGroupRows(db::Connection& cn, const QString& code, const QString& name, const QString& user,
                  const QList<QPair<QString, QString>>& members) {
    // The fixed time stamp keeps the row the same on each run.
    cn.ExecuteNonQuery("insert into grupo (gr_cd_grupo, gr_nome, gr_data_ult_atz, gr_usu_ult_atz) values (?, ?, ?, ?)",
                       {code, name, QDateTime(QDate(2024, 3, 5), QTime(10, 0)), user});
    // Every item repeats the group's code; an empty list leaves a group without items.
    for (const auto& m : members)
        cn.ExecuteNonQuery("insert into grupo_item (gi_cd_grupo, gi_cxpostal, gi_cgc_averba) values (?, ?, ?)",
                           {code, m.first, m.second});
}

} // namespace dbtest
