// The program as the scheduler starts it, its window, and the end signals.
#include "BridgeDb.h"
#include "F_Principal.h"

#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <csignal>

using namespace bridgetest;

TEST_F(BridgeTest, StartedAsTheSchedulerStartsIt) {
    db->InsertParty("ABCD1234", "12345678000195", "TRANSP A", "33164021000100");
    db->AddDivision("33164021000100", "000");
    Doc d;
    db->Insert(d);
    // A child process on the system's clock: its log is of the day it ran.
    const QDate day = QDate::currentDate();
    const QString today = day.toString("dd/MM/yyyy");
    // The scheduler's command line: the program, a blank, the quoted fields, TAB, the width.
    const QString command = dbtest::ProgramFile("P_CnvKVLSEG") + " \"1;;" + today + ";;D:\\saida;;;1;AUTO\"\t6";
    QStringList args = QProcess::splitCommand(command);
    ASSERT_GE(args.size(), 2);
    const QString program = args.takeFirst();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MERVAN_HOME", db->Home().Path());
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(program, args);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);

    // An end date without a start date is no period: the run ends before any export.
    const QStringList log = db->LogLines(day);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), "Período inválido. DataIni = , DataFim = " + today + ".");
    EXPECT_TRUE(log.contains("ArqTxt = D:\\saida."));
    EXPECT_TRUE(log.contains("Por Data de Embarque (AUTO)."));
    EXPECT_EQ(db->Status("000000000001"), "N");

    // The same with both dates: exported, the box's text on the error output only.
    const QString start = QDate(2024, 3, 1).toString("dd/MM/yyyy");
    p.start(program, {"\"1;" + start + ";" + today + ";;;;;0;AUTO\"\t6"});  // the Windows text as one argument
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(db->Staged(), QStringList{"1"});
    EXPECT_EQ(db->Status("000000000001"), "S");
    EXPECT_TRUE(p.readAllStandardError().contains("Quantidade de documentos exportados com sucesso: 1"));
}

TEST(BridgeProgram, EndSignalsAskTheRunToEnd) {
    bridge::ResetEndAsked();
    bridge::InstallEndSignals();
    std::raise(SIGTERM);
    EXPECT_TRUE(bridge::EndAsked());
    bridge::ResetEndAsked();
    std::raise(SIGINT);
    EXPECT_TRUE(bridge::EndAsked());
    bridge::ResetEndAsked();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

TEST(BridgeWindow, ShowsProgressAndAsksToEnd) {
    bridge::ResetEndAsked();
    F_Principal w;
    EXPECT_EQ(w.windowTitle(), bridge::Caption());
    EXPECT_FALSE(w.btnFechar->isEnabled());
    w.Step(0, 4);
    EXPECT_TRUE(w.btnFechar->isEnabled());
    w.Step(4, 4);
    w.Status("TRANSP A");
    EXPECT_EQ(w.lblDe->text(), "4");
    EXPECT_EQ(w.lblAte->text(), "4");
    EXPECT_EQ(w.ProgressBar->value(), 4);
    EXPECT_EQ(w.lblSegurado->text(), "TRANSP A");
    w.btnFechar->click();
    EXPECT_TRUE(bridge::EndAsked());
    EXPECT_FALSE(w.btnFechar->isEnabled());
    bridge::ResetEndAsked();
}
