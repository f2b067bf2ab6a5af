// The received endorsement file format and the storing rules of a national document,
// without a database: the writer's files read back as written, each way a file is
// refused, and the normaliser's table.
#include "EndorsementFile.h"
#include "EndorsementRules.h"

#include "AppError.h"
#include "Cp1252.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using avfile::FileKind;
using avfile::Record;
using platform::Value;

// Checks the endorsement file format through WriteFile and ReadFile, and the storing rules through
// NormaliseDocument. Records built here become text, sometimes with one line altered or cut, and
// go to the reader, whose records or first refusal are compared. Positions are mostly taken from
// the layouts instead of being written out, and one test ties those layouts to the documented
// tables. Callers pass no "99" record, since the writer adds the trailer with its count.
Record Rec(const QString& type, const QHash<QString, Value>& values) { return {type, values, 0}; }

// The writer gives Windows-1252 bytes and the reader takes decoded text, so tests using this
// helper cross the code page too.
QString Text(FileKind kind, const QList<Record>& records) { return platform::FromCp1252(avfile::WriteFile(kind, records)); }

// A value that fills the field to its limits: full-width text, the largest negative
// decimal, a date, a time.
Value Full(const avfile::Field& f, int salt) {
    // The salt makes neighbouring fields differ, so a value read from the wrong place shows up.
    switch (f.kind) {
    case avfile::FieldKind::Text: {
        QString t;
        // The first character lies outside ASCII and the rest run through the alphabet: width 4
        // with salt 1 gives "ÇCDE".
        for (int i = 0; i < f.width; ++i) t += QChar(i == 0 ? u'Ç' : u'A' + (i + salt) % 26);
        return t;
    }
    case avfile::FieldKind::Decimal: {
        // Precision counts the digits on both sides of the point: precision 11, scale 2 and salt 7
        // give "-999999999.77". The minus sign and the point come on top of it.
        QString n = QStringLiteral("-") + QString(f.precision - f.scale, QChar('9'));
        if (f.scale) n += '.' + QString(f.scale, QChar('0' + salt % 10));
        return Value::Decimal(n);
    }
    // Salt 1 already crosses the month end, giving 2026-03-01.
    case avfile::FieldKind::Date: return QDate(2026, 2, 28).addDays(salt);
    case avfile::FieldKind::Time: return QStringLiteral("23:59:%1").arg(salt % 60, 2, 10, QChar('0'));
    }
    return {};
}

TEST(EndorsementFile, EveryFieldOfEveryRecordReadsBackAsWritten) {
    for (FileKind kind : {FileKind::National, FileKind::International}) {
        QList<Record> records;
        int salt = 0;
        for (const avfile::RecordLayout& layout : avfile::Layouts(kind)) {
            if (layout.type == "99") continue;
            Record r{layout.type, {}, 0};
            // The salt runs on across the records of one kind, so equal fields of two record types
            // get different values as well.
            for (const avfile::Field& f : layout.fields) r.values.insert(f.name, Full(f, ++salt));
            records << r;
            Record empty{layout.type, {}, 0};  // every field without value
            // A second "00" in a file is refused, so the empty variant is left out here. The next
            // line leaves it out for the international "01".
            if (layout.type == "00") continue;
            if (layout.type != "01" || kind == FileKind::National) records << empty;
        }
        const avfile::ReadResult read = avfile::ReadFile(kind, Text(kind, records));
        ASSERT_TRUE(read.refusals.isEmpty()) << read.refusals.first().Text().toStdString();
        // Equal sizes also show that the trailer is not handed back as a record.
        ASSERT_EQ(read.records.size(), records.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            EXPECT_EQ(read.records[i].type, records[i].type);
            // Line numbers start at 1. The 0 set when the record was built plays no part in
            // writing.
            EXPECT_EQ(read.records[i].line, i + 1);
            for (const avfile::Field& f : avfile::FindLayout(kind, records[i].type)->fields) {
                // Names absent from the empty records are expected as Null. IsNull is compared
                // besides the text, so that a Null cannot pass for an empty value.
                const Value want = records[i].values.value(f.name, Value::Null());
                EXPECT_EQ(read.records[i].Get(f.name).ToString(), want.ToString()) << f.name.toStdString();
                EXPECT_EQ(read.records[i].Get(f.name).IsNull(), want.IsNull()) << f.name.toStdString();
            }
        }
    }
}

