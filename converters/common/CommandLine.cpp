/*
 * Splits the converters' argument text into its fields and reads the dates among them.
 */
#include "CommandLine.h"

#include "Regional.h"
#include "StrUtils.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace cnv {

QString ArgumentText(const QStringList& argumentsAfterProgram) {
    return argumentsAfterProgram.join(' ');
}

bool FieldIsText(const QByteArray& rawText, int n) {
    const QList<QByteArray> fields = rawText.split('\t');
    if (n < 0 || n >= fields.size()) return true;
    QStringDecoder decode(QStringDecoder::System);
    // The decoder works lazily: converting its result to a QString does the decoding, so hasError
    // is meaningful only after this line.
    const QString decoded = decode(fields[n]);
    return !decode.hasError();
}

ConverterCommandLine ParseConverterCommandLine(const QString& text, const QByteArray& rawText) {
    auto field = [&text](int n) {
        QString copy = text;
        return NthField(copy, n, '\t');
    };
    ConverterCommandLine c;
    c.kind = field(0);
    c.startDate = field(1);
    c.endDate = field(2);
    c.selection = field(3);
    c.outputFolder = field(4);
    c.mailboxId = field(5);
    c.companyNumber = field(6);
    c.silentFlag = field(7);
    c.autoMarker = field(8);
    c.dateColumn = field(9);
    c.byEmission = c.dateColumn.isEmpty() || c.dateColumn == "0";
    c.docNumberWidth = field(10);
    // Runs after field 9 is read: with field 9 "1" and field 10 empty, the width becomes "1".
    if (c.docNumberWidth.isEmpty()) c.docNumberWidth = c.dateColumn;
    c.outputFolderIsText = rawText.isEmpty() || FieldIsText(rawText, 4);
    return c;
}

QDate ParseCommandLineDate(const QString& text) {
    static const QRegularExpression yearFirst(QStringLiteral("^\\s*(\\d{4})/(\\d{1,2})/(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = yearFirst.match(text);
    // The pattern checks digits, not the calendar: "2024/02/30" matches and returns an invalid
    // QDate here, without reaching the regional reading below.
    if (m.hasMatch()) return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return platform::ParseRegionalDate(text);
}

} // namespace cnv
