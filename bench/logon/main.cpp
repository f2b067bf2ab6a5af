// MervanWin's log-on on PostgreSQL with 100,000 insured parties (1,000 of them
// placeholders of a mailbox that also has a real party) and 1,000 users: every step from
// the opening of the database to the first activation of the main window, no windows:
// each step's time and the whole (aim: under half a second; no anchor does the same
// work, so no ratio). Its peak memory at a tenth of the parties and at all of them, each
// log-on in a child of its own.

#include "BenchSupport.h"
#include "Database.h"
#include "FirstActivation.h"
#include "IniFile.h"
#include "InstalledDb.h"
#include "Logon.h"
#include "ProgramState.h"
#include "ReceivedSql.h"
#include "Scramble.h"
#include "SchemaUpgrade.h"
#include "TestSupport.h"
#include "UserPassword.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <map>

using mainwin::MarkEarlyInsuredParties;
using mainwin::ResetProgramState;
using mainwin::RunFirstActivation;

using bench::Median;

namespace {

// AddPlaceholders divides this count by kPlaceholders to space its mailboxes, and main loads a
// tenth of it first, so it should stay a multiple of both kPlaceholders and 10.
constexpr int kParties = 100000;
constexpr int kPlaceholders = 1000;
constexpr int kUsers = 1000;
// AddParties pads its numbers to 14 digits, and below 100,000 they all start with zeros, so no
// real party can carry this value and the delete in AddPlaceholders leaves the real ones alone.
const QString kPlaceholder = QStringLiteral("111111111111111");

// Writes the parties from `from` up to but not including `to`, so that main's two calls, 0 to
// 10,000 and 10,000 to 100,000, join without a gap or a duplicate. WriteRows asks the lambda for a
// row until it returns false. Party 12345 gets mailbox 10012345, number 00000000012345 and the
// name SEGURADO 12345.
void AddParties(db::Connection& cn, int from, int to)
{
    int i = from;
    cn.WriteRows("segurados", {"sg_cxpostal", "sg_cgc_averbacao", "sg_fantasia"}, [&](QList<platform::Value>& row) {
        if (i >= to) return false;
        row = {QString("%1").arg(10000000 + i, 8, 10, QChar('0')), QString("%1").arg(i, 14, 10, QChar('0')),
               QString("SEGURADO %1").arg(i)};
        ++i;
        return true;
    });
}

// Order of the printed report. Each text must match the name given to step() in LogOn letter for
// letter: main looks the times up with operator[], which would quietly create an empty list for a
// name that was never timed.
const std::vector<const char*> kSteps{"OpenDatabase", "UpgradeSchema", "users (step 2)", "user check (step 3)",
                                      "admin destination", "received SQL", "version", "placeholders",
                                      "parameters row", "risk exports", "early parties", "first activation"};

// One log-on from the ini files of the program folder: each step's time into `times`, the
// whole returned.
double LogOn(std::map<std::string, std::vector<double>>& times)
{
    platform::NoProgress none;
    QElapsedTimer t, whole;
    // The timed runs share one process, so the state left by the previous log-on is reset first,
    // before the whole-time clock starts.
    ResetProgramState();
    QString message;
    // Runs one step and appends its time in milliseconds. When the body throws, nothing is
    // recorded for that step and the exception leaves LogOn, so the later steps don't run.
    auto step = [&](const char* name, const std::function<void()>& body) {
        t.restart();
        body();
        times[name].push_back(t.nsecsElapsed() / 1e6);
    };
    whole.start();
    // The ini reads count in the whole but in no step, so the steps add up to slightly less than
    // the whole.
    ServerName = ReadIniValue("SERVER");
    SetDatabaseKind(ReadIniValue("TIPOSERVER"));
    step("OpenDatabase", [&] {
        if (!OpenDatabase()) throw std::runtime_error("OpenDatabase failed");
    });
    step("UpgradeSchema", [&] { schema::UpgradeSchema(MainConnection); });
    step("users (step 2)", [&] { mainwin::logonsteps::EnsureUsers(&message); });
    step("user check (step 3)", [&] {
        // main creates USER0 to USER999 with the hash of this same password, so a refusal means
        // that the setup and the check disagree, and the run stops.
        if (!mainwin::logonsteps::CheckUser({"USER500", "senha"}, &message)) throw std::runtime_error("refused");
    });
    step("admin destination", [&] { mainwin::logonsteps::EnsureAdminDestination(); });
    step("received SQL", [&] { RunReceivedSql(none); });
    step("version", [&] { mainwin::logonsteps::RecordVersion(); });
    step("placeholders", [&] { mainwin::logonsteps::DropPlaceholderParties(); });
    step("parameters row", [&] { mainwin::logonsteps::ReadParameters(&message); });
    step("risk exports", [&] { mainwin::logonsteps::ReadRiskExports(); });
    step("early parties", [&] { MarkEarlyInsuredParties(); });
    step("first activation", [&] { RunFirstActivation(); });
    // Read before the connection closes, so that closing isn't counted as part of the log-on.
    const double ms = whole.nsecsElapsed() / 1e6;
    MainConnection.Close();
    return ms;
}

// Deletes the placeholders before adding them, so that each call leaves exactly kPlaceholders of
// them however many were there. They sit 100 mailboxes apart: row 0 gets 10000000, row 1 gets
// 10000100 and row 999 gets 10099900, each a mailbox that AddParties gives to a real party once
// all are loaded.
void AddPlaceholders(db::Connection& cn)
{
    cn.ExecuteNonQuery("delete from segurados where sg_cgc_averbacao = ?", {kPlaceholder});
    int i = 0;
    cn.WriteRows("segurados", {"sg_cxpostal", "sg_cgc_averbacao"}, [&](QList<platform::Value>& row) {
        if (i >= kPlaceholders) return false;
        row = {QString("%1").arg(10000000 + i * (kParties / kPlaceholders), 8, 10, QChar('0')), kPlaceholder};
        ++i;
        return true;
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList child = bench::ChildArgs(argc, argv);
    // The child does a single log-on and drops its times, because the parent wants only its peak
    // memory. It finds its settings in the ini files, which the parent must have written before
    // starting it.
    if (!child.isEmpty()) {
        return bench::Guarded([&] {
            std::map<std::string, std::vector<double>> times;
            LogOn(times);
            return 0;
        });
    }
    // Zero, a negative number or text that isn't a number becomes one run, so the medians have at
    // least one value.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    if (!dbtest::HavePgServer()) {
        std::fprintf(stderr, "no PostgreSQL server: run bench/logon/run\n");
        return 1;
    }
    return bench::Guarded([&] {
        testsupport::TempAppFolder home;
        dbtest::InstalledDb db(dbtest::InstalledDb::Kind::PostgreSql);
        db::Connection& cn = db.Connection();
        AddParties(cn, 0, kParties / 10);
        AddPlaceholders(cn);
        // Hashed once and shared by all the users, as they have the same password.
        const QString hash = schema::HashUserPassword("senha");
        int i = 0;
        cn.WriteRows("usuarios", {"us_usuario", "us_senha", "us_perminew", "us_acertaPermi"},
                     [&](QList<platform::Value>& row) {
                         if (i >= kUsers) return false;
                         row = {QString("USER%1").arg(i), hash, QString("CSTLAMUI"), QString("OK")};
                         ++i;
                         return true;
                     });
        // The update below changes existing rows only, so an empty table needs a row first.
        if (cn.Execute("select count(*) from parametros")[0].ToInt64() == 0)
            cn.ExecuteNonQuery("insert into parametros (pa_averba) values ('S')");
        cn.ExecuteNonQuery("update parametros set pa_cxpostal = ?, pa_versao = ?",
                           {EncodeText("40001234"), schema::VersionDigits()});
        // Refreshes the planner's statistics after the bulk load, so that queries aren't planned
        // from those of the tables before it.
        cn.ExecuteNonQuery("analyze");

        WriteIniValue("SERVER", dbtest::PgHost());
        WriteIniValue("TIPOSERVER", "POSTGRES");
        WriteIniValue("DATABASE", db.Pg().Name());
        WriteIniValue("USER", EncodeText(db.Pg().User()));
        WriteIniValue("PASS", EncodeText(db.Pg().Password()));
        home.Write("instalacao.ini", ("PGPORT = " + QString::number(dbtest::PgPort()) +
                                      "\r\nADMINMAILBOX = 00000001\r\n").toUtf8());

        // A tenth of the parties first, for the log-on's memory at the small size.
        const long smallKb = bench::RunChild({"logon"}).maxRssKb;
        // Has to come after the small child has finished, or that child would already see the full
        // table.
        AddParties(cn, kParties / 10, kParties);
        cn.ExecuteNonQuery("analyze segurados");
        // Restores the full set after the first child's log-on, whose steps include the one for
        // placeholders.
        AddPlaceholders(cn);
        const long largeKb = bench::RunChild({"logon"}).maxRssKb;

        std::map<std::string, std::vector<double>> times;
        std::vector<double> totals;
        for (int r = 0; r < runs; ++r) {
            // Every run starts from the same placeholders; adding them here keeps the cost out of
            // LogOn's clock.
            AddPlaceholders(cn);
            totals.push_back(LogOn(times));
        }
        // Median of the whole times, not the sum of the step medians, so the two can differ a
        // little.
        const double total = Median(totals);
        std::printf("MervanWin log-on on PostgreSQL: %d insured parties (%d placeholders), %d users, %d runs (median)\n",
                    kParties, kPlaceholders, kUsers, runs);
        for (const char* name : kSteps) std::printf("  %-22s %8.1f ms\n", name, Median(times[name]));
        std::printf("  whole log-on           %8.1f ms (aim: under 500 ms)\n", total);
        std::printf("  peak memory of one log-on in a child of its own: %ld KiB at %d parties, %ld KiB at %d (aim: flat)\n",
                    smallKb, kParties / 10, largeKb, kParties);
        // No anchor does the log-on's work: the row gives its time in seconds against the aim.
        bench::PrintRow("logon", "whole log-on, seconds", "(none: time against the aim)", total / 1000.0, 0.5, smallKb,
                        largeKb, true);
        return 0;
    });
}
