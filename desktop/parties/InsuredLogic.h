#pragma once
// What the insured-party windows decide apart from their windows: the four kinds of the
// browser (caption, table, columns, key slots, list statement), the deletes with their log
// rows, the editor's checks and its update, and the insured-party report. Every value is a
// bound parameter.

#include "Connection.h"
#include "GridBrowserLogic.h"
#include "Report.h"
#include "TB.h"

#include <QList>
#include <QString>

namespace parties {

struct InsuredKind {
    QString kind;           // sTipoAverba
    QString caption;
    QString table;          // BrowserTable, as the server folds unquoted names (lower case)
    TB::Columns columns;
    QList<browser::KeySlot> keys;    // four slots
    QString baseQuery;      // the list without conditions
    QString orderBy;
    bool filterable = false;  // only the insured parties take the filter and the restriction
    bool hasEditor = false;   // insured parties and policy-holder rules
};

// The kind of an sTipoAverba; an unknown value lists the insured parties.
const InsuredKind& InsuredKindOf(const QString& kind);

// The insured-party list's restriction for the logged-on user: the parties granted to him
// while the restriction is on, else none.
browser::SqlCondition InsuredRestrictionCondition(const QString& restriction, const QString& user);

// Deletes an insured party in one transaction on cn: its log row, the party, its
// endorsements (av_cxpostalcgc) and its mailbox's policy row. Empty on success; else the
// database's description and nothing is changed.
QString DeleteInsuredParty(db::Connection& cn, const QString& user, const QString& name, const QString& mailbox,
                           const QString& company);
// Deletes a policy-holder rule (every tom_status) with its log row, in one transaction.
QString DeleteTomadorRule(db::Connection& cn, const QString& user, const QString& name, const QString& company,
                          const QString& field);
inline const char* const kInsuredDeleteError = "Erro ao tentar deletar o segurado.Erro ";

// --- the insured-party report -----------------------------------------------------------
// Its template name ("Segurados.rpt"; "S_Segurados.rpt" on every kind but PostgreSQL,
// where the same class serves).
inline const char* const kInsuredReportName = "Segurados.rpt";
// The selection formula of a restricted user ({ususegurado.ug_usuario} = 'user'), empty
// for the others.
QString InsuredReportFormula(const QString& restriction, const QString& user);
// Registers the report class, which reads segurados on the given connection (the main
// connection) limited by the request's selection formula on ususegurado.
void RegisterInsuredReport(std::function<db::Connection&()> connection);

// --- the insured-party editor -----------------------------------------------------------
struct InsuredEdit {
    // The key, as shown (not trimmed).
    QString mailbox;
    QString company;
    QString fantasia, codigo, cgc, cgcExt, razao, corretor, contato, fone, email;
    QString destTipo;       // "S", "C" or "P"
    QString seguradora;     // "" for "Não Informado"
    QString apo[9];         // sg_apo_21, 27, 32, 54, 55, 38, 52, 56, 58 in that order
};
// The policy columns in the editor's order.
QStringList PolicyColumns();

inline const char* const kInsuredNameInUse = "Nome fantasia já cadastrado para outro segurado. Alteração recusada.";
// The refusals of the three save checks, in order (empty: the edit may be saved).
QStringList InsuredEditRefusals(db::Connection& cn, const InsuredEdit& edit);
// Whether the row of the key still exists.
bool InsuredPartyExists(db::Connection& cn, const QString& mailbox, const QString& company);
// The one update of the row (sg_data_ult_atz the database's time).
browser::SqlStatement InsuredUpdateStatement(const InsuredEdit& edit);
enum class InsuredSave { Saved, NameInUse, NotFound };
// The save of the edit in one transaction under the fantasy name's lock (on the SQLite
// file the write lock): the name in use and the row's existence looked at again, then the
// update. A second workstation giving another party the same name at once waits, then
// finds the name in use; nothing is written unless Saved.
InsuredSave SaveInsuredEdit(db::Connection& cn, const InsuredEdit& edit);
// The extension box's text after a change, and after it is left.
QString ExtensionTyped(const QString& text);
QString ExtensionLeft(const QString& text);

} // namespace parties
