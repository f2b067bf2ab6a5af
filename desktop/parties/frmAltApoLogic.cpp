/*
 * Holds the rules and SQL behind the policy editor, free of any widget. Lines() describes the five
 * lines of insurance by caption and column names, and the queries, checks and saves walk it by
 * index, so that one order ties texts, columns and messages together. Texts from the boxes pass
 * through the date and limit readers, then through the ordered checks of a full save, and end as
 * bound values in one insert or update. SavePolicy wraps that work in a lock on the mailbox and a
 * transaction. Limits are stored as whole hundredths, and WriteExpiryRows feeds the report's work
 * table.
 */
#include "frmAltApoLogic.h"

#include "Database.h"
#include "Parties.h"
#include "UserRights.h"
#include "modString.h"

#include <QStringList>

namespace parties {

using platform::MsgBoxRequest;
using platform::MsgIcon;
using platform::Value;

namespace policy {

namespace {

const QString kChecksTitle = QString::fromUtf8("Informações de Apólices");

// Derives the policy column names (apo_) and the work table names (ve_) from one stem. With
// shortDates the date suffixes lose their last letter: "rctrc_vi" gives apo_rctrc_vi_vig_dt_in,
// while "rr" gives apo_rr_vig_dt_ini.
LineDef Line(const char* caption, const char* shortName, const char* box, const QString& column, bool shortDates)
{
    const QString c = "apo_" + column;
    const QString w = "ve_" + column;
    // The values fill LineDef by position, so their order has to follow its fields.
    return {QString::fromUtf8(caption),
            QString::fromLatin1(shortName),
            QString::fromLatin1(box),
            c,
            c + (shortDates ? "_vig_dt_in" : "_vig_dt_ini"),
            c + (shortDates ? "_vig_dt_fi" : "_vig_dt_fin"),
            c + "_limite",
            w,
            w + (shortDates ? "_vig_dt_in" : "_vig_dt_ini"),
            w + (shortDates ? "_vig_dt_fi" : "_vig_dt_fin")};
}

// Accepts ASCII digits only and refuses an empty text, which is how DateFields rejects an empty
// day or month.
bool AllDigits(const QString& text)
{
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The three numeric fields of "dd/mm/yyyy" (false when the text has not that shape).
bool DateFields(const QString& text, int& first, int& second, int& year)
{
    const QStringList parts = text.trimmed().split('/');
    // Day and month may have one or two digits, the year must have four. A mask still holding "_"
    // has the right lengths but fails the digit test.
    if (parts.size() != 3 || parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() != 4) return false;
    for (const QString& p : parts)
        if (!AllDigits(p)) return false;
    first = parts[0].toInt();
    second = parts[1].toInt();
    year = parts[2].toInt();
    return true;
}

// NULL and Empty both become an empty text, so callers need not tell them apart.
QString Text(const Value& v) { return v.IsNull() || v.IsEmpty() ? QString() : v.ToString(); }

// The name of a line in the length messages ("RcInt" for the last).
QString LengthName(int line) { return line == RcInt ? QStringLiteral("RcInt") : Lines()[line].shortName; }

QString IncompleteMessage(int line, SaveButton button)
{
    QString name = Lines()[line].shortName;
    if (line == RcInt) name = button == SaveButton::WithoutSending ? "Internacional" : "Interncional";
    return "Informação de Apolice " + name + " Incompleta! Preencha todos os campos";
}

MsgBoxRequest Box(const QString& text, MsgIcon icon = MsgIcon::None, const QString& title = QString())
{
    MsgBoxRequest r;
    r.text = text;
    r.icon = icon;
    r.title = title;
    return r;
}

// Builds a result that carries one message and leaves saved at its default.
SaveResult Refused(const MsgBoxRequest& box)
{
    SaveResult r;
    r.messages << box;
    return r;
}

} // namespace

const std::array<LineDef, kLineCount>& Lines()
{
    // Built once, on the first call. The position of each entry is the index that RR, RCFDC and
    // the other line constants stand for, so entries cannot be reordered on their own.
    static const std::array<LineDef, kLineCount> lines{
        Line("TN (21)", "RR", "RR", "rr", false),
        Line("RCFDC (55)", "RCFDC", "RCFDC", "rcfdc", false),
        Line("RCTRC (54)", "RCTRC", "RCTRC", "rctrc", false),
        Line("RCTAC (52)", "RCTAC", "RCTAC", "rctac", false),
        Line("RCTRC\\VI (32)", "RCINT", "RcInt", "rctrc_vi", true),
    };
    return lines;
}

// ---- Checks. ----

int SoAceitaNumeros(int& KeyAscii)
{
    // Digits, point and comma pass; other codes become 0, both in the caller's variable and in the
    // return value.
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    if (!digit && KeyAscii != '.' && KeyAscii != ',') KeyAscii = 0;
    return KeyAscii;
}

bool IsBlankDate(const QString& text)
{
    // "__/__/____" is reduced to nothing and counts as blank; "1_/__/____" leaves "1" and does
    // not, so a half-typed date is treated as a wrong one rather than a missing one.
    QString t = text;
    t.remove('_').remove('/');
    return t.trimmed().isEmpty();
}

std::optional<QDate> ReadPolicyDate(const QString& text)
{
    int first = 0, second = 0, year = 0;
    if (!DateFields(text, first, second, year)) return std::nullopt;
    // Day first is tried before anything else, so "03/04/2024" is 3 April. Only when that fails
    // and the second field is above 12 are the two swapped: "03/25/2024" becomes 25 March.
    // "31/02/2024" is refused, because its second field is a possible month.
    QDate d(year, second, first);
    if (!d.isValid() && second > 12) d = QDate(year, first, second);
    if (!d.isValid()) return std::nullopt;
    return d;
}

bool DateBoxAccepted(const QString& text) { return IsBlankDate(text) || ReadPolicyDate(text).has_value(); }

// Reads the leading number of the text and ignores the rest, with the point as decimal sign:
// "1500" gives 1500, "1.234,56" stops at the comma and gives 1.234, and "abc" gives 0. The
// completeness check only asks whether the result is zero; amounts to be stored go through
// LimitHundredths.
double LimitNumericValue(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const int digitsFrom = i;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) ++i;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) ++i;
    }
    // No digits at all, or a lone point, counts as 0.
    if (i == digitsFrom || t.mid(digitsFrom, i - digitsFrom) == ".") return 0;
    return t.left(i).toDouble();
}