TEST(EndorsementFile, FieldsAreWrittenAtTheirPlaces) {
    const QString text = Text(FileKind::National, {Rec("01", {{"sg_cgc_averbacao", "123"}, {"av_data_envio", QDate(2026, 3, 5)},
                                                              {"av_hora_envio", "10:20:30"}}),
                                                   Rec("02", {{"av_serie", "A1"}, {"av_valor", Value::Decimal("-1.5")}})});
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 4);  // two records, the trailer, the end of the last line
    const avfile::RecordLayout& header = *avfile::FindLayout(FileKind::National, "01");
    // Field starts count from 1 and mid() from 0, hence the minus 1.
    for (const avfile::Field& f : header.fields)
        if (f.name == "av_data_envio") { EXPECT_EQ(lines[0].mid(f.start - 1, f.width), "2026/03/05"); }
    EXPECT_TRUE(lines[0].startsWith("01123            "));
    EXPECT_TRUE(lines[1].startsWith("02A1   "));
    // The value is right-aligned and brought to the scale of the column, so -1.5 is written as
    // -1.50 in 13 characters.
    for (const avfile::Field& f : avfile::FindLayout(FileKind::National, "02")->fields)
        if (f.name == "av_valor") { EXPECT_EQ(lines[1].mid(f.start - 1, f.width), QString("        -1.50")); }
    // The trailer counts documents, not headers: one "01" and one "02" give 1.
    EXPECT_EQ(lines[2], "99          1");
    EXPECT_EQ(lines[3], "");
    // Windows-1252 on disk.
    EXPECT_EQ(avfile::WriteFile(FileKind::National, {Rec("01", {{"sg_fantasia", QString::fromUtf8("AÇÃO")}})}).mid(17, 4),
              QByteArray("A\xC7\xC3O"));
}

TEST(EndorsementFile, TheWriterRefusesValuesThatDoNotFit) {
    // The amount 1000000000.00 has 13 characters, as many as the field, so it is its digits that
    // exceed the limit. 1.005 would need rounding, and the line break in av_obs would split the
    // record in two.
    for (const auto& [field, value] : QList<QPair<QString, Value>>{{"av_serie", "123456"},
                                                                    {"av_valor", Value::Decimal("1000000000.00")},
                                                                    {"av_valor", Value::Decimal("1.005")},
                                                                    {"av_obs", "a\r\nb"}}) {
        // A header without values can be written, so the exception comes from the document's
        // value.
        EXPECT_THROW(avfile::WriteFile(FileKind::National, {Rec("01", {}), Rec("02", {{field, value}})}), AppError)
            << field.toStdString();
    }
}

// A valid national file with a line replaced or added.
QStringList NationalLines() {
    // SkipEmptyParts drops the empty piece after the last line break. Callers rely on exactly
    // three lines at indexes 0 to 2: "01", "02" and "99".
    return Text(FileKind::National, {Rec("01", {{"sg_cgc_averbacao", "1"}}), Rec("02", {{"av_numero", "1"}})})
        .split("\r\n", Qt::SkipEmptyParts);
}

// Overwrites one field of a line. The line must start with a known national record type, because
// the layout found by it is used directly. A raw text wider than the field is not cut and would
// shift the fields after it.
QString Field(const QString& line, const QString& name, const QString& raw) {
    for (const avfile::Field& f : avfile::FindLayout(FileKind::National, line.left(2))->fields)
        if (f.name == name) return line.leftJustified(f.start - 1 + f.width).replace(f.start - 1, f.width, raw.leftJustified(f.width));
    // An unknown name returns the line unchanged, so a misspelt field shows up as a missing
    // refusal in the calling test.
    return line;
}

