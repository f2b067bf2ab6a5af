/*
 * Builds a program folder and a database for each case and leaves the ini files and the parameters
 * row as the program's own log-on expects them. Settings writes instalacao.ini anew from
 * baseSettings_ and the given lines, so extras of an earlier call are dropped.
 */
#include "MervanWinFixture.h"

#include "IniFile.h"
#include "Scramble.h"

using mainwin::ResetProgramState;

void MervanWinTest::SetUp()
{
    // May skip the case before any member is made, so TearDown has to cope with null pointers.
    MERVAN_REQUIRE_KIND(GetParam());
    home_ = std::make_unique<testsupport::TempAppFolder>();
    ResetProgramState();
    db_ = std::make_unique<dbtest::InstalledDb>(GetParam(), dbtest::InstalledDb::Stage::Upgraded, home_->Path());
    if (IsPg()) {
        WriteIniValue("SERVER", dbtest::PgHost());
        WriteIniValue("TIPOSERVER", "POSTGRES");
        WriteIniValue("DATABASE", db_->Pg().Name());
        // User and password are stored scrambled, the form the program reads.
        WriteIniValue("USER", EncodeText(db_->Pg().User()));
        WriteIniValue("PASS", EncodeText(db_->Pg().Password()));
        baseSettings_ << "PGPORT = " + QString::number(dbtest::PgPort());
    } else {
        WriteIniValue("SERVER", "localhost");
        WriteIniValue("TIPOSERVER", "ACCESS");
    }
    Settings({});
    Params("pa_cxpostal = ?, pa_averba = 'S', pa_userseg = 'N'", {EncodeText("40001234")});
    boxes_ = std::make_unique<testsupport::ScriptedMsgBoxes>();
}

void MervanWinTest::TearDown()
{
    boxes_.reset();
    // The connection closes before its database goes, and the folder, which holds the Access file,
    // goes last.
    MainConnection.Close();
    db_.reset();
    ResetProgramState();
    home_.reset();
}

void MervanWinTest::Settings(const QStringList& extra)
{
    QByteArray text;
    for (const QString& line : baseSettings_ + extra) text += line.toUtf8() + "\r\n";
    home_->Write("instalacao.ini", text);
}

void MervanWinTest::Params(const QString& assignments, const QList<platform::Value>& values)
{
    // An update on an empty table would change nothing, so the row is made first.
    if (cn().Execute("select count(*) from parametros")[0].ToInt64() == 0)
        cn().ExecuteNonQuery("insert into parametros (pa_averba) values ('S')");
    cn().ExecuteNonQuery("update parametros set " + assignments, values);
}

QString MervanWinTest::Param(const QString& column)
{
    return cn().Execute("select " + column + " from parametros")[0].ToString();
}

std::string KindParamName(const ::testing::TestParamInfo<dbtest::InstalledDb::Kind>& info)
{
    return dbtest::KindName(info.param);
}
