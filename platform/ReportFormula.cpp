/*
 * Turns the text of a selection formula into a SQL condition with "?" marks and the values to bind
 * to them. Tokenize first cuts the whole text into tokens, then Parser walks them by recursive
 * descent, one method for each level of precedence: Or calls And, And calls Unary, Unary calls
 * Comparison. The SQL text and the one list of values are both built from left to right, so the
 * nth mark belongs to the nth value. Literals reach the statement only as bound values, and a text
 * that does not fit the grammar ends in a NumberedError.
 */
#include "ReportFormula.h"

#include "NumberedError.h"

#include <QDate>

namespace platform {

namespace {

const long kFormulaError = 20515;  // the report control's number for a formula it cannot read

// One piece of the formula. The text comes without its delimiters: {t.Nome} gives t.Nome and 'x'
// gives x. Words are stored in lower case, which is what makes the keywords match in any letter
// case.
struct Token {
    enum Kind { Field, Text, Number, Word, Op, LParen, RParen, LBracket, RBracket, Comma, End } kind;
    QString text;
};

// It must never return: Literal ends in a call to it with no value to give back.
[[noreturn]] void Fail(const QString& why) { throw NumberedError(kFormulaError, "Erro na fórmula de seleção: " + why); }

// Cuts the formula into tokens. {t.Nome} = 'O''Neil' gives Field t.Nome, Op =, Text O'Neil and
// End.
QList<Token> Tokenize(const QString& s) {
    QList<Token> out;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == '{') {
            const int end = s.indexOf('}', i);
            if (end < 0) Fail("campo sem }");
            out.append({Token::Field, s.mid(i + 1, end - i - 1).trimmed()});
            i = end + 1;
        } else if (c == '\'' || c == '"') {
            QString text;
            ++i;
            for (;; ++i) {
                if (i >= s.size()) Fail("texto sem fim");
                if (s[i] == c) {
                    // A doubled quote stands for one: this step and the loop's own pass over both.
                    // The other kind of quote is an ordinary character here, so "it's" needs no
                    // doubling.
                    if (i + 1 < s.size() && s[i + 1] == c) { text += c; ++i; continue; }
                    ++i;
                    break;
                }
                text += s[i];
            }
            out.append({Token::Text, text});
        } else if (c.isDigit() || (c == '-' && i + 1 < s.size() && s[i + 1].isDigit())) {
            // A minus sign counts only as the start of a number, since the grammar has no
            // subtraction: -12.5 is one token.
            int j = i + 1;
            while (j < s.size() && (s[j].isDigit() || s[j] == '.')) ++j;
            out.append({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter()) {
            int j = i;
            while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == '_')) ++j;
            out.append({Token::Word, s.mid(i, j - i).toLower()});
            i = j;
        } else if (QString("<>=").contains(c)) {
            QString op(c);
            // Joins two operator characters into one token, except "><". A pair such as "==" is
            // joined as well and is refused later, in Comparison.
            if (i + 1 < s.size() && QString("<>=").contains(s[i + 1]) && QString(c) + s[i + 1] != "><") op += s[++i];
            out.append({Token::Op, op});
            ++i;
        } else if (c == '(') { out.append({Token::LParen, "("}); ++i; }
        else if (c == ')') { out.append({Token::RParen, ")"}); ++i; }
        else if (c == '[') { out.append({Token::LBracket, "["}); ++i; }
        else if (c == ']') { out.append({Token::RBracket, "]"}); ++i; }
        else if (c == ',') { out.append({Token::Comma, ","}); ++i; }
        else Fail(QString("caractere inesperado '%1'").arg(c));
    }
    // The End token lets the parser look at the current token without testing for the end of the
    // list.
    out.append(Token{Token::End, QString()});
    return out;
}

// Reads one token list once. The column function is held by reference, so it must outlive the
// parser.
class Parser {
public:
    Parser(QList<Token> tokens, const FormulaColumn& column) : t_(std::move(tokens)), column_(column) {}

    // A blank formula gives an empty condition and no values. Tokens left after a complete
    // condition are an error, so {a} = 1 2 fails instead of losing its tail.
    SqlFragment Parse() {
        SqlFragment f;
        if (Peek().kind == Token::End) return f;
        f.sql = Or(f.params);
        if (Peek().kind != Token::End) Fail("texto a mais: " + Peek().text);
        return f;
    }

private:
    // The position stays inside the list because no method steps over End without failing at once.
    const Token& Peek() const { return t_[pos_]; }
    Token Next() { return t_[pos_++]; }
    bool IsWord(const char* w) const { return Peek().kind == Token::Word && Peek().text == QLatin1String(w); }
    void Expect(Token::Kind k, const char* what) {
        if (Peek().kind != k) Fail(QString("esperado %1").arg(what));
        ++pos_;
    }

