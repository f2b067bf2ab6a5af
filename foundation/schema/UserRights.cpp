#include "UserRights.h"

namespace schema {

const QList<UserRight>& AllUserRights()
{
    static const QList<UserRight> all = {
        UserRight::Connection, UserRight::Select,           UserRight::Query, UserRight::Log,
        UserRight::RemoteConfig, UserRight::ConnectionConfig, UserRight::Users, UserRight::Export,
    };
    return all;
}

bool HasUserRight(const QString& perminew, UserRight right)
{
    return perminew.contains(QLatin1Char(static_cast<char>(right)));
}

QString UserRightLetters(const QList<UserRight>& rights)
{
    QString letters;
    for (UserRight right : AllUserRights())
        if (rights.contains(right))
            letters += QLatin1Char(static_cast<char>(right));
    return letters;
}

bool UserRestricted(const QString& paUserseg, const QString& user)
{
    return paUserseg == QLatin1String("S") && user != kBuiltInUser;
}

QString GrantedPartyCondition(const QString& mailboxColumn, const QString& companyColumn)
{
    return QStringLiteral("exists (select 1 from ususegurado where ug_usuario = ? "
                          "and ug_segurado_cxpostal = %1 and ug_segurado_cgc = %2)")
        .arg(mailboxColumn, companyColumn);
}

QString OwnGroupCondition()
{
    return QStringLiteral("gr_usu_ult_atz = ?");
}

} // namespace schema
