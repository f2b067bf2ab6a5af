/*
 * Builds endorsement rows in memory as maps from column name to value, which the tests play back
 * as database rows. Each call returns a fresh map, so a test can overwrite columns without
 * touching another test's data. A QMap keeps its keys sorted, so the columns come out in name
 * order, not in the order written here.
 */
#include "ReportFixture.h"

#include <QDate>

namespace rpttest {

// The expected lines in ReportLinesTest are worked out from these values, so a change here needs
// the same change there. Nulls, empty texts and short numbers are mixed on purpose: a null and an
// empty text must often give the same cell, and "123" shows the padding. The stored 99.00 must
// stay hidden while the movement is "1".
QMap<QString, Value> FullDocument() {
    return {
        {"av_cxpostal", "ABCD1234"}, {"av_cgc", "12345678000195"}, {"av_cxpostalcgc", "ABCD123412345678000195"},
        {"av_serie", "1"}, {"av_numero", "123"}, {"av_filial", "SP"}, {"av_tipo_docto", "1"},
        {"av_tipo_transp", "1"}, {"av_tipo_movto", "1"}, {"av_tipo_merc", "1"}, {"av_ramo", "44"},
        {"av_origem", "SP"}, {"av_destino", "RJ"}, {"av_tipo_transp_compl", "2"}, {"av_origem_complem", "PR"},
        {"av_destino_complem", "SC"}, {"av_data_emissao", QDate(2024, 3, 10)}, {"av_dt_emb", QDate(2024, 3, 11)},
        {"av_data_chancela", "10/03/24"}, {"av_hora_chancela", "08:30:00"},
        {"av_valor", Value::Decimal("1234.50")}, {"av_container", Value::Decimal("0.00")}, {"av_genset", Value::Null()},
        {"av_imposto", Value::Decimal("10.00")}, {"av_frete", Value::Decimal("1.00")},
        {"av_despesa", Value::Decimal("2.00")}, {"av_lucros_esp", Value::Decimal("3.00")},
        {"av_avarias", Value::Decimal("4.00")}, {"av_ddr_valor_alterado", Value::Decimal("99.00")},
        {"av_urbano", "S"}, {"av_placa_veiculo", "ABC1234"}, {"av_cpf", "11122233344"}, {"av_rg", "1234567"},
        {"av_cod_libera", "LIB"}, {"av_trans_proprio", Value::Null()}, {"av_ocd", "X"}, {"av_ic", ""},
        {"av_ri", "S"}, {"av_apo_usada", "APO1"}, {"av_cgc_cli_ddr", "12345678000195"}, {"av_tp_ddr", "4"},
        {"av_obs", "say \"hi\""}, {"av_cgc_cte_tomador", ""}, {"av_cgc_cte_remetente", Value::Null()},
        {"av_cod_dan", ""}, {"av_tp_viagem", "1"}, {"av_data_can_kvl", QDate(2019, 5, 3)},
        {"av_hora_can_kvl", "14:05"}, {"av_data_can_sefaz", Value::Null()}, {"av_hora_can_sefaz", Value::Null()},
        {"av_tx_ocd", "S"}, {"av_tx_ic", Value::Null()}, {"av_tx_ri", "N"}, {"av_transportadora", "TRANSP"},
        {"av_txrcfdc", ""}, {"av_rast", "S"}, {"av_scolt", Value::Null()}, {"av_veic_mp", "N"},
        {"av_cd_merc", "M1"}, {"av_rctfc", "RC"}, {"av_hrs_averb", Value::Decimal("12")},
        {"av_merc_nova", Value::Null()}, {"av_cep_orig", Value::Decimal("1234567")},
        {"av_cep_dest", Value::Decimal("20000000")}, {"av_municipio_origem", "3550308"},
        {"av_municipio_destino", "3304557"}, {"av_cgc_cte_expedidor", "98765432000110"},
        {"av_cgc_cte_recebedor", ""}, {"av_cgc_cte_destino", Value::Null()}, {"av_cgc_cte_emissor", "1"},
        {"av_data_prot_sefaz", QDate(2024, 3, 12)}, {"av_hora_prot_sefaz", "09:15"}, {"av_status_can", Value::Null()},
        {"av_prot_can_sefaz", "PROT9"},
    };
}

// Columns left out here, such as the complementary leg, are absent from the map rather than null.
// Series, dates and route are fixed, so two documents of one party differ by `numero`.
QMap<QString, Value> PlainDocument(const QString& cxpostal, const QString& cgc, const QString& numero,
                                   const QString& ramo, const QString& tipoMerc, const QString& valor) {
    // The joined key is formed from its two parts so that they agree: the run selects and sorts by
    // av_cxpostalcgc but looks up the party by the separate columns.
    return {{"av_cxpostal", cxpostal}, {"av_cgc", cgc}, {"av_cxpostalcgc", cxpostal + cgc}, {"av_serie", "1"},
            {"av_numero", numero}, {"av_filial", "SP"}, {"av_tipo_docto", "2"}, {"av_tipo_transp", "1"},
            {"av_tipo_movto", "1"}, {"av_tipo_merc", tipoMerc}, {"av_ramo", ramo}, {"av_origem", "SP"},
            {"av_destino", "RJ"}, {"av_data_emissao", QDate(2024, 3, 10)}, {"av_dt_emb", QDate(2024, 3, 11)},
            {"av_data_chancela", "10/03/24"}, {"av_hora_chancela", "08:30:00"}, {"av_valor", Value::Decimal(valor)}};
}

} // namespace rpttest
