#pragma once
// The statistics report's data: the work table tabrelcli, one row per company number and
// carrier of the chosen period (period 1) with its count and value sum, and the counts and
// sums of the three periods before it (GeraDtAnterior: each one month earlier). The claim
// that lets one workstation at a time build it is schema::verHoraemissaoRelEstatis.

#include "Connection.h"
#include "DbKind.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace reports {

// One period one month earlier than (start, end), both "y-m-d" texts; windowStart and
// windowEnd are the window's own dates, which decide the month-end rules. The texts come
// back without leading zeros ("2027-2-28").
struct EarlierPeriod {
    QString start;
    QString end;
};
EarlierPeriod GeraDtAnterior(const QString& start, const QString& end, const QDate& windowStart,
                             const QDate& windowEnd);

struct StatisticsInput {
    QDate start;
    QDate end;
    QString company;         // with the mailbox: the one insured party of period 1, or empty
    QString mailbox;
    bool byShipment = true;  // av_dt_emb, else av_data_emissao
    bool limited = false;    // the user sees only his ususegurado pairs
    QString user;
};

// What CriaTabsRelCli reached: the table built (the report runs), the period refused
// (more than 31 days), no endorsement in the period, or a failure (its message shown).
enum class TableOutcome { Built, Refused, Empty, Failed };

struct StatisticsResult {
    TableOutcome outcome = TableOutcome::Failed;
    // Periods 2 to 4 at indexes 1 to 3 (index 0 unused), "y-m-d" texts.
    QStringList starts{QString(), QString(), QString(), QString()};
    QStringList ends{QString(), QString(), QString(), QString()};
};

// The statements that rebuild tabrelcli on a database kind, in order, each with the
// values it binds: drop when present, create with period 1, zero periods 2 to 4. Periods
// 2 to 4 are filled by PeriodStatement, one grouped update per period.
struct BoundStatement {
    QString sql;
    QList<platform::Value> params;
};
QList<BoundStatement> BuildTableStatements(DbKind kind, const StatisticsInput& in);
BoundStatement PeriodStatement(DbKind kind, const StatisticsInput& in, int period, const QDate& start,
                               const QDate& end);

// CriaTabsRelCli: shows its messages ("Não é Permitido ...", "Nenhum Registro
// encontrado!", a failure's description) and says what it reached.
StatisticsResult CriaTabsRelCli(db::Connection& cn, DbKind kind, const StatisticsInput& in);

inline const QString kPeriodTooLong = QStringLiteral("Não é Permitido selecionar um periodo maior que 30 dias!");
inline const QString kNoRowsFound = QStringLiteral("Nenhum Registro encontrado!");

} // namespace reports
