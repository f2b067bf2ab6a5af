#pragma once
// The fixture of the report tests: an installed database of one kind as MainConnection,
// the program state reset, message boxes answered from a script, the pt_BR regional
// settings, a program folder of the test's own, and small helpers for the rows.

#include "Connection.h"
#include "InstalledDb.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class ReportRunTest : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
protected:
    void SetUp() override;
    void TearDown() override;
    db::Connection& Db() { return MainConnection; }
    bool OnPg() const { return GetParam() == dbtest::InstalledDb::Kind::PostgreSql; }

    void AddParty(const QString& mailbox, const QString& company, const QString& fantasia,
                  const QString& insurerCompany = QString());
    void Grant(const QString& user, const QString& mailbox, const QString& company);
    void AddGroup(const QString& code, const QString& name, const QString& user,
                  const QList<QPair<QString, QString>>& members);
    // One endorsement: its key, shipment date (the emission date a day before), value and
    // carrier; `table` is averbacao or averbacao2.
    struct Endorsement {
        QString mailbox, company, serie, numero;
        QDate shipped;
        double value = 0;
        QString carrier = QStringLiteral("Rodovia Sul");
        QString filial = QStringLiteral("01");
        QString movement = QStringLiteral("1");
        QString ramo = QStringLiteral("54");
    };
    void Add(const Endorsement& e, const QString& table = QStringLiteral("averbacao"));
    qint64 Count(const QString& sql, const QList<platform::Value>& params = {});
    QStringList Rows(const QString& sql, const QList<platform::Value>& params = {});
    void LogOn(const QString& user, const QString& restriction);

    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
    testsupport::TempAppFolder home_;
    std::unique_ptr<dbtest::InstalledDb> db_;
};

// Texts as text in the failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

#define REPORT_RUN_KINDS(Suite)                                                                             \
    INSTANTIATE_TEST_SUITE_P(Kinds, Suite,                                                               \
                             ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql,                   \
                                               dbtest::InstalledDb::Kind::Access),                      \
                             [](const auto& info) { return std::string(dbtest::KindName(info.param)); })
