#include "WorkTables.h"

#include <QCryptographicHash>

namespace schema {

QString PerComputerTableName(const QString& computer)
{
    const QString head = QStringLiteral("TABSEGCNX_");
    QString suffix;
    for (QChar c : computer) {
        if (c == '-' || c == '"' || c.category() == QChar::Other_Control) continue;
        suffix += c;
    }
    if ((head + suffix).toUtf8().size() <= kPerComputerTableMax) return head + suffix;
    const QString tag = '_' + QString::fromLatin1(
                                  QCryptographicHash::hash(suffix.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
    QString kept = suffix;
    while (!kept.isEmpty() && (head + kept + tag).toUtf8().size() > kPerComputerTableMax) kept.chop(1);
    if (!kept.isEmpty() && kept.back().isHighSurrogate()) kept.chop(1);
    return head + kept + tag;
}

QString UserComputerMark(const QString& user, const QString& computer)
{
    return user + computer;
}

} // namespace schema