// A line must be wholly empty or wholly filled. Number "123" with blank dates and no limit is
// incomplete. A limit of "0" counts as not given, so a line with number and both dates but limit
// "0" is incomplete too.
bool IsPolicyLineComplete(const QString& number, const QString& start, const QString& end, const QString& limit)
{
    const bool hasNumber = !number.trimmed().isEmpty();
    const bool hasStart = !IsBlankDate(start);
    const bool hasEnd = !IsBlankDate(end);
    const bool hasLimit = LimitNumericValue(limit) != 0;
    const bool empty = !hasNumber && !hasStart && !hasEnd && !hasLimit;
    const bool filled = hasNumber && hasStart && hasEnd && hasLimit;
    return empty || filled;
}

// Turns a limit text into whole hundredths with integer arithmetic, so no binary fraction can
// shift the amount. An empty text yields no value, which is different from zero.
std::optional<qint64> LimitHundredths(const QString& text)
{
    if (text.isEmpty()) return std::nullopt;
    QString copy = text;
    const QString amount = NormalizeMoneyText(copy);
    // The split counts on the normalised text having a decimal comma; the last one is taken.
    const int comma = amount.lastIndexOf(',');
    QString whole = amount.left(comma);
    const QString decimals = amount.mid(comma + 1);
    bool negative = false;
    if (whole.startsWith('-')) {
        negative = true;
        whole.remove(0, 1);
    }
    qint64 units = 0;
    for (QChar c : whole) {
        // Skips the thousands separators.
        if (c < '0' || c > '9') continue;
        units = units * 10 + (c.unicode() - '0');
    }
    // A missing decimal place counts as 0, so "5" after the comma means 50 hundredths.
    auto digit = [&decimals](int i) { return i < decimals.size() && decimals[i].isDigit() ? decimals[i].digitValue() : 0; };
    qint64 hundredths = units * 100 + digit(0) * 10 + digit(1);
    // The third decimal rounds: 1.234,567 gives 123400 + 50 + 6 = 123456 and then 123457. The sign
    // is applied afterwards, so negative amounts round away from zero.
    if (digit(2) >= 5) ++hundredths;
    return negative ? -hundredths : hundredths;
}