// The line cut 3 characters into the field.
QString CutInside(const QString& line, const QString& name) {
    // The field must hold a value beforehand: "2026/03/05" is left as "202", which is neither a
    // date nor an absent field.
    for (const avfile::Field& f : avfile::FindLayout(FileKind::National, line.left(2))->fields)
        if (f.name == name) return line.left(f.start - 1 + 3);
    return line;
}

// The line cut just before the field.
QString CutBefore(const QString& line, const QString& name) {
    // Nothing of the field remains, which differs from a date without value, written as zeros.
    for (const avfile::Field& f : avfile::FindLayout(FileKind::National, line.left(2))->fields)
        if (f.name == name) return line.left(f.start - 1);
    return line;
}

TEST(EndorsementFile, AHugeValueIsQuotedShortInItsRefusal) {
    const QStringList good = NationalLines();
    // The padding starts from a line shorter than its record, so the excess is a little under
    // 4,000,000 characters. The last check therefore computes it from the layout length.
    const QString huge = good[1].leftJustified(good[1].size() + 4'000'000, 'x');
    const avfile::ReadResult r = avfile::ReadFile(FileKind::National, (QStringList{good[0], huge, good[2]}).join("\r\n"));
    ASSERT_FALSE(r.refusals.isEmpty());
    const QString text = r.refusals.first().Text();
    // The message must stay short whatever the size of the line: it quotes 80 characters followed
    // by an ellipsis, and gives the excess as a number.
    EXPECT_LT(text.size(), 300) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(QString(80, 'x') + "...\"")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::number(huge.size() - avfile::FindLayout(FileKind::National, "02")->length) +
                              " caracteres")) << text.toStdString();
}

TEST(EndorsementFile, EachFaultOfAFileIsRefusedWithItsLineAndField) {
    const QStringList good = NationalLines();  // 01, 02, 99
    struct Case {
        const char* what;
        QString text;
        int line;
        QString type, field;
    };
    // The truncated file is reported at the last line it has, without a type, because what is
    // absent is the trailer. In the wrong count the trailer says 1 while two documents precede it.
    // The dates cover both a day that does not exist and a valid day in another form.
    const QList<Case> cases = {
        {"empty file", "", 0, "", ""},
        {"unknown record type", (QStringList{good[0], "07abc", good[1], good[2]}).join("\n"), 2, "07", ""},
        {"document before its header", (QStringList{good[1], good[0], good[1], "99          2"}).join("\r\n"), 1, "02", ""},
        {"truncated file", (QStringList{good[0], good[1]}).join("\r\n"), 2, "", ""},
        {"wrong count", (QStringList{good[0], good[1], good[1], good[2]}).join("\r\n"), 4, "99", "quantidade"},
        {"line longer than its record", (QStringList{good[0], good[1].leftJustified(2000, 'x'), good[2]}).join("\r\n"), 2, "02", ""},
        {"bad date", (QStringList{good[0], Field(good[1], "av_data_emissao", "2026/02/30"), good[2]}).join("\r\n"), 2, "02",
         "av_data_emissao"},
        {"date in another form", (QStringList{good[0], Field(good[1], "av_dt_emb", "05/03/2026"), good[2]}).join("\r\n"), 2, "02",
         "av_dt_emb"},
        {"bad number", (QStringList{good[0], Field(good[1], "av_valor", "        1,50"), good[2]}).join("\r\n"), 2, "02", "av_valor"},
        {"too many decimals", (QStringList{good[0], Field(good[1], "av_valor", "       1.505"), good[2]}).join("\r\n"), 2, "02",
         "av_valor"},
        {"bad time", (QStringList{Field(good[0], "av_hora_envio", "25:00:00"), good[1], good[2]}).join("\r\n"), 1, "01",
         "av_hora_envio"},
        {"record after the trailer", (QStringList{good[0], good[1], good[2], good[1]}).join("\r\n"), 4, "02", ""},
        {"record cut inside a date", (QStringList{good[0], CutInside(Field(good[1], "av_dt_emb", "2026/03/05"), "av_dt_emb"), good[2]}).join("\r\n"),
         2, "02", "av_dt_emb"},
        {"record cut before its shipment date", (QStringList{good[0], CutBefore(Field(good[1], "av_dt_emb", "2026/03/05"), "av_dt_emb"), good[2]}).join("\r\n"),
         2, "02", "av_dt_emb"},
        {"header cut before its send time", (QStringList{CutBefore(good[0], "av_hora_envio"), good[1], good[2]}).join("\r\n"),
         1, "01", "av_hora_envio"},
    };
    for (const Case& c : cases) {
        const avfile::ReadResult r = avfile::ReadFile(FileKind::National, c.text);
        ASSERT_FALSE(r.refusals.isEmpty()) << c.what;
        // Only the first refusal is compared, so a fault may cause further ones without failing
        // the test.
        EXPECT_EQ(r.refusals.first().line, c.line) << c.what;
        EXPECT_EQ(r.refusals.first().type, c.type) << c.what;
        EXPECT_EQ(r.refusals.first().field, c.field) << c.what;
    }
    // A line without its trailing blanks reads blank-padded; LF alone ends lines too; no
    // value is Null, a date or time without value is written whole.
    const avfile::ReadResult fine = avfile::ReadFile(FileKind::National, good.join("\n"));
    ASSERT_TRUE(fine.refusals.isEmpty());
    // Numbers without value are blank in the file and come back as Null, not as zero.
    EXPECT_TRUE(fine.records[1].Get("av_valor").IsNull());
    EXPECT_EQ(fine.records[1].Get("av_numero").ToString(), "1");
    EXPECT_TRUE(fine.records[1].Get("av_dt_emb").IsNull());
    // Shows that the line read above really was shorter than its record, so the padding was put to
    // use.
    EXPECT_LT(good[1].size(), avfile::FindLayout(FileKind::National, "02")->length);
    // Because an absent date is written out as zeros, the reader can tell it from a line that was
    // cut, which the cases above refuse.
    EXPECT_TRUE(good[1].contains("0000/00/00"));
    // Puts the zeros in explicitly, so this check does not depend on how the writer treats a
    // missing date.
    const avfile::ReadResult zero = avfile::ReadFile(
        FileKind::National, (QStringList{good[0], Field(good[1], "av_dt_emb", "0000/00/00"), good[2]}).join("\n"));
    ASSERT_TRUE(zero.refusals.isEmpty());
    EXPECT_TRUE(zero.records[1].Get("av_dt_emb").IsNull());
}

