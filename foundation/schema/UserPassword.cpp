#include "UserPassword.h"

#include "AppError.h"
#include "Scramble.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace schema {

namespace {

const QString kMarker = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Bounds on a stored iteration count, so that a damaged value cannot stall the log-on.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool ParseHash(const QString& stored, ParsedHash* out)
{
    // "$pbkdf2-sha256$<iterations>$<salt>$<key>" splits into "", marker and three fields.
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 5 || !parts[0].isEmpty() || parts[1] != kMarker)
        return false;
    bool ok = false;
    const int iterations = parts[2].toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[4].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return false;
    if (out)
        *out = {iterations, salt.decoded, key.decoded};
    return true;
}

QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                              salt, iterations, kKeyBytes);
}

// Compares without stopping at the first difference, so the time taken tells nothing.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString HashUserPassword(const QString& password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / sizeof(quint32));
    const QByteArray key = DeriveKey(password, salt, kIterations);
    return QStringLiteral("$%1$%2$%3$%4")
        .arg(kMarker, QString::number(kIterations), QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(key.toBase64()));
}

bool IsPasswordHash(const QString& stored)
{
    return ParseHash(stored, nullptr);
}

PasswordCheck CheckUserPassword(const QString& stored, const QString& typed)
{
    ParsedHash hash;
    if (ParseHash(stored, &hash))
        return {SameBytes(DeriveKey(typed, hash.salt, hash.iterations), hash.key), false};
    QString plain;
    try {
        plain = DecodeText(stored);
    } catch (const AppError&) {
        return {};
    }
    const bool matches = plain == typed;
    return {matches, matches};
}

bool CheckLogonPassword(db::Connection& cn, const QString& user, const QString& typed)
{
    return CheckLogonUser(cn, user, typed) == LogonCheck::Accepted;
}

LogonCheck CheckLogonUser(db::Connection& cn, const QString& user, const QString& typed)
{
    platform::Value stored;
    {
        db::Recordset rs = cn.Execute(
            QStringLiteral("select us_senha from usuarios where us_usuario = ?"), {user});
        if (rs.Eof())
            return LogonCheck::NoSuchUser;
        stored = rs.Field(0);
    }
    const QString storedText = stored.ToString();
    const PasswordCheck check = CheckUserPassword(storedText, typed);
    if (check.rehash) {
        const platform::Value hash(HashUserPassword(typed));
        if (stored.IsNull() || stored.IsEmpty())
            cn.ExecuteNonQuery(QStringLiteral("update usuarios set us_senha = ? "
                                              "where us_usuario = ? and us_senha is null"),
                               {hash, user});
        else
            cn.ExecuteNonQuery(QStringLiteral("update usuarios set us_senha = ? "
                                              "where us_usuario = ? and us_senha = ?"),
                               {hash, user, stored});
    }
    return check.matches ? LogonCheck::Accepted : LogonCheck::WrongPassword;
}

} // namespace schema