namespace {
QString AmountText(qint64 hundredths)
{
    // Works on the absolute value, so that a sign cannot get into the remainder; the minus is put
    // back at the end.
    const qint64 a = hundredths < 0 ? -hundredths : hundredths;
    QString text = QString::number(a / 100);
    // The decimals are padded to two digits: 5 hundredths become "0,05", not "0,5". Whole amounts
    // are passed on without a comma, and NormalizeMoneyText gives the final form.
    if (a % 100) text += ',' + QString::number(a % 100).rightJustified(2, '0');
    if (hundredths < 0) text.prepend('-');
    return NormalizeMoneyText(text);
}
} // namespace

// Converts to hundredths and back, so the box shows the rounded amount that a save would store. An
// empty text stays empty rather than becoming zero.
QString NormalizedLimitText(const QString& text)
{
    const std::optional<qint64> h = LimitHundredths(text);
    return h ? AmountText(*h) : QString();
}

// The stored number is already in hundredths: 150000 stands for 1500. NULL leaves the box empty,
// while an Empty or unreadable value shows zero.
QString LimitBoxText(const Value& stored)
{
    if (stored.IsNull()) return {};
    bool ok = false;
    const double v = stored.IsEmpty() ? 0 : stored.ToDouble(&ok);
    return AmountText(ok ? qRound64(v) : 0);
}

// Looks at the validity period of each line and gathers the failures of all five instead of
// stopping at the first. It changes nothing and leaves it to the caller to show them.
QList<DateFailure> ValidaDatas(const PolicyTexts& lines)
{
    QList<DateFailure> failures;
    for (int i = 0; i < kLineCount; ++i) {
        const LineTexts& t = lines[i];
        if (IsBlankDate(t.start) && IsBlankDate(t.end)) continue;
        const std::optional<QDate> start = ReadPolicyDate(t.start);
        const std::optional<QDate> end = ReadPolicyDate(t.end);
        // A line with a date that cannot be read is passed over here; CheckedLineValues reports it
        // later, when it converts the texts.
        if (!start || !end) continue;
        const QString name = Lines()[i].shortName;
        // Takes the month from the fixed positions of dd/mm/yyyy. "03/25/2024", which
        // ReadPolicyDate accepts by swapping, gives month 25 here and the period is refused, so a
        // month-first date does not pass a full save.
        const int startMonth = t.start.trimmed().mid(3, 2).toInt();
        const int endMonth = t.end.trimmed().mid(3, 2).toInt();
        if (startMonth > 12 || startMonth < 1 || endMonth > 12 || endMonth < 1) {
            failures.append({i, QString::fromUtf8("Período de %1 Inválido - Digite Novamente").arg(name),
                             QString::fromUtf8("Data Inválida"), MsgIcon::Information});
        } else if (*end < *start) {
            failures.append({i,
                             QString::fromUtf8("A data Inicial da Vigencia %1 não pode ser Maior que a data final "
                                               "da Vigencia %1!")
                                 .arg(name),
                             kChecksTitle, MsgIcon::Critical});
        }
    }
    return failures;
}

// ---- The list. ----

