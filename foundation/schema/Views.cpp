#include "Views.h"

namespace schema {

namespace {

const QString kProntosExpedidos = QStringLiteral(
    "CREATE VIEW consulta_prontos_expedidos AS SELECT selecionados.sl_arquivo, selecionados.sl_tamanho, "
    "selecionados.sl_tam_cmp, selecionados.sl_data_sel, selecionados.sl_referencia, selecionados.sl_data_envio, "
    "selecionados.sl_data_recep, selecionados.sl_status, selecionados.sl_cod_prog, selecionados.sl_msgerro, "
    "selecionados.sl_dest_count, selecionados.sl_dest, destinos.de_nome FROM selecionados, "
    "destinos,destinos_selecionados WHERE ((((selecionados.sl_status = 'PRONTOS') OR (selecionados.sl_status = "
    "'EXPEDIDO')) AND (destinos.de_cxpostal = destinos_selecionados.se_cxpostal)) AND (selecionados.sl_referencia "
    "= destinos_selecionados.se_referencia)) ");

const QString kEnviados = QStringLiteral(
    "CREATE VIEW consulta_enviados AS SELECT selecionados.sl_arquivo, selecionados.sl_tamanho, "
    "selecionados.sl_tam_cmp, selecionados.sl_data_sel, selecionados.sl_referencia, selecionados.sl_data_envio, "
    "selecionados.sl_data_recep, selecionados.sl_status, selecionados.sl_cod_prog, selecionados.sl_msgerro, "
    "selecionados.sl_dest_count, selecionados.sl_dest, destinos.de_nome FROM selecionados, "
    "destinos,destinos_selecionados WHERE ((((selecionados.sl_status = 'ENVIADOS') ) AND (destinos.de_cxpostal = "
    "destinos_selecionados.se_cxpostal)) AND (selecionados.sl_referencia = destinos_selecionados.se_referencia))");

// One row per declaration with its importer and broker. The taxes and the goods are summed
// in grouped subqueries of their own, so that a declaration with several rows of both
// counts each value once; a missing summand counts as 0.
QString AviRelat() {
    const QString h = QStringLiteral("avi_averba_internacional.");
    auto z = [](const QString& expr) { return QStringLiteral("COALESCE(%1,0)").arg(expr); };
    auto sum = [&](const QStringList& columns) {
        QStringList parts;
        for (const QString& c : columns) parts << z(h + c);
        return parts;
    };
    QStringList received = sum({"avi_val_merc_moeda_neg", "avi_val_frete", "avi_val_luc_esp", "avi_val_desp",
                                "avi_val_impostos", "avi_val_benef_fisc", "avi_tot_ii_recolher_reais",
                                "avi_tot_ipi_recolher_reais", "avi_tot_icms_reais"});
    received << z("aim.aim_total");
    const QStringList suspended =
        sum({"avi_tot_trib_susp_reais", "avi_tot_ii_susp_reais", "avi_tot_ipi_susp_reais"});
    const QStringList select = {
        "avi_despachante.des_cnpj_cpf", "avi_importador.imp_cnpj_cpf", h + "avi_num_di",
        h + "avi_dt_desembaraco", h + "avi_dt_saida", h + "avi_transportador", received.join(" + "),
        suspended.join(" + "), z("mer.mer_total"), "avi_importador.imp_nome", "avi_despachante.des_razao",
        "avi_despachante.des_terminal", h + "avi_us_inc", h + "avi_dt_inc", h + "avi_us_atz", h + "avi_dt_atz"};
    const QStringList names = {
        "des_cnpj_cpf", "imp_cnpj_cpf", "avi_num_di", "avi_dt_desembaraco", "avi_dt_saida", "avi_transportador",
        "avi_tot_impostos_rec", "avi_tot_impostos_susp", "avi_tot_merc", "imp_nome", "des_razao", "des_terminal",
        "avi_us_inc", "avi_dt_inc", "avi_us_atz", "avi_dt_atz"};
    return QStringLiteral("CREATE VIEW consulta_avirelat (%1) AS SELECT %2 FROM avi_importador, avi_despachante, "
                          "avi_averba_internacional "
                          "LEFT JOIN (SELECT aim_cd_averba, SUM(aim_val) AS aim_total FROM avi_impostos "
                          "GROUP BY aim_cd_averba) aim ON aim.aim_cd_averba = avi_averba_internacional.avi_id "
                          "LEFT JOIN (SELECT mer_cd_averba, SUM(mer_val_uni) AS mer_total FROM avi_mercadorias "
                          "GROUP BY mer_cd_averba) mer ON mer.mer_cd_averba = avi_averba_internacional.avi_id "
                          "WHERE avi_averba_internacional.avi_cd_importador = avi_importador.imp_id "
                          "AND avi_averba_internacional.avi_cd_despachante = avi_despachante.des_id")
        .arg(names.join(", "), select.join(", "));
}

} // namespace

QStringList ViewDropStatements() {
    return {"drop view consulta_prontos_expedidos", "drop view consulta_enviados", "drop view consulta_avirelat"};
}

QStringList ViewCreateStatements() {
    static const QStringList statements = {kProntosExpedidos, kEnviados, AviRelat()};
    return statements;
}

} // namespace schema
