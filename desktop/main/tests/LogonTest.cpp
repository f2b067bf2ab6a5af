// The log-on sequence on both kinds of database, step by step.
#include "MervanWinFixture.h"
#include "AverbacaoRows.h"

#include "Database.h"
#include "IniFile.h"
#include "Logon.h"
#include "Scramble.h"
#include "SchemaUpgrade.h"
#include "UserPassword.h"
#include "HostInfo.h"

#include <QDir>
#include <QFile>

using mainwin::AdminUserFlag;
using mainwin::AverbaFlag;
using mainwin::DataSourceName;
using mainwin::DefaultDataSourceName;
using mainwin::InsuredRestriction;
using mainwin::LocalComputerName;
using mainwin::LogonOutcome;
using mainwin::ResetProgramState;
using mainwin::RiskExportsPresent;
using mainwin::RunLogon;
using mainwin::UserRights;

using dbtest::InstalledDb;

namespace {

// The first user, made by the log-on itself when usuarios is empty and BASEPASSWORD is set.
const QString kBase = QStringLiteral("BASE");
const QString kBasePassword = QStringLiteral("Inicial#1");

// MainConnection is left closed here, because RunLogon opens it. Tests prepare and check rows
// through cn(), the fixture's own connection, and close MainConnection between two log-ons.
class Logon : public MervanWinTest {
protected:
    LogonOutcome Run(const QString& user, const QString& password)
    {
        platform::NoProgress none;
        return RunLogon({user, password}, none);
    }
    // Stores the password text as given, so the caller chooses between a hash and the scrambled
    // form. A null QVariant becomes a database null, which is kept apart from an empty string: the
    // migration test needs both.
    void AddUser(const QString& user, const QString& stored, const QVariant& rights, const QVariant& mark)
    {
        cn().ExecuteNonQuery("insert into usuarios (us_usuario, us_senha, us_perminew, us_acertaPermi) values (?, ?, ?, ?)",
                             {user, stored, rights.isNull() ? platform::Value::Null() : platform::Value(rights.toString()),
                              mark.isNull() ? platform::Value::Null() : platform::Value(mark.toString())});
    }
    // Reads the first row straight away, so the user has to exist.
    QString Rights(const QString& user)
    {
        return cn().Execute("select us_perminew from usuarios where us_usuario = ?", {user})[0].ToString();
    }
    qint64 Count(const QString& sql, const QList<platform::Value>& values = {})
    {
        return cn().Execute(sql, values)[0].ToInt64();
    }
};

TEST_P(Logon, FirstUserIsMadeOnlyFromTheSettingAndOnlyOnce)
{
    // No setting: nothing is made and the message names the setting.
    LogonOutcome out = Run(kBase, kBasePassword);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, QString::fromUtf8(mainwin::logonmsg::kNoBasePassword));
    EXPECT_TRUE(out.message.contains("BASEPASSWORD"));
    EXPECT_EQ(Count("select count(*) from usuarios"), 0);
    // A refused log-on leaves neither an open connection nor a current user behind.
    EXPECT_FALSE(MainConnection.IsOpen());
    EXPECT_TRUE(CurrentUser.isEmpty());

    // The next run picks up the rewritten instalacao.ini; the program state is not reset in
    // between.
    Settings({"BASEPASSWORD = " + kBasePassword});
    out = Run(kBase, kBasePassword);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(CurrentUser, kBase);
    EXPECT_EQ(UserRights, "CSTLAMUI");
    // BASE holds the same letters as ADMIN in the next test, where the flag is set, so the letters
    // alone do not make an administrator.
    EXPECT_FALSE(AdminUserFlag);
    db::Recordset rs = cn().Execute("select us_usuario, us_senha, us_perminew, us_acertaPermi from usuarios");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].ToString(), kBase);
    // The password from the setting is stored as a hash, never as the text itself.
    EXPECT_TRUE(schema::IsPasswordHash(rs[1].ToString()));
    EXPECT_EQ(rs[2].ToString(), "CSTLAMUI");
    EXPECT_EQ(rs[3].ToString(), "OK");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    rs.Close();

    // A second workstation's log-on, or a second one here, makes no further BASE.
    MainConnection.Close();
    ASSERT_TRUE(Run(kBase, kBasePassword).ok);
    EXPECT_EQ(Count("select count(*) from usuarios"), 1);
}

