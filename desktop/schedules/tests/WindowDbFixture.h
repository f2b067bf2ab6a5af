#pragma once
// The fixture of the schedule windows' tests on each database kind: a program folder of
// its own, MainConnection open on a fresh installed database, the program's state reset,
// the pt_BR regional settings and the message boxes answered from a script.

#include "Globals.h"
#include "InstalledDb.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

class WindowDbFixture : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_KIND(GetParam());
        mainwin::ResetProgramState();
        home_ = std::make_unique<testsupport::TempAppFolder>();
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        MainConnection.Open(db_->ConnectionString());
        mainwin::UserRights = "A";
    }
    void TearDown() override {
        SecondConnection.Close();
        MainConnection.Close();
        db_.reset();
        home_.reset();
        mainwin::ResetProgramState();
    }
    db::Connection& cn() { return db_->Connection(); }
    // The first column of the rows, as texts.
    QStringList Rows(const QString& sql, const QList<platform::Value>& params = {}) {
        QStringList out;
        for (db::Recordset rs = cn().Execute(sql, params); !rs.Eof(); rs.MoveNext()) out << rs.Field(0).ToString();
        return out;
    }
    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
    std::unique_ptr<testsupport::TempAppFolder> home_;
    std::unique_ptr<dbtest::InstalledDb> db_;
};