TEST(EndorsementFile, InternationalRecordsMustComeInTheirOrder) {
    // The writer puts out the records in any of these orders, so the refusals come from the reader
    // alone.
    const auto order = [](const QStringList& types) {
        QList<Record> records;
        for (const QString& t : types) records << Rec(t, {});
        QString text = Text(FileKind::International, records);
        return avfile::ReadFile(FileKind::International, text).refusals;
    };
    // A "20" may follow a "10" without an "11" between them, and a new "10" may follow a "20".
    EXPECT_TRUE(order({"00", "01", "10", "11", "20", "10", "20"}).isEmpty());
    // In turn: no "00", no "01", an "11" without its "10", a "20" without its "10", and a second
    // "00".
    for (const QStringList& bad : QList<QStringList>{{"01", "10"}, {"00", "10"}, {"00", "01", "11"}, {"00", "01", "20"},
                                                     {"00", "00"}}) {
        const QList<avfile::Refusal> r = order(bad);
        // One wrong order must give one refusal, not a chain of them for the records that follow.
        ASSERT_EQ(r.size(), 1) << bad.join(',').toStdString();
    }
}

// The layouts are made from the table columns; the document pins them, so that a change
// of a column cannot move the fields of a format that partners write.
TEST(EndorsementFile, TheLayoutsAreThoseOfTheDocument) {
    // The path is a macro set by the build, so the test needs the page itself when it runs.
    QFile page(QStringLiteral(RECEIVED_ENDORSEMENT_FILES_DOC));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString doc = QString::fromUtf8(page.readAll());
    // Captures kind, record type and length, in the same order as the strings built from the
    // layouts.
    const QRegularExpression heading(QStringLiteral("^### (National|International) \"(\\d\\d)\" \\((\\d+) characters\\)$"));
    // Captures name, start, end, width, kind and, for kinds that have them, precision and scale. A
    // row with 3-17, 15 and text leaves the last two groups empty; toInt turns those into 0.
    const QRegularExpression row(QStringLiteral("^\\| `(\\w+)` \\| (\\d+)-(\\d+) \\| (\\d+) \\| ([a-z]+)(?: (\\d+),(\\d+))? \\|$"));
    QStringList written, documented;
    // National comes before International here, so the page must keep the same order, and its rows
    // the order of the fields.
    for (FileKind kind : {FileKind::National, FileKind::International})
        for (const avfile::RecordLayout& r : avfile::Layouts(kind)) {
            written << QString(kind == FileKind::National ? "National" : "International") + ' ' + r.type + ' ' +
                           QString::number(r.length);
            for (const avfile::Field& f : r.fields)
                written << f.name + ' ' + QString::number(f.start) + ' ' + QString::number(f.width) + ' ' +
                               QString::number(int(f.kind)) + ' ' + QString::number(f.precision) + ',' + QString::number(f.scale);
        }
    // These numbers must match the values of FieldKind, which the other list writes as int. A kind
    // word not listed becomes -1 and makes the comparison fail.
    const QHash<QString, int> kinds = {{"text", 0}, {"decimal", 1}, {"date", 2}, {"time", 3}};
    for (const QString& line : doc.split('\n')) {
        if (const auto h = heading.match(line); h.hasMatch()) documented << h.captured(1) + ' ' + h.captured(2) + ' ' + h.captured(3);
        if (const auto m = row.match(line); m.hasMatch()) {
            const int start = m.captured(2).toInt(), width = m.captured(4).toInt();
            // The end column has no counterpart in the layouts, so it is checked against start and
            // width here: 3 + 15 - 1 = 17.
            EXPECT_EQ(m.captured(3).toInt(), start + width - 1) << line.toStdString();
            documented << m.captured(1) + ' ' + m.captured(2) + ' ' + m.captured(4) + ' ' +
                              QString::number(kinds.value(m.captured(5), -1)) + ' ' +
                              QString::number(m.captured(6).toInt()) + ',' + QString::number(m.captured(7).toInt());
        }
    }
    // Whole lists are compared in order, so a moved, resized, added or dropped field fails,
    // whether the change was made in the code or on the page.
    EXPECT_EQ(documented, written);
}

