#include "FuncUtils.h"

#include "AppError.h"
#include "Clock.h"
#include "Globals.h"
#include "MsgBox.h"
#include "Paths.h"
#include "Regional.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

using platform::Value;

namespace {

void ShowFailure(const AppError& error) { platform::MsgBox(error.Text(), platform::MsgButtons::OK); }

// The plain files that the pattern (folder and wildcard) matches, in name order.
QStringList MatchingFiles(const QString& pattern) {
    const QString p = platform::FromWindowsPath(pattern);
    const qsizetype slash = p.lastIndexOf('/');
    const QString folder = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : p.left(slash);
    const QString found = folder.startsWith('/') ? platform::FindPathNoCase(QStringLiteral("/"), folder)
                                                 : platform::FindPathNoCase(platform::AppFolder(), folder);
    const QDir dir(found);
    if (!dir.exists()) return {};
    const QRegularExpression match = FileWildcard(p.mid(slash + 1));
    QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    names.removeIf([&](const QString& name) { return !match.match(name).hasMatch(); });
    return names;
}

// The last "." of the path and the nearest "\" before it (-1 for none).
struct DotAndSlash {
    qsizetype dot;
    qsizetype slash;
};
DotAndSlash FindDotAndSlash(const QString& path) {
    const qsizetype dot = path.lastIndexOf('.');
    return {dot, dot < 0 ? -1 : path.lastIndexOf('\\', dot)};
}

// Check digit of the mod-11 rule over positions 1..last of text (weights 2 to 9 from the
// right, starting again at 2).
int CnpjCheckDigit(const QString& text, int last) {
    int sum = 0;
    int weight = 2;
    for (int pos = last; pos >= 1; --pos) {
        const QChar c = pos <= text.size() ? text[pos - 1] : QChar();
        sum += (c.isDigit() ? c.digitValue() : 0) * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int digit = 11 - sum % 11;
    return digit >= 10 ? 0 : digit;
}

int DigitAt(const QString& text, int pos) {
    if (pos > text.size()) return 0;
    const QChar c = text[pos - 1];
    return c.isDigit() ? c.digitValue() : 0;
}

} // namespace

QRegularExpression FileWildcard(QString wildcard) {
    if (wildcard.isEmpty()) wildcard = QStringLiteral("*");
    QString tail;
    if (wildcard.endsWith(QLatin1String(".*"))) {
        wildcard.chop(2);
        tail = QStringLiteral("(\\..*)?");
    }
    QString expression;
    for (const QChar c : wildcard) {
        if (c == '*') expression += QLatin1String(".*");
        else if (c == '?') expression += '.';
        else expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression + tail),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

int FilesInDir(const QString& pattern) { return static_cast<int>(MatchingFiles(pattern).size()); }

QStringList GetDirList(const QString& pattern) { return QStringList{QString()} + MatchingFiles(pattern); }

int LastIndexOf(const QString& character, const QString& text) {
    if (character.size() != 1 || text.isEmpty()) return -1;
    const qsizetype at = text.lastIndexOf(character[0]);
    return at < 0 ? -1 : static_cast<int>(at + 1);
}

QString PathTail(const QString& path) {
    qsizetype last = -1;
    for (int n = 0; n < 10; ++n) {
        const qsizetype at = path.indexOf('\\', last + 1);
        if (at < 0) break;
        last = at;
    }
    return path.mid(last + 1);
}

QString BaseNameOfPath(const QString& path) {
    const DotAndSlash p = FindDotAndSlash(path);
    if (p.dot < 0) return {};
    return path.mid(p.slash + 1, p.dot - p.slash - 1);
}

QString DirOfPath(const QString& path) {
    const DotAndSlash p = FindDotAndSlash(path);
    if (p.dot < 0 || p.slash < 0) return {};
    return path.left(p.slash);
}

QString ReverseText(const QString& text) {
    QString reversed = text;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

QString ReplaceChar(const QString& text, const QString& character, const QString& replacement) {
    if (character.size() != 1) return text;
    QString result = text;
    return result.replace(character[0], replacement);
}

QString RepeatText(const QString& text, int count) { return count <= 0 ? QString() : text.repeated(count); }

QString RemoveTrailingSlash(const QString& path) {
    if (path.isEmpty()) {
        ShowFailure(AppError::InvalidArgument());
        return path;
    }
    return path.endsWith('\\') ? path.left(path.size() - 1) : path;
}

Value UnmaskValue(const Value& value) {
    if (value.IsNull()) return Value();
    QString text = value.ToString();
    text.remove('/').remove('_');
    return text.trimmed().isEmpty() ? Value() : value;
}

Value SqlDate(Value& value, bool asSql) {
    if (!asSql) return value.IsNull() ? Value() : value;
    if (value.IsText() && value.ToString() == QLatin1String("__/__/____")) value = Value(QString());
    if (value.IsNull() || value.ToString().isEmpty()) return Value(QStringLiteral("null"));
    QDate date;
    if (value.IsDate()) date = value.ToDateTime().date();
    else if (value.IsText()) {
        date = platform::ParseRegionalDate(value.ToString());
        if (!date.isValid()) date = value.ToDateTime().date();
    }
    if (!date.isValid()) {
        ShowFailure(AppError::TypeMismatch());
        return Value();
    }
    return Value("'" + date.toString(QStringLiteral("yyyy-MM-dd")) + "'");
}

QString FixedWidth(const QString& text, int width) {
    if (width < 0) throw AppError::InvalidArgument();
    return text.size() < width ? text.leftJustified(width) : text.left(width);
}

bool IsValidCnpj(QString& text) {
    const qsizetype trimmedLength = text.trimmed().size();
    if (trimmedLength < 15) text = QString(15 - trimmedLength, '0') + text;
    if (text.trimmed().size() != 15) return false;
    if (CnpjCheckDigit(text, 13) != DigitAt(text, 14)) return false;
    return CnpjCheckDigit(text, 14) == DigitAt(text, 15);
}

void SplitThree(QStringList& list, const QString& text) {
    const qsizetype first = text.indexOf(',');
    if (first < 0 || list.size() < 2) return;
    list[1] = text.left(first);
    const qsizetype second = text.indexOf(',', first + 1);
    if (second < 0 || list.size() < 3) return;
    list[2] = text.mid(first + 1, second - first - 1);
    if (list.size() < 4) return;
    const qsizetype third = text.indexOf(',', second + 1);
    list[3] = third < 0 ? text.mid(second + 1) : text.mid(second + 1, third - second - 1);
}

QString ReplaceCharsInSet(const QString& text, const QString& set, const QString& replacement) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (set.contains(c)) result += replacement;
        else result += c;
    }
    return result;
}

QString PadLeftWith(const QString& text, const QString& fill, int width) {
    return text.size() >= width ? text : fill.repeated(width - text.size()) + text;
}

QString MakePackageName(const QString& name, int sequence) {
    return MakePackageName(name, sequence, QDateTime::currentDateTime());
}

QString MakePackageName(const QString& name, int sequence, const QDateTime& now) {
    const QString digits = PadLeftWith(QString::number(qAbs(static_cast<qint64>(sequence))), "0", 3);
    return name + "@" + MailboxId.right(6) + now.toString(QStringLiteral("yyMMddHHmmss")) +
           (sequence < 0 ? "-" : "") + digits + "LLLL";
}

QString RemoveChars(const QString& set, const QString& text) { return ReplaceCharsInSet(text, set, QString()); }

QString NullTrim(const Value& value) { return value.IsNull() ? QString() : value.ToString().trimmed(); }

int UltimoDiaMes(int month, int year) {
    if (month < 1 || month > 12) return 0;
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    if (month == 2) {
        if (year == 0) year = platform::Now().date().year();
        // The Gregorian rule: 1900 and 2100 are not leap years, 2000 is.
        return QDate::isLeapYear(year) ? 29 : 28;
    }
    return 31;
}