ListQuery PolicyListQuery(const QString& sTipo, bool restricted, const QString& user, const QDate& today)
{
    // Composes the list query with its parameters. The placeholders are positional, so each
    // condition has to be added together with its values and in the same order: the user first,
    // then those of the list kind.
    QStringList columns{"d.de_nome", "d.de_cxpostal", "s.sg_fantasia", "s.sg_cgc_averbacao", "s.sg_cxpostal"};
    for (const LineDef& l : Lines()) columns << "a." + l.number << "a." + l.start << "a." + l.end;
    ListQuery q;
    // The inner joins leave out a destination that has no policy row or no row in segurados; one
    // that matches several segurados comes out once for each.
    q.sql = "select " + columns.join(", ") +
            " from destinos d inner join tabapolices a on d.de_cxpostal = a.apo_cxpostal"
            " inner join segurados s on d.de_cxpostal = s.sg_cxpostal";
    QStringList where;
    if (restricted) {
        where << schema::GrantedPartyCondition("s.sg_cxpostal", "s.sg_cgc_averbacao");
        q.params << user;
    }
    using namespace schema::policy_status;
    if (sTipo == kListSent) {
        where << "a.apo_status = ?";
        q.params << kSent;
    } else if (sTipo == kListToSend) {
        where << "a.apo_status in (?, ?, ?)";
        q.params << kReadyToSend << kChangedToSend << kNoSuchMailbox;
    } else if (sTipo == kListExpiring) {
        // The five ends in the order the list has always tested them.
        QStringList ends;
        for (int line : {RCTRC, RCFDC, RCTAC, RR, RcInt}) {
            ends << "a." + Lines()[line].end + " <= ?";
            // Lines that ended long ago are included too, as there is no lower bound. With today
            // at 1 March, ends up to 16 March qualify. A NULL end does not satisfy the comparison.
            q.params << Value(today.addDays(15));
        }
        where << "(" + ends.join(" or ") + ")";
    }
    // The conditions are joined by "and", which is why the "or" group of the expiring list has its
    // own parentheses.
    if (!where.isEmpty()) q.sql += " where " + where.join(" and ");
    q.sql += " order by d.de_nome, d.de_cxpostal, s.sg_cgc_averbacao";
    return q;
}

// Runs the query and copies the rows out, so the result does not depend on the open recordset.
// Database errors pass to the caller.
QList<ListRow> LoadPolicyList(db::Connection& cn, const QString& sTipo, bool restricted, const QString& user,
                              const QDate& today)
{
    const ListQuery q = PolicyListQuery(sTipo, restricted, user, today);
    QList<ListRow> rows;
    for (db::Recordset rs = cn.Execute(q.sql, q.params); !rs.Eof(); rs.MoveNext()) {
        ListRow r;
        r.name = Text(rs["de_nome"]);
        r.mailbox = Text(rs["de_cxpostal"]);
        r.tradeName = Text(rs["sg_fantasia"]);
        r.company = Text(rs["sg_cgc_averbacao"]);
        r.partyMailbox = Text(rs["sg_cxpostal"]);
        for (int i = 0; i < kLineCount; ++i) {
            // Kept as raw values, not texts, so that a NULL date can still be told apart when the
            // work rows are written.
            r.number[i] = rs[Lines()[i].number];
            r.start[i] = rs[Lines()[i].start];
            r.end[i] = rs[Lines()[i].end];
        }
        rows.append(r);
    }
    return rows;
}

// ---- One row. ----

bool IsDosMailbox(const QString& mailbox)
{
    // Only the first four characters decide; a shorter mailbox cannot match.
    static const QStringList prefixes{"1099", "1098", "1097", "1020", "1199", "1198", "1197", "1120"};
    return prefixes.contains(mailbox.left(4));
}

QString PolicyChangeFlag(db::Connection& cn, const QString& mailbox)
{
    db::Recordset rs = cn.Execute("select de_altera_apo from destinos where de_cxpostal = ?", {mailbox});
    return rs.Eof() ? QString() : Text(rs["de_altera_apo"]);
}

// Only the exact flag "N" locks. A mailbox without a row in destinos, or with a NULL flag, counts
// as changeable.
bool PolicyChangeLocked(db::Connection& cn, const QString& mailbox)
{
    return PolicyChangeFlag(cn, mailbox) == QLatin1String("N");
}

// Gives the text a date box expects: the date without its time, or the empty mask for NULL, Empty
// or a value that is no date.
QString FormatDateOrMask(const Value& value)
{
    if (value.IsNull() || value.IsEmpty()) return QStringLiteral("__/__/____");
    const QDateTime dt = value.ToDateTime();
    return dt.isValid() ? dt.date().toString("dd/MM/yyyy") : QStringLiteral("__/__/____");
}

