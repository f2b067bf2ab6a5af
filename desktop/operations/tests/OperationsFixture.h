#pragma once
// The database and program folder of the operation tests: a fresh installed database of
// one kind (PostgreSQL or the SQLite file), MainConnection and the editors' saving
// connection opened on it, a few destinations and groups, and real folders in a temporary
// program folder.

#include "Globals.h"
#include "InstalledDb.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

class OperationsDb : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection& Cn() { return db_->Connection(); }
    // A folder of the program folder, made.
    QString Folder(const QString& name) const;
    // The rows of a query as "a|b|c" texts (values trimmed).
    QStringList Rows(const QString& sql, const QList<platform::Value>& params = {});
    // A stored operation row of the code (highest code fixtures).
    void StoreCode(const QString& code, const QString& kind = "E");

    testsupport::TempAppFolder home_;
    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
    std::unique_ptr<dbtest::InstalledDb> db_;
};

inline const auto kBothKinds =
    ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access);
inline std::string KindTestName(const ::testing::TestParamInfo<dbtest::InstalledDb::Kind>& info) {
    return dbtest::KindName(info.param);
}
