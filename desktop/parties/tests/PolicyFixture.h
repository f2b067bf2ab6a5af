#pragma once
// The policy data tests' fixture: an installed database of the kind under test, opened
// also as MainConnection for the window, pt_BR regional settings, scripted message boxes,
// and the program-wide state reset around each case; helpers that add destinations,
// insured parties, grants and policy rows.

#include "DbTestSupport.h"
#include "InstalledDb.h"
#include "ProgramState.h"
#include "TestSupport.h"
#include "Value.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class PolicyDbTest : public ::testing::TestWithParam<dbtest::InstalledDb::Kind> {
protected:
    void SetUp() override
    {
        MERVAN_REQUIRE_KIND(GetParam());
        ResetProgramState();
        db_ = std::make_unique<dbtest::InstalledDb>(GetParam());
        MainConnection.Open(db_->ConnectionString());
        CurrentUser = "BASE";
        InsuredRestriction = "N";
        AverbaFlag = "S";
        LocalComputerName = "CAIXA01";
    }
    void TearDown() override
    {
        MainConnection.Close();
        db_.reset();
        ResetProgramState();
    }
    db::Connection& cn() { return db_->Connection(); }
    bool IsPg() const { return GetParam() == dbtest::InstalledDb::Kind::PostgreSql; }

    void Insert(const QString& table, const QStringList& columns, const QList<platform::Value>& values)
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << "?";
        cn().ExecuteNonQuery("insert into " + table + " (" + columns.join(", ") + ") values (" + marks.join(", ") + ")",
                             values);
    }
    void Destination(const QString& mailbox, const QString& name, const platform::Value& flag = QString())
    {
        Insert("destinos", {"de_cxpostal", "de_nome", "de_altera_apo"}, {mailbox, name, flag});
    }
    void Party(const QString& mailbox, const QString& company, const QString& tradeName)
    {
        Insert("segurados", {"sg_cxpostal", "sg_cgc_averbacao", "sg_fantasia"}, {mailbox, company, tradeName});
    }
    void Grant(const QString& user, const QString& mailbox, const QString& company)
    {
        Insert("ususegurado", {"ug_usuario", "ug_segurado_cxpostal", "ug_segurado_cgc"}, {user, mailbox, company});
    }
    // A policy row: its status and further columns.
    void Policy(const QString& mailbox, const platform::Value& status, const QStringList& columns = {},
                const QList<platform::Value>& values = {})
    {
        Insert("tabapolices", QStringList{"apo_cxpostal", "apo_status"} + columns,
               QList<platform::Value>{mailbox, status} + values);
    }
    platform::Value Column(const QString& mailbox, const QString& column)
    {
        db::Recordset rs = cn().Execute("select " + column + " from tabapolices where apo_cxpostal = ?", {mailbox});
        return rs.Eof() ? platform::Value::Empty() : rs[0];
    }
    QString Text(const QString& mailbox, const QString& column)
    {
        const platform::Value v = Column(mailbox, column);
        return v.IsNull() ? QStringLiteral("<null>") : v.ToString();
    }
    // Takes a table away (and back) to make the statements on it fail. The file database
    // renames without rewriting its views, some of which name tables it never has.
    void RenameTable(const QString& from, const QString& to)
    {
        if (!IsPg()) cn().ExecuteNonQuery("pragma legacy_alter_table = on");
        cn().ExecuteNonQuery("alter table " + from + " rename to " + to);
    }
    qint64 Count(const QString& sql, const QList<platform::Value>& params = {})
    {
        return cn().Execute(sql, params)[0].ToInt64();
    }

    std::unique_ptr<dbtest::InstalledDb> db_;
    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
};

inline std::string PolicyKindName(const ::testing::TestParamInfo<dbtest::InstalledDb::Kind>& info)
{
    return dbtest::KindName(info.param);
}

#define POLICY_ON_EACH_KIND(suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Kinds, suite,                                                                \
                             ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql,                     \
                                               dbtest::InstalledDb::Kind::Access),                        \
                             PolicyKindName)