LoadedPolicy LoadPolicy(db::Connection& cn, const QString& mailbox)
{
    LoadedPolicy p;
    db::Recordset rs = cn.Execute("select * from tabapolices where apo_cxpostal = ?", {mailbox});
    p.found = !rs.Eof();
    // Without a row each column reads as NULL, so one path below yields the defaults: client type,
    // empty masks, blank numbers and the built-in user. found tells the two cases apart.
    auto field = [&](const QString& name) { return p.found ? rs[name] : Value::Null(); };
    const QString type = Text(field("apo_dest_tipo"));
    // A type other than broker or insured, including none, is taken as client.
    p.destType = type == kDestBroker || type == kDestInsured ? type : kDestClient;
    p.status = Text(field("apo_status"));
    p.sentDate = FormatDateOrMask(field("apo_data_envio"));
    p.changedDate = FormatDateOrMask(field("apo_data_ult_atz"));
    p.changedBy = Text(field("apo_user_ult_atz"));
    if (p.changedBy.isEmpty()) p.changedBy = schema::kBuiltInUser;
    for (int i = 0; i < kLineCount; ++i) {
        const LineDef& l = Lines()[i];
        p.lines[i] = {Text(field(l.number)), FormatDateOrMask(field(l.start)), FormatDateOrMask(field(l.end)),
                      LimitBoxText(field(l.limit))};
    }
    return p;
}

// ---- The saves. ----

QString LockedBannerText()
{
    return QString::fromUtf8(" Alteração de Dados de Apolice  não  disponivel para este  segurado!");
}

QString NoPartyText() { return QStringLiteral("Nenhum segurado encontrado."); }

namespace {

// The values a full save writes into the line columns.
struct LineValues {
    std::array<Value, kLineCount> number, start, end, limit;
};

// The checks of the full save, in their order; the line values when every one passes.
std::optional<LineValues> CheckedLineValues(const SaveInput& in, SaveResult& result)
{
    // Completeness comes first, so the later steps can count on each line being either empty or
    // having all four entries. The first failing line ends the check with a single message.
    for (int i = 0; i < kLineCount; ++i) {
        const LineTexts& t = in.lines[i];
        if (!IsPolicyLineComplete(t.number, t.start, t.end, t.limit)) {
            result.messages << Box(IncompleteMessage(i, in.button), MsgIcon::Critical, kChecksTitle);
            return std::nullopt;
        }
    }
    // Five empty lines pass the completeness check, so this asks for at least one policy number.
    bool anyNumber = false;
    for (const LineTexts& t : in.lines) anyNumber = anyNumber || !t.number.trimmed().isEmpty();
    if (!anyNumber) {
        result.messages << Box(QString::fromUtf8("Deve ser prenchida alguma informação de apolice para %1.")
                                   .arg(in.button == SaveButton::WithoutSending ? "salvar" : "enviar"),
                               MsgIcon::Critical, kChecksTitle);
        return std::nullopt;
    }
    // The allowed length depends on the button, so a number accepted for saving alone may still be
    // refused for sending. The text is measured as typed, outer blanks included.
    const int width = in.button == SaveButton::ForSending ? kNumberToSendWidth : kNumberWidth;
    for (int i = 0; i < kLineCount; ++i) {
        if (in.lines[i].number.size() <= width) continue;
        result.messages << Box(QString::fromUtf8("O número da apólice %1 não deve ser maior que %2 caracteres."
                                                 "Retire: . , / , - e demais caracteres. ")
                                   .arg(LengthName(i))
                                   .arg(width));
        return std::nullopt;
    }
    const QList<DateFailure> failures = ValidaDatas(in.lines);
    if (!failures.isEmpty()) {
        for (const DateFailure& f : failures) result.messages << Box(f.message, f.icon, f.title);
        // Every period failure is reported, but the focus can go to one line only: the last of
        // them.
        result.focusLine = failures.last().line;
        return std::nullopt;
    }
    LineValues v;
    for (int i = 0; i < kLineCount; ++i) {
        const LineTexts& t = in.lines[i];
        v.number[i] = t.number;
        // Pairs each text with its target so that both dates share the same conversion; comparing
        // the text's address below tells which message applies.
        const std::pair<const QString*, Value*> dates[] = {{&t.start, &v.start[i]}, {&t.end, &v.end[i]}};
        for (const auto& [text, value] : dates) {
            // After the completeness check a blank date can only belong to an empty line, and it
            // is stored as NULL.
            if (IsBlankDate(*text)) {
                *value = Value::Null();
                continue;
            }
            const std::optional<QDate> d = ReadPolicyDate(*text);
            // Catches dates that are filled in but unreadable, such as 31/02/2024, which
            // ValidaDatas skips.
            if (!d) {
                result.messages << Box(QString::fromUtf8(text == &t.start ? "Data inicial inválida."
                                                                          : "Data final inválida."));
                result.focusLine = i;
                return std::nullopt;
            }
            *value = Value(*d);
        }
        const std::optional<qint64> limit = LimitHundredths(t.limit);
        // An empty limit is written as 0 when saving for sending and as NULL otherwise. A text of
        // "0" gives 0 with either button.
        if (limit)
            v.limit[i] = Value(*limit);
        else
            v.limit[i] = in.button == SaveButton::ForSending ? Value(0) : Value::Null();
    }
    return v;
}

} // namespace

