#include "Logon.h"

#include "Database.h"
#include "HostInfo.h"
#include "IniFile.h"
#include "InstallSettings.h"
#include "NumberedError.h"
#include "ProgramState.h"
#include "ReceivedSql.h"
#include "Scramble.h"
#include "SchemaUpgrade.h"
#include "UserPassword.h"
#include "UserRights.h"

namespace mainwin {

namespace {

// A SELECT of constants needs a table on Oracle.
QString FromNothing() { return IsOracle ? QStringLiteral(" from dual") : QString(); }

LogonOutcome Refused(const QString& message)
{
    MainConnection.Close();
    CurrentUser.clear();
    UserRights.clear();
    AdminUserFlag = false;
    return {false, message};
}

} // namespace

namespace logonsteps {

bool EnsureUsers(QString* message)
{
    const qint64 users = MainConnection.Execute("Select count(*) as regs from usuarios ")[0].ToInt64();
    if (users == 0) {
        const QString password = BaseInitialPassword();
        if (password.isEmpty()) {
            *message = QString::fromUtf8(logonmsg::kNoBasePassword);
            return false;
        }
        // One statement that makes the user only on an empty table: two workstations
        // logging on at once make one BASE.
        try {
            MainConnection.ExecuteNonQuery(
                "insert into usuarios (us_usuario, us_senha, us_perminew, teste, us_acertaPermi) "
                "select ?, ?, ?, ?, ?" + FromNothing() + " where not exists (select 1 from usuarios)",
                {schema::kBuiltInUser, schema::HashUserPassword(password), schema::kAllUserRightLetters,
                 QString(""), QString("OK")});
        } catch (const db::Error&) {
            // The other workstation's row won a key race; only a table still empty is a failure.
            if (MainConnection.Execute("select count(*) from usuarios")[0].ToInt64() == 0) throw;
        }
        return true;
    }
    // The one-time right migration: users from before the export right get "I", all in
    // one statement that does nothing once any user carries the mark.
    const QString marked = IsOracle ? QStringLiteral("u2.us_acertaPermi is not null")
                                    : QStringLiteral("u2.us_acertaPermi <> ''");
    const QString appendI = IsSqlServerKind(CurrentDbKind()) ? QStringLiteral("coalesce(us_perminew, '') + 'I'")
                                                             : QStringLiteral("coalesce(us_perminew, '') || 'I'");
    MainConnection.ExecuteNonQuery("update usuarios set us_perminew = " + appendI +
                                   ", us_acertaPermi = 'OK' where not exists "
                                   "(select 1 from usuarios u2 where " + marked + ")");
    return true;
}

bool CheckUser(const LogonInput& input, QString* message)
{
    switch (schema::CheckLogonUser(MainConnection, input.user, input.password)) {
    case schema::LogonCheck::NoSuchUser:
        *message = QString::fromUtf8(logonmsg::kNoSuchUser);
        return false;
    case schema::LogonCheck::WrongPassword:
        *message = QString::fromUtf8(logonmsg::kWrongPassword);
        return false;
    case schema::LogonCheck::Accepted:
        break;
    }
    db::Recordset rs = MainConnection.Execute("select us_perminew from usuarios where us_usuario = ?", {input.user});
    UserRights = rs.Eof() ? QString() : rs[0].ToString();
    CurrentUser = input.user;
    AdminUserFlag = input.user == schema::kAdminUser;
    return true;
}

void EnsureAdminDestination()
{
    const QString admin = AdminMailbox().trimmed();
    if (admin.isEmpty()) return;
    MainConnection.ExecuteNonQuery(
        "insert into destinos (de_cxpostal, de_nome, de_fluxo, de_envia, de_recebe) "
        "select ?, 'Administrador', 'AMBOS', 0, 0" + FromNothing() +
            " where not exists (select 1 from destinos where de_cxpostal = ?)",
        {admin, admin});
}

void RecordVersion()
{
    MainConnection.ExecuteNonQuery("Update parametros set pa_versao = ?", {schema::VersionDigits()});
}

void DropPlaceholderParties()
{
    MainConnection.ExecuteNonQuery(
        "delete from segurados where sg_cgc_averbacao = '111111111111111' and sg_cxpostal in "
        "(select s2.sg_cxpostal from segurados s2 where s2.sg_cgc_averbacao <> '111111111111111')");
}

bool ReadParameters(QString* message)
{
    QString computer;
    {
        db::Recordset rs = MainConnection.Execute("select pa_comp_cnx,pa_cxpostal,pa_userseg, pa_averba from Parametros");
        if (!rs.Eof()) {
            computer = rs[0].ToString().trimmed();
            MailboxId = DecodeText(rs[1].ToString());
            InsuredRestriction = rs[2].ToString();
            AverbaFlag = rs[3].ToString();
        }
    }
    if (!computer.isEmpty() && computer.compare(LocalComputerName, Qt::CaseInsensitive) == 0)
        MainConnection.ExecuteNonQuery("update parametros set pa_comp_cnx = ''");
    if (IsAccess && !MailboxId.startsWith('4')) {
        *message = QString::fromUtf8(logonmsg::kAccessRefused);
        return false;
    }
    return true;
}

void ReadRiskExports()
{
    // Kept as the servers that know TOP answer it; PostgreSQL, Oracle and the file
    // database refuse the statement, and the flag stays off there.
    RiskExportsPresent = false;
    try {
        db::Recordset rs =
            MainConnection.Execute("select TOP 10 count(*) as regs from averbacao where av_status_tarvine='S'");
        RiskExportsPresent = !rs.Eof() && rs[0].ToInt64() > 0;
    } catch (const std::exception&) {
    }
}

} // namespace logonsteps

void MarkEarlyInsuredParties()
{
    try {
        MainConnection.ExecuteNonQuery("update segurados set sg_averba_desde = 'Antes de maio/2003' "
                                       "where sg_cxpostal<='11239999' and sg_averba_desde is NULL");
    } catch (const std::exception&) {
    }
}

QString DefaultDataSourceName(DbKind kind)
{
    switch (kind) {
    case DbKind::PostgreSql: return QStringLiteral("MervanPG");
    case DbKind::Oracle: return QStringLiteral("MervanOracle");
    case DbKind::Access: return QStringLiteral("MervanAccess");
    case DbKind::SqlServer:
    case DbKind::SqlServer2005:
    case DbKind::SqlServer2008: return QStringLiteral("MervanSQL");
    }
    return QStringLiteral("MervanPG");
}

bool ServerChoiceNeeded() { return ReadIniValue("SERVER").trimmed().isEmpty(); }

bool WriteServerChoice(bool thisComputer, const QString& otherComputer)
{
    return WriteIniValue("SERVER", thisComputer ? QStringLiteral("localhost") : otherComputer.trimmed());
}

LogonOutcome RunLogon(const LogonInput& input, platform::Progress& progress)
{
    using namespace logonsteps;
    ServerName = ReadIniValue("SERVER");
    SetDatabaseKind(ReadIniValue("TIPOSERVER"));
    DataSourceName = ReadIniValue("DSN").trimmed();
    if (DataSourceName.isEmpty()) DataSourceName = DefaultDataSourceName(CurrentDbKind());
    LocalComputerName = platform::ComputerName();
    LocalIpAddress = platform::GetLocalIpAddress();

    if (!OpenDatabase()) return Refused(QString::fromUtf8(logonmsg::kOpenFailed));
    QString message;
    try {
        schema::UpgradeSchema(MainConnection);
        if (!EnsureUsers(&message)) return Refused(message);
        if (!CheckUser(input, &message)) return Refused(message);
        EnsureAdminDestination();
        RunReceivedSql(progress);
        RecordVersion();
        DropPlaceholderParties();
        if (!ReadParameters(&message)) return Refused(message);
        ReadRiskExports();
        MarkEarlyInsuredParties();
    } catch (const std::exception& e) {
        return Refused("Erro: " + platform::ErrorDetail(e));
    }
    return {true, QString()};
}

} // namespace mainwin
