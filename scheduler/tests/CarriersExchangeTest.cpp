// End to end in the carriers' edition: a programme's send operation queues a file before
// the connection, the connection runs the real Jex3_50 against the mailbox-service double,
// and the programme's receive operation hands the partner's file over after it.
#include "CarriersRun.h"
#include "ExchangeFixture.h"
#include "ReceivedFixture.h"
#include "Services.h"
#include "Tick.h"

#include <QDir>

namespace {

class CarriersExchangeTest : public ExchangeTest {
protected:
    void Operation(QMap<QString, platform::Value> columns, const char* code) {
        columns.insert({{"oe_cd_operacao", code}, {"oe_seq", "001"}, {"oe_ativo", "S"}});
        folder_->InsertRow("taboperacao", columns);
        folder_->InsertRow("tabprogramacao", {{"pg_cd_prog", "000001"}, {"pg_tp_prog", "S"}, {"pg_dia", "1234567"},
                                              {"pg_cd_operacao", code}, {"pg_atrasado", "N"}});
        folder_->InsertRow("progdestino", {{"pd_cd_operacao", code}, {"pd_cxpostal", kPartnerBox}});
    }
};

TEST_P(CarriersExchangeTest, AProgrammeSendsConnectsAndHandsTheReceivedFileOver) {
    Set("pa_averba='N'");
    folder_->InsertRow("destinos", {{"de_cxpostal", kPartnerBox}, {"de_nome", "PARCEIRO"}});
    folder_->InsertRow("tabhorario", {{"hr_cd_prog", "000001"}, {"hr_hora", "14:05"}});
    Operation({{"oe_ds_operacao", "Envio"}, {"oe_tipo", "E"}, {"oe_antes_cnx", "S"}, {"oe_arq_pasta", "saida"},
               {"oe_arq_nome", "*"}, {"oe_arq_extensao", "txt"}, {"oe_documento", "DOC"}, {"oe_fazer_arq_enviado", "A"}},
              "003");
    Operation({{"oe_ds_operacao", "Entrega"}, {"oe_tipo", "R"}, {"oe_antes_cnx", "N"}, {"oe_arq_pasta", Path("entrega")},
               {"oe_arq_nome", "EDI"}, {"oe_arq_extensao", "TXT"}},
              "020");
    QDir(Home().Path()).mkdir("entrega");
    Write("saida/pedido.txt", "pedido");
    const QByteArray package = ZipBytes({{"nota.txt", "note"}}, Path("s.zip"));
    service_.Deliver("12345678", kPartnerBox.toStdString(), "NOTA0001.ZIP", package.toStdString(), "NOTFIS0100");

    MonitorModel m;
    SetShownNextRun(m, ShownNextRun::From(NextRun{QDateTime(QDate(2026, 3, 7), QTime(14, 5)), "000001", "003"}));
    SetServices(nullptr);
    Executa_ProgramacaoTR(m, {});

    // Sent: the partner has the file, its row went from "EXPEDIDO" on, the source is gone.
    EXPECT_EQ(service_.WaitingItems(kPartnerBox.toStdString()).size(), 1u);
    EXPECT_FALSE(QFile::exists(Path("saida/pedido.txt")));
    db::Recordset sent = folder_->Db().Execute("select sl_status, sl_referencia from selecionados");
    ASSERT_FALSE(sent.Eof());
    EXPECT_EQ(sent[0].ToString().trimmed(), "ENVIADOS");
    EXPECT_TRUE(sent[1].ToString().startsWith("DOC@345678"));
    // Received and handed over: the partner's file in the operation's folder, its row "S".
    EXPECT_EQ(Read("entrega/EDI.TXT"), "note");
    db::Recordset received = folder_->Db().Execute("select re_status, re_arq_perfil from recebidos");
    ASSERT_FALSE(received.Eof());
    EXPECT_EQ(received[0].ToString().trimmed(), "S");
    EXPECT_EQ(received[1].ToString(), Path("entrega") + "./EDI.TXT");
    EXPECT_TRUE(service_.WaitingItems("12345678").empty());
    EXPECT_EQ(Column("pa_status_sched"), "AGUARDANDO");
}

INSTANTIATE_TEST_SUITE_P(Kinds, CarriersExchangeTest,
                         ::testing::Values(dbtest::InstalledDb::Kind::PostgreSql, dbtest::InstalledDb::Kind::Access),
                         [](const auto& info) { return std::string(dbtest::KindName(info.param)); });

} // namespace
