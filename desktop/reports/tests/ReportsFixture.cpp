/*
 * Prepares a program folder with its own installed database, opens MainConnection on it and fills
 * in parties, a grant and groups chosen so that a restricted user sees less than BASE does. SetUp
 * ends with BASE logged on unrestricted, and tests switch users through LogOn. The user, the
 * rights and the restriction are program-wide variables, so they are reset both before and after a
 * test.
 */
#include "ReportsFixture.h"
#include "AverbacaoRows.h"

#include "Globals.h"
#include "ProgramState.h"

using mainwin::InsuredRestriction;
using mainwin::ResetProgramState;
using mainwin::UserRights;

namespace reportstest {

void ReportsTest::SetUp() {
    MERVAN_REQUIRE_KIND(GetParam());
    ResetProgramState();
    // Created before the connection is opened, because the connection string comes from the
    // database installed in it.
    folder_ = std::make_unique<dbtest::InstalledProgramFolder>(GetParam());
    MainConnection.Open(folder_->Installed().ConnectionString());
    SetDbKindFlags(GetParam() == Kind::Access ? DbKind::Access : DbKind::PostgreSql);
    for (const auto& p : kParties)
        Db().ExecuteNonQuery("insert into segurados (sg_cxpostal, sg_cgc_averbacao, sg_fantasia) values (?, ?, ?)",
                             {p[0], p[1], *p[2] ? platform::Value(p[2]) : platform::Value::Null()});
    Db().ExecuteNonQuery("insert into ususegurado (ug_usuario, ug_segurado_cxpostal, ug_segurado_cgc) "
                         "values ('ana', '40022222', '22222222000122')");
    const char* const groups[][2] = {{"00000001", "SO BRAVO"}, {"00000002", "BRAVO E AGRO"}, {"00000003", "DO BASE"}};
    // The third group belongs to BASE and holds a party that ana has no grant for, so it must be
    // kept from her on both counts.
    for (const auto& g : groups)
        Db().ExecuteNonQuery("insert into grupo (gr_cd_grupo, gr_nome, gr_usu_ult_atz) values (?, ?, ?)",
                             {g[0], g[1], QString(g[0]) == "00000003" ? "BASE" : "ana"});
    // The second group mixes ana's own party 40022222 with 40011111, which she has no grant for.
    // The first holds hers alone.
    const char* const members[][3] = {{"00000001", "40022222", "22222222000122"},
                                      {"00000002", "40022222", "22222222000122"},
                                      {"00000002", "40011111", "11111111000111"},
                                      {"00000003", "40011111", "11111111000111"}};
    for (const auto& m : members)
        Db().ExecuteNonQuery("insert into grupo_item (gi_cd_grupo, gi_cxpostal, gi_cgc_averba) values (?, ?, ?)",
                             {m[0], m[1], m[2]});
    LogOn("BASE", false);
}

void ReportsTest::TearDown() {
    // The connection goes first and the folder last, because the open database belongs to the
    // folder.
    MainConnection.Close();
    ResetProgramState();
    folder_.reset();
}

void ReportsTest::LogOn(const QString& user, bool restricted) {
    CurrentUser = user;
    // The same rights for every user, so the tests' users differ by name and restriction only.
    UserRights = "CSTLAMUI";
    InsuredRestriction = restricted ? "S" : "N";
}

void ReportsTest::InsertDocument(const QString& mailbox, const QString& company, const QString& number,
                                 const QDate& shipped, const QDateTime& included, const QString& ramo,
                                 const QString& riskFlag) {
    dbtest::EndorsementColumns row = dbtest::RoadDocument(mailbox, company, number);
    // Both dates get the same day, so a period filter finds the row by either of them. The columns
    // not set here keep what RoadDocument filled in.
    row["av_data_emissao"] = shipped;
    row["av_dt_emb"] = shipped;
    row["av_data_inc"] = included;
    row["av_ramo"] = ramo;
    // An empty flag is stored as null, not as an empty text.
    row["av_status_tarvine"] = riskFlag.isEmpty() ? platform::Value::Null() : platform::Value(riskFlag);
    row["av_rr"] = "RR1";
    dbtest::InsertEndorsement(Db(), row);
}

db::Connection& ReportsTest::Db() { return MainConnection; }

qint64 ReportsTest::Count(const QString& sql) { return Db().Execute(sql)[0].ToInt64(); }

std::vector<Kind> BothKinds() { return {Kind::PostgreSql, Kind::Access}; }

std::string KindParamName(const ::testing::TestParamInfo<Kind>& info) { return dbtest::KindName(info.param); }

} // namespace reportstest
