#include "WorkTables.h"

namespace schema {

QString PerComputerTableName(const QString& computer)
{
    QString name = QStringLiteral("TABSEGCNX_");
    for (QChar c : computer) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_')
            name += c;
    }
    return name;
}

QString UserComputerMark(const QString& user, const QString& computer)
{
    return user + computer;
}

} // namespace schema
