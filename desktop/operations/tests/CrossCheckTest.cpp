// What the scheduler does with the saved rows: the full edition's send step prepares the
// files the stored pattern names, for the stored partners, and its program step starts the
// program of a row of kind "C" (the scheduler's own steps); the receive name is composed
// from the stored flags and the export operation finds its converter by the columns their
// routines take.
#include "FuncUtils.h"
#include "OperationsFixture.h"
#include "OperationsLogic.h"
#include "Paths.h"
#include "Monitor.h"
#include "OperationSteps.h"
#include "Services.h"

#include <QTest>

#include <QDateTime>
#include <QFile>

using namespace operations;

namespace {

// Records the files the send step hands to the send preparation.
class RecordingServices : public SchedulerServices {
public:
    QStringList prepared;
    bool PreparaEnvioProg(double, const QString& path, const QString& operation, const QString& document,
                          db::Recordset& destinations, const QString& makeSentFile, const QString& moveFolder) override {
        QStringList boxes;
        for (destinations.MoveFirst(); !destinations.Eof(); destinations.MoveNext())
            boxes << destinations["pd_cxpostal"].ToString();
        prepared << QFileInfo(path).fileName() + " " + operation + " " + document + " [" + boxes.join(',') + "] " +
                        makeSentFile + " " + moveFolder;
        return true;
    }
};

class CrossChecks : public OperationsDb {
protected:
    QString Value1(const QString& sql) { return Rows(sql).value(0); }
    void Write(const QString& path, const QByteArray& text = "x", bool executable = false) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        if (executable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
};

// The delivered name as the receive hand-over composes it from an operation row: name,
// separator, the date stamp (DD MM YYYY), the separator and the time stamp (HH NN SS) when
// a time field is set, ".", extension, the sequence; a trailing "." dropped.
QString DeliveredName(const QStringList& c, const QDateTime& at, int sequence) {
    // c: nome, extensao, separador, dia, mes, ano, hora, min, seg, ext_seq
    auto on = [&](int i) { return c.value(i) == "S"; };
    const QString sep = on(2) ? "_" : "";
    QString date, time;
    if (on(3)) date += at.toString("dd");
    if (on(4)) date += at.toString("MM");
    if (on(5)) date += at.toString("yyyy");
    if (on(6)) time += at.toString("HH");
    if (on(7)) time += at.toString("mm");
    if (on(8)) time += at.toString("ss");
    const QString stamp = time.isEmpty() ? date : date + sep + time;
    QString name = c[0] + sep + stamp + "." + c[1] + (on(9) ? QString::number(sequence).rightJustified(3, '0') : "");
    if (name.endsWith('.')) name.chop(1);
    return name;
}

} // namespace

TEST_P(CrossChecks, TheSendStepPreparesTheFilesOfTheStoredPatternForTheStoredPartners) {
    const QString folder = Folder("envia");
    for (const char* f : {"NF001.TXT", "nf002.txt", "XNF.TXT", "NF003.DOC", "NF"}) Write(folder + "/" + f);
    SendInput in;
    in.description = "d";
    in.standard = "NOTFIS";
    in.folder = folder;
    in.name = "NF*";
    in.extension = "txt";
    in.move = false;
    in.partners = {"40022222", "40011111"};
    ASSERT_FALSE(CheckSend(in));
    ASSERT_EQ(SaveSend(Cn(), in).kind, SaveOutcome::Saved);
    auto* services = new RecordingServices;
    SetServices(std::unique_ptr<SchedulerServices>(services));
    MonitorModel monitor;
    MonitorHooks hooks;
    ProgrammeRunContext run{monitor, hooks, "000001", "08:00"};
    auto step = [&] {
        services->prepared.clear();
        db::Recordset rs = Cn().Execute("select * from taboperacao", {}, db::CursorKind::Static);
        SendStep(run, OperationRow::Read(rs));
        QStringList names = services->prepared;
        names.sort();
        return names;
    };
    EXPECT_EQ(step(), (QStringList{"NF001.TXT 002 NOTFIS [40022222,40011111] A ",
                                   "nf002.txt 002 NOTFIS [40022222,40011111] A "}));
    // A name without extension takes every file the name finds.
    Cn().ExecuteNonQuery("update taboperacao set oe_arq_nome = 'NF0*', oe_arq_extensao = ''");
    QStringList files;
    for (const QString& line : step()) files << line.section(' ', 0, 0);
    EXPECT_EQ(files, (QStringList{"NF001.TXT", "NF003.DOC", "nf002.txt"}));
    SetServices(nullptr);
}

TEST_P(CrossChecks, TheReceiveNameIsComposedFromTheStoredPattern) {
    const QDateTime at(QDate(2026, 12, 29), QTime(7, 5, 9));
    struct NameCase { bool sep, day, month, year, hour, minute, second, seq; const char* name; const char* ext; const char* expected; };
    const NameCase cases[] = {
        {true, true, true, true, false, false, false, true, "OC", "TXT", "OC_29122026.TXT001"},
        {true, false, false, true, true, true, false, false, "OC", "TXT", "OC_2026_0705.TXT"},
        {false, true, false, false, false, false, true, false, "N", "", "N2909"},
        {false, false, false, false, false, false, false, false, "NOTA.FISCAL", "XML", "NOTA.FISCAL.XML"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.expected);
        Cn().ExecuteNonQuery("delete from taboperacao");
        ReceiveInput in;
        in.description = "r";
        in.newDocument = "OCOREN";
        in.folder = Folder("recebe");
        in.name = c.name;
        in.extension = c.ext;
        in.separator = c.sep;
        in.day = c.day;
        in.month = c.month;
        in.year = c.year;
        in.hour = c.hour;
        in.minute = c.minute;
        in.second = c.second;
        in.sequence = c.seq;
        ASSERT_FALSE(CheckReceive(in));
        ASSERT_EQ(SaveReceive(Cn(), in).kind, SaveOutcome::Saved);
        const QStringList row =
            Value1("select oe_arq_nome, oe_arq_extensao, oe_arq_separador, oe_arq_dia, oe_arq_mes, oe_arq_ano, "
                   "oe_arq_hora, oe_arq_min, oe_arq_seg, oe_arq_ext_seq from taboperacao where oe_tipo = 'R'")
                .split('|');
        EXPECT_EQ(DeliveredName(row, at, 1), c.expected);
    }
}

TEST_P(CrossChecks, TheProgramStepStartsTheProgramRowAndTheExportFindsItsConverter) {
    const QString programs = Folder("Programas");
    const QString marker = home_.File("ran.txt");
    Write(programs + "/atualiza", ("#!/bin/sh\necho ok > '" + marker + "'\n").toUtf8(), true);
    ExportInput program;
    program.description = "erp";
    program.folder = programs;
    program.unlocked = true;
    program.programName = "atualiza";
    ASSERT_FALSE(CheckProgram(program));
    ASSERT_EQ(SaveExport(Cn(), program).kind, SaveOutcome::Saved);
    // The full edition's program step starts it from the stored folder and name.
    MonitorModel monitor;
    MonitorHooks hooks;
    ProgrammeRunContext run{monitor, hooks, "000001", "08:00"};
    db::Recordset rs = Cn().Execute("select * from taboperacao", {}, db::CursorKind::Static);
    const OperationRow op = OperationRow::Read(rs);
    EXPECT_EQ(op.kind, "C");
    EXPECT_EQ(op.beforeConnection, "N");
    ProgramStep(run, op, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));

    Write(home_.File("P_Cnv-MERVAN-03.exe"));
    const QStringList converters = ConverterList(platform::AppFolder());
    ASSERT_EQ(converters, QStringList{"P_Cnv-MERVAN-03.exe"});
    ExportInput exp;
    exp.description = "exp";
    exp.folder = Folder("saida");
    exp.converter = converters[0];
    ASSERT_EQ(SaveExport(Cn(), exp).kind, SaveOutcome::Saved);
    // The export runs <program folder>/<oe_exp_conversor> with the stored folder and width.
    const QStringList e = Value1("select oe_exp_conversor, oe_exp_dir_destino, oe_qte_pos_numero, oe_exp_cd_grupo_cli "
                                 "from taboperacao where oe_exp = 'S'")
                              .split('|');
    EXPECT_TRUE(QFile::exists(platform::AppPath(e[0])));
    EXPECT_EQ(e[1], Folder("saida"));
    EXPECT_EQ(e[2], "9");
    EXPECT_EQ(e[3], "TODOS");
}

INSTANTIATE_TEST_SUITE_P(Kinds, CrossChecks, kBothKinds, KindTestName);
