#pragma once
// Rows of the access-rights tables that the tests of several areas put in: a user's grant
// of one insured party (ususegurado) and a group with its members (grupo, grupo_item).

#include "Connection.h"

#include <QList>
#include <QPair>
#include <QString>

namespace dbtest {

void GrantParty(db::Connection& cn, const QString& user, const QString& mailbox, const QString& company);
// A group last changed by `user` on 05/03/2024 10:00, members as (mailbox, company).
void AddGroupRows(db::Connection& cn, const QString& code, const QString& name, const QString& user,
                  const QList<QPair<QString, QString>>& members);

} // namespace dbtest
