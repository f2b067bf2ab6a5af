// The export run on PostgreSQL: the suite's database and the ERP's, both real.
#include "BridgeDb.h"

#include <QFile>
#include <QRegularExpression>

using namespace bridgetest;
using platform::Value;

namespace {

// The default mailbox and company number are those of the party most tests insert; both together
// link a document to its party, so a test that changes one must insert a matching party.
Doc D(const char* numero, const char* cxpostal = "ABCD1234", const char* cgc = "12345678000195") {
    Doc d;
    d.numero = numero;
    d.cxpostal = cxpostal;
    d.cgc = cgc;
    return d;
}

// Calls back at a given document, before the run handles it.
class AtStep : public platform::Progress {
public:
    // The position counts from 1: Step(0, n) comes before any document and Step(k, n) just before
    // document k is handled. With 3, the callback runs when two documents are done and the third
    // is still untouched. A value of -1 is never reached, which leaves a plain recorder.
    AtStep(long long at, std::function<void()> f) : at_(at), f_(std::move(f)) {}
    void Status(const QString& t) override { statuses << t; }
    void Step(long long done, long long total) override {
        steps << QString("%1/%2").arg(done).arg(total);
        if (done == at_) f_();
    }
    QStringList statuses, steps;

private:
    long long at_;
    std::function<void()> f_;
};

// Kind 1 with no period, all parties, the box shown (EmSilencio 0) and issue date as the base.
const char* kAll = "1;;;TODOS;;;;0;0";

} // namespace

TEST_F(BridgeTest, PartyFoundAndPartyNotFoundLogAndStage) {
    // Both parties exist locally, but only the first one's insurer code gets a division in the
    // ERP. That separates "party known here" from "client known there".
    db->InsertParty("ABCD1234", "12345678000195", "TRANSP A", "33164021000100");
    db->InsertParty("WXYZ9876", "98765432000110", "TRANSP B", "44000000000100");
    db->AddDivision("33164021000100", "000");
    for (const char* n : {"000000000003", "000000000001", "000000000002"}) db->Insert(D(n));
    for (const char* n : {"000000000010", "000000000011"}) db->Insert(D(n, "WXYZ9876", "98765432000110"));
    Doc done = D("000000000020");
    done.status = "S";  // exported before: not selected by kind 1
    db->Insert(done);

    // Used only to record the calls.
    AtStep progress(-1, [] {});
    const bridge::RunOutcome r = db->Run(kAll, &progress);

    EXPECT_EQ(r.end, bridge::RunOutcome::Finished);
    const QStringList log = db->LogLines();
    const int sql = log.indexOf(QRegularExpression("^SQL: .*"));
    ASSERT_GE(sql, 0) << log.join('\n').toStdString();
    // A null status counts as not exported. The order by company number and mailbox brings a
    // party's documents together, so the run can open and close each party once in the log; TRANSP
    // A comes first because its number starts with 1 and the other's with 9.
    EXPECT_EQ(log[sql], "SQL: SELECT * FROM averbacao WHERE (av_status = 'N' OR av_status IS NULL) ORDER BY av_cgc, "
                        "av_cxpostal.");
    // The five selected documents leave out number 20, whose status is "S". Party B's two are
    // reported as not found and stay unexported, so the party count and the total are both 3.
    EXPECT_EQ(log.mid(sql + 1),
              (QStringList{"Encontrado 5 documento(s) para exportar.",
                           "Exportando documentos do Segurado: TRANSP A.",
                           "3 documento(s) exportado(s) para o segurado.",
                           "Exportando documentos do Segurado: TRANSP B.",
                           "Segurado TRANSP B Cx. Postal:WXYZ9876 não encontrado no Bramo.",
                           "Não houve documento exportado para o segurado.",
                           "3 documento(s) exportado(s) com SUCESSO.",
                           "Fim da Exportação."}));
    // Rows staged in the ERP and local marks must agree: three of each here, and none for party B.
    EXPECT_EQ(db->Staged(), (QStringList{"1", "2", "3"}));
    for (const char* n : {"000000000001", "000000000002", "000000000003"}) EXPECT_EQ(db->Status(n), "S") << n;
    EXPECT_EQ(db->Status("000000000010"), "N");
    EXPECT_EQ(progress.statuses, (QStringList{"TRANSP A", "TRANSP B"}));
    EXPECT_EQ(progress.steps.first(), "0/5");
    // The progress reaches the full total even though two documents were skipped.
    EXPECT_EQ(progress.steps.last(), "5/5");
    // The box appears because EmSilencio is 0, and it counts exported documents, not selected
    // ones.
    ASSERT_EQ(boxes.Texts(), QStringList{"Quantidade de documentos exportados com sucesso: 3"});

    // The staged row as the ERP keeps it.
    db::Recordset rs = db->Erp().Execute(
        "SELECT mvtmp_codcliente, mvtmp_divisao, mvtmp_serie, mvtmp_filial, mvtmp_data_emissao, mvtmp_hora_chancela, "
        "mvtmp_valor_merc, mvtmp_status FROM tr_movimentostmp WHERE mvtmp_numero = 1");
    ASSERT_FALSE(rs.Eof());
    QStringList row;
    for (int i = 0; i < rs.FieldCount(); ++i) row << rs[i].ToString();
    // The local "sp01" is staged in upper case, and the status is the ERP's "A", not the local
    // one.
    EXPECT_EQ(row, (QStringList{"33164021000100", "000", "1", "SP01", "2024-03-10", "1900-01-01 08:30:00", "100.50",
                                "A"}));
    // The mark's time.
    db::Recordset t = db->Local().Execute("SELECT av_data_ult_atz FROM averbacao WHERE av_numero = '000000000001'");
    EXPECT_FALSE(t[0].IsNull());
}

