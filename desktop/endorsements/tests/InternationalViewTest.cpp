// The international record view: the labels of a row of the international query
// (Brazilian forms, "BRASIL", the "Exportado" option) as a table of records, the taxes and
// goods read at every display, and the moves across endorsements with different numbers
// of taxes and goods; on PostgreSQL (the file database has no international tables).
#include "Clicks.h"
#include "EndorsementBrowser.h"
#include "InstalledDb.h"
#include "InternationalRecordView.h"
#include "ProgramState.h"
#include "TestSupport.h"
#include "frmVerAverbacaoInternacional.h"

#include <gtest/gtest.h>

using endorsements::BrowseRecordset;
using endorsements::EndorsementQueryInput;
using endorsements::GoodsRows;
using endorsements::InternationalRecordState;
using endorsements::InternationalRecordView;
using endorsements::QueryEndorsements;
using endorsements::ResetEndorsementBrowser;
using endorsements::TaxRows;
using endorsements::frmVerAverbacaoInternacional;

using mainwin::ResetProgramState;

using platform::Value;

namespace {

// Prepares three international endorsements, runs the international query over them into the
// global BrowseRecordset and checks how a record is displayed. One test builds the labels straight
// from a row and reads taxes and goods by endorsement id; the other drives the window through its
// buttons. Both rely on SetUp having opened MainConnection and filled BrowseRecordset, and they
// move through the records by a position that counts from 1.
class InternationalViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        MERVAN_REQUIRE_PG();
        // The program state and the browser's recordset are global and outlive a test, so they are
        // reset before anything is opened.
        ResetProgramState();
        ResetEndorsementBrowser();
        db_ = std::make_unique<dbtest::InstalledDb>(dbtest::InstalledDb::Kind::PostgreSql);
        MainConnection.Open(db_->ConnectionString());
        db::Connection& cn = MainConnection;
        // The query joins both tables, so an endorsement without a matching dispatcher or importer
        // would drop out of the result. All three therefore share dispatcher 1 and importer 1.
        cn.ExecuteNonQuery("insert into avi_despachante (des_id, des_fantasia, des_cnpj_cpf, des_terminal) "
                           "values (1, 'Porto Seco', '56789012000134', '40056789')");
        // The blanks around the name are there to be trimmed: the label must read "Atlantica".
        cn.ExecuteNonQuery("insert into avi_importador (imp_id, imp_nome, imp_cnpj_cpf) values (1, ' Atlantica ', '789')");
        // Endorsement 1: five goods, three taxes; 2: two goods, no taxes; 3: nothing.
        for (int id = 1; id <= 3; ++id)
            cn.ExecuteNonQuery("insert into avi_averba_internacional (avi_id, avi_num_di, avi_cd_importador, "
                               "avi_cd_despachante, avi_status, avi_pais_dest_desc, avi_pais_orig_desc, avi_val_frete, "
                               "avi_val_impostos, avi_dt_saida, avi_hr_chancela, avi_num_docto_consignatario, "
                               "avi_nome_consignatario) values (?, ?, 1, 1, ?, ?, ?, ?, ?, ?, ?, 'DOC-CONS', 'NOME')",
                               {id, QString("DI%1").arg(id), id == 1 ? Value("S") : id == 2 ? Value("s") : Value::Null(),
                                id == 1 ? Value("ARGENTINA") : id == 2 ? Value("   ") : Value::Null(), Value(""),
                                id == 1 ? Value(1234.5) : Value::Null(), Value(0.0), Value(QDate(2024, 3, 5)),
                                Value("14:25:07")});
        // Inserted from T3 down to T1, so that the ascending order expected later cannot simply be
        // the order of insertion. T2 has no amount, to tell an empty value from zero.
        for (int t = 3; t >= 1; --t)
            cn.ExecuteNonQuery("insert into avi_impostos (aim_cd_averba, aim_cd, aim_desc, aim_val) values (1, ?, ?, ?)",
                               {QString("T%1").arg(t), QString("Imposto %1").arg(t), t == 2 ? Value::Null() : Value(100.0 * t)});
        for (int g = 1; g <= 5; ++g) Good(1, g);
        for (int g = 1; g <= 2; ++g) Good(2, g);
        EndorsementQueryInput in;
        in.national = false;
        in.condition = "avi_despachante.des_id = avi_averba_internacional.avi_cd_despachante and "
                       "avi_importador.imp_id=avi_averba_internacional.avi_cd_importador";
        // A fatal failure in SetUp makes the test body be skipped, so no test walks a recordset
        // that was not filled.
        ASSERT_TRUE(QueryEndorsements(MainConnection, DbKind::PostgreSql, in, BrowseRecordset).ok);
    }
    void TearDown() override {
        // The recordset goes before its connection is closed. The database itself goes last, when
        // the fixture's members are destroyed after TearDown.
        BrowseRecordset.reset();
        MainConnection.Close();
    }
    // Only the first good has a quantity of 2.5; the others have none and must show an empty cell.
    // Volumes and unit value are the same for every good.
    void Good(int id, int g) {
        MainConnection.ExecuteNonQuery("insert into avi_mercadorias (mer_cd_averba, mer_ncm_cd, mer_qtde, mer_qtde_vol_cargas, "
                                       "mer_val_uni) values (?, ?, ?, ?, ?)",
                                       {id, QString("N%1").arg(g), g == 1 ? Value(2.5) : Value::Null(), Value(10),
                                        Value(1234.5)});
    }

    testsupport::RegionalScope regional_;
    testsupport::ScriptedMsgBoxes boxes_;
    std::unique_ptr<dbtest::InstalledDb> db_;
};

} // namespace