    // "and" binds tighter than "or", as in SQL, so the output needs no parentheses of its own: {a}
    // = 1 or {b} = 2 and {c} = 3 becomes a = ? or b = ? and c = ?.
    QString Or(QList<Value>& p) {
        QString s = And(p);
        while (IsWord("or")) { ++pos_; s = s + " or " + And(p); }
        return s;
    }
    QString And(QList<Value>& p) {
        QString s = Unary(p);
        while (IsWord("and")) { ++pos_; s = s + " and " + Unary(p); }
        return s;
    }
    // "not" covers just the comparison or the parentheses after it. The formula's parentheses are
    // written out again, so its grouping survives in the SQL.
    QString Unary(QList<Value>& p) {
        if (IsWord("not")) { ++pos_; return "not " + Unary(p); }
        if (Peek().kind == Token::LParen) {
            ++pos_;
            const QString inner = Or(p);
            Expect(Token::RParen, ")");
            return "(" + inner + ")";
        }
        return Comparison(p);
    }
    QString FieldOperand(bool* toText) {
        *toText = false;
        if (IsWord("totext")) {
            ++pos_;
            Expect(Token::LParen, "(");
            const QString c = FieldColumn();
            Expect(Token::RParen, ")");
            *toText = true;
            return c;
        }
        return FieldColumn();
    }
    QString FieldColumn() {
        if (Peek().kind != Token::Field) Fail("esperado um campo {tabela.campo}");
        const QString name = Next().text;
        // Split at the first dot: {cliente.nome} asks for table cliente and field nome, while
        // {nome} asks with an empty table.
        const int dot = name.indexOf('.');
        const QString table = dot < 0 ? QString() : name.left(dot), field = dot < 0 ? name : name.mid(dot + 1);
        const QString col = column_(table, field);
        // The column's name cannot be bound and goes into the SQL text as it is, so the mapping's
        // answer is checked, not the name in the formula. The dot is allowed for a qualified name
        // such as c.nome.
        for (QChar c : col)
            if (!(c.isLetterOrNumber() || c == '_' || c == '.')) Fail("campo inválido: " + name);
        return col;
    }
    Value Literal() {
        const Token t = Next();
        if (t.kind == Token::Text) return Value(t.text);
        if (t.kind == Token::Number) {
            bool ok = false;
            // A whole number that fits 64 bits stays an integer; one with a decimal point or out
            // of that range becomes a double. So 12 is bound as an integer and 12.5 as a double.
            const qint64 n = t.text.toLongLong(&ok);
            return ok ? Value(n) : Value(t.text.toDouble());
        }
        if (t.kind == Token::Word && t.text == "date") {
            Expect(Token::LParen, "(");
            int parts[3];
            for (int i = 0; i < 3; ++i) {
                if (Peek().kind != Token::Number) Fail("data inválida");
                parts[i] = Next().text.toInt();
                if (i < 2) Expect(Token::Comma, ",");
            }
            Expect(Token::RParen, ")");
            const QDate d(parts[0], parts[1], parts[2]);
            // Three numbers are not yet a date: date(2023,2,30) is refused here.
            if (!d.isValid()) Fail("data inválida");
            return Value(d);
        }
        Fail("esperado um valor");
    }
    QString Comparison(QList<Value>& p) {
        bool toText = false;
        const QString col = FieldOperand(&toText);
        if (IsWord("in")) {
            ++pos_;
            Expect(Token::LBracket, "[");
            // An empty list holds no value: the condition selects nothing.
            if (Peek().kind == Token::RBracket) {
                ++pos_;
                return "1 = 0";
            }
            QStringList marks;
            for (;;) {
                // A value must follow each comma, so [1,] fails. The list ['a', 'b'] gives "in (?,
                // ?)" and appends a, then b.
                p.append(Literal());
                marks << "?";
                if (Peek().kind == Token::Comma) { ++pos_; continue; }
                break;
            }
            Expect(Token::RBracket, "]");
            return col + " in (" + marks.join(", ") + ")";
        }
        if (Peek().kind != Token::Op) Fail("esperado um operador");
        const QString op = Next().text;
        // The operator is copied into the SQL text, so it has to be one of these six.
        static const QStringList ops{"=", "<>", "<", ">", "<=", ">="};
        if (!ops.contains(op)) Fail("operador inválido: " + op);
        const Value v = Literal();
        if (toText) {
            // ToText of a missing value is the empty text; a date or number column is read
            // as text first, so that the empty text compares on every database kind.
            p.append(v);
            return "coalesce(cast(" + col + " as varchar(30)), '') " + op + " ?";
        }
        p.append(v);
        return col + " " + op + " ?";
    }

    QList<Token> t_;
    int pos_ = 0;
    const FormulaColumn& column_;
};

} // namespace

// The table is ignored: {a.Nome} and {b.Nome} both become nome. A statement that joins tables
// sharing a field name needs a mapping of its own.
QString FormulaFieldAsColumn(const QString&, const QString& field) { return field.toLower(); }

SqlFragment TranslateSelectionFormula(const QString& formula, const FormulaColumn& column) {
    return Parser(Tokenize(formula), column).Parse();
}

} // namespace platform