namespace {

// Does the checks and the write inside the transaction and under the lock that SavePolicy has
// taken. A numbered error is turned into a result with dbError set, so that the caller knows it
// must roll back.
SaveResult SaveLocked(db::Connection& cn, const SaveInput& in)
{
    try {
        // Reads the flag again, as it may have changed since the window was loaded.
        if (PolicyChangeLocked(cn, in.mailbox)) return Refused(Box(LockedBannerText().trimmed()));
        // Decides between update and insert. The answer holds until the write only because savers
        // of the same mailbox queue on the same lock.
        const bool exists =
            cn.Execute("select count(*) from tabapolices where apo_cxpostal = ?", {in.mailbox})[0].ToInt64() > 0;

        SaveResult result;
        // Only the insured destination writes the line columns. For the others just the type,
        // status and change data are set, and an existing row keeps its line values.
        result.fullSave = in.dest == DestChoice::Insured;
        QStringList columns;
        QList<Value> values;
        if (result.fullSave) {
            const std::optional<LineValues> v = CheckedLineValues(in, result);
            if (!v) return result;
            for (int i = 0; i < kLineCount; ++i) {
                const LineDef& l = Lines()[i];
                // columns and values grow in step, since they are matched by position. A full save
                // without sending has 5 x 4 line columns plus type, status and user, 23 in all.
                columns << l.number << l.start << l.end << l.limit;
                values << v->number[i] << v->start[i] << v->end[i] << v->limit[i];
            }
            result.status = in.button == SaveButton::ForSending ? schema::policy_status::kChangedToSend
                                                                : schema::policy_status::kChangedNotToSend;
            columns << "apo_dest_tipo";
            values << kDestInsured;
        } else {
            result.status = schema::policy_status::kChangedNotToSend;
            columns << "apo_dest_tipo";
            values << (in.dest == DestChoice::Broker ? kDestBroker : kDestClient);
        }
        columns << "apo_status";
        values << result.status;
        // Only the save without sending writes the user name; the other button leaves the stored
        // one.
        if (in.button == SaveButton::WithoutSending) {
            columns << "apo_user_ult_atz";
            values << in.user;
        }

        // This is SQL text, not a value, so it is set into the statement directly and gets no
        // placeholder.
        const QString now = SqlNowFunction();
        if (exists) {
            QStringList sets;
            for (const QString& c : columns) sets << c + " = ?";
            sets << "apo_data_ult_atz = " + now;
            // The mailbox is the last value because the where clause holds the last placeholder.
            values << in.mailbox;
            cn.ExecuteNonQuery("update tabapolices set " + sets.join(", ") + " where apo_cxpostal = ?", values);
        } else {
            // Mailbox and column name are both put in front to stay aligned. The marks are counted
            // after that, and the change date follows outside them.
            columns.prepend("apo_cxpostal");
            values.prepend(in.mailbox);
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i) marks << "?";
            cn.ExecuteNonQuery("insert into tabapolices (" + columns.join(", ") + ", apo_data_ult_atz) values (" +
                                   marks.join(", ") + ", " + now + ")",
                               values);
        }
        result.saved = true;
        return result;
    } catch (const platform::NumberedError& e) {
        SaveResult r = Refused(Box(e.Text()));
        r.dbError = true;
        return r;
    }
}

} // namespace

