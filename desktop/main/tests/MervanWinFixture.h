#pragma once
// The fixture of MervanWin's tests: a program folder of its own with mervan.ini and
// instalacao.ini naming an installed database of the kind under test (PostgreSQL of the
// test server, or the Access-kind file in the program folder), scripted message boxes and
// the program-wide state reset around each case.

#include "DbTestSupport.h"
#include "InstalledDb.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class MervanWinTest : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rewrites instalacao.ini with these lines besides the database's own.
    void Settings(const QStringList& extra);
    db::Connection& cn() { return db_->Connection(); }
    bool IsPg() const { return GetParam() == dbtest::InstalledDb::Kind::PostgreSql; }
    // Sets columns of the parameters row (made when missing).
    void Params(const QString& assignments, const QList<platform::Value>& values = {});
    QString Param(const QString& column);

    std::unique_ptr<testsupport::TempAppFolder> home_;
    std::unique_ptr<dbtest::InstalledDb> db_;
    std::unique_ptr<testsupport::ScriptedMsgBoxes> boxes_;
    QStringList baseSettings_;
};

std::string KindParamName(const ::testing::TestParamInfo<dbtest::InstalledDb::Kind>& info);