TEST_F(BridgeTest, TestDocumentsAreMarkedNotCopied) {
    db->InsertParty("ABCD1234", "12345678000195", "TRANSP A", "33164021000100");
    db->AddDivision("33164021000100", "000");
    // Type 6 marks a test document: it gets the status "6" instead of "S" and no ERP row.
    Doc six = D("000000000001");
    six.tipoDocto = "6";
    db->Insert(six);
    Doc sixDone = D("000000000002");
    sixDone.tipoDocto = "6";
    sixDone.status = "6";
    db->Insert(sixDone);
    // Already exported, so kind 1 would pass it over; kind 2 has no status condition and stages it
    // again.
    Doc again = D("000000000003");
    again.status = "S";
    db->Insert(again);

    db->Run("2;;;TODOS;;;;1;0");  // kind 2: every endorsement, the exported ones too

    EXPECT_EQ(db->Status("000000000001"), "6");
    EXPECT_EQ(db->Status("000000000002"), "6");
    EXPECT_EQ(db->Status("000000000003"), "S");
    EXPECT_EQ(db->Staged(), QStringList{"3"});
    const QStringList log = db->LogLines();
    // The two counts differ on purpose of the data: the party's line counts the one staged
    // document, while the final line adds the two of type 6, giving 3.
    EXPECT_TRUE(log.contains("1 documento(s) exportado(s) para o segurado.")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("3 documento(s) exportado(s) com SUCESSO."));
    EXPECT_TRUE(boxes.Texts().isEmpty());  // EmSilencio 1
}

