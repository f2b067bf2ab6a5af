/*
 * Searches SQL texts for forms that belong to another server, using a table of case-insensitive
 * patterns with one column per target server. Each statement is tested twice over: as written, or
 * with its quoted texts blanked, as the table row asks. For Oracle the blanked text is also split
 * into query levels, to find a ROWNUM that shares a level with an ORDER BY. An empty result means
 * that no pattern matched.
 */
#include "DialectForms.h"

#include <QRegularExpression>

namespace dbtest {

namespace {

struct Construct {
    const char* name;
    const char* foreignToSqlServer;  // forms that are not T-SQL
    const char* foreignToOracle;     // forms that are not Oracle SQL
    // Needed for concatenation, whose Oracle pattern recognises "+" by the quote beside it: a +
    // 'x' is reported, the arithmetic a + 1 is not.
    bool inTexts;                    // looked for with the quoted texts in place
};

const Construct kConstructs[] = {
    {"current time", R"(\bnow\s*\(\s*\)|\bsysdate\b|\bcurrent_timestamp\s*\()",
     R"(\bgetdate\s*\(|\bnow\s*\(\s*\)|\bsysdate\s*\()", false},
    {"text concatenation", R"(\|\|)", R"('\s*\+|\+\s*')", true},
    {"row limit", R"(\blimit\s+\d|\brownum\b)", R"(\btop\s*\(?\s*\d|\blimit\s+\d)", false},
    {"dates as text", R"(\bto_char\s*\(|\bto_date\s*\(|\bstrftime\s*\()",
     R"(\bconvert\s*\(|\bdateadd\s*\(|\bdatediff\s*\(|\bstrftime\s*\()", false},
};

// The statement's query levels, each with its parenthesised parts left out.
QStringList Levels(const QString& statement) {
    // A stack of open levels: "(" leaves "()" in the outer text and starts a new level, ")"
    // finishes it. "select * from (select a from t order by a) where rownum <= 5" gives "select a
    // from t order by a" and "select * from () where rownum <= 5", so sort and limit stand apart.
    QStringList done;
    QStringList open{QString()};
    for (const QChar c : statement) {
        if (c == QLatin1Char('(')) {
            open.last() += QStringLiteral("()");
            open << QString();
        } else if (c == QLatin1Char(')') && open.size() > 1) {
            // The outermost level is never taken off, so open.last() stays valid; a surplus ")" is
            // kept as plain text.
            done << open.takeLast();
        } else {
            open.last() += c;
        }
    }
    // Levels still open at the end are returned too, the outermost among them.
    return done + open;
}

} // namespace

QStringList ForeignDialectForms(DbKind kind, const QStringList& statements) {
    const bool oracle = kind == DbKind::Oracle;
    if (!oracle && !IsSqlServerKind(kind)) return {};
    const QString server = oracle ? QStringLiteral("Oracle") : QStringLiteral("SQL Server");
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    static const QRegularExpression rownum(QStringLiteral(R"(\brownum\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orderBy(QStringLiteral(R"(\border\s+by\b)"), QRegularExpression::CaseInsensitiveOption);
    QStringList faults;
    for (const QString& statement : statements) {
        // Quoted texts are data, not dialect: only the statement's own words count.
        QString words = statement;
        // The empty quotes stay as a placeholder, and a bracket inside a text can no longer upset
        // the split into levels.
        words.replace(quoted, QStringLiteral("''"));
        for (const Construct& c : kConstructs) {
            const QRegularExpression foreign(QString::fromLatin1(oracle ? c.foreignToOracle : c.foreignToSqlServer),
                                             QRegularExpression::CaseInsensitiveOption);
            if (foreign.match(c.inTexts ? statement : words).hasMatch())
                faults << server + ", " + QString::fromLatin1(c.name) + ": " + statement;
        }
        if (oracle)
            for (const QString& level : Levels(words))
                if (rownum.match(level).hasMatch() && orderBy.match(level).hasMatch())
                    faults << server + ", row limit before the order: " + statement;
    }
    return faults;
}

} // namespace dbtest
