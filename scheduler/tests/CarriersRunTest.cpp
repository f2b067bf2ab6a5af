// The carriers' programme runner on an installed database of each kind: its five stages
// with the exchange routines recorded by their double and real child programs, its closing
// and its error path through the tick; its statement texts on SQL Server and Oracle through
// the recorder.

#include "CarriersRun.h"
#include "DialectForms.h"
#include "ProgrammeFixture.h"
#include "Recorder.h"

namespace {

// Appends its own name to order.txt in the program folder.
const QByteArray kMarker = "#!/bin/sh\necho \"$(basename \"$0\")\" >> \"$MERVAN_HOME/order.txt\"\n";

class CarriersRunTest : public ProgrammeTest {
protected:
    const char* Averba() const override { return "N"; }
    void SetUp() override {
        ProgrammeTest::SetUp();
        if (IsSkipped()) return;
        // The watched programs get a moment per poll, so that they end while watched.
        platform::SetWaitHandler([this](int ms) {
            waits_.append(ms);
            if (ms == 100) QThread::msleep(2);
        });
    }
    void Run() { Executa_ProgramacaoTR(m_, hooks_); }
    QString Order() { return QString::fromUtf8(Home().Read("order.txt")); }
    QString Processed() const {
        QStringList out;
        for (const QString& l : mirror_->Lines()) out << l.mid(9).trimmed();
        return out.join('\n');
    }
    // The logged pieces one after the other (a long line is written in pieces).
    QString Joined() const {
        QString out;
        for (const QString& l : mirror_->Lines()) out += l.mid(9);
        return out;
    }
    // True when the lines were logged in this order, the first one's last occurrence first.
    bool InOrder(const QStringList& lines) const {
        const QStringList all = mirror_->Lines();
        qsizetype at = -1;
        for (qsizetype i = all.size() - 1; i >= 0 && at < 0; --i)
            if (all[i].mid(9).trimmed() == lines.first()) at = i;
        if (at < 0) return false;
        for (const QString& line : lines.mid(1)) {
            do ++at;
            while (at < all.size() && all[at].mid(9).trimmed() != line);
            if (at >= all.size()) return false;
        }
        return true;
    }
};

// Which operation each stage takes, in which order, and what the run shows meanwhile.
TEST_P(CarriersRunTest, StagesRunAroundOneConnection) {
    Operation({"003", "Envio", "E", "S", "S", "N", "saida", "*"});
    folder_->Db().ExecuteNonQuery("update taboperacao set oe_arq_extensao='txt' where oe_cd_operacao='003'");
    Destination("003", "CX000001");
    Write("saida/a.txt", "a");
    Stub("bin/antes.sh", kMarker);
    Stub("bin/depois.sh", kMarker);
    Operation({"010", "Programa antes", "C", "S", "S", "N", "bin", "antes.sh"});
    Operation({"020", "Dois remetentes", "R", "N", "S", "N", nullptr, nullptr, "AV"});
    Destination("020", "CX000001");
    Destination("020", "CX000002");
    Operation({"021", "Remetente sem nada", "R", "N", "S", "N"});
    Destination("021", "CX000009");
    Operation({"030", "Prefixo literal", "R", "N", "S", "N", nullptr, nullptr, "A_"});
    Operation({"031", "Outro prefixo", "R", "N", "S", "N", nullptr, nullptr, "X"});
    Operation({"040", "Nula", "R", nullptr, "S", "N"});
    Operation({"041", "Programa nulo", "C", nullptr, "S", "N", "bin", "depois.sh"});
    Operation({"050", "Recebe antes", "R", "S", "S", "N"});
    Operation({"060", "Envio depois", "E", "N", "S", "N", "BIN", "depois.sh"});
    Operation({"070", "Sumido", "C", "N", "S", "N", "bin", "nada.sh"});
    Operation({"080", "Inativa", "C", "N", "N", "N", "bin", "depois.sh"});
    Received("AV1", "CX000001");
    Received("AV2", "CX000002");
    Received("AV3", "CX000003");  // another sender
    Received("XX1", "CX000001");  // another prefix
    Received("A_1", "CX000005");
    Received("AB9", "CX000006");  // "_" is no wildcard
    QString seenAtConnection;
    double_->onCall = [&](const QString& routine) {
        if (routine != "ConexaoTR") return;
        seenAtConnection = Order() + "|" + m_.lbDescAtual + "|" + m_.sHorarioAtual + "|" + m_.lbHorarioAtual;
    };
    CurrentRoutineName = "Timer1_Timer";
    Run();
    EXPECT_EQ(Steps(), (QStringList{"PreparaEnvioProg 0 a.txt 003  [CX000001]  ", "ConexaoTR",
                                    "TrataRecebidosProg 020 2 rows", "TrataRecebidosProg 030 1 rows",
                                    "TrataRecebidosProg 031 1 rows"}));
    EXPECT_EQ(double_->paths.value(0), "saida.\\a.txt");
    EXPECT_EQ(double_->handedOver, (QList<QStringList>{{"AV1", "AV2"}, {"A_1"}, {"XX1"}}));
    // The program before the connection ran, watched, before it; the one after, after it.
    EXPECT_EQ(seenAtConnection, QString::fromUtf8("antes.sh\n|Conexão ao WebServer KV&L|07/03/26 14:05:00Conexão ao "
                                                  "WebServer KV&L|07/03/26 14:05:00"));
    EXPECT_EQ(Order(), "antes.sh\ndepois.sh\n");
    EXPECT_EQ(double_->statesSeen.value(0), "PROCESSANDO||S");
    EXPECT_EQ(waits_.count(1100), 2);
    const QString all = Processed();
    EXPECT_TRUE(all.contains(QString::fromUtf8("Processando operações cadastradas para remetentes específicos.\n"
                                               "Processando arquivos recebidos. Operação:Dois remetentes.\n"
                                               "Processando arquivos recebidos. Operação:Remetente sem nada.\n"
                                               "Nenhum arquivo recebido para operação.\n"
                                               "Processando operações cadastradas sem remetentes específicos.")));
    EXPECT_TRUE(all.contains("Processando arquivos recebidos. Operacao: Prefixo literal."));
    EXPECT_TRUE(all.contains(QString::fromUtf8("Executando programa externo:Envio depois.")));
    EXPECT_TRUE(all.contains(QString::fromUtf8("Executando programa externo:Sumido.\nArquivo externo não localizado.")));
    EXPECT_FALSE(all.contains("Nula") || all.contains("Programa nulo") || all.contains("Inativa"));
    EXPECT_TRUE(Scheduled().contains("Executando programa externo:Programa antes."));

    // The closing: end lines, the last-run columns, the waiting state and the next run.
    EXPECT_TRUE(InOrder({QString::fromUtf8("Final da Programação/Operação 000001/001."),
                         "Eliminando dados antigos.Aguarde...", "Executando processos na base de dados.Aguarde...",
                         "Processos executados."}));
    EXPECT_EQ(double_->calls.mid(double_->calls.size() - 3),
              (QStringList{"PurgeReceived", "PurgeOldEndorsements", "PurgeSendReceiveFolders"}));
    const QString sc = Scheduled();
    EXPECT_TRUE(sc.contains(QString::fromUtf8("Inicio da Programação/Operação 000001/001-07/03/26 14:05:00.")));
    EXPECT_TRUE(sc.contains(QString::fromUtf8("Formato de data: dd/MM/yyyy .")));
    EXPECT_TRUE(sc.contains(QString::fromUtf8("Final da Programação/Operação 000001/001.")));
    EXPECT_FALSE(SchedulerLog.open);
    db::Recordset rs = folder_->Db().Execute("select pa_dt_ultscheduler from parametros");
    EXPECT_EQ(rs[0].ToDateTime(), QDateTime(QDate(2026, 3, 7), QTime(14, 5)));
    EXPECT_EQ(Column("pa_oper_sched"), QString::fromUtf8("Fim dos processos.Aguardando prox. horário"));
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    EXPECT_EQ(m_.lbDescAtual, QString::fromUtf8("Aguardando próximo horário..."));
    EXPECT_EQ(m_.lblProx, "08/03/26 14:05:00");
    EXPECT_EQ(Column("pa_prox_horario_sched"), "08/03/26 14:05:00");
    EXPECT_EQ(CurrentRoutineName, "Timer1_Timer");
}

// A programme with nothing in it, a run without a next run shown, a scheduler log that
// cannot be opened.
TEST_P(CarriersRunTest, EmptyProgrammesAndMissingLogsStillCloseTheRun) {
    // No scheduler log: no operation, but the purges, the waiting state and the next run.
    const QString logFile = platform::AppPath("log") + "/LOG_SC_03_07.PRN";
    QDir().mkpath(logFile);  // a folder where the file would be
    {
        testsupport::ScriptedMsgBoxes boxes;
        Set("pa_status_sched='PROCESSANDO'");
        Run();
    }
    EXPECT_EQ(double_->calls, (QStringList{"PurgeReceived", "PurgeOldEndorsements", "PurgeSendReceiveFolders"}));
    EXPECT_TRUE(InOrder({QString::fromUtf8("Erro na abertura da Log Scheduler. Processo de conexão parado."),
                         "Eliminando dados antigos.Aguarde...", "Executando processos na base de dados.Aguarde...",
                         "Processos executados."}));
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
    EXPECT_EQ(Column("pa_oper_sched"), "");
    EXPECT_EQ(m_.lblProx, "08/03/26 14:05:00");
    ASSERT_TRUE(QDir().rmdir(logFile));

    // Nothing in the programme: the connection and the closing all the same.
    Show();
    double_->calls.clear();
    Run();
    EXPECT_EQ(double_->calls,
              (QStringList{"ConexaoTR", "PurgeReceived", "PurgeOldEndorsements", "PurgeSendReceiveFolders"}));
    EXPECT_TRUE(Joined().contains(QString::fromUtf8(
        "Nenhuma programação de envio: SQL:select taboperacao.* from tabprogramacao ,taboperacao where "
        "tabprogramacao.PG_CD_PROG='000001' and tabprogramacao.pg_cd_operacao=taboperacao.oe_cd_operacao and "
        "taboperacao.oe_antes_cnx='S' and taboperacao.oe_ativo='S' order by taboperacao.oe_tipo")));

    // "SEM HORARIO": the last run stays, the end text is written.
    Set("pa_dt_ultscheduler=NULL, pa_oper_sched=''");
    SetShownNextRun(m_, ShownNextRun::From(std::nullopt));
    Run();
    EXPECT_EQ(Column("pa_dt_ultscheduler"), "");
    EXPECT_EQ(Column("pa_oper_sched"), QString::fromUtf8("Fim dos processos.Aguardando prox. horário"));
    EXPECT_EQ(m_.lblProx, "SEM HORARIO");
}

// A run that fails is reported, waits, and runs again at its next scheduled time, not at
// every tick.
TEST_P(CarriersRunTest, AFailedRunWaitsForItsNextTime) {
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString reported;
    } cases[] = {
        {"a program before the connection that is not there",
         [this] { Operation({"010", "Falta", "C", "S", "S", "N", "bin", "falta.sh"}); },
         QString::fromUtf8("ERRO: Executa_ProgramacaoTR-")},
        {"a failing statement, reported with its values",
         [this] {
             Operation({"003", "Envio", "E", "S", "S", "N", "saida", "*"});
             folder_->Db().ExecuteNonQuery("drop table progdestino");
         },
         QString::fromUtf8("- select * from progdestino where pd_cd_operacao='003'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder_->Db().ExecuteNonQuery("delete from taboperacao");
        c.arrange();
        double_->calls.clear();
        Set("pa_dt_ultscheduler=NULL, pa_oper_sched=''");
        Show();
        now_ = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9));
        m_.lastReportedHour = "14";
        MonitorHooks hooks;
        CurrentRoutineName.clear();
        EXPECT_EQ(Timer1_Timer(m_, hooks).end, TickEnd::Continue);
        EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
        EXPECT_EQ(Column("pa_dt_ultscheduler"), "");
        EXPECT_EQ(Column("pa_oper_sched"), "");
        EXPECT_TRUE(Joined().contains(c.reported)) << Logged().toStdString();
        EXPECT_EQ(Steps(), QStringList());
        EXPECT_FALSE(double_->calls.contains("PurgeReceived"));
        EXPECT_EQ(m_.lblProx, "08/03/26 14:05:00");
        EXPECT_EQ(CurrentRoutineName, "");
        // The next tick, in the same minute, runs nothing.
        now_ = now_.addSecs(10);
        const qsizetype starts = Scheduled().count(QString::fromUtf8("Inicio da Programação/Operação"));
        EXPECT_EQ(Timer1_Timer(m_, hooks).end, TickEnd::Continue);
        EXPECT_EQ(Scheduled().count(QString::fromUtf8("Inicio da Programação/Operação")), starts);
        EXPECT_FALSE(Scheduled().contains(QString::fromUtf8("Final da Programação")));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CarriersRunTest, ::testing::Values(Kind::PostgreSql, Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

// The statements as SQL Server and Oracle get them: the values bound, the closing texts of
// each kind.
class CarriersStatements : public SchedulerTest, public ::testing::WithParamInterface<DbKind> {};

TEST_P(CarriersStatements, ValuesAreBoundAndTheClosingFitsTheKind) {
    QDir(Home().Path()).mkdir("LOG");
    testsupport::RegionalScope regional;
    db::Recorder rec;
    MainConnection.Open("Provider=MSDASQL;Data Source=x");
    SetDbKindFlags(GetParam());
    auto d = std::make_unique<ExchangeDouble>();
    ExchangeDouble* recorded = d.get();
    SetServices(std::move(d));
    const QStringList columns = {"oe_cd_operacao", "oe_ds_operacao", "oe_tipo", "oe_antes_cnx", "oe_ativo", "oe_exp",
                                 "oe_arq_pasta", "oe_arq_nome", "oe_arq_extensao", "oe_envia_bip", "oe_documento",
                                 "oe_fazer_arq_enviado", "oe_pasta_move", "oe_arq_separador", "oe_arq_dia", "oe_arq_mes",
                                 "oe_arq_ano", "oe_arq_hora", "oe_arq_min", "oe_arq_seg", "oe_arq_ext_seq", "pd_cxpostal"};
    auto operation = [&](const QString& mailbox) {
        QList<Value> row(columns.size(), Value(QString()));
        row[0] = "020";
        row[1] = "Recebe";
        row[2] = "R";
        row[10] = "O'_%[!";
        row[21] = mailbox;
        return row;
    };
    const QString senders =
        "select taboperacao.*,progdestino.pd_cxpostal from tabprogramacao ,taboperacao,progdestino  where "
        "tabprogramacao.PG_CD_PROG=?  and tabprogramacao.pg_cd_operacao=taboperacao.oe_cd_operacao  and "
        "oe_cd_operacao=pd_cd_operacao and taboperacao.oe_antes_cnx<>'S' and taboperacao.oe_ativo='S'  and oe_tipo='R' "
        "order by oe_cd_operacao";
    rec.Answer(senders, db::Result::Rows(columns, {operation("CX000001"), operation("CX000002")}));
    const QString received =
        "select * from recebidos where re_status='N'  and re_cxpostal_remetente in (?,?)  and re_referencia like ? ESCAPE '!'";
    rec.Answer(received, db::Result::Rows({"re_referencia"}, {{"O'_%[!1"}}));
    MonitorModel m;
    SetShownNextRun(m, ShownNextRun::From(NextRun{QDateTime(QDate(2026, 3, 7), QTime(14, 5)), "1", "001"}));
    Executa_ProgramacaoTR(m, {});
    EXPECT_EQ(recorded->calls.value(1), "TrataRecebidosProg 020 1 rows");

    const bool oracle = GetParam() == DbKind::Oracle;
    QList<Value> receivedParams;
    QStringList closing;
    for (const db::RecordedStatement& s : rec.Statements()) {
        if (s.sql == received) receivedParams = s.params;
        if (s.sql.startsWith("update parametros set pa_dt") || s.sql.startsWith("update parametros set  pa_data_cnx"))
            closing << s.sql;
        if (s.sql.startsWith("select taboperacao.")) { EXPECT_EQ(s.params, QList<Value>{"000001"}) << s.sql.toStdString(); }
    }
    EXPECT_EQ(receivedParams, (QList<Value>{"CX000001", "CX000002", oracle ? "O'!_!%[!!%" : "O'!_!%![!!%"}));
    EXPECT_EQ(closing, (QStringList{
                           oracle ? "update parametros set pa_dt_ultscheduler= to_date('07/03/2026 14:05:00' , "
                                    "'dd/mm/yyyy HH24:MI:SS')"
                                  : "update parametros set pa_dt_ultscheduler='2026-03-07 14:05:00'",
                           QString::fromUtf8("update parametros set  pa_data_cnx=") + (oracle ? "sysdate" : "getdate()") +
                               QString::fromUtf8(",pa_oper_sched='Fim dos processos.Aguardando prox. horário'")}));
    EXPECT_EQ(dbtest::ForeignDialectForms(GetParam(), rec.Sql()), QStringList());
    SetServices(nullptr);
    MainConnection.Close();
}

INSTANTIATE_TEST_SUITE_P(Kinds, CarriersStatements, ::testing::Values(DbKind::SqlServer2008, DbKind::Oracle),
                         [](const auto& info) {
                             return std::string(info.param == DbKind::Oracle ? "Oracle" : "SqlServer");
                         });

} // namespace
