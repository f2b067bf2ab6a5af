#include "RowCount.h"

#include "DbError.h"
#include "Globals.h"

#include <QList>

namespace {

// The statement upper-cased outside quotes ('...' values and "..." names stay as they
// are), with a mask that tells which positions stand inside quotes.
struct Unquoted {
    QString text;
    QList<bool> quoted;

    explicit Unquoted(const QString& sql) : text(sql), quoted(sql.size(), false) {
        QChar open;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (!open.isNull()) {
                quoted[i] = true;
                if (c == open) open = QChar();  // a doubled quote closes and opens again
            } else if (c == '\'' || c == '"') {
                open = c;
                quoted[i] = true;
            } else {
                text[i] = c.toUpper();
            }
        }
    }
    // The first position of word outside quotes, or -1.
    qsizetype Find(const QString& word, qsizetype from = 0) const {
        for (qsizetype i = text.indexOf(word, from); i >= 0; i = text.indexOf(word, i + 1)) {
            bool inside = false;
            for (qsizetype k = i; k < i + word.size(); ++k) inside = inside || quoted[k];
            if (!inside) return i;
        }
        return -1;
    }
};

bool Matches(const platform::Value& field, const QString& text) {
    if (field.IsNull() || field.IsEmpty()) return false;
    if (field.IsNumber()) {
        bool ok = false;
        const double d = platform::Value(text).ToDouble(&ok);
        return ok && d == field.ToDouble();
    }
    if (field.IsDate()) {
        const QDateTime t = platform::Value(text).ToDateTime();
        return t.isValid() && t == field.ToDateTime();
    }
    if (field.kind() == platform::Value::Kind::Boolean) return platform::Value(text).ToBool() == field.ToBool();
    return field.ToString() == text;
}

} // namespace

QString CountRowsSql(const QString& sql) {
    const Unquoted u(sql);
    if (u.text.left(6) != "SELECT") return {};
    const qsizetype from = u.Find("FROM");
    if (from < 0) return {};
    QString tail = u.text.mid(from);
    const Unquoted t(tail);
    const qsizetype order = t.Find("ORDER");
    if (order >= 0) tail = tail.left(order);
    const qsizetype group = Unquoted(tail).Find("GROUP");
    if (group >= 0) tail = tail.left(group);
    return "select count(*) as regs " + tail;
}

double CountRows(db::Connection& connection, const QString& sql) {
    const QString count = CountRowsSql(sql);
    if (count.isEmpty()) return 0;
    db::Recordset rs = connection.Execute(count);
    if (rs.Eof()) return 0;
    return rs["regs"].ToDouble();
}

double CountRows(const QString& sql) { return CountRows(MainConnection, sql); }

bool FindEndorsementRow(db::Recordset& rs, const QString& branch, const QString& series,
                        const QString& number, const QString& shipDate, const QString& carrier,
                        const QString& docType, bool national) {
    const auto matches = [&] {
        if (!national) return Matches(rs["avi_id"], branch);
        return Matches(rs["av_filial"], branch) && Matches(rs["av_serie"], series) &&
               Matches(rs["av_numero"], number) && Matches(rs["av_dt_emb"], shipDate) &&
               Matches(rs["av_transportadora"], carrier) && Matches(rs["av_tipo_docto"], docType);
    };
    const auto scan = [&] {
        for (; !rs.Eof(); rs.MoveNext())
            if (matches()) return true;
        return false;
    };
    if (!rs.IsOpen()) return false;
    // A forward cursor cannot go back for the second pass: standing on its first row (or
    // on an empty result) one pass sees every row; past it the search could not be whole,
    // which is said rather than answered "not found".
    if (rs.Cursor() != db::CursorKind::Static) {
        if (rs.AbsolutePosition() > 1)
            throw db::Error(db::kErrGeneral,
                            QStringLiteral("O recordset só avança: a busca não pode voltar à primeira linha."));
        return scan();
    }
    if (scan()) return true;
    rs.MoveFirst();
    return scan();
}