// One log-on attempt and its result. The message is UTF-8 and empty on success; ok also decides
// whether the connection must be open and CurrentUser filled.
struct UserCase {
    const char* name;
    QString user;
    QString typed;
    bool ok;
    const char* message;
    bool admin;
};

// User names and passwords are both compared with regard to case: "ana" is an unknown user and
// "Segredo" a wrong password. The order of the cases matters for VELHO: the first log-on checks
// the scrambled password and replaces it with a hash, and the second must succeed against that
// hash.
TEST_P(Logon, UserAndPasswordChecks)
{
    AddUser("ANA", schema::HashUserPassword("segredo"), "ST", "OK");
    AddUser("ADMIN", schema::HashUserPassword("chefe"), "CSTLAMUI", "OK");
    AddUser("VELHO", EncodeText("antiga"), "T", "OK");
    const QList<UserCase> cases{
        {"unknown user", "BOB", "segredo", false, mainwin::logonmsg::kNoSuchUser, false},
        {"user in another case", "ana", "segredo", false, mainwin::logonmsg::kNoSuchUser, false},
        {"wrong password", "ANA", "Segredo", false, mainwin::logonmsg::kWrongPassword, false},
        {"right password", "ANA", "segredo", true, "", false},
        {"administrator", "ADMIN", "chefe", true, "", true},
        {"scrambled password", "VELHO", "antiga", true, "", false},
        {"scrambled, now a hash", "VELHO", "antiga", true, "", false},
    };
    for (const UserCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the last case left in CurrentUser and AdminUserFlag; otherwise a refused
        // case could show the values of an accepted one.
        ResetProgramState();
        const LogonOutcome out = Run(c.user, c.typed);
        EXPECT_EQ(out.ok, c.ok);
        EXPECT_EQ(out.message, QString::fromUtf8(c.message));
        EXPECT_EQ(AdminUserFlag, c.admin);
        EXPECT_EQ(MainConnection.IsOpen(), c.ok);
        EXPECT_EQ(CurrentUser, c.ok ? c.user : QString());
        // The typed password is in no box and no message.
        EXPECT_FALSE(out.message.contains(c.typed));
        for (const QString& text : boxes_->Texts()) EXPECT_FALSE(text.contains(c.typed));
        MainConnection.Close();
    }
    EXPECT_TRUE(schema::IsPasswordHash(
        cn().Execute("select us_senha from usuarios where us_usuario = 'VELHO'")[0].ToString()));
    // RunLogon reports refusals through its outcome and leaves showing them to its caller, so no
    // box appears in any case.
    EXPECT_TRUE(boxes_->Shown().isEmpty());
}

// The log-on of one user migrates every row not marked OK: ANA goes from "CS" with a null mark to
// "CSI", BIA from null rights with an empty mark to "I". Both rows are then marked, so the log-on
// of BIA leaves the rights as they are.
TEST_P(Logon, RightMigrationAddsTheExportRightOnce)
{
    Settings({"BASEPASSWORD = x"});
    AddUser("ANA", schema::HashUserPassword("a"), "CS", QVariant());
    AddUser("BIA", schema::HashUserPassword("b"), QVariant(), "");
    ASSERT_TRUE(Run("ANA", "a").ok);
    EXPECT_EQ(Rights("ANA"), "CSI");
    EXPECT_EQ(Rights("BIA"), "I");
    // The rights in memory are those after the migration, so the added letter counts from this
    // very log-on.
    EXPECT_EQ(UserRights, "CSI");
    EXPECT_EQ(Count("select count(*) from usuarios where us_acertaPermi = 'OK'"), 2);
    MainConnection.Close();
    ASSERT_TRUE(Run("BIA", "b").ok);
    EXPECT_EQ(Rights("ANA"), "CSI");
    EXPECT_EQ(Rights("BIA"), "I");
    // BASEPASSWORD is set, yet no BASE user is made, because usuarios already has rows.
    EXPECT_EQ(Count("select count(*) from usuarios where us_usuario = 'BASE'"), 0);
}

