#pragma once
// What the risk-management export window frmAvExportTarvine decides apart from its
// controls: the checks of an export, the argument vector of the firm's converter
// P_CnvTarvine (ten TAB-joined fields) and the summary of what still waits for it: the
// endorsements included from 2009 on whose av_status_tarvine is null or "N", per
// inclusion day and, per day, per CNPJ and mailbox id, with the trade names, and the
// inclusion date up to which the last export went. A restricted user's summary counts
// only his insured parties. Counts are 64-bit.

#include "Connection.h"
#include "DbKind.h"
#include "ExportLogic.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace reports {

inline const char* const kRiskConverter = "P_CnvTarvine.exe";

struct RiskChoices {
    QString start;
    QString end;
    bool notExported = true;
    QString folder;
    PartyChoice choice = PartyChoice::All;
    int party = -1;         // the position selected in cbCli (kept while it is hidden)
    int group = -1;
    bool restricted = false;  // a restricted user: "Todos" (every party) is not his to export
};

struct RiskPlan {
    QString refusal;
    ExportFocus focus = ExportFocus::None;
    QStringList arguments;  // the converter's one argument
    bool ok() const { return refusal.isEmpty(); }
};

// The checks in their order and the argument vector.
RiskPlan PlanRiskExport(const RiskChoices& choices, const ExportLists& lists);

struct RiskDay {
    QDate day;
    qint64 count = 0;
};
struct RiskPartyRow {
    QDate day;
    QString name;      // the trade name, or "Não Localizado"
    qint64 count = 0;
    QString company;   // AV_CGC as stored
    QString mailbox;   // AV_CXPOSTAL
};
struct RiskSummary {
    QDateTime lastExport;         // invalid when no endorsement was ever marked "S"
    QList<RiskDay> days;          // oldest first
    QList<RiskPartyRow> parties;  // by day, CNPJ, mailbox id
    qint64 total = 0;
};

// The summary on cn, for the database kind.
RiskSummary QueryRiskSummary(db::Connection& cn, DbKind kind, const QString& user, const QString& restriction);
// The grouped query's text (with "?" for its bound values: the 2009 bound, then the user
// when restricted).
QString RiskSummarySql(DbKind kind, bool restricted);

// txtUltimaExportacao's text.
QString LastExportText(const QDateTime& lastExport);
// The day as the grids show it (dd/mm/yyyy).
QString RiskDayText(const QDate& day);
// The CNPJ left-filled with "0" to 15 characters through the mask "@@@.@@@.@@@/@@@@-@@".
QString MaskedCnpj(const QString& company);
// The insured grid's rows of one day.
QList<RiskPartyRow> RowsOfDay(const RiskSummary& summary, const QDate& day);

} // namespace reports
