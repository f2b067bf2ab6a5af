#pragma once
// What the rights, field-rule and stipulation windows decide apart from their windows: the
// statements they read with, their entry checks and their saves. Every typed value is a
// bound parameter or goes through the statement builders.

#include "Connection.h"
#include "GridBrowserLogic.h"
#include "GroupLogic.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace parties {

// ---- Policy-holder field rules (TabTomador). ----

// The field code of a "Campo da Averbação" entry: "Serie" AV_SERIE, "Filial" AV_FILIAL,
// anything else empty.
QString TomadorFieldCode(const QString& entry);

struct TomadorCheck {
    QString field;        // the field code, empty when the entry was refused
    QStringList refusals; // the messages (title "Erro") in the order they are shown
    bool Ok() const { return refusals.isEmpty(); }
};

// The checks of a rule before its save: the field entry (a refusal ends the checks), for a
// new rule (isNew) a rule in force for the company number left-filled to 15 and the
// field, and the check digits of the company number. Both of the last two may refuse.
TomadorCheck CheckTomadorRule(db::Connection& cn, bool isNew, const QString& fieldEntry, const QString& company);

// ---- User-to-insured rights (ususegurado). ----

// The users the logged-on user may manage: every user, or while he is restricted himself only.
browser::SqlStatement RightsUserStatement(const QString& restriction, const QString& loggedUser);
// The parties not granted to the user (sg_cxpostal, sg_fantasia, sg_cgc_averbacao), by name.
browser::SqlStatement UngrantedPartiesStatement(const QString& user);
// The parties granted to the user that still exist (sg_cxpostal, sg_cgc_averbacao,
// sg_fantasia), by name; for "BASE" every party.
browser::SqlStatement GrantedPartiesStatement(const QString& user);
// Whether the logged-on user may change rights: only an unrestricted one.
bool MayChangeRights(const QString& restriction, const QString& loggedUser);

// Rewrites the user's rows of ususegurado from the parties in one transaction under the
// user's lock: the rows deleted, one row per party inserted (now, by loggedUser). Empty on success; else the
// failure's description and the earlier rows are in force.
QString SaveRights(db::Connection& cn, const QString& user, const QList<GroupParty>& parties,
                   const QString& loggedUser);

// ---- Authorised stipulations (TabEstipulacao). ----

// The stipulations of an insured party (its mailbox id and company number), the columns of
// the list in their order. The company number matches as stored and left-filled to 15, as
// the window inserts it.
browser::SqlStatement StipulationListStatement(const QString& mailbox, const QString& company);

// The edit boxes of a stipulation as typed (dates in the regional dd/mm/yyyy form).
struct StipulationEntry {
    QString client;
    QString razao;
    QString fantasia;
    QString insurer;
    QString start;
    QString end;
    QString branches;  // "SIM" (exactly) applies the rule to the branches
};

// The first refusal of the entry checks: 0 none, 1 empty CNPJ, 2 empty fantasy name,
// 3 start no date, 4 end no date; the message in `message`.
int CheckStipulation(const StipulationEntry& e, QString* message);

// The insert of a new stipulation of the party, and the change of the party's stipulation
// of the chosen client number; every value through the statement builders.
QString StipulationInsertSql(const QString& mailbox, const QString& company, const StipulationEntry& e,
                             const QString& user);
QString StipulationUpdateSql(const QString& mailbox, const QString& company, const QString& chosenClient,
                             const StipulationEntry& e, const QString& user);

// The text of the list's column (1 to 13) for its value: dates dd/mm/yyyy (also from their
// stored text yyyy-mm-dd), times hh:mm:ss, the branches flag "SIM"/"NAO", a null empty.
QString StipulationCellText(int column, const platform::Value& value);

} // namespace parties