TEST_P(Logon, LaterStepsOnTheDatabase)
{
    AddUser("ANA", schema::HashUserPassword("a"), "ST", "OK");
    // Step 4 with ADMINMAILBOX empty inserts nothing.
    ASSERT_TRUE(Run("ANA", "a").ok);
    EXPECT_EQ(Count("select count(*) from destinos"), 0);
    MainConnection.Close();

    // A new key pair for each run; its public part goes into TRUSTEDKEYS, so the signature made
    // below can be verified.
    const QByteArray key = testsupport::NewEd25519KeyPem();
    Settings({"ADMINMAILBOX = 00000001", "TRUSTEDKEYS = " + testsupport::TrustedKeyOf(key)});
    // A received SQL file of the administrator, signed and delivered, runs before the
    // version is recorded.
    cn().ExecuteNonQuery("insert into recebidos (re_referencia, re_redisp, re_arquivo, re_arq_gerado, "
                         "re_cxpostal_remetente, re_sql_pendente) values ('ADMSQL', '000', 'fix.sql', 'fix.sql', "
                         "'00000001', 'S')");
    QDir(home_->Path()).mkpath("Recebe");
    // Both assignments show when the script ran. pa_versao must end as the program's version and
    // not "recebido", so the version is written later; InsuredRestriction must end as "S" although
    // the fixture stored "N", so the parameters are read later too.
    const QByteArray fix = "update parametros set pa_versao = 'recebido', pa_userseg = 'S'";
    home_->Write("Recebe/fix.sql", fix);
    // The signed manifest covers the file name and its bytes and lies beside the script with .sig
    // added to the name. Changing the SQL text means signing it again.
    home_->Write("Recebe/fix.sql.sig", testsupport::SignedManifestOf(key, "fix.sql", fix));
    // Placeholders: dropped where the mailbox has a real party, kept alone.
    cn().ExecuteNonQuery("insert into segurados (sg_cxpostal, sg_cgc_averbacao) values "
                         "('11111111', '111111111111111')");
    cn().ExecuteNonQuery("insert into segurados (sg_cxpostal, sg_cgc_averbacao) values "
                         "('11111111', '22222222000122')");
    cn().ExecuteNonQuery("insert into segurados (sg_cxpostal, sg_cgc_averbacao) values "
                         "('33333333', '111111111111111')");
    dbtest::InsertEndorsement(cn(), {{"av_status_tarvine", "S"}});
    // Stores this computer's own name, which the log-on must clear. The later run with "OUTRO-PC"
    // shows that a foreign name is kept.
    Params("pa_comp_cnx = ?, pa_averba = 'N'", {platform::ComputerName()});
    ASSERT_TRUE(Run("ANA", "a").ok);
    MainConnection.Close();

    EXPECT_EQ(Count("select count(*) from destinos where de_cxpostal = '00000001' and de_nome = 'Administrador' "
                    "and de_fluxo = 'AMBOS' and de_envia = 0 and de_recebe = 0"), 1);
    // The script is removed from the folder once it has run.
    EXPECT_FALSE(QFile::exists(home_->File("Recebe/fix.sql")));
    EXPECT_EQ(Param("pa_versao"), schema::VersionDigits());
    EXPECT_EQ(InsuredRestriction, "S");
    EXPECT_EQ(AverbaFlag, "N");
    // The fixture stores the mailbox scrambled, so this value shows that the log-on decoded it.
    EXPECT_EQ(MailboxId, "40001234");
    EXPECT_TRUE(Param("pa_comp_cnx").isEmpty());
    // Two placeholders went in. The one of mailbox 11111111 is dropped because that mailbox also
    // has 22222222000122; the one of 33333333 stands alone and stays.
    EXPECT_EQ(Count("select count(*) from segurados where sg_cgc_averbacao = '111111111111111'"), 1);
    EXPECT_EQ(Count("select count(*) from segurados where sg_cxpostal = '33333333'"), 1);
    EXPECT_EQ(Count("select count(*) from segurados where sg_averba_desde = 'Antes de maio/2003'"), 1);
    // TOP is refused by PostgreSQL and the file database: the flag stays off.
    EXPECT_FALSE(RiskExportsPresent);

    // A second log-on keeps the one destination; another computer's name stays.
    Params("pa_comp_cnx = 'OUTRO-PC'");
    ASSERT_TRUE(Run("ANA", "a").ok);
    // The administrator's destination is inserted only when missing, so repeated log-ons do not
    // add rows.
    EXPECT_EQ(Count("select count(*) from destinos"), 1);
    EXPECT_EQ(Param("pa_comp_cnx"), "OUTRO-PC");
    EXPECT_FALSE(LocalComputerName.isEmpty());
    EXPECT_FALSE(DataSourceName.isEmpty());
}

