/*
 * Sets up a converter's program folder for a test, adds rows to its database and reads back the
 * result files. The row helpers end in folder_.InsertRow; the readers check the line ends with
 * gtest expectations, so a bad file fails the test yet still returns its lines.
 */
#include "ConverterHome.h"

#include "CnvConfig.h"
#include "Cp1252.h"
#include "Globals.h"

#include <QFile>
#include <gtest/gtest.h>

namespace cnvtest {

ConverterHome::ConverterHome(Kind kind) : folder_(kind) {
    // A converter runs from the globals of a fresh process; its kind comes from mervan.ini.
    ResetGlobals();
}

// The body runs before folder_ is destroyed, so the converter's connection is reset while the
// folder still exists.
ConverterHome::~ConverterHome() { cnv::ResetCnvConnection(); }

void ConverterHome::InsertRow(const QString& table, const QMap<QString, platform::Value>& columns) {
    folder_.InsertRow(table, columns);
}

void ConverterHome::InsertParty(const QString& cxpostal, const QString& cgc, const QString& fantasy,
                                const QString& insurer, const QString& code) {
    InsertRow("segurados", {{"sg_cxpostal", cxpostal}, {"sg_cgc_averbacao", cgc}, {"sg_fantasia", fantasy},
                            {"sg_cgc_seguradora", insurer}, {"sg_codigo", code}});
}

void ConverterHome::InsertGroupMember(const QString& group, const QString& cxpostal, const QString& cgc) {
    InsertRow("grupo_item", {{"gi_cd_grupo", group}, {"gi_cxpostal", cxpostal}, {"gi_cgc_averba", cgc}});
}

QString ConverterHome::ErrLine() const {
    const QByteArray b = Home().Read("err_exp.txt");
    if (b.isEmpty()) return {};
    EXPECT_TRUE(b.endsWith("\r\n"));
    return platform::FromCp1252(b.left(b.size() - 2));
}

QStringList ConverterHome::OkLines() const {
    return QFile::exists(Home().File("ok_exp.txt")) ? CrLfLines(Home().File("ok_exp.txt")) : QStringList();
}

QStringList ConverterHome::CrLfLines(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << path.toStdString();
    QStringList lines = platform::FromCp1252(bytes).split("\r\n");
    // Splitting text that ends with CR LF leaves an empty last piece: "a\r\nb\r\n" gives a, b and
    // an empty one, which is no line.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // A line feed still inside a piece had no carriage return before it.
    for (const QString& l : lines) EXPECT_FALSE(l.contains('\n')) << path.toStdString();
    return lines;
}

} // namespace cnvtest
