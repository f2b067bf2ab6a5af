/*
 * Drives the document converter from tests and reads back what it left behind. Rows go into
 * averbacao first, then a run takes one TAB-joined argument, either inside the test process
 * through cnvdoc::Main or as a separate program that can be killed midway. Afterwards the readers
 * compare the database marks with the output folder, the journals and the log. Several helpers
 * record test failures themselves through EXPECT and still return a value.
 */
#include "ConverterDb.h"

#include "CnvConfig.h"
#include "CnvState.h"
#include "Cp1252.h"
#include "AverbacaoRows.h"
#include "ExportLog.h"
#include "TestSupport.h"
#include "Globals.h"
#include "Scramble.h"
#include "modMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace cnvtest {

using platform::Value;

dbtest::EndorsementColumns ConverterDb::Row(const Doc& d) {
    dbtest::EndorsementColumns row = dbtest::RoadDocument(d.cxpostal, d.cgc, d.numero);
    row["av_serie"] = d.serie;
    row["av_filial"] = d.filial;
    row["av_data_emissao"] = Value(d.emissao);
    row["av_dt_emb"] = Value(d.embarque);
    row["av_status"] = d.status;
    row["av_status_auto"] = d.statusAuto;
    row["av_tipo_docto"] = d.tipoDocto;
    row["av_tipo_movto"] = d.tipoMovto;
    row["av_valor"] = d.valor;
    row["av_rr"] = "RR1";
    return row;
}

void ConverterDb::Insert(const Doc& d, const QString& table) { dbtest::InsertEndorsement(Db(), Row(d), table); }

QString ConverterDb::Status(const QString& numero) {
    db::Recordset rs = Db().Execute("SELECT av_status, av_status_auto FROM averbacao WHERE av_numero = ?", {numero});
    if (rs.Eof()) return "<none>";
    auto text = [](const Value& v) { return v.IsNull() ? QStringLiteral("<null>") : v.ToString(); };
    return text(rs[0]) + "/" + text(rs[1]);
}

// Main drops the connection itself when it returns, but an exception other than ExportEnded skips
// that, so state and connection are both cleared before each run as well.
void ConverterDb::Run(const QStringList& fields, const cnvdoc::DocumentLayout& layout) {
    cnv::ResetCnvState();
    cnv::ResetCnvConnection();
    cnvdoc::Main({fields.join('\t')}, layout);
    cnv::ResetCnvState();
}

namespace {
void StartProgram(QProcess& p, const QString& home, const QStringList& fields, const QStringList& environment) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MERVAN_HOME", home);
    env.insert("LC_ALL", "pt_BR.UTF-8");
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    // Inserted last, so an entry can override the settings above. Only the first '=' separates:
    // "A=b=c" sets A to "b=c".
    for (const QString& kv : environment) env.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(env);
    p.start(dbtest::ProgramFile("P_Cnv-MERVAN-03"), {fields.join('\t')});
    EXPECT_TRUE(p.waitForFinished(60000));
}
} // namespace

bool ConverterDb::RunProgram(const QStringList& fields, const QStringList& environment) {
    QProcess p;
    StartProgram(p, Home().Path(), fields, environment);
    // A non-zero exit code still counts as a normal exit; the outcome of the export has to be read
    // from its files.
    return p.exitStatus() == QProcess::NormalExit;
}

::testing::AssertionResult ConverterDb::RunProgramDyingAt(const QString& point, const QStringList& fields) {
    QProcess p;
    StartProgram(p, Home().Path(), fields, {testsupport::CrashAt(point)});
    return testsupport::DiedAt(p, point);
}

void ConverterDb::UsePort(int port) {
    const dbtest::PgTestDatabase& pg = Installed().Pg();
    // The port is not part of mervan.ini; it goes into instalacao.ini below, so both files are
    // rewritten together.
    Home().Write("mervan.ini", ("SERVER = 127.0.0.1\r\nDATABASE = " + pg.Name() + "\r\nUSER = " + EncodeText(pg.User()) +
                               "\r\nPASS = " + EncodeText(pg.Password()) + "\r\n")
                                  .toLatin1());
    Home().Write("instalacao.ini", "PGPORT = " + QByteArray::number(port) + "\r\n");
}

QStringList ConverterDb::EndStateFaults(const QStringList& numbers, const QString& column) {
    // Counts detail lines by the last six digits, so 000000000012 is looked up as 000012. Numbers
    // passed in must differ in those digits, or their counts merge.
    QMap<QString, int> inFiles;
    for (const QString& dat : QDir(OutFolder()).entryList({"*.dat"}, QDir::Files))
        for (const QString& l : DatLines(dat))
            if (l.startsWith("038")) ++inFiles[l.mid(16, 6)];
    QStringList faults;
    for (const QString& n : numbers) {
        db::Recordset rs = Db().Execute("SELECT " + column + " FROM averbacao WHERE av_numero = ?", {n});
        // A missing row or a null column counts as not marked.
        const bool marked = !rs.Eof() && rs[0].ToString() == "S";
        const int files = inFiles.value(n.right(6));
        // One file with "S" or no file without it passes; two files are a fault even when the
        // document is marked.
        if (!((files == 1 && marked) || (files == 0 && !marked)))
            faults << QStringLiteral("%1: in %2 files, %3").arg(n).arg(files).arg(marked ? "marked" : "not marked");
    }
    return faults;
}

QStringList ConverterDb::Journals() const {
    return QDir(Home().File("CNVJOURNAL")).entryList({"*.jnl"}, QDir::Files);
}

QStringList ConverterDb::TempFiles() const { return QDir(OutFolder()).entryList({"*.tmp"}, QDir::Files); }

QStringList ConverterDb::OutFiles() const {
    return QDir(OutFolder()).entryList(QDir::Files, QDir::Name);
}

QStringList ConverterDb::DatLines(const QString& name) const {
    QString file = name;
    // Without a name exactly one .dat is expected; with several the failure is recorded and the
    // first by name is read.
    if (file.isEmpty()) {
        const QStringList dats = QDir(OutFolder()).entryList({"*.dat"}, QDir::Files, QDir::Name);
        EXPECT_EQ(dats.size(), 1) << dats.join(' ').toStdString();
        if (dats.isEmpty()) return {};
        file = dats.first();
    }
    QFile f(OutFolder() + '/' + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList lines = platform::FromCp1252(bytes).split("\r\n");
    // The closing CR LF leaves an empty last piece: "a\r\nb\r\n" splits into "a", "b" and "".
    lines.removeLast();
    for (const QString& l : lines) EXPECT_FALSE(l.contains('\n'));
    return lines;
}

QStringList ConverterDb::LogLines() const {
    QFile f(cnvdoc::ExportLogPath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (const QString& l : platform::FromCp1252(f.readAll()).split("\r\n", Qt::SkipEmptyParts)) {
        // The prefix is 13 characters: '[', eight of time, then "] - " at offset 9. "[10:20:30] -
        // Fim" yields "Fim".
        EXPECT_TRUE(l.startsWith('[') && l.mid(9, 4) == "] - ") << l.toStdString();
        lines << l.mid(13);
    }
    return lines;
}

QStringList Fields(const QString& kind, const QString& folder, const QString& selection, const QString& marker,
                   const QString& silent, const QString& dateColumn, const QString& width, const QString& start,
                   const QString& end) {
    // The order here is the command line's, not the parameters'. The fixed party equals Doc's
    // defaults, so a default Doc belongs to it.
    return {kind, start, end, selection, folder, "ABCD1234", "12345678000195", silent, marker, dateColumn, width};
}

} // namespace cnvtest
