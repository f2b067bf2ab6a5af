#include "modString.h"

#include "AppError.h"
#include "FuncUtils.h"

using platform::Value;

QString PadRightWith(const QString& text, const QString& fill, int width) {
    return text.size() >= width ? text : text + fill.repeated(width - text.size());
}

QString NormalizeMoneyText(QString& text) {
    if (text.isEmpty()) {
        text = QStringLiteral("0");
        return {};
    }
    QString amount = ReplaceChar(text, ".", ",");
    KeepLastOccurrence(",", amount);
    if (amount.endsWith(',')) return amount + "00";
    if (!amount.contains(',')) return amount + ",00";
    // Two decimals are kept as they are; one gets its second (",5" included), and three
    // or more get a "0" appended as well.
    if (amount.size() < 3 || amount[amount.size() - 3] != ',') return amount + "0";
    return amount;
}

QString KeepLastOccurrence(const QString& character, QString& text) {
    if (character.size() != 1) return text;
    bool kept = false;
    for (int pos = static_cast<int>(text.size()); pos >= 1; --pos) {
        if (text[pos - 1] != character[0]) continue;
        if (kept) text = CutAt(text, pos, 1);
        kept = true;
    }
    return text;
}

QString CutAt(const QString& text, int position, int count) {
    if (position < 1 || count < 0) throw AppError::InvalidArgument();
    QString result = text;
    return result.remove(position - 1, count);
}

QString ZeroPad(const Value& value, int width) {
    QString digits;
    if (value.IsNumber()) {
        digits = value.ToString();
    } else {
        bool ok = false;
        const double number = value.IsText() ? value.ToDouble(&ok) : 0;
        if (!ok) throw AppError::TypeMismatch();
        digits = Value(number).ToString();
    }
    return PadLeftWith(digits, "0", width);
}
