#pragma once
// The bridge's test installation: a program folder (LOG, mervan.ini, instalacao.ini,
// Cnn_ConversorMervanBramo.ini), the suite's database from dbtest::InstalledDb and the ERP
// as a second database on the same test server, with clidivisao and tr_movimentostmp.

#include "BridgeRun.h"
#include "InstalledDb.h"
#include "TestSupport.h"

#include <QDate>
#include <QMap>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("|").toStdString() << ']'; }

namespace bridgetest {

// One endorsement; the columns not given take a plain road document's values.
struct Doc {
    QString cxpostal = "ABCD1234";
    QString cgc = "12345678000195";
    QString serie = "1";
    QString numero = "000000000001";
    platform::Value filial = "sp01";
    platform::Value emissao = QDate(2024, 3, 10);
    QDate embarque{2024, 3, 11};
    platform::Value status = "N";
    QString tipoDocto = "1";
};

// The ERP's staging table: its columns by the kinds the bridge writes.
QString StagingTableSql();

// The moment the in-process runs take as now (their conversion log is of that day).
inline const QDateTime kRunNow(QDate(2024, 4, 2), QTime(9, 15, 30));

class BridgeDb {
public:
    BridgeDb();
    ~BridgeDb();
    db::Connection& Local() { return local_->Connection(); }
    db::Connection& Erp() { return erp_->Connection(); }
    const testsupport::TempAppFolder& Home() const { return home_; }
    // The ERP settings file for the test ERP; extra lines are appended.
    QByteArray ErpIni() const;

    void Insert(const Doc& d);
    void InsertParty(const QString& cxpostal, const QString& cgc, const QString& fantasy, const QString& insurer,
                     const platform::Value& division = platform::Value::Null());
    void InsertGroupMember(const QString& group, const QString& cxpostal, const QString& cgc);
    void AddDivision(const QString& cliente, const QString& divisao);
    // av_status of the document of that number ("<null>" for no value, "<none>" when missing).
    QString Status(const QString& numero);
    // mvtmp_numero of every staged row, in order of number.
    QStringList Staged();

    // Runs the bridge in this process with the argument as the process would get it.
    bridge::RunOutcome Run(const QString& argument, platform::Progress* progress = nullptr);
    // The lines of a day's conversion log (by default the in-process runs' day) after its
    // last start line, without the stamps.
    QStringList LogLines(const QDate& day = kRunNow.date()) const;
    QByteArray LogBytes(const QDate& day = kRunNow.date()) const;

private:
    testsupport::TempAppFolder home_;
    std::unique_ptr<dbtest::InstalledDb> local_;
    std::unique_ptr<dbtest::PgTestDatabase> erp_;
};

// A run test on PostgreSQL: pt_BR regional settings, scripted boxes, a fresh installation.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_PG();
        db = std::make_unique<BridgeDb>();
    }
    void TearDown() override { bridge::ResetEndAsked(); }
    testsupport::RegionalScope regional;
    testsupport::ScriptedMsgBoxes boxes;
    std::unique_ptr<BridgeDb> db;
};

// The lines of a log text after its last start line, without their stamps.
QStringList EventLines(const QByteArray& log);

} // namespace bridgetest
