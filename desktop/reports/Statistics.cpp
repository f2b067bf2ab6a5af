/*
 * Rebuilds the work table tabrelcli for a chosen period and fills in the three periods before it.
 * CriaTabsRelCli runs the statements in a fixed order: drop, create with period 1, zero the later
 * columns, then one update per earlier period. Each earlier period is worked out by GeraDtAnterior
 * from the one just computed, while the original window dates travel along to settle month ends.
 * The SQL builders append bound values as they append placeholders, so the order in which
 * conditions are built must match their order in the text.
 */
#include "Statistics.h"

#include "FuncUtils.h"
#include "MsgBox.h"
#include "NumberedError.h"
#include "UserRights.h"

#include <QStringList>

namespace reports {

using platform::MsgBox;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::Value;

namespace {

struct Ymd {
    int y = 0, m = 0, d = 0;
};

// Text without exactly three parts gives all zeros, and a part that is not a number becomes 0; no
// error is raised here.
Ymd ReadYmd(const QString& text) {
    const QStringList parts = text.split('-');
    if (parts.size() != 3) return {};
    return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
}

// Writes no leading zeros, so readers of this text must parse it with single-letter month and day
// formats.
QString WriteYmd(int y, int m, int d) { return QString("%1-%2-%3").arg(y).arg(m).arg(d); }

// The month before the date's, with its length: the first half of both rules.
struct MonthBefore {
    int y, p, length;
};
// January steps back into December of the previous year: 2027-1-15 gives year 2026, month 12.
// Other months keep their year. The day plays no part here.
MonthBefore Before(const Ymd& date) {
    const int p = date.m == 1 ? 12 : date.m - 1;
    const int y = date.m == 1 ? date.y - 1 : date.y;
    return {y, p, UltimoDiaMes(p, y)};
}

// The month-end rule: the last day of the month before when the day reaches it (or that
// month has 31 days), else the same day; a day the calendar lacks becomes length - 1.
QString MonthEnd(const MonthBefore& b, int day) {
    // The test for 31 lets a day shortened by one month grow again in the next. Starting from 31
    // May, the chain gives 30 April, then 31 March although the day handed in is 30, then 28
    // February in a common year.
    const int d = (day >= b.length || b.length == 31) ? b.length : day;
    return QDate(b.y, b.p, d).isValid() ? WriteYmd(b.y, b.p, d) : WriteYmd(b.y, b.p, b.length - 1);
}

QString DateColumn(const StatisticsInput& in) { return in.byShipment ? "av_dt_emb" : "av_data_emissao"; }

// The period condition on the date column, compared by whole days (on SQL Server the
// column can hold a time): from the first day to before the day after the last.
QString PeriodCondition(const StatisticsInput& in, QList<Value>& params, const QDate& start, const QDate& end,
                        const QString& prefix = QString()) {
    // The upper bound is exclusive: an end of 31 March binds 1 April, so a row stamped 31 March
    // 23:59 still counts.
    params << Value(start) << Value(end.addDays(1));
    return prefix + DateColumn(in) + " >= ? and " + prefix + DateColumn(in) + " < ?";
}

QString PartyCondition(const StatisticsInput& in, QList<Value>& params, bool periodOne, const QString& prefix = QString()) {
    // The chosen party narrows period 1 only. Later periods need no such condition, since their
    // sums are joined to the rows period 1 left in tabrelcli and other companies find no row
    // there. Both columns are compared as soon as either value is filled.
    if (periodOne && (!in.company.isEmpty() || !in.mailbox.isEmpty())) {
        params << in.company << in.mailbox;
        return " and " + prefix + "av_cgc = ? and " + prefix + "av_cxpostal = ?";
    }
    if (in.limited) {
        params << in.user;
        return " and " + schema::GrantedPartyCondition(prefix + "av_cxpostal", prefix + "av_cgc");
    }
    return QString();
}

const QString kSelected = QStringLiteral(
    "count(*) as cli_qtde1, sum(av_valor) as cli_valor1, av_cgc as cli_cnpj1, av_transportadora as cli_transp1");
// The literals exist to give the created columns their types: SQL Server reads 12345678901.00 as
// numeric(13,2), wide enough for the sums written later. The values themselves are overwritten
// with zero by the last build statement.
const QString kLaterColumns = QStringLiteral(
    "12345678901.00 as cli_valor2,12345678901.00 as cli_valor3,12345678901.00 as cli_valor4,"
    "000000 as cli_qtde2,000000 as cli_qtde3,000000 as cli_qtde4");

} // namespace

EarlierPeriod GeraDtAnterior(const QString& start, const QString& end, const QDate& windowStart, const QDate& windowEnd) {
    const Ymd s = ReadYmd(start), e = ReadYmd(end);
    const MonthBefore bs = Before(s), be = Before(e);
    EarlierPeriod out;
    // The window's own day picks the rule, not the day in the text, because after one step a 31
    // may already have become 30 or 28. Without the month-end rule the day is kept, cut to the
    // month's length.
    if (windowStart.day() == 31) out.start = MonthEnd(bs, s.d);
    else out.start = WriteYmd(bs.y, bs.p, qMin(s.d, bs.length));
    // A window ending on 28 February also counts as a month end: the ends before it are 31
    // January, 31 December and 30 November.
    const bool monthEnd = windowEnd.day() == 31 || (windowEnd.month() == 2 && windowEnd.day() == 28);
    if (monthEnd) out.end = MonthEnd(be, e.d);
    else out.end = WriteYmd(be.y, be.p, e.d >= be.length ? be.length : e.d);
    return out;
}

QList<BoundStatement> BuildTableStatements(DbKind kind, const StatisticsInput& in) {
    QList<BoundStatement> out;
    switch (kind) {
    case DbKind::PostgreSql:
    case DbKind::Access:
        out << BoundStatement{"drop table if exists tabrelcli", {}};
        break;
    case DbKind::Oracle:
        // Oracle's error -942 means that the table does not exist, which is expected on a first
        // run; other errors are raised again.
        out << BoundStatement{"begin execute immediate 'drop table tabrelcli'; exception when others then "
                              "if sqlcode != -942 then raise; end if; end;",
                              {}};
        break;
    default:
        out << BoundStatement{"if object_id('tabrelcli') is not null drop table tabrelcli", {}};
        break;
    }
    QList<Value> params;
    // The conditions are built one after the other: their values are bound in that order.
    const QString period = PeriodCondition(in, params, in.start, in.end);
    const QString party = PartyCondition(in, params, true);
    const QString where = " from averbacao where " + period + party + " group by av_cgc, av_transportadora";
    const QString order = " order by av_transportadora";
    if (kind == DbKind::PostgreSql) {
        out << BoundStatement{"create table tabrelcli (cli_qtde1 varchar(10), cli_valor1 numeric(11,2), "
                              "cli_cnpj1 varchar(15), cli_transp1 varchar(20), cli_qtde2 varchar(10), "
                              "cli_valor2 numeric(11,2), cli_qtde3 varchar(10), cli_valor3 numeric(11,2), "
                              "cli_qtde4 varchar(10), cli_valor4 numeric(11,2))",
                              {}};
        // The columns of periods 2 to 4 are not named here and stay null until the update below.
        // Naming the target columns matters, as this table's column order differs from the
        // selection's.
        out << BoundStatement{"insert into tabrelcli (cli_qtde1, cli_valor1, cli_cnpj1, cli_transp1) select " +
                                  kSelected + where + order,
                              params};
    } else if (IsSqlServerKind(kind)) {
        out << BoundStatement{"select " + kSelected + "," + kLaterColumns + " into tabrelcli" + where + order, params};
    } else {
        // Oracle and the file database make the table from the selection, in the same
        // column order as SQL Server's SELECT INTO.
        out << BoundStatement{"create table tabrelcli as select " + kSelected + "," + kLaterColumns + where + order,
                              params};
    }
    // A company and carrier without endorsements in an earlier period is not touched by
    // PeriodStatement, so this zero is what the report shows for it.
    out << BoundStatement{"update tabrelcli set cli_qtde2=0, cli_qtde3=0, cli_qtde4=0, cli_valor2=0,cli_valor3=0,cli_valor4=0",
                          {}};
    return out;
}

// Builds column names from the period number, which must be 2 to 4. The grouped subquery yields
// one row per company and carrier, so a table row has at most one match; Oracle's merge relies on
// that. Pairs found only in the earlier period are not added to the table.
BoundStatement PeriodStatement(DbKind kind, const StatisticsInput& in, int period, const QDate& start, const QDate& end) {
    QList<Value> params;
    const QString dates = PeriodCondition(in, params, start, end);
    const QString party = PartyCondition(in, params, false);
    const QString sums = "(select av_cgc, av_transportadora, count(*) as n, sum(av_valor) as v from averbacao where " +
        dates + party + " group by av_cgc, av_transportadora) s";
    const QString q = QString("cli_qtde%1").arg(period), v = QString("cli_valor%1").arg(period);
    QString sql;
    if (kind == DbKind::Oracle)
        sql = "merge into tabrelcli t using " + sums +
            " on (s.av_cgc = t.cli_cnpj1 and s.av_transportadora = t.cli_transp1) when matched then update set t." + q +
            " = s.n, t." + v + " = s.v";
    else if (IsSqlServerKind(kind))
        sql = "update t set " + q + " = s.n, " + v + " = s.v from tabrelcli t join " + sums +
            " on s.av_cgc = t.cli_cnpj1 and s.av_transportadora = t.cli_transp1";
    else
        sql = "update tabrelcli set " + q + " = s.n, " + v + " = s.v from " + sums +
            " where s.av_cgc = tabrelcli.cli_cnpj1 and s.av_transportadora = tabrelcli.cli_transp1";
    return {sql, params};
}

StatisticsResult CriaTabsRelCli(db::Connection& cn, DbKind kind, const StatisticsInput& in) {
    StatisticsResult result;
    if (in.start.daysTo(in.end) > 31) {
        MsgBox(kPeriodTooLong, MsgButtons::OK, MsgIcon::Critical);
        result.outcome = TableOutcome::Refused;
        return result;
    }
    try {
        for (const BoundStatement& s : BuildTableStatements(kind, in)) cn.ExecuteNonQuery(s.sql, s.params);
        // An empty period 1 ends the work here, with the table created but without rows, since the
        // later updates could match nothing.
        if (cn.Execute("Select count(*) from tabrelcli")[0].ToInt64() == 0) {
            MsgBox(kNoRowsFound, MsgButtons::OK, MsgIcon::Information);
            result.outcome = TableOutcome::Empty;
            return result;
        }
        // These copies stay fixed while start and end move back a month on each pass;
        // GeraDtAnterior needs both.
        const QDate windowStart = in.start, windowEnd = in.end;
        QString start = in.start.toString("yyyy-MM-dd"), end = in.end.toString("yyyy-MM-dd");
        for (int k = 2; k <= 4; ++k) {
            const EarlierPeriod p = GeraDtAnterior(start, end, windowStart, windowEnd);
            start = p.start;
            end = p.end;
            result.starts[k - 1] = start;
            result.ends[k - 1] = end;
            // The single M and d accept texts such as "2027-2-28", which a two-digit format would
            // reject.
            const BoundStatement s = PeriodStatement(kind, in, k, QDate::fromString(start, "yyyy-M-d"),
                                                     QDate::fromString(end, "yyyy-M-d"));
            cn.ExecuteNonQuery(s.sql, s.params);
        }
        result.outcome = TableOutcome::Built;
    } catch (const std::exception& e) {
        // A failure midway keeps the period texts already stored in the result, so the outcome
        // must be checked before they are used.
        MsgBox(QString::fromUtf8(e.what()));
        result.outcome = TableOutcome::Failed;
    }
    return result;
}

} // namespace reports
