#pragma once
// A program folder for the document converter's run tests: LOG and output folders,
// mervan.ini (and instalacao.ini) pointing at a fresh installed database of one kind
// (dbtest::InstalledDb; the Access kind's mervan.mdb in the program folder), and helpers
// that add endorsements and insured parties and read their statuses back.

#include "AverbacaoRows.h"
#include "ConverterHome.h"
#include "InterchangeFile.h"

#include <gtest/gtest.h>

#include <QDate>

namespace cnvtest {

using dbtest::KindName;

// One document; the columns not given take the values of a plain road document.
struct Doc {
    QString cxpostal = "ABCD1234";
    QString cgc = "12345678000195";
    QString serie = "1";
    QString numero = "000000000001";
    platform::Value filial = "N.Inf";
    QDate emissao{2024, 3, 10};
    QDate embarque{2024, 3, 11};
    platform::Value status = "N";
    platform::Value statusAuto = platform::Value::Null();
    QString tipoDocto = "1";
    QString tipoMovto = "1";
    platform::Value valor = platform::Value::Decimal("100.00");
};

class ConverterDb : public ConverterHome {
public:
    explicit ConverterDb(Kind kind) : ConverterHome(kind) {}
    QString OutFolder() const { return Home().Path() + "/saida"; }

    // The document's columns as the shared endorsement-row builder takes them, and its row
    // inserted into averbacao (or into a table of the same shape).
    static dbtest::EndorsementColumns Row(const Doc& d);
    void Insert(const Doc& d, const QString& table = "averbacao");
    // av_status and av_status_auto of the document of that number ("<null>" for no value).
    QString Status(const QString& numero);

    // Runs the converter in this process with the fields joined by TAB.
    void Run(const QStringList& fields, const cnvdoc::DocumentLayout& layout = cnvdoc::kCurrentLayout);
    // Runs P_Cnv-MERVAN-03 as the scheduler starts it, with extra environment entries
    // ("NAME=value"); true when it ended by itself (not killed).
    bool RunProgram(const QStringList& fields, const QStringList& environment = {});
    // Runs it so that it dies at a crash point (platform/CrashPoint.h): succeeds only when
    // the program was killed there.
    ::testing::AssertionResult RunProgramDyingAt(const QString& point, const QStringList& fields);
    // Points the converter's mervan.ini (PostgreSQL) at another port of the test server's
    // address (a proxy in front of it).
    void UsePort(int port);

    // What must hold after any run, whatever stopped it: every document of `numbers` is in
    // exactly one final .dat and marked "S" in `column`, or in none and not "S". The
    // faults found, empty when it holds.
    QStringList EndStateFaults(const QStringList& numbers, const QString& column = "av_status");
    // The journals of passes not settled, and the temporary files, of the program folder.
    QStringList Journals() const;
    QStringList TempFiles() const;

    // The output folder's files, and the lines of its one .dat file (CR LF checked).
    QStringList OutFiles() const;
    QStringList DatLines(const QString& name = QString()) const;
    QStringList LogLines() const;  // today's export log, without the time stamps
};

// The fields of a command line: kind, dates, selection, folder, party, silent, marker,
// date column, width.
QStringList Fields(const QString& kind, const QString& folder, const QString& selection = QString(),
                   const QString& marker = "0", const QString& silent = "1", const QString& dateColumn = "0",
                   const QString& width = "6", const QString& start = "01/03/2024",
                   const QString& end = "31/03/2024");

// A test run on each kind: a ConverterDb, pt_BR regional settings and scripted message
// boxes. Skipped on PostgreSQL when no test server is configured.
class KindTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        db = std::make_unique<ConverterDb>(GetParam());
    }
    testsupport::RegionalScope regional;
    testsupport::ScriptedMsgBoxes boxes;
    std::unique_ptr<ConverterDb> db;
};

} // namespace cnvtest