SaveResult SavePolicy(db::Connection& cn, const SaveInput& in)
{
    // A blank mailbox is refused before any lock or transaction is opened.
    if (in.mailbox.trimmed().isEmpty()) return Refused(Box(NoPartyText(), MsgIcon::None, "Aviso"));
    // The look at the mailbox's row and its insert or update under the mailbox's lock: a
    // second workstation saving the same policy waits here, then updates the row this one
    // wrote.
    const bool own = !cn.InTransaction();
    try {
        // Opens its own locked transaction, or takes only the lock when the caller already has a
        // transaction running. In the second case commit and rollback stay with the caller, who
        // gets the result with its dbError flag.
        if (own)
            cn.BeginLockedTrans(QStringLiteral("tabapolices:") + in.mailbox);
        else
            cn.LockKey(QStringLiteral("tabapolices:") + in.mailbox);
    } catch (const platform::NumberedError& e) {
        SaveResult r = Refused(Box(e.Text()));
        r.dbError = true;
        return r;
    }
    SaveResult result = SaveLocked(cn, in);
    if (!own) return result;
    try {
        if (result.dbError) {
            if (cn.IsOpen() && cn.InTransaction()) cn.RollbackTrans();
        } else {
            // A refused save also ends here: it has written nothing, and the commit simply closes
            // the transaction.
            cn.CommitTrans();
        }
    } catch (const platform::NumberedError& e) {
        // After a failed commit or rollback the connection may be closed or the transaction
        // already gone, so both are tested first. An error of this second rollback is dropped, and
        // the first one is reported.
        if (cn.IsOpen() && cn.InTransaction()) {
            try { cn.RollbackTrans(); } catch (const platform::NumberedError&) {}
        }
        SaveResult r = Refused(Box(e.Text()));
        r.dbError = true;
        return r;
    }
    return result;
}

// ---- The expiry report's work rows. ----

void WriteExpiryRows(db::Connection& cn, const QString& key, const QList<ListRow>& rows)
{
    // The first four names match the order trade name, company, key, mailbox used for each row
    // below, followed by number, start and end per line.
    QStringList columns{"ve_fantasia", "ve_cgc", "ve_usu_maquina", "ve_cxpostal"};
    for (const LineDef& l : Lines()) columns << l.workNumber << l.workStart << l.workEnd;
    // A blank date text becomes NULL, which the report needs in order to recognise a line without
    // dates.
    auto date = [](const Value& v) {
        return v.IsNull() || v.IsEmpty() || v.ToString().trimmed().isEmpty() ? Value::Null() : v;
    };
    // The rows are prepared before the transaction starts, which keeps it short.
    QList<QList<Value>> values;
    for (const ListRow& r : rows) {
        QList<Value> row{r.tradeName, r.company, key, r.partyMailbox};
        for (int i = 0; i < kLineCount; ++i) row << Text(r.number[i]) << date(r.start[i]) << date(r.end[i]);
        values.append(row);
    }
    // Joins a transaction already running, or else opens one, so that the delete and the new rows
    // take effect together.
    const bool own = !cn.InTransaction();
    if (own) cn.BeginTrans();
    try {
        // Removes what this key left from an earlier print; rows under other keys are not touched.
        // An empty list only clears.
        cn.ExecuteNonQuery("delete from tmp_apol_vencidas where ve_usu_maquina = ?", {key});
        if (!values.isEmpty()) cn.WriteRows("tmp_apol_vencidas", columns, values);
        if (own) cn.CommitTrans();
    } catch (...) {
        if (own) {
            // A failure of the rollback is swallowed so that the original error is the one
            // rethrown to the caller.
            try {
                cn.RollbackTrans();
            } catch (...) {
            }
        }
        throw;
    }
}

} // namespace policy

} // namespace parties