// ---- The storing rules. ----

struct RuleCase {
    const char* what;
    QHash<QString, Value> document;
    // The header the document belongs to, as opposed to the first one of the file. When
    // firstHeader is empty, this one serves as both.
    QHash<QString, Value> header;
    QHash<QString, Value> firstHeader;
    QString column;
    QString stored;
};

TEST(EndorsementRules, EachRuleStoresItsColumn) {
    // Holds just the four columns a document cannot do without, so a case only names what it
    // tests.
    const QHash<QString, Value> base = {{"av_numero", "123"}, {"av_cgc", "4567"}, {"av_data_emissao", QDate(2026, 3, 1)},
                                        {"av_tipo_docto", "2"}};
    // The base fills only names the case has not set, so the case's own values win.
    const auto doc = [&](QHash<QString, Value> extra) {
        for (auto it = base.begin(); it != base.end(); ++it)
            if (!extra.contains(it.key())) extra.insert(it.key(), it.value());
        return extra;
    };
    const QList<RuleCase> cases = {
        {"series trimmed, quotes and slashes to 0", doc({{"av_serie", " A'/*\\"}}), {}, {}, "av_serie", "A0000"},
        {"number left-filled to 12", doc({}), {}, {}, "av_numero", "000000000123"},
        {"company number left-filled to 15", doc({}), {}, {}, "av_cgc", "000000000004567"},
        {"branch trimmed, quotes and slashes to 1", doc({{"av_filial", "a/'\\*"}}), {}, {}, "av_filial", "a1111"},
        {"no branch", doc({}), {}, {}, "av_filial", "N.Inf"},
        {"coverage flag cut to one character", doc({{"av_ocd", "SIM"}}), {}, {}, "av_ocd", "S"},
        {"origin in upper case", doc({{"av_origem", "sp"}}), {}, {}, "av_origem", "SP"},
        {"destination in upper case", doc({{"av_destino", "rj"}}), {}, {}, "av_destino", "RJ"},
        {"the document's carrier", doc({{"av_transportadora", "TRANSP"}}), {{"sg_fantasia", "FANT"}}, {}, "av_transportadora",
         "TRANSP"},
        {"the header's trade name", doc({}), {{"sg_fantasia", "FANT"}}, {}, "av_transportadora", "FANT"},
        {"no carrier at all", doc({}), {}, {}, "av_transportadora", QString::fromUtf8("não informado")},
        {"mailbox from the sender", doc({}), {}, {}, "av_cxpostal", "12345678"},
        {"mailbox joined with the company", doc({}), {}, {}, "av_cxpostalcgc", "12345678000000000004567"},
        {"channel of a W file", doc({}), {}, {}, "av_tipo", "W"},
        {"batch: the file's name cut to 20", doc({}), {}, {}, "av_nomeout", "avc0001_12345678_W.t"},
        {"policy from the document's header", doc({}), {{"av_rctrc", "P2"}}, {{"av_rctrc", "P1"}}, "av_rctrc", "P2"},
        {"send date from the first header", doc({}), {{"av_data_envio", QDate(2026, 3, 9)}},
         {{"av_data_envio", QDate(2026, 3, 5)}}, "av_data_envio", "2026-03-05"},
        {"send time with seconds 00", doc({}), {}, {{"av_hora_envio", "10:20:30"}}, "av_hora_envio", "10:20:00"},
        {"version of the first header", doc({{"av_ver_averba", "D"}}), {}, {{"av_ver_averba", "H"}}, "av_ver_averba", "H"},
        {"version of the document without one in the header", doc({{"av_ver_averba", "D"}}), {}, {}, "av_ver_averba", "D"},
        {"other columns as received", doc({{"av_cod_dan", "35260312"}}), {}, {}, "av_cod_dan", "35260312"},
    };
    // Sender mailbox, channel letter and file name. The first 20 characters of the name are
    // "avc0001_12345678_W.t", the batch stored.
    const EndorsementFileContext file{"12345678", "W", "avc0001_12345678_W.txt"};
    for (const RuleCase& c : cases) {
        Record d{"02", c.document, 5};
        Record h{"01", c.header, 3};
        Record f{"01", c.firstHeader, 1};
        QList<Value> row;
        avfile::Refusal why;
        ASSERT_TRUE(NormaliseDocument(d, h, c.firstHeader.isEmpty() ? h : f, file, &row, &why))
            << c.what;
        // The row has one value per document column, in the order DocumentColumn uses for its
        // index, so the size is checked before indexing.
        ASSERT_EQ(row.size(), DocumentColumns().size());
        EXPECT_EQ(row[DocumentColumn(c.column)].ToString(), c.stored) << c.what;
    }
    Record d{"02", doc({}), 5};
    QList<Value> row;
    avfile::Refusal why;
    // Channel "L" is stored as "N", where "W" stays "W". Empty headers are accepted, since no
    // header value is required.
    ASSERT_TRUE(NormaliseDocument(d, {}, {}, {"12345678", "L", "x"}, &row, &why));
    EXPECT_EQ(row[DocumentColumn("av_tipo")].ToString(), "N");
    for (const char* required : {"av_numero", "av_cgc", "av_data_emissao", "av_tipo_docto"}) {
        Record bad{"02", base, 7};
        bad.values.insert(required, Value::Null());
        ASSERT_FALSE(NormaliseDocument(bad, {}, {}, file, &row, &why)) << required;
        EXPECT_EQ(why.line, 7);
        EXPECT_EQ(why.field, required);
    }
    // The same document was accepted above, so the empty sender is what gets refused. It is
    // reported as "remetente", a name for the sender and not a field of the record.
    ASSERT_FALSE(NormaliseDocument(d, {}, {}, {"", "L", "avc1"}, &row, &why));
    EXPECT_EQ(why.field, "remetente");
}

} // namespace
