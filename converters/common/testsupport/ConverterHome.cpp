#include "ConverterHome.h"

#include "CnvConfig.h"
#include "Cp1252.h"
#include "Globals.h"
#include "Scramble.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace cnvtest {

ConverterHome::ConverterHome(Kind kind) : kind_(kind) {
    QDir(home_.Path()).mkdir("LOG");
    {
        testsupport::ScriptedMsgBoxes boxes;  // the upgrade's boxes, if any
        db_ = std::make_unique<dbtest::InstalledDb>(kind, dbtest::InstalledDb::Stage::Upgraded, home_.Path());
    }
    if (kind == Kind::PostgreSql) {
        const dbtest::PgTestDatabase& pg = db_->Pg();
        home_.Write("mervan.ini", ("SERVER = " + dbtest::PgHost() + "\r\nDATABASE = " + pg.Name() + "\r\nUSER = " +
                                   EncodeText(pg.User()) + "\r\nPASS = " + EncodeText(pg.Password()) + "\r\n")
                                      .toLatin1());
        home_.Write("instalacao.ini", "PGPORT = " + QByteArray::number(dbtest::PgPort()) + "\r\n");
    } else {
        home_.Write("mervan.ini", "SERVER = local\r\nTIPOSERVER = ACCESS\r\n");
    }
    // A converter runs from the globals of a fresh process; its kind comes from mervan.ini.
    ResetGlobals();
}

ConverterHome::~ConverterHome() {
    cnv::ResetCnvConnection();
    db_.reset();
}

void ConverterHome::InsertRow(const QString& table, const QMap<QString, platform::Value>& columns) {
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << "?";
    Db().ExecuteNonQuery("INSERT INTO " + table + " (" + columns.keys().join(", ") + ") VALUES (" + marks.join(", ") + ")",
                         columns.values());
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
    const QByteArray b = home_.Read("err_exp.txt");
    if (b.isEmpty()) return {};
    EXPECT_TRUE(b.endsWith("\r\n"));
    return platform::FromCp1252(b.left(b.size() - 2));
}

QStringList ConverterHome::OkLines() const {
    return QFile::exists(home_.File("ok_exp.txt")) ? CrLfLines(home_.File("ok_exp.txt")) : QStringList();
}

QStringList ConverterHome::CrLfLines(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << path.toStdString();
    QStringList lines = platform::FromCp1252(bytes).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (const QString& l : lines) EXPECT_FALSE(l.contains('\n')) << path.toStdString();
    return lines;
}

} // namespace cnvtest