TEST_F(BridgeTest, DivisionLookups) {
    // Each party has one document; the division table decides whether it is staged.
    struct Case {
        // Mailbox and company number are different in every case, so each document meets only its
        // own party's division lookup.
        const char* cxpostal;
        const char* cgc;
        const char* insurer;     // sg_cgc_seguradora
        Value division;          // sg_cgc_seguradora_ext
        const char* numero;
        bool staged;
        const char* client;      // the staged row's mvtmp_codcliente
    } cases[] = {
        {"P0000001", "10000000000001", "33164021000100", Value("  "), "000000000001", true, "33164021000100"},  // blank: "000"
        {"P0000002", "20000000000002", "331640219", Value("12"), "000000000002", true, "331640219999"},     // first nine
        {"P0000003", "30000000000003", "33_640219", Value("12"), "000000000003", false, ""},  // "_" is no wildcard
        {"P0000004", "40000000000004", "3316 ", Value::Null(), "000000000004", false, ""},   // no full root
        {"P0000005", "50000000000005", "", Value::Null(), "000000000005", false, ""},        // empty code
    };
    db->AddDivision("33164021000100", "000");
    // The second case's nine-character code is the start of this longer client code, and division
    // "12" matches too. The third case would also reach this row if "_" were taken as a LIKE
    // wildcard, since "33_640219" differs only at that character.
    db->AddDivision("331640219999", "12");
    for (const Case& c : cases) {
        db->InsertParty(c.cxpostal, c.cgc, QString("P") + c.cxpostal, c.insurer, c.division);
        db->Insert(D(c.numero, c.cxpostal, c.cgc));
    }
    // No segurados row: empty party values, nothing found.
    db->Insert(D("000000000006", "NOPARTY1", "60000000000006"));

    db->Run(kAll);

    for (const Case& c : cases) {
        // A document whose division isn't found keeps "N", so a later run of kind 1 selects it
        // again.
        EXPECT_EQ(db->Status(c.numero), c.staged ? "S" : "N") << c.numero;
        if (!c.staged) continue;
        // The ERP keeps the number as an integer, so the zeros in front are dropped before the
        // comparison.
        db::Recordset rs =
            db->Erp().Execute("SELECT mvtmp_codcliente FROM tr_movimentostmp WHERE mvtmp_numero = ?", {QString(c.numero).toInt()});
        ASSERT_FALSE(rs.Eof()) << c.numero;
        // The client staged is the code found in clidivisao, not the one from the party's row:
        // 331640219 becomes 331640219999.
        EXPECT_EQ(rs[0].ToString(), c.client);
    }
    const QStringList log = db->LogLines();
    // A document without a party is still announced, with an empty name; hence the blank before
    // the full stop here and the two blanks in the next message.
    EXPECT_TRUE(log.contains("Exportando documentos do Segurado: .")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("Segurado  Cx. Postal: não encontrado no Bramo."));
    EXPECT_EQ(db->Status("000000000006"), "N");
}

TEST_F(BridgeTest, PartiesSharingACompanyNumberEachGetTheirOwnDivision) {
    // Same company number, different mailboxes and insurer codes. If parties were told apart by
    // the number alone, A's failed lookup would also decide for B.
    db->InsertParty("AAAA0001", "12345678000195", "FILIAL A", "11111111000100");
    db->InsertParty("BBBB0002", "12345678000195", "FILIAL B", "22222222000100");
    db->AddDivision("22222222000100", "000");  // only B's client is in the ERP
    db->Insert(D("000000000001", "AAAA0001"));
    db->Insert(D("000000000002", "BBBB0002"));

    db->Run(kAll);

    EXPECT_EQ(db->Status("000000000001"), "N");
    EXPECT_EQ(db->Status("000000000002"), "S");
    // One heading for each mailbox, although the number doesn't change between the two documents.
    EXPECT_EQ(db->LogLines().filter("Exportando").size(), 2);
}

TEST_F(BridgeTest, SelectionByPartyGroupAndPeriod) {
    db->AddDivision("33164021000100", "000");
    const char* parties[][2] = {{"ABCD1234", "12345678000195"}, {"EFGH5678", "11111111000111"}, {"OTHR0000", "22222222000122"}};
    for (auto& p : parties) db->InsertParty(p[0], p[1], p[0], "33164021000100");
    // Without trimming, the blanks at the end of both values would keep this member from matching
    // its document.
    db->InsertGroupMember("12", "ABCD1234 ", "12345678000195 ");  // members are trimmed
    db->InsertGroupMember("12", "EFGH5678", "11111111000111");
    db->Insert(D("000000000001"));
    db->Insert(D("000000000002", "EFGH5678", "11111111000111"));
    db->Insert(D("000000000003", "OTHR0000", "22222222000122"));
    // The only document whose issue and shipment dates fall on different sides of the period, so
    // it shows which date the selection used. Its shipment on 31/03 also shows that the last day
    // is included.
    Doc shipped = D("000000000004");
    shipped.emissao = QDate(2024, 2, 20);  // issued before the period, shipped in it
    shipped.embarque = QDate(2024, 3, 31);
    db->Insert(shipped);

    // The group prefix is accepted in either case, and a group without members selects nothing
    // rather than everything. With "X" the mailbox and company number given in the arguments pick
    // the party.
    struct Case {
        const char* argument;
        QStringList staged;
    } cases[] = {
        {"1;01/03/2024;31/03/2024;grupo12;;;;1;0", {"1", "2"}},
        {"1;01/03/2024;31/03/2024;GRUPO99;;;;1;0", {}},  // a group without members
        {"1;01/03/2024;31/03/2024;X;;OTHR0000;22222222000122;1;0", {"3"}},
        {"1;01/03/2024 10:30;31/03/2024 00:00:00;TODOS;;;;1;0", {"1", "2", "3"}},  // a time counts by its day
        {"1;01/03/2024;31/03/2024;TODOS;;;;1;AUTO", {"1", "2", "3", "4"}},  // by shipment date
        {"1;;;;;;;1;1", {"1", "2", "3", "4"}},  // no period
    };
    for (const Case& c : cases) {
        // Both sides are reset before each case: kind 1 would skip documents marked by the
        // previous one, and its staged rows would still be counted.
        db->Local().ExecuteNonQuery("UPDATE averbacao SET av_status = 'N'");
        db->Erp().ExecuteNonQuery("DELETE FROM tr_movimentostmp");
        db->Run(c.argument);
        EXPECT_EQ(db->Staged(), c.staged) << c.argument;
    }
    // The log isn't cleared between cases, so the statement is looked for anywhere in it. It comes
    // from the last case, where two empty dates leave only the status condition.
    EXPECT_TRUE(db->LogLines().contains("SQL: SELECT * FROM averbacao WHERE (av_status = 'N' OR av_status IS NULL) "
                                        "ORDER BY av_cgc, av_cxpostal."));
}

