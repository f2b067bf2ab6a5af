// The full edition's programme runner and its operation steps on an installed database of
// each kind, with the exchange routines recorded by their double, real child programs for
// the program step and real folders for the send step.

#include "ProgrammeFixture.h"
#include "ProgrammeRun.h"

namespace {

class ProgrammeRunTest : public ProgrammeTest {
protected:
    void Run() { Executa_Programacao(m_, hooks_); }
};

// The order of a run over a table of programmes: which steps each operation row gives.
TEST_P(ProgrammeRunTest, ProgrammesCallTheirStepsInOrder) {
    struct Case {
        const char* name;
        std::vector<Op> operations;
        std::vector<const char*> pseudo;  // schedule rows without an operation row besides "001"
        bool withoutConnection;           // the programme's "001" row removed
        QStringList steps;
    };
    const std::vector<Case> cases = {
        {"connection alone", {}, {}, false, {"Conexao"}},
        {"registered 001: the connection without the received files",
         {{"001", "Conexao registrada", "E", "N", "S", "N"}, {"040", "Receber", "R", "N", "S", "N"}},
         {},
         true,
         {"Conexao"}},
        {"980 and exports by code, inactive ones too",
         {{"030", "Exportar inativa", "E", "N", "N", "S"}, {"020", "Exportar", "R", "N", "S", "S"},
          {"025", "Sem nada", "C", nullptr, "S", "N"},
          {"027", "Programa que exporta", "C", "N", "S", "S", "bin", "nada.sh"}},
         {"980"},
         false,
         {"Conexao", "Exporta 020/001", "Exporta 030/001", "RunAutomaticExport -"}},
        {"an operation of two rows runs each with the cursor on it",
         {{"050", "Dupla", "E", "N", "S", "S", nullptr, nullptr, nullptr, "001"},
          {"050", "Dupla 2", "E", "N", "S", "S", nullptr, nullptr, nullptr, "002"}},
         {},
         false,
         {"Conexao", "Exporta 050/001", "Exporta 050/002"}},
        {"an unknown pseudo-operation is passed over", {}, {"970"}, false, {"Conexao"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"taboperacao", "tabprogramacao", "progdestino"})
            folder_->Db().ExecuteNonQuery(QString("delete from ") + t);
        if (!c.withoutConnection) Schedule("001");
        for (const Op& o : c.operations) Operation(o);
        for (const char* p : c.pseudo) Schedule(p);
        double_->calls.clear();
        Show();
        Run();
        EXPECT_EQ(Steps(), c.steps);
        EXPECT_EQ(CurrentRoutineName, "");
        EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    }
}

// The run's states, texts and records; the closing's order.
TEST_P(ProgrammeRunTest, RunRecordsItsStatesAndRefreshesTheNextRun) {
    Schedule("980");
    Home().Write("err.txt", "antigo\r\n");
    Home().Write("Jex3Conn-debug.log", "x");
    CurrentRoutineName = "Timer1_Timer";
    Run();
    EXPECT_EQ(double_->calls, (QStringList{"Conexao", "RunAutomaticExport -", "PurgeReceived", "VerExisteErrexp",
                                           "PurgeReceived", "PurgeOldEndorsements", "PurgeSendReceiveFolders"}));
    // The exchange ran while the row said PROCESSANDO; the automatic export after its text.
    EXPECT_EQ(double_->statesSeen.value(0).section('|', 0, 0), "PROCESSANDO");
    EXPECT_EQ(double_->statesSeen.value(1), "PROCESSANDO|Exportando dados direto para o Ziba. Aguarde...|N");
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    EXPECT_EQ(Column("pa_oper_sched"), QString::fromUtf8("Fim dos processos.Aguardando prox. horário"));
    db::Recordset rs = folder_->Db().Execute("select pa_dt_ultscheduler from parametros");
    EXPECT_EQ(rs[0].ToDateTime(), QDateTime(QDate(2026, 3, 7), QTime(14, 5)));
    EXPECT_FALSE(QFile::exists(Home().File("err.txt")));
    EXPECT_FALSE(QFile::exists(Home().File("Jex3Conn-debug.log")));
    EXPECT_EQ(CurrentRoutineName, "Timer1_Timer");
    EXPECT_FALSE(SchedulerLog.open);
    // The next run is tomorrow's, from the run's own due time, and published.
    EXPECT_EQ(m_.lblProx, "08/03/26 14:05:00");
    EXPECT_EQ(Column("pa_prox_horario_sched"), "08/03/26 14:05:00");
    const QString sc = Scheduled();
    EXPECT_TRUE(sc.contains(QString::fromUtf8("Inicio da Programação/Operação 000001/001-07/03/26 14:05:00.")));
    EXPECT_TRUE(sc.contains(QString::fromUtf8("Formato de data: dd/MM/yyyy .")));
    EXPECT_TRUE(sc.contains(QString::fromUtf8("Final da Programação/Operação 000001/001.")));
    const QString all = Logged();
    // The statement with its values written in (the log cuts the line at 141 characters).
    EXPECT_TRUE(all.contains("Nenhuma programação de envio: SQL:select o.* from taboperacao o inner join tabprogramacao p "
                             "on p.pg_cd_operacao = o.oe_cd_operacao where p.pg"));
    EXPECT_TRUE(all.contains("_cd_prog = '000001' and o.oe_antes_cnx = 'S' and o.oe_ativo = 'S' order by o.oe_tipo"))
        << all.toStdString();
    EXPECT_LT(all.indexOf("Eliminando dados antigos.Aguarde..."),
              all.indexOf(QString::fromUtf8("Verificando se houve erro na exportação...")));
}

// The program step: which files start, from where, and what the phases do with the rest.
TEST_P(ProgrammeRunTest, ProgramStepStartsOnlyExecutableFiles) {
    const QString stub = Stub("bin/prog.sh");
    Stub("solto.sh");
    Write("bin/dados.txt", "nao executavel");
    // After the connection: a missing file is logged and the run goes on; a lone quote is the
    // program folder; the stored folder is found without regard to case, "\" as "/".
    Operation({"010", "Depois", "C", "N", "S", "N", "BIN", "prog.sh"});
    Operation({"011", "Sumido", "C", "N", "S", "N", "bin", "nada.sh"});
    Operation({"012", "Aspas", "C", "N", "S", "N", "\"", "solto.sh"});
    // A program that takes its time is not waited for.
    const QString slow = Stub("bin/lento.sh", "#!/bin/sh\nexec >/dev/null 2>&1 </dev/null\nsleep 5\ntouch \"$0.out\"\n");
    Operation({"014", "Lento", "C", "N", "S", "N", "bin", "lento.sh"});
    Operation({"013", "Antes", "C", "S", "S", "N", "", "bin\\prog.sh"});
    // A send operation of the first phase with a lower code still comes after the programs.
    Operation({"004", "Envio antes", "E", "S", "S", "N"});
    const qint64 started = QDateTime::currentSecsSinceEpoch();
    Run();
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    EXPECT_FALSE(QFile::exists(slow + ".out"));
    const QString out = StubOutput(stub);
    EXPECT_GE(out.section("\n", 2, 2).toLongLong(), started) << out.toStdString();
    EXPECT_TRUE(out.startsWith("args:\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("cwd:" + QDir(Home().Path()).canonicalPath())) << out.toStdString();
    EXPECT_FALSE(StubOutput(Home().File("solto.sh")).isEmpty());
    const QString sc = Scheduled();
    EXPECT_TRUE(sc.contains(QString::fromUtf8("Programa externo não localizado:") + Home().File("bin/nada.sh") + "."));
    EXPECT_TRUE(sc.contains("Programa externo: " + stub));
    // The first phase's program comes before the connection and the second phase's.
    EXPECT_LT(sc.indexOf("Executando programa externo:Antes."),
              sc.indexOf(QString::fromUtf8("Preparando arquivo a enviar. Operação:Envio antes.")));
    EXPECT_LT(sc.indexOf(QString::fromUtf8("Preparando arquivo a enviar. Operação:Envio antes.")),
              sc.indexOf("Executando programa externo:Depois."));
    EXPECT_TRUE(Steps().contains("Conexao"));

    // Before the connection, a data file or a missing path ends the run, closed.
    for (const char* name : {"bin/dados.txt", "bin/falta.sh"}) {
        SCOPED_TRACE(name);
        folder_->Db().ExecuteNonQuery("update taboperacao set oe_arq_nome=? where oe_cd_operacao='013'", {name});
        double_->calls.clear();
        Set("pa_dt_ultscheduler=NULL");
        Show();
        Run();
        EXPECT_EQ(Steps(), QStringList());
        EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
        EXPECT_EQ(Column("pa_dt_ultscheduler"), "");
        EXPECT_EQ(m_.lblProx, "08/03/26 14:05:00");
        EXPECT_FALSE(SchedulerLog.open);
        EXPECT_TRUE(Logged().contains(QString::fromUtf8("ERRO: Executa_Programacao-Programa externo não localizado:") +
                                      Home().File(name)));
    }
}

// The send step: messages for what is missing, then one preparation per file in name order.
TEST_P(ProgrammeRunTest, SendStepPreparesTheFolderFilesInNameOrder) {
    Operation({"003", "Envio", "E", "S", "S", "N", "saida", "*", "DOC"});
    folder_->Db().ExecuteNonQuery("update taboperacao set oe_arq_extensao='txt', oe_fazer_arq_enviado='S'");
    // No destination.
    Run();
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("Destinos não cadastrados para a operação:003-Envio")));
    // No folder.
    Destination("003", "CX000001");
    Destination("003", "CX000002");
    Show();
    Run();
    EXPECT_TRUE(Logged().contains(QString::fromUtf8("ERRO: Pasta:saida não localizada para a operação.003-Envio, ARQUIVO:*.txt")));
    // No matching file.
    Write("saida/d.dat", "x");
    Write("saida/.oculto.txt", "x");
    Show();
    Run();
    EXPECT_TRUE(Logged().contains(QString::fromUtf8(
        "Nenhum arquivo encontrado para transmitir para operação.003-Envio, Diretorio:saida . ARQUIVO:*.txt")));
    EXPECT_EQ(Steps(), (QStringList{"Conexao", "Conexao", "Conexao"}));
    // Three files, the second refused; positions from 0 at each step.
    for (const char* f : {"c.txt", "a.txt", "b.TXT"}) Write(QString("saida/") + f, "x");
    double_->failingFiles = {"b.TXT"};
    for (int run = 0; run < 2; ++run) {
        double_->calls.clear();
        double_->statesSeen.clear();
        Show();
        Run();
        EXPECT_EQ(Steps(), (QStringList{"PreparaEnvioProg 0 a.txt 003 DOC [CX000001,CX000002] S ",
                                        "PreparaEnvioProg 1 b.TXT 003 DOC [CX000001,CX000002] S ",
                                        "PreparaEnvioProg 2 c.txt 003 DOC [CX000001,CX000002] S ", "Conexao"}));
    }
    EXPECT_EQ(double_->paths.value(0), Home().File("saida/a.txt"));
    // The send step's alert switch is the operation's; the connection row's "N".
    EXPECT_EQ(double_->statesSeen.value(0).section('|', 2), "S");
    EXPECT_EQ(double_->statesSeen.value(3).section('|', 2), "N");
    const QString all = Logged();
    EXPECT_TRUE(all.contains(QString::fromUtf8("Preparando o envio dos arquivos da operação:003-Envio - Padrão: DOC")));
    EXPECT_TRUE(all.contains("Arquivo: a.txt preparado para enviar."));
    EXPECT_TRUE(all.contains(QString::fromUtf8("Erro na preparação do envio do arquivo: b.TXT. Operação:003-Envio")));
    EXPECT_TRUE(Scheduled().contains(QString::fromUtf8("Preparando arquivo a enviar. Operação:Envio.")));
}

// The received-files step: one hand-over per operation group, each offered what is still
// "N"; once per run.
TEST_P(ProgrammeRunTest, ReceivedFilesStepHandsOverPerOperation) {
    Schedule("001");  // a second connection in the programme: the step still runs once
    Operation({"040", "Tres remetentes", "R", "N", "S", "N", nullptr, nullptr, "AV"});
    for (const char* mailbox : {"CX000001", "CX000002", "CX000003"}) Destination("040", mailbox);
    Operation({"045", "Outro", "R", nullptr, "S", "N"});
    Destination("045", "CX000009");
    // A destination row without an operation code does not hide the operations for any sender.
    folder_->InsertRow("progdestino", {{"pd_cd_operacao", Value::Null()}, {"pd_cxpostal", "CX000005"}});
    Operation({"050", "Qualquer A_", "R", "N", "S", "N", nullptr, nullptr, "A_"});
    Operation({"060", "Qualquer", "R", "N", "S", "N"});
    Operation({"070", "Inativa", "R", "N", "N", "N"});
    Operation({"080", "Antes", "R", "S", "S", "N"});
    Received("AV1", "CX000001");
    Received("AVX", "CX000003");
    Received("AV2", "CX000001", "S");
    Received("XX1", "CX000002");  // another prefix
    Received("AV3", "CX000004");  // another sender
    Received("AB9", "CX000007");
    Received("ABC", "CX000008", "R");
    Run();
    EXPECT_EQ(Steps(), (QStringList{"Conexao", "TrataRecebidosProg 040 2 rows", "TrataRecebidosProg 050 2 rows",
                                    "TrataRecebidosProg 060 1 rows", "Conexao"}));
    // 050's prefix "A_" acts as a LIKE pattern; 060 is offered only what 050 left.
    EXPECT_EQ(double_->handedOver, (QList<QStringList>{{"AV1", "AVX"}, {"AB9", "AV3"}, {"XX1"}}));
    const QString all = Logged();
    EXPECT_TRUE(all.contains(QString::fromUtf8("Processando arquivos recebidos. Operação:Tres remetentes.")));
    EXPECT_TRUE(all.contains(QString::fromUtf8("Processando arquivos recebidos. Operação:Outro.")));
    EXPECT_TRUE(all.contains("Processando arquivos recebidos. Operacao: Qualquer."));
    EXPECT_FALSE(all.contains("Inativa"));
    EXPECT_EQ(all.count(QString::fromUtf8("Nenhum arquivo recebido para operação.")), 1);  // 045's group
    EXPECT_EQ(waits_.count(1100), 2);
}

// Every error that ends a run still closes it: AGUARDANDO, the routine restored, and the
// same programme not due again at the next tick.
TEST_P(ProgrammeRunTest, FailuresCloseTheRunAndAreNotRepeated) {
    Operation({"003", "Envio", "E", "S", "S", "N", "saida", "*"});
    folder_->Db().ExecuteNonQuery("drop table progdestino");
    MonitorHooks hooks;
    m_.lastReportedHour = "14";
    CurrentRoutineName = "";
    EXPECT_EQ(Timer1_Timer(m_, hooks).end, TickEnd::Continue);
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    EXPECT_EQ(Column("pa_dt_ultscheduler"), "");
    EXPECT_EQ(m_.lblProx, "08/03/26 14:05:00");
    EXPECT_TRUE(Logged().contains("ERRO: Executa_Programacao-"));
    // The failed statement with its value written in.
    EXPECT_TRUE(Logged().contains("- select * from progdestino where pd_cd_operacao = '003'")) << Logged().toStdString();
    EXPECT_EQ(Steps(), QStringList());
    // The next tick, in the same minute, runs nothing.
    now_ = now_.addSecs(10);
    EXPECT_EQ(Timer1_Timer(m_, hooks).end, TickEnd::Continue);
    EXPECT_EQ(Scheduled().count(QString::fromUtf8("Inicio da Programação/Operação")), 1);
    // An exchange routine that fails reports and the run goes on.
    folder_->Db().ExecuteNonQuery("delete from taboperacao");
    folder_->Db().ExecuteNonQuery("create table progdestino (pd_cd_operacao varchar(3), pd_cxpostal varchar(8))");
    double_->failing = {"Conexao"};
    Show();
    Run();
    EXPECT_TRUE(Logged().contains("ERRO: Conexao-Conexao falhou"));
    EXPECT_EQ(Column("pa_oper_sched"), QString::fromUtf8("Fim dos processos.Aguardando prox. horário"));
}

// A lost connection during a run: the reporter re-connects and the run is closed on the
// new connection.
TEST_P(ProgrammeRunTest, LostConnectionIsReopenedAndTheRunClosed) {
    if (GetParam() != Kind::PostgreSql) GTEST_SKIP() << "a server connection to lose";
    double_->onCall = [this](const QString& routine) {
        if (routine != "Conexao") return;
        const qint64 pid = MainConnection.Execute("select pg_backend_pid()")[0].ToString().toLongLong();
        folder_->Db().Execute("select pg_terminate_backend(?)", {pid});
    };
    Set("pa_status_sched='AGUARDANDO'");
    Run();
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    EXPECT_EQ(Column("pa_dt_ultscheduler"), "");
    EXPECT_EQ(m_.lblProx, "08/03/26 14:05:00");
    EXPECT_TRUE(MainConnection.IsOpen());
    EXPECT_FALSE(SchedulerLog.open);
    EXPECT_EQ(Steps(), QStringList{"Conexao"});
}

// Without the scheduler log no operation runs; the run still ends waiting, with the next run.
TEST_P(ProgrammeRunTest, WithoutTheSchedulerLogNothingRuns) {
    QDir().mkpath(platform::AppPath("log") + "/LOG_SC_03_07.PRN");  // a folder where the file would be
    testsupport::ScriptedMsgBoxes boxes;
    Run();
    EXPECT_TRUE(boxes.Texts().join('\n').contains(
        QString::fromUtf8("houve problemas na criação do arquivo Log de Scheduler.")));
    EXPECT_EQ(double_->calls, (QStringList{"PurgeReceived", "PurgeOldEndorsements", "PurgeSendReceiveFolders"}));
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    EXPECT_EQ(m_.lblProx, "08/03/26 14:05:00");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProgrammeRunTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
