#include "Counters.h"

#include "Globals.h"

#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace schema {

namespace {

// A writer that keeps losing the race this often meets a database that does not behave
// as one: it gives up with an error rather than loop for ever.
constexpr int kCounterAttempts = 100;

QString ZeroPad(qint64 n, int width)
{
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// Reads `column` of the parameters row and advances it to next(n), n being the number
// read, with an UPDATE that changes the row only while the column still holds the value
// read. Returns n.
qint64 TakeCounter(db::Connection& cn, const QString& column,
                   const std::function<qint64(qint64)>& next)
{
    const QString select = QStringLiteral("select %1 from parametros").arg(column);
    const QString whenNull =
        QStringLiteral("update parametros set %1 = ? where %1 is null").arg(column);
    const QString whenSame =
        QStringLiteral("update parametros set %1 = ? where %1 = ?").arg(column);
    if (cn.InTransaction())
        LockParametersRow(cn);
    for (int attempt = 0; attempt < kCounterAttempts; ++attempt) {
        platform::Value read;
        {
            db::Recordset rs = cn.Execute(select);
            if (rs.Eof())
                throw db::Error(db::kErrEof, QStringLiteral("parametros sem registro"));
            read = rs.Field(0);
        }
        const qint64 n = CounterNumber(read);
        const platform::Value value(next(n));
        const qint64 changed = read.IsNull() || read.IsEmpty()
            ? cn.ExecuteNonQuery(whenNull, {value})
            : cn.ExecuteNonQuery(whenSame, {value, read});
        if (changed != 0)
            return n;
    }
    throw db::Error(db::kErrGeneral,
                    QStringLiteral("Contador %1 em uso por outro terminal").arg(column));
}

// The highest number that `column` holds among the rows of `table` whose `keyColumn` is
// `key` (each value read as CounterNumber does); nothing when there is no such row.
std::optional<qint64> HighestOf(db::Connection& cn, const QString& table,
                                const QString& column, const QString& keyColumn,
                                const QString& key)
{
    std::optional<qint64> highest;
    db::Recordset rs = cn.Execute(
        QStringLiteral("select %1 from %2 where %3 = ?").arg(column, table, keyColumn), {key});
    for (; !rs.Eof(); rs.MoveNext()) {
        const qint64 n = CounterNumber(rs.Field(0));
        if (!highest || n > *highest)
            highest = n;
    }
    return highest;
}

} // namespace

void LockParametersRow(db::Connection& cn)
{
    cn.ExecuteNonQuery(QStringLiteral("update parametros set pa_cod_prog = pa_cod_prog"));
}

QString OperationCodeAfter(qint64 highest)
{
    const QString code = QString::number(highest + 1001).right(3);
    return code == QLatin1String("001") ? QStringLiteral("002") : code;
}

std::optional<QString> NewOperationCode(db::Connection& cn)
{
    if (!cn.InTransaction())
        throw std::logic_error("NewOperationCode needs the saving transaction");
    // A second saver waits here until this transaction, with the operation it inserts,
    // has ended.
    LockParametersRow(cn);
    const QString sql = IsPostgreSql || IsOracle
        ? QStringLiteral("Select max(to_number(oe_cd_operacao,'999')) as newcode from taboperacao")
        : QStringLiteral("Select max(cast(oe_cd_operacao as numeric(3))) as newcode from taboperacao");
    qint64 highest = 0;
    {
        db::Recordset rs = cn.Execute(sql);
        if (!rs.Eof())
            highest = CounterNumber(rs.Field(0));
    }
    const QString code = OperationCodeAfter(highest);
    if (code == QLatin1String("970"))
        return std::nullopt;
    return code;
}

qint64 CounterNumber(const platform::Value& value)
{
    using Kind = platform::Value::Kind;
    switch (value.kind()) {
    case Kind::Integer:
        return value.ToInt64();
    case Kind::Double:
    case Kind::Decimal:
        return std::llround(value.ToDouble());
    case Kind::Text: {
        static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+(?:[.,]\\d+)?)"));
        const QRegularExpressionMatch m = leading.match(value.ToString());
        if (!m.hasMatch())
            return 0;
        QString number = m.captured(1);
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        return std::llround(number.toDouble());
    }
    default:
        return 0;
    }
}

bool ScheduleCodeInUse(db::Connection& cn, const QString& code)
{
    for (const char* sql : {"select 1 from tabprogramacao where pg_cd_prog = ?",
                            "select 1 from tabhorario where hr_cd_prog = ?",
                            "select 1 from selecionados where sl_cod_prog = ?"}) {
        db::Recordset rs = cn.Execute(QString::fromLatin1(sql), {code});
        if (!rs.Eof())
            return true;
    }
    return false;
}

QString TakeScheduleCode(db::Connection& cn)
{
    // After the wrap from 9999 the counter meets the codes of schedules that still exist:
    // those are passed over, so that a new schedule never merges into an old one. With
    // every code of the cycle in use the taking fails rather than loop for ever.
    for (int tries = 0; tries <= 10000; ++tries) {
        const qint64 n = TakeCounter(cn, QStringLiteral("pa_cod_prog"),
                                     [](qint64 v) { return v == 9999 ? 0 : v + 1; });
        const QString code = ZeroPad(n, 6);
        if (!ScheduleCodeInUse(cn, code))
            return code;
    }
    throw db::Error(db::kErrGeneral, QStringLiteral("Nenhum código de programação livre"));
}

QString TakeGroupCode(db::Connection& cn)
{
    const qint64 n = TakeCounter(cn, QStringLiteral("pa_cod_grupo"),
                                 [](qint64 v) { return v == 99999999 ? 0 : v + 1; });
    return ZeroPad(n, 8);
}

int TakePackingNumber(db::Connection& cn)
{
    const qint64 v = TakeCounter(cn, QStringLiteral("pa_sequencia"),
                                 [](qint64 n) { return n < 999 ? n + 1 : 1; });
    return v < 999 ? static_cast<int>(v) : 0;
}

QString NextRedeliveryNumber(db::Connection& cn, const QString& reference)
{
    const std::optional<qint64> highest = HighestOf(
        cn, QStringLiteral("recebidos"), QStringLiteral("re_redisp"),
        QStringLiteral("re_referencia"), reference);
    return ZeroPad(highest ? *highest + 1 : 0, 3);
}

qint64 NextResendNumber(db::Connection& cn, const QString& reference)
{
    const std::optional<qint64> highest = HighestOf(
        cn, QStringLiteral("selecionados"), QStringLiteral("sl_reenvio"),
        QStringLiteral("sl_referencia"), reference);
    return highest ? *highest + 1 : 0;
}

} // namespace schema
