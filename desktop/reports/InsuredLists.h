#pragma once
// The insured-party and group lists of the report and export windows: the parties a user
// may see (every party for "BASE" or while the restriction is off, else those granted to
// him in ususegurado), ordered by trade name, and the groups he may use, each shown as
// the windows list it. Every value is a bound parameter.

#include "Connection.h"

#include <QList>
#include <QString>

namespace reports {

struct InsuredParty {
    QString name;      // sg_fantasia ("" for no value)
    QString mailbox;   // sg_cxpostal
    QString company;   // sg_cgc_averbacao
    QString insurer;   // sg_cgc_seguradora ("" for no value)
    bool operator==(const InsuredParty&) const = default;
};

struct InsuredGroup {
    QString name;  // gr_nome
    QString code;  // gr_cd_grupo
    bool operator==(const InsuredGroup&) const = default;
};

// The parties the user may see, ordered by trade name.
QList<InsuredParty> VisibleParties(db::Connection& cn, const QString& user, const QString& restriction);

// The groups the user may use, ordered by name: every group for an unrestricted user; for
// a restricted one his own groups (gr_usu_ult_atz) whose every member is granted to him,
// so that no group reaches the documents of a party he may not see.
QList<InsuredGroup> VisibleGroups(db::Connection& cn, const QString& user, const QString& restriction);

// A party as the lists show it in a fixed-pitch font: the trade name in exactly 15
// characters (blanks for a party without one), "-" and the mailbox id.
QString PartyEntry(const InsuredParty& party);

} // namespace reports
