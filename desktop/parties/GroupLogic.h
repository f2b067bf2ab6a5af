#pragma once
// What the group windows decide apart from their windows: the list's restriction, the
// delete of one group, the parties offered to and held by a group, the entry checks and
// the save. Every value is a bound parameter.

#include "Connection.h"
#include "GridBrowserLogic.h"

#include <QList>
#include <QString>

namespace parties {

// The group list's restriction for the logged-on user: his own groups while the
// restriction is on (InsuredRestriction "S" and the user not exactly "BASE"), else none.
browser::SqlCondition GroupRestriction(const QString& restriction, const QString& user);

// Deletes a group's members and the group in one transaction on cn (the second
// connection). Empty on success; else "Erro: <number> - <text>" and nothing is deleted.
QString DeleteGroup(db::Connection& cn, const QString& code);

// A party of the editor's grids: fantasy name, mailbox id, company number.
struct GroupParty {
    QString name;
    QString mailbox;
    QString company;
    bool operator==(const GroupParty&) const = default;
};

// The parties that may be added: for a new group every party, else those not in the group
// of the code; restricted users only their granted ones. Ordered by fantasy name.
browser::SqlStatement CandidateStatement(bool newGroup, const QString& code, bool restricted, const QString& user);
// The members of a group whose party still exists, with the group's name (gr_nome,
// gi_cxpostal, gi_cgc_averba, sg_fantasia), ordered by fantasy name.
browser::SqlStatement MemberStatement(const QString& code);

// The refusal of a save, or empty: an empty name (blanks count as a name), no member.
QString GroupSaveRefusal(const QString& name, qint64 members);

struct GroupSaveResult {
    bool ok = false;
    QString code;     // the group's code (a new group's code taken)
    QString message;  // "Erro: <number> - <text>" on failure
};

// Saves in one transaction on cn. A new group (isNew): the next code of pa_cod_grupo that
// grupo does not hold yet, the grupo row (name in upper case, now, user) and one grupo_item
// row per member in the given order. An existing group: its members deleted and written
// again, under the group's lock that another connection's rewrite of it waits for. A
// failure rolls everything back, the counter included.
GroupSaveResult SaveGroup(db::Connection& cn, bool isNew, const QString& code, const QString& name,
                          const QList<GroupParty>& members, const QString& user);

// The declared width of a text column of the base tables (varchar(n)); 0 when unknown.
int TextColumnWidth(const QString& table, const QString& column);

} // namespace parties