// Mailbox 12345678 begins with 1, so the Access kind refuses it while PostgreSQL accepts it. The
// expected values therefore follow IsPg(). The other tests keep the fixture's 40001234, which both
// kinds accept.
TEST_P(Logon, AccessDatabaseServesOnlyMailboxesBeginningWithFour)
{
    AddUser("ANA", schema::HashUserPassword("a"), "ST", "OK");
    // Stored scrambled, as the log-on expects it; plain text would be decoded into something else.
    Params("pa_cxpostal = ?", {EncodeText("12345678")});
    const LogonOutcome out = Run("ANA", "a");
    EXPECT_EQ(out.ok, IsPg());
    EXPECT_EQ(out.message, IsPg() ? QString() : QString::fromUtf8(mainwin::logonmsg::kAccessRefused));
    EXPECT_EQ(MainConnection.IsOpen(), IsPg());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Logon,
                         ::testing::Values(InstalledDb::Kind::PostgreSql, InstalledDb::Kind::Access), KindParamName);

// An unreachable server: the opening fails, the message follows, nothing more runs.
TEST(LogonUnreachable, ClosedPortGivesTheConnectionMessage)
{
    // There is no fixture here, so the folder, the state reset and the scripted boxes are set up
    // by hand, and the folder comes first because the ini values are written into it.
    testsupport::TempAppFolder home;
    ResetProgramState();
    testsupport::ScriptedMsgBoxes boxes;
    WriteIniValue("SERVER", "127.0.0.1");
    WriteIniValue("TIPOSERVER", "POSTGRES");
    // Port 1 of the local machine normally has no listener, so the connection is refused at once
    // and no test server is needed.
    home.Write("instalacao.ini", "PGPORT = 1\r\nBASEPASSWORD = Inicial#1\r\n");
    platform::NoProgress none;
    const LogonOutcome out = RunLogon({"BASE", "Inicial#1"}, none);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, QString::fromUtf8(mainwin::logonmsg::kOpenFailed));
    EXPECT_FALSE(MainConnection.IsOpen());
    for (const QString& text : boxes.Texts()) EXPECT_FALSE(text.contains("Inicial#1"));
    // The state is shared by the whole process, so it is reset again for the tests that follow.
    ResetProgramState();
}

// Covers Oracle and SQL Server as well, kinds for which the log-on tests above have no database.
TEST(LogonDefaults, DataSourceNamePerKind)
{
    EXPECT_EQ(DefaultDataSourceName(DbKind::PostgreSql), "MervanPG");
    EXPECT_EQ(DefaultDataSourceName(DbKind::Access), "MervanAccess");
    EXPECT_EQ(DefaultDataSourceName(DbKind::Oracle), "MervanOracle");
    EXPECT_EQ(DefaultDataSourceName(DbKind::SqlServer2008), "MervanSQL");
}

} // namespace
