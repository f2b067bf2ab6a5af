// The statements of a run are the same for every database kind: checked as text on the
// recording backend with a SQL Server configuration, which cannot run here.
#include "CnvConfig.h"
#include "CnvState.h"
#include "ConverterDb.h"
#include "Recorder.h"
#include "modMain.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
db::Result Rows(const QStringList& columns, const QList<QList<platform::Value>>& rows) {
    db::Result r;
    r.columns = columns;
    r.rows = rows;
    return r;
}
} // namespace

TEST(Statements, AGroupRunOnSqlServerAsText) {
    // The previous build does not read av_avarias; both read av_data_emissao.
    for (const cnvdoc::DocumentLayout& layout : {cnvdoc::kCurrentLayout, cnvdoc::kVersion10Layout}) {
        SCOPED_TRACE(layout.program);
        testsupport::TempAppFolder home;
        testsupport::RegionalScope regional;
        testsupport::ScriptedMsgBoxes boxes;
        QDir(home.Path()).mkpath("LOG");
        home.Write("mervan.ini", "SERVER = sqlhost\r\nTIPOSERVER = SQL2005\r\n");
        db::Recorder rec;
        rec.Answer("SELECT gi_cxpostal, gi_cgc_averba FROM grupo_item WHERE gi_cd_grupo = ?",
                   Rows({"gi_cxpostal", "gi_cgc_averba"}, {{"ABCD1234", "12345678000195"}, {"EFGH5678", "1"}}));
        cnv::ResetCnvState();
        cnvdoc::Main({cnvtest::Fields("1", home.Path() + "/saida", "GRUPO 12", "AUTO", "1", " ").join('\t')}, layout);
        cnv::ResetCnvConnection();

        ASSERT_EQ(rec.Opened().size(), 1);
        EXPECT_EQ(rec.Opened()[0], "Driver={SQL Native Client}; Server=sqlhost; database=mervan; Uid=mervan; Pwd=pirnek");
        const QString where = "av_dt_emb >= ? AND av_dt_emb <= ? AND av_tipo_docto <> '6' AND av_cxpostalcgc IN (?, ?)";
        const QString columns =
            "av_cxpostal, av_cgc, av_serie, av_numero, av_filial, av_tipo_docto, av_data_emissao, av_tipo_transp, "
            "av_txrcfdc, av_ramo, av_data_chancela, av_hora_chancela, av_dt_emb, av_origem, av_destino, "
            "av_tipo_transp_compl, av_origem_complem, av_destino_complem, av_urbano, av_placa_veiculo, av_tipo_movto, "
            "av_valor, av_tipo_merc, av_cpf, av_rg, av_cod_libera, av_trans_proprio, av_ocd, av_ic, av_ri, av_scolt, "
            "av_rast, av_obs, av_container, av_genset, av_veic_mp, av_frete, av_despesa, av_imposto, av_lucros_esp, " +
            QString(layout.readsDamages ? "av_avarias, " : "") + "av_rr, av_rctrcvi, av_rctrc, av_rcfdc, av_rctac";
        // The look at the claimable documents and their claim in one transaction under a
        // table lock; then the pass's own claims.
        const QString claimable = where + " AND (av_status_auto = 'N' OR av_status_auto IS NULL) AND (av_status <> 'T' OR "
                                          "av_status IS NULL)";
        EXPECT_EQ(rec.Sql(), (QStringList{
                                 "SELECT gi_cxpostal, gi_cgc_averba FROM grupo_item WHERE gi_cd_grupo = ?",
                                 "BEGIN TRANSACTION",
                                 "SELECT av_serie, av_numero, av_cgc, av_cxpostal, av_data_emissao, av_filial, "
                                 "av_tipo_docto, av_status, av_status_auto FROM averbacao WITH (TABLOCKX, HOLDLOCK) WHERE " +
                                     claimable,
                                 "UPDATE averbacao SET av_status_auto = 'T', av_status = 'T' WHERE " + claimable,
                                 "COMMIT",
                                 "SELECT " + columns + " FROM averbacao WHERE " + where +
                                     " AND av_status_auto = 'T' ORDER BY av_cxpostalcgc, av_serie, av_numero",
                             }));
        // Every outside value is a parameter: the group code, the dates, the members' keys.
        EXPECT_EQ(rec.Statements()[0].params, (QList<platform::Value>{"12"}));
        const QList<platform::Value> params{platform::Value(QDate(2024, 3, 1)), platform::Value(QDate(2024, 3, 31)),
                                            "ABCD123412345678000195", "EFGH56781"};
        EXPECT_EQ(rec.Statements()[2].params, params);
        EXPECT_EQ(home.Read("err_exp.txt"), QByteArray());
    }
}
