// The risk-management export's summary (QueryRiskSummary) over 1,000,000 waiting
// endorsements of 1,000 insured parties across 365 inclusion days, beside psql running the
// same grouped query (\timing); then the clean-up's delete of 200,000 endorsements with its
// audit row in one transaction (DeleteDocuments), beside psql running the same deletes and
// insert in one transaction on the same rows loaded again. Prints times (median of the
// runs for the summary), ratios (aim: within 2) and peak memory.

#include "BenchSupport.h"
#include "CleanupLogic.h"
#include "Globals.h"
#include "InstalledDb.h"
#include "RiskExportLogic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using reports::DeleteDocuments;
using reports::DocumentCleanup;
using reports::QueryRiskSummary;
using reports::RiskSummary;
using reports::RiskSummarySql;

namespace {

// Shared by the loading, the clean-up period and psql's bounds, so moving it moves all three
// together.
const QDate kFirstDay(2025, 1, 1);

// Gives eight characters, a 4 and the party padded to seven digits: party 12 becomes 40000012.
QString Mailbox(int party) { return QString("4%1").arg(party, 7, 10, QChar('0')); }
// Gives 14 digits that differ from party to party: party 1 becomes 10000000007919. The LL suffixes
// are needed because the sum does not fit in 32 bits.
QString Company(int party) { return QString("%1").arg(10000000000000LL + party * 7919LL, 14, 10, QChar('0')); }

// Numbers the parties from 0 and builds their keys with Mailbox and Company, as FillEndorsements
// does, so the rows of both tables match.
void FillParties(db::Connection& cn, int parties) {
    QList<QList<platform::Value>> rows;
    for (int p = 0; p < parties; ++p) rows.append({Mailbox(p), Company(p), QString("Parte %1").arg(p)});
    cn.WriteRows("segurados", {"sg_cxpostal", "sg_cgc_averbacao", "sg_fantasia"}, rows);
}

// count endorsements spread over the parties and 365 days (every tenth one already
// exported, so the summary leaves it out), numbered from `first`.
void FillEndorsements(db::Connection& cn, int count, int parties, int first = 0) {
    int i = 0;
    // The lambda makes one row per call and returns false when count is reached, so a million rows
    // need not be held in a list first, as the few party rows are.
    cn.WriteRows("averbacao",
                 {"av_serie", "av_numero", "av_cgc", "av_cxpostal", "av_cxpostalcgc", "av_data_emissao", "av_dt_emb",
                  "av_data_inc", "av_status_tarvine", "av_ramo", "av_status"},
                 [&](QList<platform::Value>& row) {
                     if (i >= count) return false;
                     // A day is filled with one row per party before the next day starts. With
                     // 1,000 parties, row 2,005 goes to party 5 on 3 January 2025. It takes
                     // 365,000 rows to reach all 365 days; 200,000 rows stop after 200.
                     const int p = i % parties;
                     const QDate day = kFirstDay.addDays((i / parties) % 365);
                     const QDateTime inc(day, QTime(8 + i % 10, i % 60, (i / 60) % 60));
                     // In every ten rows, the one ending in 9 gets S, the other four odd ones N
                     // and the five even ones null. That leaves 900,000 of 1,000,000 waiting, in
                     // both of the forms a waiting row can take here.
                     row = {"1", QString::number(first + i).rightJustified(12, '0'), Company(p), Mailbox(p),
                            Mailbox(p) + Company(p), day, day, inc,
                            i % 10 == 9 ? platform::Value("S") : (i % 2 ? platform::Value("N") : platform::Value::Null()),
                            "54", "N"};
                     ++i;
                     return true;
                 });
    // Brings the planner's statistics up to date with the rows just loaded, so the queries that
    // follow are not planned from old counts.
    cn.ExecuteNonQuery("analyze averbacao");
}

// Each value replaces the first question mark still left, so the values must come in the order of
// the placeholders, and there must be a placeholder for each. The search restarts from the
// beginning, so a value must not contain a question mark itself; the ones passed here are dates.
QString Inline(QString sql, const QStringList& values) {
    for (const QString& v : values) sql.replace(sql.indexOf('?'), 1, db::Connection::Quote(v));
    return sql;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::Guarded([&] {
        const int waiting = argc > 1 ? std::atoi(argv[1]) : 1000000;
        const int cleaned = argc > 2 ? std::atoi(argv[2]) : 200000;
        const int parties = 1000, runs = 3;
        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
        db::Connection& cn = db.Connection();
        cn.SetCommandTimeout(0);
        FillParties(cn, parties);
        FillEndorsements(cn, waiting, parties);
        const auto& pg = db.Pg();
        const QStringList psql{"-h", dbtest::PgHost(), "-p", QString::number(dbtest::PgPort()), "-U", pg.User(),
                               "-d", pg.Name()};

        // ---- the summary ----
        std::vector<double> ours;
        // This first call is not timed. It brings the data into the caches, so the measured runs
        // start under similar conditions.
        RiskSummary s = QueryRiskSummary(cn, DbKind::PostgreSql, "BASE", "N");  // warm-up
        // Taken after the warm-up, so the difference printed later shows what repeated runs add to
        // the peak, not what the first result needed.
        const long beforeKb = bench::SelfPeakKb();
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            s = QueryRiskSummary(cn, DbKind::PostgreSql, "BASE", "N");
            ours.push_back(t.nsecsElapsed() / 1e6);
        }
        const QString grouped = Inline(RiskSummarySql(DbKind::PostgreSql, false), {"2009-01-01 00:00:00"}) + ";\n";
        // The script holds two statements, the latest exported inclusion time and the grouped
        // query, which is why 2 is passed.
        const std::vector<double> theirs =
            bench::PsqlPassTimes(psql, pg.Password(),
                                 "select max(av_data_inc) as dt from averbacao where av_status_tarvine = 'S';\n" +
                                     grouped,
                                 2, runs);
        // The ratios below print 0 when psql's time is 0, which avoids a division by zero.
        const double a = bench::Median(ours), b = bench::Median(theirs);
        std::printf("risk summary over %d endorsements (%lld waiting) of %d parties, %lld days, %lld party rows\n",
                    waiting, static_cast<long long>(s.total), parties, static_cast<long long>(s.days.size()),
                    static_cast<long long>(s.parties.size()));
        std::printf("  QueryRiskSummary, median of %d runs:          %9.1f ms\n", runs, a);
        std::printf("  psql, the same two statements (\\timing):     %9.1f ms\n", b);
        std::printf("  ratio: %.2f (aim: within 2)\n", b > 0 ? a / b : 0.0);
        std::printf("  peak memory: %ld KiB before the measured runs, %ld KiB after\n", beforeKb, bench::SelfPeakKb());
        bench::PrintRow("risk_summary", "QueryRiskSummary", "psql, the same statements", b > 0 ? a / b : 0.0, 2);

        // ---- the clean-up ----
        cn.ExecuteNonQuery("truncate averbacao");
        // Loads a smaller set for the delete; the table was emptied just before, so the rows of
        // the summary do not take part.
        FillEndorsements(cn, cleaned, parties);
        // The loaded days reach at most 364 after the first one, so a period ending 400 days after
        // it covers every row.
        DocumentCleanup c{kFirstDay, kFirstDay.addDays(400), "", "", ""};
        QElapsedTimer t;
        t.start();
        // Timed once, since the delete uses up the rows it is measured on. An empty string means
        // success; other text is the reason for the failure.
        const QString failure = DeleteDocuments(cn, "BASE", c, QDateTime::currentDateTime());
        const double del = t.nsecsElapsed() / 1e6;
        if (!failure.isEmpty()) {
            std::printf("clean-up failed: %s\n", qPrintable(failure));
            return 1;
        }
        // The count must be read before the next load, which puts the same rows back for psql to
        // delete.
        const qint64 left = cn.Execute("select count(*) from averbacao")[0].ToInt64();
        FillEndorsements(cn, cleaned, parties);
        // The clean-up's last day becomes an exclusive bound one day later, hence 401 against 400.
        // The period ends on 5 February 2026, and psql deletes what lies before midnight of 6
        // February.
        const QStringList bounds{kFirstDay.toString("yyyy-MM-dd") + " 00:00:00",
                                 kFirstDay.addDays(401).toString("yyyy-MM-dd") + " 00:00:00"};
        const QString where = " where av_dt_emb >= ? and av_dt_emb < ?";
        const std::vector<double> psqlDelete = bench::PsqlStatementTimes(
            psql, pg.Password(),
            "begin;\n" + Inline("delete from averbacao" + where, bounds) + ";\n" +
                Inline("delete from averbacao2" + where, bounds) + ";\n" +
                "insert into logdelecao (lg_usuario, lg_ocorrencia, lg_data_ult_atz) values ('BASE', 'x', now());\n"
                "commit;\n");
        double theirsDel = 0;
        // Adds up the times of all the statements, begin and commit included, because
        // DeleteDocuments was timed as one whole transaction.
        for (double v : psqlDelete) theirsDel += v;
        std::printf("clean-up of %d endorsements (%lld left), one transaction with its audit row\n", cleaned,
                    static_cast<long long>(left));
        std::printf("  DeleteDocuments:                              %9.1f ms\n", del);
        std::printf("  psql, the same deletes and insert (\\timing): %9.1f ms\n", theirsDel);
        std::printf("  ratio: %.2f (aim: within 2)\n", theirsDel > 0 ? del / theirsDel : 0.0);
        // This is the peak of the whole process so far, with the summary and the loading included,
        // and not of the delete alone.
        std::printf("  peak memory: %ld KiB\n", bench::SelfPeakKb());
        bench::PrintRow("risk_summary", "DeleteDocuments", "psql, the same statements",
                        theirsDel > 0 ? del / theirsDel : 0.0, 2);
        return 0;
    });
}