TEST_F(BridgeTest, AnInvalidPeriodEndsTheRunBeforeAnyExport) {
    db->AddDivision("33164021000100", "000");
    db->InsertParty("ABCD1234", "12345678000195", "A", "33164021000100");
    db->Insert(D("000000000001"));
    // One date that doesn't exist, and one period with no end. Two empty dates are different: they
    // mean no period and the run goes ahead.
    for (const char* arg : {"1;31/02/2024;31/03/2024;TODOS;;;;0;0", "1;01/03/2024;;TODOS;;;;0;0"}) {
        const bridge::RunOutcome r = db->Run(arg);
        EXPECT_EQ(r.end, bridge::RunOutcome::InvalidPeriod) << arg;
    }
    // The last line belongs to the second argument, so the end date is empty.
    EXPECT_EQ(db->LogLines().last(), "Período inválido. DataIni = 01/03/2024, DataFim = .");
    EXPECT_EQ(db->Status("000000000001"), "N");
    // EmSilencio is 0 in both arguments, yet a run that ends this way shows no box.
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(BridgeTest, AFailedMarkLeavesNoStagedRowAndTheRunGoesOn) {
    db->InsertParty("ABCD1234", "12345678000195", "TRANSP A", "33164021000100");
    db->AddDivision("33164021000100", "000");
    db->Local().ExecuteNonQuery(
        "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'mark refused'; END $$ LANGUAGE plpgsql");
    // The trigger refuses the mark of document 2 alone, so the other updates, including the
    // renaming below, go through.
    db->Local().ExecuteNonQuery("CREATE TRIGGER refuse BEFORE UPDATE ON averbacao FOR EACH ROW "
                                "WHEN (OLD.av_numero = '000000000002') EXECUTE FUNCTION refuse()");
    Doc noBranch = D("000000000004");
    noBranch.filial = Value::Null();    // matched with IS NULL
    noBranch.emissao = Value::Null();   // staged with the day 1899-12-30
    for (const Doc& d : {D("000000000001"), D("000000000002"), D("000000000003"), noBranch}) db->Insert(d);
    db->Insert(D("000000000005", "ABCD1234", "12345678000195"));
    // "X5" can't become an integer, so this document fails while its values are being converted,
    // before anything is sent to the ERP.
    db->Local().ExecuteNonQuery("UPDATE averbacao SET av_numero = 'X5' WHERE av_numero = '000000000005'");

    // Before its turn, document 3 disappears: its mark changes no row.
    AtStep progress(3, [&] { db->Local().ExecuteNonQuery("DELETE FROM averbacao WHERE av_numero = '000000000003'"); });
    const bridge::RunOutcome r = db->Run(kAll, &progress);

    // Of five documents, number 2 is refused, number 3 is gone and "X5" doesn't convert; 1 and 4
    // remain. A failure on one document doesn't end the run.
    EXPECT_EQ(r.exported, 2);
    // Numbers 2 and 3 had valid rows for the ERP, but a row stays there only if the local mark
    // succeeds. Otherwise the insert is undone, and the document can't be staged twice by a later
    // run.
    EXPECT_EQ(db->Staged(), (QStringList{"1", "4"}));
    EXPECT_EQ(db->Status("000000000002"), "N");
    EXPECT_EQ(db->Status("000000000004"), "S");
    const QStringList log = db->LogLines();
    const QStringList updates = log.filter("Erro no update da tabela averbacao - Erro: ");
    // Only the two failed marks give this line; the conversion failure has its own.
    ASSERT_EQ(updates.size(), 2) << log.join('\n').toStdString();
    EXPECT_TRUE(updates[0].contains("mark refused"));
    // The log shows the statement with its values filled in. The branch stands as the local table
    // has it, "sp01", since the upper-case form is only for the ERP.
    EXPECT_TRUE(updates[0].contains(" SQL: UPDATE averbacao SET av_status = 'S', av_data_ult_atz = now() WHERE "
                                    "av_serie = '1' AND av_numero = '000000000002' AND av_cgc = '12345678000195' AND "
                                    "av_cxpostal = 'ABCD1234' AND av_filial = 'sp01' AND av_data_emissao = "
                                    "'2024-03-10'."));
    // An update that changes no row raises no database error, so the count of changed rows has to
    // be checked; without that, a staged row would be left with no marked document.
    EXPECT_TRUE(updates[1].contains("nenhum documento foi alterado"));
    EXPECT_EQ(log.filter("Erro na montagem do Insert - Erro: 'X5' não é um valor inteiro válido SQL: INSERT INTO "
                         "tr_movimentostmp (").size(), 1);
    db::Recordset rs = db->Erp().Execute("SELECT mvtmp_data_emissao FROM tr_movimentostmp WHERE mvtmp_numero = 4");
    EXPECT_EQ(rs[0].ToString(), "1899-12-30");
}

TEST_F(BridgeTest, InterruptionKeepsWhatIsDone) {
    db->InsertParty("ABCD1234", "12345678000195", "TRANSP A", "33164021000100");
    db->AddDivision("33164021000100", "000");
    for (const char* n : {"000000000001", "000000000002", "000000000003"}) db->Insert(D(n));
    // The end is asked for when document 1 is announced. That document is still completed in both
    // databases, and the request takes effect before document 2.
    AtStep progress(1, [] { bridge::AskEnd(); });  // the button, or SIGTERM, during the first document

    const bridge::RunOutcome r = db->Run(kAll, &progress);

    EXPECT_EQ(r.end, bridge::RunOutcome::Interrupted);
    EXPECT_EQ(db->Staged(), QStringList{"1"});
    EXPECT_EQ(db->Status("000000000001"), "S");
    // An interrupted run closes with this line and shows no box, even with EmSilencio 0.
    EXPECT_EQ(db->LogLines().last(), "Interrompido pelo Usuário.");
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(BridgeTest, ALostLookupEndsTheRun) {
    db->InsertParty("ABCD1234", "12345678000195", "TRANSP A", "33164021000100");
    db->Insert(D("000000000001"));
    // With the table gone the query itself fails. That is kept apart from a query that finds no
    // row, which only skips the party.
    db->Erp().ExecuteNonQuery("DROP TABLE clidivisao");

    const bridge::RunOutcome r = db->Run(kAll);

    // The lookup failure ends the whole run instead of being reported as a client not found, and
    // the document keeps "N" for another run.
    EXPECT_EQ(r.end, bridge::RunOutcome::LookupFailed);
    const QString last = db->LogLines().last();
    EXPECT_TRUE(last.startsWith("Erro na consulta da divisão do cliente no Bramo - Erro: ")) << last.toStdString();
    // The division given is '000' because the party has none of its own.
    EXPECT_TRUE(last.endsWith(" SQL: SELECT cdi_cd_clidivisao, cdi_cd_cliente FROM clidivisao WHERE cdi_cd_cliente = "
                              "'33164021000100' AND cdi_cd_clidivisao = '000'."));
    EXPECT_EQ(db->Status("000000000001"), "N");
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(BridgeTest, AnEmptySelection) {
    db->Run("1;;;TODOS;;;;0;0");
    const QStringList log = db->LogLines();
    // With nothing selected there are no party lines, so the three closing lines follow one
    // another.
    EXPECT_EQ(log.mid(log.size() - 3), (QStringList{"Encontrado 0 documento(s) para exportar.",
                                                    "Não houve documento exportado.", "Fim da Exportação."}));
    // An empty selection is still a finished run, so the box appears with a count of 0.
    EXPECT_EQ(boxes.Texts(), QStringList{"Quantidade de documentos exportados com sucesso: 0"});
}
