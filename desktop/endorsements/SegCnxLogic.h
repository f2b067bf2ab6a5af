#pragma once
// What the last-sending query "Segurados x Conexão" decides apart from its window: the
// per-computer work table, its rebuild from the endorsements and the insured parties, the
// list and period statements, the period's date check and the insured party a row names.
//
// The work table is named by the computer (schema::PerComputerTableName) and always quoted
// as an identifier. It is shared by every session of the computer, so the reads of a
// limited user are joined to his ususegurado rows: another session's rebuild never shows
// him other parties. Every value reaches the statements as a parameter.

#include "DbKind.h"
#include "Value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace endorsements {

// Who asks: the user, and whether he sees only the parties of his ususegurado rows
// ("S" restriction and a user other than "BASE", both exact).
struct SegCnxUser {
    QString name;
    bool limited = false;
};
SegCnxUser SegCnxUserOf(const QString& currentUser, const QString& restriction);

// "TABSEGCNX_" and the computer's name (letters, digits and "_" only), quoted.
QString SegCnxTable(const QString& computer);

// One message of the rebuild, in the order it is to be shown.
struct SegCnxMessage {
    QString text;
    QString title;
};

// The statements of the rebuild, by kind: the creating statement (SELECT ... INTO on
// PostgreSQL and SQL Server, CREATE TABLE ... AS on Oracle and the file database) and the
// three added columns.
struct SegCnxStatements {
    QString drop;
    QString create;
    QList<platform::Value> createParams;
    QStringList addColumns;
};
SegCnxStatements SegCnxRebuildStatements(DbKind kind, const QString& table, const SegCnxUser& user);

// Rebuilds the work table: dropped (a failure ignored) and created from the endorsements
// (for a limited user, his parties' only), the name, company number and user columns
// added, one row per listed insured party written (the endorsement key's row updated, or
// a row added for a party without endorsements), the rows of no listed party removed.
// A failing step gives "Erro: n:desc" and the next step runs; no party listed gives
// "Nenhum registro encontrado." (no title).
QList<SegCnxMessage> RebuildSegCnx(db::Connection& cn, DbKind kind, const QString& table, const SegCnxUser& user);

// The list (every row, by name) and the period list (last sending before `from`, after
// `to`, or none), for a limited user only his parties' rows.
struct SegCnxQuery {
    QString sql;
    QList<platform::Value> params;
};
SegCnxQuery SegCnxListQuery(DbKind kind, const QString& table, const SegCnxUser& user);
SegCnxQuery SegCnxPeriodQuery(DbKind kind, const QString& table, const SegCnxUser& user, const QDate& from,
                              const QDate& to);

// One grid row: name, company number, last sending ("dd/mm/yyyy", empty without one) and
// the hidden key (mailbox id followed by the company number).
struct SegCnxRow {
    QString fantasia, cgc, dataEnvio, key;
};
QList<SegCnxRow> ReadSegCnxRows(db::Connection& cn, const SegCnxQuery& query);

// Above this many rows the fill and the sorts ask first.
inline constexpr int kSegCnxAskAbove = 10000;
QString SegCnxFillQuestion(qint64 rows);
QString SegCnxSortQuestion(qint64 rows);

// A period box's text is taken when it is a date dd/mm/yyyy whose characters 4-5 (the
// month) are 1 to 12.
bool ValidPeriodDate(const QString& text);

// The insured party a row's hidden key names: the first 8 characters the mailbox id, the
// rest, trimmed, the company number; the statement that reads its segurados row.
struct SegCnxParty {
    QString mailbox, cgc;
};
SegCnxParty SegCnxPartyOf(const QString& key);
SegCnxQuery SegCnxPartyQuery(const SegCnxParty& party);

} // namespace endorsements
