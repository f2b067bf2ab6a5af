#pragma once
// The received endorsement files of the suite (docs/received-endorsement-files.md): a
// reader that turns a file's text into typed records or refusals, and the writer that
// makes such files (for tests, benchmarks and the demonstration).
//
// Fixed positions in characters of the Windows-1252 text, lines ending in CR LF (LF
// accepted), the record type in columns 1-2. National files (avc*, avt*): "01"
// insured-party header, "02" document, "99" trailer with the count of "02" records.
// International files (AVI*): "00" broker mailbox and layout version, "01" broker, "10"
// declaration with its importer, "11" tax, "20" goods, "99" trailer with the count of
// "10", "11" and "20" records. The fields of each record follow the table columns they
// fill, at each column's width: text as it is (blank-padded), decimal p,s right-aligned in
// p+2 characters with an optional "-" and "." before the decimals, dates "yyyy/mm/dd",
// times "hh:mm:ss"; a blank field, "0000/00/00" or "00:00:00" is no value.

#include "Value.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace avfile {

enum class FileKind { National, International };
// avc* and avt* names are national, AVI* names international (any letter case).
bool KindOfFileName(const QString& name, FileKind* kind);

enum class FieldKind { Text, Decimal, Date, Time };

struct Field {
    QString name;     // the table column it fills (or the header's own name)
    FieldKind kind = FieldKind::Text;
    int width = 0;    // characters
    int precision = 0, scale = 0;  // decimals
    int start = 0;    // first column, 1-based
};

struct RecordLayout {
    QString type;
    QList<Field> fields;
    int length = 0;   // the record's full width, type included
    QHash<QString, int> positions;  // field name -> index in fields
    int IndexOf(const QString& name) const { return positions.value(name, -1); }
};

// The record layouts of a kind, trailer included, in the order the document gives them.
const QList<RecordLayout>& Layouts(FileKind kind);
const RecordLayout* FindLayout(FileKind kind, const QString& type);

// One record: its type, its fields (a field missing or Null is no value: dates and
// decimals as platform values, text and times as text) and its line (1-based). A record
// to write names its fields in `values`; a record read holds them in `fields`, in the
// order of its layout. Get reads either.
struct Record {
    QString type;
    QHash<QString, platform::Value> values;
    int line = 0;
    const RecordLayout* layout = nullptr;
    QList<platform::Value> fields = {};

    platform::Value Get(const QString& name) const;
};

// A line, record type, field and value the file cannot be read with, and why.
struct Refusal {
    int line = 0;
    QString type;
    QString field;
    QString value;
    QString reason;
    QString Text() const;  // "Linha 12, registro 02, campo av_valor, valor "1,5": número inválido"
};

struct ReadResult {
    QList<Record> records;  // without the trailer
    QList<Refusal> refusals;
};

// Reads a whole file's text. Refuses: an empty file, a line longer than its record, an
// unknown record type, a record out of place ("02" before any "01"; in international
// files a first record other than "00", "10" before any "01", "11" and "20" before any
// "10"), a bad date, time or number, a record after the trailer, a missing trailer or a
// wrong count.
ReadResult ReadFile(FileKind kind, const QString& text);

// The text of one field's value as the file writes it; false (and *why) when the value
// does not fit the field.
bool FormatField(const Field& field, const platform::Value& value, QString* out, QString* why = nullptr);

// The file's bytes (Windows-1252, CR LF) for the records, followed by its trailer with
// the count. Raises AppError when a value does not fit its field or a type is unknown.
QByteArray WriteFile(FileKind kind, const QList<Record>& records);

} // namespace avfile
