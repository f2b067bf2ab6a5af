#pragma once
// The fixture of the registry's tests: an installed database of one kind as MainConnection
// (and a connection of the test's own for its rows and checks), the program state reset,
// message boxes answered from a script, the pt_BR regional settings.

#include "BrowserGlobals.h"
#include "Connection.h"
#include "InstalledDb.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

class PartiesTest : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
protected:
    void SetUp() override;
    void TearDown() override;
    db::Connection& Db() { return db_->Connection(); }
    bool OnPg() const { return GetParam() == dbtest::InstalledDb::Kind::PostgreSql; }

    void AddParty(const QString& mailbox, const QString& company, const QString& fantasia,
                  const QString& kvl = QString(), const QString& razao = QString());
    void Grant(const QString& user, const QString& mailbox, const QString& company);
    void AddGroup(const QString& code, const QString& name, const QString& user,
                  const QList<QPair<QString, QString>>& members);
    qint64 Count(const QString& sql, const QList<platform::Value>& params = {});
    QStringList Strings(const QString& sql, const QList<platform::Value>& params = {});
    // Logs a user on: the restriction setting and the name.
    void LogOn(const QString& user, const QString& restriction);
    // PostgreSQL: a trigger that raises on <when> of <table> while the row's <column> is
    // <value> (the failure a test injects mid-way through a write).
    void FailOn(const QString& table, const QString& when, const QString& column, const QString& value);

    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
    std::unique_ptr<dbtest::InstalledDb> db_;
};

#define PARTIES_KINDS(Suite)                                                                             \
    INSTANTIATE_TEST_SUITE_P(Kinds, Suite,                                                               \
                             ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql,                   \
                                               dbtest::InstalledDb::Kind::Access),                      \
                             [](const auto& info) { return std::string(dbtest::KindName(info.param)); })
