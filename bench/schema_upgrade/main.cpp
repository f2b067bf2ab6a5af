// The schema upgrade's cost on PostgreSQL: the whole statement list run on a database that
// is already up to date (every creation and addition is refused; the data corrections run
// again), against the handful of statements of a run with an unchanged version.

#include "BenchSupport.h"
#include "InstalledDb.h"
#include "SchemaUpgrade.h"
#include "Views.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using bench::Median;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "no PostgreSQL server: run bench/schema_upgrade/run\n");
        return 1;
    }
    return bench::Guarded([&] {
        // The first-install script alone: the first list run is timed below.
        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Stage::ScriptOnly);
        db::Connection& cn = db.Connection();

        QElapsedTimer t;
        t.start();
        const schema::ListRun first = schema::RunUpgradeList(cn, schema::PostgreSqlUpgradeList());
        const double firstMs = t.nsecsElapsed() / 1e6;

        std::vector<double> listMs;
        schema::ListRun again;
        for (int i = 0; i < runs; ++i) {
            t.restart();
            again = schema::RunUpgradeList(cn, schema::PostgreSqlUpgradeList());
            listMs.push_back(t.nsecsElapsed() / 1e6);
        }

        cn.ExecuteNonQuery("update parametros set pa_versao = ?", {schema::VersionDigits()});
        std::vector<double> unchangedMs;
        for (int i = 0; i < runs; ++i) {
            t.restart();
            schema::UpgradeSchema(cn);
            unchangedMs.push_back(t.nsecsElapsed() / 1e6);
        }
        const int unchangedSent =
            int(schema::ViewDropStatements().size() + schema::ViewCreateStatements().size()) + 2;

        const double list = Median(listMs), unchanged = Median(unchangedMs);
        std::printf("PostgreSQL upgrade list, %d runs (median)\n", runs);
        std::printf("  first run on a fresh database : %4d statements, %4d refused, %8.1f ms\n", first.sent,
                    first.failed, firstMs);
        std::printf("  run on an up-to-date database : %4d statements, %4d refused, %8.1f ms (%.2f ms/statement)\n",
                    again.sent, again.failed, list, list / again.sent);
        std::printf("  unchanged version (no list)   : %4d statements,             %8.1f ms\n", unchangedSent,
                    unchanged);
        std::printf("  ratio list run / unchanged run: %.1f x\n", list / unchanged);
        bench::PrintRow("schema_upgrade", "upgrade list, up-to-date database", "unchanged version (no list)",
                        list / unchanged, 0);
        return 0;
    });
}