TEST_F(InternationalViewTest, LabelsOfEachRecord) {
    // Lists just the labels that matter for a record; the rest are covered by their total count
    // alone.
    struct Case { qint64 position; QHash<QString, QString> labels; bool exported; };
    const Case cases[] = {
        {1, {{"lblImportador", "Atlantica"}, {"lblNumDI", "DI1"}, {"lblPaisDest", "ARGENTINA"}, {"lblPaisOrig", ""},
             {"lblValFrete", "1.234,50"}, {"lblImpostos", "0,00"}, {"lblDtSaida", "05/03/2024"}, {"lblHrChanc", "14:25:07"},
             {"lblConsignatario", "DOC-CONS"}, {"lblDespachante", "Porto Seco"}, {"lblCGCDesp", "56789012000134"}},
         true},
        // Blanks only and no value give "BRASIL"; a lower-case "s" is not exported; an
        // amount without value shows empty.
        {2, {{"lblPaisDest", "BRASIL"}, {"lblValFrete", ""}}, false},
        {3, {{"lblPaisDest", "BRASIL"}, {"lblValDesp", ""}, {"lblNumManifesto", ""}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        ASSERT_TRUE(BrowseRecordset->SetAbsolutePosition(c.position));
        // Needs a row and its column names but no window, so the formats can be checked without
        // clicks. Freight of 1234.5 gives "1.234,50" and taxes of 0 give "0,00", while a null
        // amount gives an empty label.
        const InternationalRecordState s =
            InternationalRecordView(BrowseRecordset->CurrentRow(), BrowseRecordset->Rows().ColumnNames());
        // value() returns an empty string for an absent label too, so an expected "" alone does
        // not prove that the label exists; the count below covers that.
        for (auto it = c.labels.cbegin(); it != c.labels.cend(); ++it) EXPECT_EQ(s.labels.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(s.exported, c.exported);
        EXPECT_EQ(s.labels.size(), 57);
    }
    // Taxes by code; an amount without value empty; quantities as plain numbers.
    EXPECT_EQ(TaxRows(MainConnection, "1"), (QList<QStringList>{{"T1", "Imposto 1", "100,00"}, {"T2", "Imposto 2", ""},
                                                                {"T3", "Imposto 3", "300,00"}}));
    const QList<QStringList> goods = GoodsRows(MainConnection, "1");
    ASSERT_EQ(goods.size(), 5);
    EXPECT_EQ(goods[0].size(), 22);
    // Cells 6 to 8 are volumes, quantity and unit value. Quantities show only the decimals they
    // have, amounts always two.
    EXPECT_EQ(goods[0].mid(6, 3), (QStringList{"10", "2,5", "1.234,50"}));
    EXPECT_EQ(goods[1][7], "");
}

TEST_F(InternationalViewTest, MovesRereadTaxesAndGoodsAndKeepTheRecordAtTheEdges) {
    ASSERT_TRUE(BrowseRecordset->SetAbsolutePosition(1));
    frmVerAverbacaoInternacional w;
    // Moved off the first tab beforehand, otherwise the check after LoadForm would pass without
    // any reset.
    w.SSTab1->setCurrentIndex(3);
    w.LoadForm();
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);  // always opens on "Origem/Destino"
    EXPECT_EQ(w.vaImpostos->MaxRows(), 3);
    EXPECT_EQ(w.vaMercadorias->MaxRows(), 5);
    EXPECT_EQ(w.vaMercadorias->MaxCols(), 22);
    EXPECT_TRUE(w.optExportado->isChecked());
    w.SSTab1->setCurrentIndex(2);
    testsupport::Click(w.cmdProximo);
    EXPECT_EQ(w.Label("lblNumDI")->text(), "DI2");
    // The second endorsement has no taxes, so the three rows of the first must be gone and not
    // merely overwritten.
    EXPECT_EQ(w.vaImpostos->MaxRows(), 0);
    EXPECT_EQ(w.vaMercadorias->MaxRows(), 2);
    EXPECT_FALSE(w.optExportado->isChecked());
    EXPECT_EQ(w.SSTab1->currentIndex(), 2);  // the tab chosen stays
    testsupport::Click(w.Command1);
    EXPECT_EQ(w.Label("lblNumDI")->text(), "DI3");
    // Already on the last record: the click gives a message and the display stays.
    testsupport::Click(w.cmdProximo);
    EXPECT_EQ(boxes_.Texts(), QStringList{"Ultimo registro."});
    EXPECT_EQ(w.Label("lblNumDI")->text(), "DI3");
    testsupport::Click(w.Command2);
    // One click leads from record 3 to record 1, recognised by its three taxes and five goods.
    EXPECT_EQ(w.vaImpostos->MaxRows(), 3);
    EXPECT_EQ(w.vaMercadorias->MaxRows(), 5);
    testsupport::Click(w.cmdAnterior);
    // The texts accumulate over the test, so index 1 is the second box shown.
    EXPECT_EQ(boxes_.Texts().value(1), QString::fromUtf8("Não tem mais registros."));
    EXPECT_EQ(boxes_.Shown().value(1).title, "Aviso");
    EXPECT_EQ(BrowseRecordset->AbsolutePosition(), 1);
    // A failing read shows "Erro: n:desc" and keeps the record shown.
    MainConnection.ExecuteNonQuery("alter table avi_impostos rename to avi_impostos_x");
    // Only the tax table is missing now, so the move fails while reading the details. Label and
    // recordset position must both be back at record 1, or the next move would start from a record
    // other than the one shown.
    testsupport::Click(w.cmdProximo);
    EXPECT_TRUE(boxes_.Texts().value(2).startsWith("Erro: "));
    EXPECT_EQ(w.Label("lblNumDI")->text(), "DI1");
    EXPECT_EQ(BrowseRecordset->AbsolutePosition(), 1);
    MainConnection.ExecuteNonQuery("alter table avi_impostos_x rename to avi_impostos");
    w.Unload();
}
